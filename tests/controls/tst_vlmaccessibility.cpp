// What a screen reader gets from the own controls, asked in-process through
// QAccessible as the platform's bridge asks: the list view's cells and their
// numbers, the link labels as links that open, the list box's items, the
// toolbar's items.
#include "VLMDesktop.h"
#include "VLMDsgListBox.h"
#include "VLMDsgListView.h"
#include "VLMLinkLabel.h"
#include "VLMMailLabel.h"
#include "VLMToolBar.h"
#include "VLMUrlLabel.h"

#include <QAccessible>
#include <QAction>
#include <QMainWindow>
#include <QTest>

namespace {

// Returns null for an object without an interface. QAccessible keeps the interface and owns it, so
// callers must not delete the result.
QAccessibleInterface *Interface(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Name(QAccessibleInterface *iface)
{
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

// A list of `rows` entries whose second column counts down, so that a sort by
// it reverses them; the first column's own texts are "own 0", "own 1", ...
void Fill(TVLMDsgListView &list, int rows)
{
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < rows; ++r) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, QStringLiteral("own %1").arg(r));
        // Padded with zeros to three digits so that comparing as text gives the numeric order:
        // with 10 rows the texts run from "010" down to "001", whereas a plain "10" would sort
        // before "2".
        item->setText(1, QStringLiteral("%1").arg(rows - r, 3, 10, QLatin1Char('0')));
        item->setText(2, QStringLiteral("row %1").arg(r));
        items << item;
    }
    // The items are created without a parent; the list takes ownership of them here, so nothing
    // else deletes them.
    list.addTopLevelItems(items);
}

// The texts of one column as a screen reader reads them, top to bottom.
QStringList Column(QAccessibleInterface *list, int column)
{
    QStringList texts;
    QAccessibleTableInterface *table = list->tableInterface();
    for (int r = 0; r < table->rowCount(); ++r)
        texts << Name(table->cellAt(r, column));
    return texts;
}

// Collects what Qt's accessibility says on stderr.
QStringList &Warnings()
{
    // Held in a function-local static because a Qt message handler is a plain function that gets
    // no user data. It lives as long as the process, so a test clears it before collecting.
    static QStringList warnings;
    return warnings;
}

// Searching for "ccessib" without its first letter matches both "Accessible" and "accessible".
// Messages that do not match are dropped, not passed on to the earlier handler, so this should
// stay installed only briefly.
void CollectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // What the offscreen platform says of itself is not ours.
    if (type != QtDebugMsg && message.contains(u"ccessib"))
        Warnings() << message;
}

// Stands in for the platform's bridge: it answers every event by reading the
// object or child the event names, and the cells of every table that
// changed, as a screen reader's bridge does.
void ReadLikeABridge(QAccessibleEvent *event)
{
    // Resolved at the moment of the event, so a view that announces a change before its cells are
    // up to date is read in just that state.
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface)
        return;
    (void)iface->text(QAccessible::Name);
    (void)iface->state();
    if (event->type() == QAccessible::TableModelChanged) {
        // Qt sends this event type with the table change class, which makes the cast valid. The
        // last row is included: a change from row 0 to row 9 in a list of three columns reads 30
        // cells.
        auto *change = static_cast<QAccessibleTableModelChangeEvent *>(event);
        if (QAccessibleTableInterface *table = iface->tableInterface())
            for (int r = change->firstRow(); r <= change->lastRow(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (QAccessibleInterface *cell = table->cellAt(r, c))
                        (void)cell->text(QAccessible::Name);
    }
}

} // namespace

// QTest runs the private slots in the order of their declaration; a slot ending in _data supplies
// the rows for the slot of the same name, which then runs once for each row. The tests build their
// own widgets, so no list or label is carried from one to the next.
class tst_VLMAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void listViewReadsItsRows_data();
    void listViewReadsItsRows();
    void numbersFollowTheOrderAfterASort();
    void clearedListHasOnlyItsHeaders();
    void fillingSortingAndClearingRaiseNoWarnings();
    void cellsSelectTheirRow();

    void linkLabelsAreLinks_data();
    void linkLabelsAreLinks();
    void linkPressActionClicksTheLabel_data();
    void linkPressActionClicksTheLabel();

    void listBoxItemsAreItsTexts();
    void toolBarShowsOnlyItsButtons();
};

