#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <optional>

class QDialog;

enum class TMsgDlgType
{
    mtError,
    mtInformation,
    mtConfirmation
};
enum class TMsgDlgButtons
{
    mbOK,
    mbYesNo,
    // "&Ja" and "&Nein" with Nein the default: the question is one the user
    // should rather answer with No on a mere Enter.
    mbYesNoDefaultNo,
    // "Nur &fehlende" (the default), "&Alle" and "&Nein" (Esc): a transfer
    // of entries the user partly has already.
    mbMissingAllNo,
    // The same with Nein the default.
    mbMissingAllNoDefaultNo,
};
enum class TModalResult
{
    mrNone,
    mrOk,
    mrCancel,
    mrYes,
    mrNo,
    mrMissing, // "Nur fehlende"
    mrAll,     // "Alle"
};

// Everything the windows show or open besides themselves: the standard
// dialogs, the message boxes, the help and the desktop. The program uses the
// Qt implementation; tests script their own, so no window test waits on a
// real modal loop unless it means to.
//
// A modal dialog or box blocks the windows of the program it belongs to, but
// never the help window: the help stays readable while a dialog asks.
class TRpxDesktop
{
public:
    virtual ~TRpxDesktop() = default;

    // The folder picker: only existing folders, no folder creation. The
    // chosen folder without a trailing separator, or nothing when cancelled.
    virtual std::optional<QString> SelectDirectory(QWidget *parent, const QString &caption,
                                                   const QString &startFolder) = 0;

    // The open dialog: only an existing file; `filter` in Qt's form
    // ("Rotaplex 4 (Rotaplex.db)"). The file's full path, or nothing.
    virtual std::optional<QString> OpenFile(QWidget *parent, const QString &title,
                                            const QString &initialFolder,
                                            const QString &filter) = 0;

    // The program's own message boxes with their German captions and buttons.
    virtual TModalResult MessageDlg(QWidget *parent, const QString &text, TMsgDlgType type,
                                    TMsgDlgButtons buttons) = 0;

    // The application's error display for an error no step handles: an error
    // icon, OK, captioned with the application title. `text` already carries
    // its full stop.
    virtual void ShowError(QWidget *parent, const QString &text) = 0;

    // Runs a dialog of the program modally; true when it ended accepted.
    virtual bool ExecModal(QDialog &dialog) = 0;

    // The help file that ShowHelpContext opens, set once by the main window
    // at creation whether or not the file exists.
    virtual void SetHelpFile(const QString &file) = 0;

    // Shows the help topic of a context number; failures add no message.
    virtual void ShowHelpContext(int context) = 0;

    // Closes the help window, if one is open: it closes with the main window.
    virtual void CloseHelp() = 0;

    // The folder the program runs from, without a trailing separator; the
    // help file is looked for beside it. Tests give a folder of their own.
    virtual QString ProgramFolder() const { return QCoreApplication::applicationDirPath(); }
};

// The help topic F1 opens while `dialog` is in front, by its context number;
// a dialog that names none opens the program's start topic.
inline void SetHelpContext(QWidget &dialog, int context)
{
    dialog.setProperty("rpxHelpContext", context);
}

inline int HelpContextOf(const QWidget &dialog, int fallback)
{
    const QVariant context = dialog.property("rpxHelpContext");
    return context.isValid() ? context.toInt() : fallback;
}

// A key of a window that its message boxes take too: the box's question may
// name it ("Strg+H zeigt sie"), and while the box waits the window itself
// takes no keys.
inline constexpr char InMessageBoxesProperty[] = "rpxInMessageBoxes";

inline void OfferInMessageBoxes(QAction &action)
{
    action.setProperty(InMessageBoxesProperty, true);
}

// The keys `owner`'s window lends its message boxes, one action a key. Where
// two offer the same key, the one added later wins: a flow adds its own for
// the question it asks (the household's notes over the listed folder's), and
// two actions of one key would both be silent.
inline QList<QAction *> LentKeys(const QWidget &owner)
{
    QList<QAction *> lent;
    QList<QKeySequence> taken;
    const QList<QAction *> actions = owner.window()->actions();
    for (auto action = actions.crbegin(); action != actions.crend(); ++action) {
        if (!(*action)->property(InMessageBoxesProperty).toBool() ||
            taken.contains((*action)->shortcut()))
            continue;
        taken << (*action)->shortcut();
        lent.prepend(*action);
    }
    return lent;
}
