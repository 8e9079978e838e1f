"""The windows as a screen reader reads them over AT-SPI.

Starts the scene program (the real windows; the folder picker opens on a
month folder, the open dialog answers by itself), reads its accessibility
tree through pyatspi and checks that every control a user works with is
there with its role and its German name: the main window with its list
filled, where the focus lands after the folder picker and where Tab takes
it, the reading notes dialog, the information dialog with its links and the
help they open, and the user dialog; and that nothing in them is anonymous.
Waits by polling, never by fixed sleeps; ends the scene on every path.

Usage: read_tree.py SCENE_PROGRAM SAMPLE_SQL
"""

import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import GLib

TIMEOUT = 60.0  # seconds a window may take to appear; only a failure waits so long
POLL = 0.1

MAIN_TITLE = "Rotaplex Konverter - Daten aus VLM Rotaplex nach Rotaplex 4 übertragen"
HELP_TITLE = "Rotaplex Konverter - Hilfe"
COLUMNS = ["Nr.", "Datum", "Schicht", "Dienstzeit", "Pause", "Tätigkeit", "Stunden", "Bemerkung"]
TOOLBAR = ["Verzeichnis", "Datenbank", "Hilfe", "Information", "Beenden"]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Scene:
    def __init__(self, program):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        # What the program says on stderr is kept for the end: Qt's
        # accessibility must have nothing to complain about.
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self.errors,
                                        text=True, env=env)
        first = self.process.stdout.readline().strip()
        if first != "ready":
            raise RuntimeError("the scene did not start: %r" % first)

    def command(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            raise RuntimeError("%s: %s" % (line, answer))

    def end(self):
        if self.process.poll() is None:
            try:
                self.command("quit")
                self.process.wait(timeout=30)
            except Exception:
                self.process.kill()
                self.process.wait()
        self.errors.seek(0)
        return self.errors.read()


def wait_for(what, probe):
    """Polls `probe` until it returns something true; fails after TIMEOUT."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            result = probe()
        except Exception:  # an object that went away while being read
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(POLL)


def fresh(node):
    node.clear_cache()
    return node


def children(node):
    fresh(node)
    return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c is not None]


def find(node, role, name=None, limit=400):
    """The first descendant with the role (and name), breadth first; lists with
    many cells are not searched through."""
    queue = [node]
    while queue:
        current = queue.pop(0)
        if current.getRoleName() == role and (name is None or current.name == name):
            return current
        if current.childCount <= limit:
            queue.extend(children(current))
    return None


def showing(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.get_process_id() == pid:
            return app
    return None


def window(app, role, name):
    """The showing top-level window of that name, of the role (any when None)."""
    for top in children(app):
        if (role is None or top.getRoleName() == role) and top.name == name and showing(top):
            return top
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node):
    """Runs the Press action. A button whose click opens a modal dialog
    answers only when the dialog has closed; the click has happened all the
    same, and what it opened is polled for."""
    names = actions(node)
    try:
        node.queryAction().doAction(names.index("Press"))
    except GLib.GError as error:
        if "Did not receive a reply" not in str(error):
            raise


def focused_object(node, limit=400):
    """The focused control below `node`; a list's items are not searched."""
    queue = [node]
    while queue:
        current = queue.pop(0)
        if current.getState().contains(pyatspi.STATE_FOCUSED):
            return current
        if current.childCount <= limit and current.getRoleName() not in ("tree", "list"):
            queue.extend(children(current))
    return None


# Objects a reader may meet without a name: containers that only hold
# others, and the parts of Qt's own dialogs that name themselves by what
# they hold (a file list's cells are checked through the list).
UNNAMED_ROLES = {"filler", "panel", "scroll pane", "viewport", "scroll bar", "separator",
                 "split pane", "page tab list"}


def anonymous(node, path="", limit=400):
    """Every object below `node` with role "unknown", without a name where
    one is due, or with a blank at either end of its name."""
    faults = []
    role = node.getRoleName()
    name = node.name or ""
    here = "%s/%s %r" % (path, role, name)
    if role == "unknown":
        faults.append("role unknown: " + here)
    if name != name.strip():
        faults.append("blank at an end: " + here)
    if not name and role not in UNNAMED_ROLES and showing(node):
        faults.append("no name: " + here)
    if node.childCount <= limit and role not in ("tree", "table", "tree table", "list"):
        for child in children(node):
            faults.extend(anonymous(child, here, limit))
    return faults


def check_nothing_anonymous(window, what):
    faults = anonymous(window)
    check(not faults, "%s: nothing anonymous %s" % (what, faults))


def check_main_window(app, scene):
    main = wait_for("the main window", lambda: next(
        (t for t in children(app) if t.name.startswith(MAIN_TITLE) and showing(t)), None))
    check(main.name.startswith(MAIN_TITLE), "main window: frame named %r" % main.name)

    toolbar = find(main, "tool bar", "Symbolleiste")
    check(toolbar is not None, "main window: tool bar 'Symbolleiste'")
    items = children(toolbar) if toolbar else []
    check([(i.getRoleName(), i.name) for i in items] == [("push button", n) for n in TOOLBAR],
          "tool bar: exactly the five push buttons %s" % [(i.getRoleName(), i.name) for i in items])
    check(all(showing(i) and "Press" in actions(i) for i in items),
          "tool bar: every item shows and has a Press action")

    status = find(main, "status bar", "Statuszeile")
    check(status is not None, "main window: status bar 'Statuszeile'")
    check(status is not None and status.description == "Keine Daten vorhanden",
          "status bar: its text as description before a folder is chosen")
    unnamed = [c.getRoleName() for c in children(status) if not c.name] if status else []
    check(not unnamed, "status bar: no unnamed children %s" % unnamed)

    # The real folder picker, opened on the month folder; Enter takes it.
    press(find(toolbar, "push button", "Verzeichnis"))
    picker = wait_for("the folder picker", lambda: window(app, "dialog", "Verzeichnis wählen..."))
    check(picker is not None, "folder picker: dialog 'Verzeichnis wählen...'")
    wait_for("the folder picker to be active",
             lambda: fresh(picker).getState().contains(pyatspi.STATE_ACTIVE))
    scene.command("key Return")
    tree = wait_for("the filled list", lambda: (
        lambda t: t if t is not None and fresh(t).queryTable().nRows == 6 else None)(
            find(main, "tree", "Einträge")))
    # The main window is active again, with the list focused and its count
    # in its description.
    wait_for("the main window to be active again",
             lambda: fresh(main).getState().contains(pyatspi.STATE_ACTIVE))
    focus = wait_for("the list to take the focus", lambda: (
        lambda f: f if f is not None and f.getRoleName() == "tree" else None)(
            focused_object(fresh(main))))
    check(focus.name == "Einträge", "after the folder picker: the focus is on %s %r" %
          (focus.getRoleName(), focus.name))
    wait_for("the count in the list's description",
             lambda: fresh(tree).description == "6 Einträge (2 Hinweise)")
    check(True, "list: description '6 Einträge (2 Hinweise)'")
    table = tree.queryTable()
    check(table.nColumns == 8, "list: eight columns")
    headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
    check(headers == COLUMNS, "list: headers %s" % headers)
    header_cells = [tree.getChildAtIndex(c) for c in range(8)]
    check([(h.getRoleName(), h.name) for h in header_cells] ==
          [("table column header", n) for n in COLUMNS], "list: header cells named")
    # The header a reader speaks with a cell: the table's column header.
    column_headers = [table.getColumnHeader(c) for c in range(table.nColumns)]
    check([(h.getRoleName(), h.name) if h else None for h in column_headers] ==
          [("table column header", n) for n in COLUMNS],
          "list: the table's column headers %s" %
          [(h.getRoleName(), h.name) if h else None for h in column_headers])
    pause = table.getAccessibleAt(0, COLUMNS.index("Pause"))
    check(table.getColumnHeader(table.getColumnAtIndex(pause.getIndexInParent())).name == "Pause",
          "list: a cell of the Pause column has the header 'Pause'")
    check("Toggle" not in actions(pause), "list: a cell offers no Toggle %s" % actions(pause))
    numbers = [table.getAccessibleAt(r, 0).name for r in range(table.nRows)]
    check(numbers == [str(r + 1) for r in range(6)], "list: 'Nr.' cells read %s" % numbers)
    dates = [table.getAccessibleAt(r, 1).name for r in range(table.nRows)]
    check(dates == sorted(dates) and dates[0] == "2026-01-01", "list: dates in order %s" % dates)
    row = [table.getAccessibleAt(0, c).name for c in range(8)]
    check(row[:3] == ["1", "2026-01-01", "Früh"], "list: first row reads %s" % row)
    check(all(table.getAccessibleAt(0, c).getRoleName() == "table cell" or
              table.getAccessibleAt(0, c).getRoleName() == "tree item" for c in range(8)),
          "list: cells are items of the tree")
    wait_for("the count in the status bar",
             lambda: fresh(status).description == "6 Einträge (2 Hinweise)")
    check(True, "status bar: description '6 Einträge (2 Hinweise)'")
    check_nothing_anonymous(main, "main window")

    # Tab walks the commands in reading order, then comes back to the list;
    # Shift+Tab goes back.
    stops = []
    for _ in range(len(TOOLBAR) + 1):
        before = focused_object(fresh(main))
        scene.command("key Tab")
        moved = wait_for("the focus to move", lambda: (
            lambda f: f if f is not None and f != before else None)(focused_object(fresh(main))))
        stops.append((moved.getRoleName(), moved.name))
    check(stops == [("push button", n) for n in TOOLBAR] + [("tree", "Einträge")],
          "Tab: through the commands to the list %s" % stops)
    scene.command("key Shift+Tab")
    back = wait_for("the focus to go back", lambda: (
        lambda f: f if f is not None and f.name == TOOLBAR[-1] else None)(
            focused_object(fresh(main))))
    check(back.getRoleName() == "push button", "Shift+Tab: back to %r" % back.name)
    return main, toolbar


def check_notes_dialog(app, scene):
    scene.command("key Ctrl+H")
    dialog = wait_for("the notes dialog", lambda: window(app, "dialog", "Hinweise beim Lesen"))
    check(True, "notes dialog: dialog 'Hinweise beim Lesen' after Ctrl+H")
    notes = find(dialog, "list", "Hinweise")
    check(notes is not None, "notes dialog: list 'Hinweise'")
    lines = [c.name for c in children(notes)] if notes else []
    check(len(lines) == 2 and all(c.getRoleName() == "list item" for c in children(notes)),
          "notes dialog: two list items %s" % lines)
    check(len(lines) == 2 and "02.2026" in lines[0] and "04.2026.rox" in lines[1],
          "notes dialog: the notes in the list's order")
    for name in ("Kopieren", "Schließen"):
        button = find(dialog, "push button", name)
        check(button is not None and "Press" in actions(button),
              "notes dialog: push button %r with Press" % name)
    check_nothing_anonymous(dialog, "notes dialog")
    scene.command("key Esc")
    wait_for("the notes dialog to close",
             lambda: window(app, "dialog", "Hinweise beim Lesen") is None)
    check(True, "notes dialog: Esc closes it")


def check_information_dialog(app, scene, toolbar):
    press(find(toolbar, "push button", "Information"))
    dialog = wait_for("the information dialog", lambda: window(app, "dialog", "Information"))
    check(True, "information dialog: dialog 'Information'")
    expected = [
        ("Bitte lesen Sie auch die Hinweise in der Programmhilfe.", None),
        ("info@velmora.de", "mailto:info@velmora.de"),
        ("www.velmora.de", "www.velmora.de"),
    ]
    links = {}
    for name, description in expected:
        link = find(dialog, "link", name)
        links[name] = link
        check(link is not None, "information dialog: link %r" % name)
        if link is None:
            continue
        check("Press" in actions(link), "link %r: a Press action" % name)
        if description:
            check(link.description == description,
                  "link %r: description %r" % (name, link.description))
    ok = find(dialog, "push button", "OK")
    check(ok is not None, "information dialog: push button 'OK'")
    check_nothing_anonymous(dialog, "information dialog")

    # The help link opens the help, and the dialog stays in front.
    press(links[expected[0][0]])
    help_window = wait_for("the help window", lambda: window(app, None, HELP_TITLE))
    check(help_window.getRoleName() == "frame",
          "help: %s %r opened by the link's Press action" % (help_window.getRoleName(), HELP_TITLE))
    wait_for("the information dialog to be active again", lambda: (
        lambda d: d is not None and d.getState().contains(pyatspi.STATE_ACTIVE))(
            window(app, "dialog", "Information")))
    check(not fresh(help_window).getState().contains(pyatspi.STATE_ACTIVE),
          "help: the information dialog stays open, in front and active")
    scene.command("keyto HelpViewer Ctrl+W")
    wait_for("the help window to close", lambda: not showing(fresh(help_window)))
    check(True, "help: Ctrl+W closes it")

    press(ok)
    wait_for("the information dialog to close",
             lambda: window(app, "dialog", "Information") is None)
    check(True, "information dialog: OK's Press action closes it")


def check_user_dialog(app, scene, toolbar, sample_sql):
    users = sqlite3.connect(":memory:")
    users.executescript(open(sample_sql, encoding="utf-8").read())
    names = [row[0] or "" for row in users.execute("SELECT Name FROM tab_benutzer")]

    press(find(toolbar, "push button", "Datenbank"))
    dialog = wait_for("the user dialog", lambda: window(app, "dialog", "Benutzer"))
    check(True, "user dialog: dialog 'Benutzer'")
    user_list = find(dialog, "list", "Benutzer")
    check(user_list is not None, "user dialog: list 'Benutzer'")
    items = children(user_list) if user_list else []
    check([i.name for i in items] == names, "user dialog: items %s" % [i.name for i in items])
    check(all(i.getRoleName() == "list item" for i in items), "user dialog: items are list items")
    check(bool(items) and items[0].getState().contains(pyatspi.STATE_SELECTED),
          "user dialog: the first user selected")
    wait_for("the preselected user to have the focus",
             lambda: fresh(children(user_list)[0]).getState().contains(pyatspi.STATE_FOCUSED))
    check(True, "user dialog: the preselected user has the focus")
    labels = []
    queue = [dialog]
    while queue:
        node = queue.pop(0)
        if node.getRoleName() == "label":
            labels.append(node.name)
        if node.getRoleName() != "list":
            queue.extend(children(node))
    check("Benutzer aus Rotaplex 4" in labels and "Bitte wählen Sie einen Benutzer" in labels,
          "user dialog: title and question to read %s" % labels)
    check_nothing_anonymous(dialog, "user dialog")
    for name in ("OK", "Abbrechen"):
        check(find(dialog, "push button", name) is not None,
              "user dialog: push button %r" % name)
    scene.command("key Esc")
    wait_for("the user dialog to close", lambda: window(app, "dialog", "Benutzer") is None)
    check(True, "user dialog: Esc cancels it")


def check_household_dialog(app, scene, toolbar):
    # The folder picker opens on the data folder now, which holds the month
    # folder „Muster“: the window offers the household.
    scene.command("household")
    press(find(toolbar, "push button", "Verzeichnis"))
    picker = wait_for("the folder picker", lambda: window(app, "dialog", "Verzeichnis wählen..."))
    wait_for("the folder picker to be active",
             lambda: fresh(picker).getState().contains(pyatspi.STATE_ACTIVE))
    scene.command("key Return")
    offer = wait_for("the household's offer", lambda: window(app, None, "Bestätigen"))
    wait_for("the offer to be active",
             lambda: fresh(offer).getState().contains(pyatspi.STATE_ACTIVE))
    check(True, "household: the offer %s 'Bestätigen'" % offer.getRoleName())
    scene.command("key Return")
    dialog = wait_for("the household dialog",
                      lambda: window(app, "dialog", "Alle Benutzer übertragen"))
    check(True, "household dialog: dialog 'Alle Benutzer übertragen' after Ja")
    table = find(dialog, "table", "Ordner und Benutzer")
    check(table is not None, "household dialog: table 'Ordner und Benutzer'")
    if table is not None:
        headers = [table.queryTable().getColumnHeader(c).name
                   for c in range(table.queryTable().nColumns)]
        check(headers == ["Ordner", "Einträge", "Benutzer", "schon vorhanden", "neu",
                          "Hinweise"], "household dialog: column headers %s" % headers)
    if table is not None:
        cells = table.queryTable()
        row = [cells.getAccessibleAt(0, c).name for c in range(cells.nColumns)]
        check(row[0] == "Muster" and row[2] == "– bitte wählen –",
              "household dialog: the folder's row names it and its choice %s" % row)
    transfer = find(dialog, "push button", "Übertragen")
    check(transfer is not None and not transfer.getState().contains(pyatspi.STATE_ENABLED),
          "household dialog: 'Übertragen' disabled while a folder has no user")
    check(find(dialog, "push button", "Abbrechen") is not None,
          "household dialog: push button 'Abbrechen'")
    check_nothing_anonymous(dialog, "household dialog")
    scene.command("key Esc")
    wait_for("the household dialog to close",
             lambda: window(app, "dialog", "Alle Benutzer übertragen") is None)
    check(True, "household dialog: Esc cancels it")


def main():
    program, sample_sql = sys.argv[1], sys.argv[2]
    scene = Scene(program)
    try:
        app = wait_for("the program on the accessibility bus",
                       lambda: application(scene.process.pid))
        main_window, toolbar = check_main_window(app, scene)
        check_notes_dialog(app, scene)
        check_information_dialog(app, scene, toolbar)
        check_user_dialog(app, scene, toolbar, sample_sql)
        check_household_dialog(app, scene, toolbar)
    except Exception as error:  # a window that never came, a lost program
        traceback.print_exc()
        check(False, "stopped: %s" % error)
    finally:
        errors = scene.end()
    sys.stderr.write(errors)
    complaints = [line for line in errors.splitlines() if "ccessib" in line]
    check(not complaints, "the program's accessibility printed no warnings %s" % complaints)
    check(scene.process.returncode == 0, "the program ended cleanly (%s)" % scene.process.returncode)
    passed = "passed" if not failures else "failed"
    print("AT-SPI tree %s (%d failures)" % (passed, len(failures)), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