void tst_VLMAccessibility::listViewReadsItsRows_data()
{
    QTest::addColumn<bool>("indexDraw");
    QTest::addColumn<QStringList>("firstColumn");

    // Fill writes "own 0", "own 1" and so on into the first column in both cases, so reading 1, 2,
    // 3 shows that the list supplies the numbers itself and does not take them from the item
    // texts.
    QTest::newRow("numbers drawn: the row numbers")
        << true << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    QTest::newRow("numbers not drawn: the rows' own texts")
        << false
        << QStringList{QStringLiteral("own 0"), QStringLiteral("own 1"), QStringLiteral("own 2")};
}

// Walks the same list by child index and by table position and checks that both ways agree, since
// a screen reader may use either.
void tst_VLMAccessibility::listViewReadsItsRows()
{
    QFETCH(bool, indexDraw);
    QFETCH(QStringList, firstColumn);

    TVLMDsgListView list;
    list.setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Text")});
    list.SetIndexDraw(indexDraw);
    list.setAccessibleName(QStringLiteral("Einträge"));
    Fill(list, 3);

    QAccessibleInterface *iface = Interface(&list);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Tree);
    QCOMPARE(Name(iface), QStringLiteral("Einträge"));
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    // The table's row count leaves the header out, while the child count below includes it: 3 rows
    // here, but (3 + 1) * 3 = 12 children.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(iface->childCount(), 4 * 3); // the header row, then the rows

    // The headers first, named by their captions.
    for (int c = 0; c < 3; ++c) {
        QAccessibleInterface *header = iface->child(c);
        QVERIFY(header);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(Name(header), list.headerItem()->text(c));
        // The headers take the child indexes 0 to 2, so they come before the first data cell at
        // index 3.
        QCOMPARE(iface->indexOfChild(header), c);
    }
    QCOMPARE(Column(iface, 0), firstColumn);
    QCOMPARE(Column(iface, 2), (QStringList{QStringLiteral("row 0"), QStringLiteral("row 1"),
                                            QStringLiteral("row 2")}));

    // A cell knows its place, and the table finds it by it.
    QAccessibleInterface *cell = table->cellAt(1, 2);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::TreeItem);
    QCOMPARE(cell->parent(), iface);
    // The child index of a cell is (row + 1) * columns + column, the 1 standing for the header
    // row: row 1, column 2 gives 2 * 3 + 2 = 8.
    QCOMPARE(iface->indexOfChild(cell), 2 * 3 + 2);
    // Compares pointers, so the child lookup must hand out the same interface object as cellAt
    // did, not a second one for the same place.
    QCOMPARE(iface->child(2 * 3 + 2), cell);
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), 1);
    QCOMPARE(place->columnIndex(), 2);
    QCOMPARE(place->columnHeaderCells().size(), 1);
    QCOMPARE(Name(place->columnHeaderCells().first()), QStringLiteral("Text"));
}

// Row numbers belong to positions, not to items: after a sort the first column must still count up
// from 1 while the other columns move with their items.
void tst_VLMAccessibility::numbersFollowTheOrderAfterASort()
{
    TVLMDsgListView list;
    list.setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Text")});
    list.SetIndexDraw(true);
    Fill(list, 4);
    QAccessibleInterface *iface = Interface(&list);
    // Read once before the sort, so that cells exist that the sort moves.
    QCOMPARE(Column(iface, 2).first(), QStringLiteral("row 0"));

    // Fill gave "row 0" the text "004" and "row 3" the text "001", so an ascending sort puts "row
    // 3" on top.
    list.SetColumnSort(1); // by the counting-down column: reversed
    QCOMPARE(Column(iface, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(Column(iface, 2), (QStringList{QStringLiteral("row 3"), QStringLiteral("row 2"),
                                            QStringLiteral("row 1"), QStringLiteral("row 0")}));
}

// Clearing removes the rows but not the headers, and lookups past the end must give null instead
// of a cell left over from before.
void tst_VLMAccessibility::clearedListHasOnlyItsHeaders()
{
    TVLMDsgListView list;
    list.setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Datum")});
    Fill(list, 2);
    QAccessibleInterface *iface = Interface(&list);
    // Asked for before the clear so that the table has a cell to get rid of. The pointer is not
    // used afterwards, because its row is gone by then.
    QAccessibleInterface *cell = iface->tableInterface()->cellAt(1, 1);
    QVERIFY(cell && cell->isValid());

    list.clear();
    QCOMPARE(iface->tableInterface()->rowCount(), 0);
    // Two columns leave the headers at 0 and 1. Index 2 was row 0, column 0 while the list was
    // filled and must now be null.
    QCOMPARE(iface->childCount(), 2);
    QCOMPARE(iface->tableInterface()->cellAt(0, 0), nullptr);
    QCOMPARE(iface->child(2), nullptr);
    QCOMPARE(Name(iface->child(1)), QStringLiteral("Datum"));
}

void tst_VLMAccessibility::fillingSortingAndClearingRaiseNoWarnings()
{
    // With a bridge listening, the view tells of every change as it happens;
    // each answer must find what the list holds at that moment.
    Warnings().clear();
    // Both handlers apply to the whole process, not to this test alone, so they are taken out
    // again further down. They go in before the window exists, so its construction is watched too.
    QAccessible::installUpdateHandler(ReadLikeABridge);
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);

    {
        // The block ends the window's life while both handlers are still installed, so warnings
        // raised by its destruction are collected as well.
        QMainWindow window;
        auto *list = new TVLMDsgListView(&window);
        window.setCentralWidget(list);
        list->setHeaderLabels(
            {QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Text")});
        list->SetIndexDraw(true);
        window.show();
        // Runs the event loop until the window is on screen, so the changes below happen in a view
        // that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->setFocus();
        // The first round clears an empty list, the second one that still holds ten sorted rows
        // with a current item; the two take different paths through the view.
        for (int round = 0; round < 2; ++round) {
            list->clear();
            Fill(*list, 10);
            list->setCurrentItem(list->topLevelItem(2));
            list->SetColumnSort(1);
            // Lets work the view has put off, such as a pending layout, run while the handlers are
            // still listening.
            QCoreApplication::processEvents();
            // Holds whichever way the rows are sorted, because the numbers count positions and the
            // tenth row is the last.
            QCOMPARE(Column(Interface(list), 0).last(), QStringLiteral("10"));
        }
        list->clear();
        QCoreApplication::processEvents();
    }

    // Put back before the final check: a failing QVERIFY2 returns at once, and the handlers would
    // otherwise stay in place for the tests that follow.
    qInstallMessageHandler(previous);
    QAccessible::installUpdateHandler(nullptr);
    QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(u'\n')));
}

// A press on a single cell must select the whole row, and the list, the cell's state and the table
// interface must all report the same selection.
void tst_VLMAccessibility::cellsSelectTheirRow()
{
    TVLMDsgListView list;
    list.setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Datum")});
    Fill(list, 3);
    // Column 1 is chosen on purpose: a press outside the first column must reach the row too.
    QAccessibleInterface *cell = Interface(&list)->tableInterface()->cellAt(2, 1);
    QAccessibleActionInterface *action = cell->actionInterface();
    QVERIFY(action);
    // Pressed as it is clicked; a cell has nothing to toggle.
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(list.selectedItems(), QList<QTreeWidgetItem *>{list.topLevelItem(2)});
    QVERIFY(cell->state().selected);
    QVERIFY(Interface(&list)->tableInterface()->isRowSelected(2));
    // Pressed again, the row stays selected, as a second click leaves it.
    action->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Interface(&list)->tableInterface()->isRowSelected(2));
}

// The description tells where a link leads. A link without an address has no target to tell, so
// its tooltip is expected instead.
void tst_VLMAccessibility::linkLabelsAreLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("web address: the address") << "url"
                                              << "www.velmora.de"
                                              << "www.velmora.de";
    QTest::newRow("mail address: the mailto address") << "mail"
                                                      << "info@velmora.de"
                                                      << "mailto:info@velmora.de";
    QTest::newRow("link without an address: its tooltip") << "link"
                                                          << "Hilfe lesen"
                                                          << "Öffnet die Hilfe";
}

void tst_VLMAccessibility::linkLabelsAreLinks()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // The address labels are checked with the caption and address they have from construction.
    // Only the plain link is given a caption and a tooltip here, matching its data row.
    std::unique_ptr<TVLMClickLabel> label;
    if (kind == u"url")
        label = std::make_unique<TVLMUrlLabel>();
    else if (kind == u"mail")
        label = std::make_unique<TVLMMailLabel>();
    else {
        label = std::make_unique<TVLMLinkLabel>();
        label->setText(QStringLiteral("Hilfe lesen"));
        label->setToolTip(QStringLiteral("Öffnet die Hilfe"));
    }

    QAccessibleInterface *iface = Interface(label.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(Name(iface), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(iface->state().linked);
    QVERIFY(iface->state().focusable);
    QAccessibleActionInterface *action = iface->actionInterface();
    QVERIFY(action);
    // Only the first action is fixed, so a label may offer more after it without failing here.
    QCOMPARE(action->actionNames().first(), QAccessibleActionInterface::pressAction());

    // A name the window gives wins over the caption.
    label->setAccessibleName(QStringLiteral("Verweis"));
    QCOMPARE(Name(iface), QStringLiteral("Verweis"));
}

void tst_VLMAccessibility::linkPressActionClicksTheLabel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("web address opens") << "url" << QStringList{QStringLiteral("www.velmora.de")};
    QTest::newRow("mail address opens")
        << "mail" << QStringList{QStringLiteral("mailto:info@velmora.de")};
    // An empty list means that no address may be handed over, though the click handler still has
    // to run once.
    QTest::newRow("link runs its handler only") << "link" << QStringList{};
}

void tst_VLMAccessibility::linkPressActionClicksTheLabel()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, opened);

    // Declared before the override and the label, whose callbacks refer to it, and so destroyed
    // after both.
    QStringList seen;
    // Must be in place before the press: it catches the address that would otherwise go to the
    // desktop. It holds until the end of the test.
    TOpenTargetOverride seam([&](const QString &target) { seen << target; });
    std::unique_ptr<TVLMClickLabel> label;
    if (kind == u"url")
        label = std::make_unique<TVLMUrlLabel>();
    else if (kind == u"mail")
        label = std::make_unique<TVLMMailLabel>();
    else
        label = std::make_unique<TVLMLinkLabel>();
    // Counts handler calls, so a press that clicks twice fails just as one that does nothing.
    int clicks = 0;
    label->SetOnClick([&](QObject *) { ++clicks; });

    Interface(label.get())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // As a button's Press, the click runs from the event loop.
    QTRY_COMPARE(clicks, 1);
    QCOMPARE(seen, opened);

    // A disabled link does nothing.
    label->setEnabled(false);
    Interface(label.get())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Needed because a press takes effect only from the event loop: without this the count would
    // still be 1 even if a click were waiting in the queue.
    QCoreApplication::processEvents();
    QCOMPARE(clicks, 1);
}

void tst_VLMAccessibility::listBoxItemsAreItsTexts()
{
    TVLMDsgListBox box;
    box.setAccessibleName(QStringLiteral("Benutzer"));
    // The last entry is empty on purpose: it must still count as a child and read as an empty
    // name, not be skipped or replaced by other text.
    box.addItems({QStringLiteral("Anna Berg"), QStringLiteral("Jörg Ölmann"), QString()});
    box.setCurrentRow(1);

    QAccessibleInterface *iface = Interface(&box);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(Name(iface), QStringLiteral("Benutzer"));
    QCOMPARE(iface->childCount(), 3);
    QStringList items;
    for (int i = 0; i < iface->childCount(); ++i) {
        QCOMPARE(iface->child(i)->role(), QAccessible::ListItem);
        items << Name(iface->child(i));
    }
    QCOMPARE(items,
             (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Jörg Ölmann"), QString()}));
    // Making row 1 current is expected to select it as well, and only that row's item may say so.
    QVERIFY(iface->child(1)->state().selected);
    QVERIFY(!iface->child(0)->state().selected);
}

// The children of the toolbar must be exactly its visible buttons, in the order the actions were
// added.
void tst_VLMAccessibility::toolBarShowsOnlyItsButtons()
{
    QMainWindow window;
    auto *toolBar = new TVLMToolBar(&window);
    window.addToolBar(toolBar);
    toolBar->setAccessibleName(QStringLiteral("Symbolleiste"));
    toolBar->addAction(QStringLiteral("Verzeichnis"));
    // Four entries are added but three are expected; a separator among the children would fail the
    // role check below.
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("Datenbank"));
    toolBar->addAction(QStringLiteral("Beenden"));
    // Needed for the visibility check: widgets in a window that was never shown report themselves
    // as invisible.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *iface = Interface(toolBar);
    QCOMPARE(iface->role(), QAccessible::ToolBar);
    QCOMPARE(Name(iface), QStringLiteral("Symbolleiste"));
    QStringList items;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *item = iface->child(i);
        QVERIFY(item);
        // QToolBar has an extension button of its own, hidden while all actions fit; it must not
        // turn up among the children.
        QVERIFY2(!item->state().invisible, qPrintable(Name(item)));
        QCOMPARE(item->role(), QAccessible::Button);
        // Looking up by index and asking for the index must be inverses, so a hidden child has to
        // be left out of both counts alike.
        QCOMPARE(iface->indexOfChild(item), i);
        items << Name(item);
    }
    QCOMPARE(items, (QStringList{QStringLiteral("Verzeichnis"), QStringLiteral("Datenbank"),
                                 QStringLiteral("Beenden")}));
}

QTEST_MAIN(tst_VLMAccessibility)
#include "tst_vlmaccessibility.moc"
