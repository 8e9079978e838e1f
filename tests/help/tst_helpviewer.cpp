/*
 * Runs THelpViewer on the help file the build produced and checks what a reader sees: the page,
 * its title and colours, the contents list and the way back. Tests that need a window make their
 * own THelpViewer, usually open the start topic with ShowHelpContext(1000) and then look at
 * Browser(), ContentsWidget() or HelpEngine(). They share constants but no state, so their order
 * does not matter. Further tests cover where the program looks for the file, what the window says
 * when it cannot be used, and whether the links inside the help lead anywhere.
 */
#include "HelpViewer.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString HelpFile = QStringLiteral(RPX_HELP_QCH);
// The namespace compiled into the help file. It is the host of each qthelp address and the key
// under which the engine lists the documentation.
const QString Namespace = QStringLiteral("de.velmora.rpxkonverter");
// The window is titled after the program it helps with, as its caller names it.
const QString ProgramTitle = QStringLiteral("Rotaplex Konverter");

// Reduces an address to its file name: ".../doc/meldungen.html#locked" gives "meldungen.html". The
// fragment is not part of path(), so tests that care about it compare it separately.
QString PageOf(const QUrl &url)
{
    return QFileInfo(url.path()).fileName();
}

// The colour of the first character of the first heading of the given level.
QColor HeadingColour(const QTextDocument *doc, int level)
{
    // A heading without visible text is passed over and the search goes on to the next one. If
    // none is found the result is an invalid colour, which equals no real one, so the comparison
    // in the test fails.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != level)
            continue;
        // A block consists of fragments of uniform format. Leading ones with nothing but white
        // space are skipped, because their colour would not be visible.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && !fragment.text().trimmed().isEmpty())
                return fragment.charFormat().foreground().color();
        }
    }
    return QColor();
}

} // namespace

class tst_HelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpFileNameMatchesBuiltFile();
    void helpFileLocation_data();
    void helpFileLocation();
    void contextShowsStartTopic();
    void unknownContextShowsNothing_data();
    void unknownContextShowsNothing();
    void unknownContextKeepsShownTopic();
    void unusableFileIsReportedInTheWindow_data();
    void unusableFileIsReportedInTheWindow();
    void clickedLinkOpensPage_data();
    void clickedLinkOpensPage();
    void backAndHome();
    void styleSheetIsApplied();
    void picturesLoad_data();
    void picturesLoad();
    void everyLinkResolves();
    void contentsListAndSelection();
    void oneClickInTheContentsOpensThePage();
    void collectionLivesInTemporaryFolder();
    void reopensAfterClose();
};

void tst_HelpViewer::initTestCase()
{
    // A failure here stops the run, so a help file that was not built shows up as one clear
    // message and not as a failure in test after test.
    QVERIFY2(QFileInfo(HelpFile).isFile(), qPrintable(HelpFile));
}

void tst_HelpViewer::helpFileNameMatchesBuiltFile()
{
    QCOMPARE(HelpFileName(), QStringLiteral("RpxKonverter.qch"));
    // The program looks for HelpFileName() beside itself: the build must put
    // exactly that file into the program's folder.
    QCOMPARE(QFileInfo(HelpFile).fileName(), HelpFileName());
    // The folder name "app" is part of the check: moving the program's build folder means changing
    // it here.
    QCOMPARE(QFileInfo(HelpFile).dir().dirName(), QStringLiteral("app"));
}

// Paths are relative to a temporary prefix in which "bin" plays the part of the program's folder.
void tst_HelpViewer::helpFileLocation_data()
{
    QTest::addColumn<QStringList>("present"); // help files laid out under the prefix
    QTest::addColumn<QString>("expected");

    const QString beside = QStringLiteral("bin/RpxKonverter.qch");
    const QString installed = QStringLiteral("share/rotaplex-konverter/RpxKonverter.qch");
    QTest::newRow("beside the program") << QStringList{beside} << beside;
    QTest::newRow("under ../share/rotaplex-konverter") << QStringList{installed} << installed;
    // The list gives the order in which the files are made. The expected one comes second, so
    // being made first does not decide the result.
    QTest::newRow("both: beside the program first") << QStringList{installed, beside} << beside;
    // A path is expected even if no file exists; the viewer can then name it in its message.
    QTest::newRow("neither: the place looked at first") << QStringList{} << beside;
    QTest::newRow("under another program's share folder")
        << QStringList{QStringLiteral("share/rotaplex/RpxKonverter.qch")} << beside;
    // The share folder is looked for next to the program's folder, not inside it, so this file has
    // to be ignored.
    QTest::newRow("under share, but beside a program one level deeper")
        << QStringList{QStringLiteral("bin/share/rotaplex-konverter/RpxKonverter.qch")} << beside;
}

void tst_HelpViewer::helpFileLocation()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    // Made in any case, because the row without files still needs a program folder.
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    for (const QString &relative : present) {
        QVERIFY(root.mkpath(QFileInfo(relative).path()));
        QFile file(root.filePath(relative));
        // Opening for writing creates an empty file, and that is enough: these rows pass only if
        // the place is chosen without reading the content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString programFolder = root.filePath(QStringLiteral("bin"));
    QCOMPARE(HelpFileLocation(programFolder), root.filePath(expected));
    // AppPath ends in a separator; the answer is the same.
    QCOMPARE(HelpFileLocation(programFolder + u'/'), root.filePath(expected));
}

void tst_HelpViewer::contextShowsStartTopic()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    // Constructing the viewer must not show it; the window appears through ShowHelpContext(),
    // without a call to show() from the caller.
    QVERIFY(!viewer.isVisible());
    QVERIFY(viewer.ShowHelpContext(1000));

    QVERIFY(viewer.isVisible());
    QVERIFY(viewer.isWindow());
    QVERIFY(!viewer.isModal());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Rotaplex Konverter - Hilfe"));

    const QUrl source = viewer.Browser()->source();
    QCOMPARE(source.scheme(), QStringLiteral("qthelp"));
    // The host is compared with Namespace, which shows that the page comes from the help file and
    // not from a file on disk.
    QCOMPARE(source.host(), Namespace);
    QCOMPARE(PageOf(source), QStringLiteral("index.html"));
    QCOMPARE(viewer.Browser()->documentTitle(), QStringLiteral("Rotaplex Konverter"));
    const QString text = viewer.Browser()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("So gehen Sie vor")));
    // UTF-8 text arrives intact.
    QVERIFY(text.contains(QStringLiteral("überträgt")));
    // The letters ü and ä start with the byte 0xC3 in UTF-8, which read as Latin-1 would appear as
    // this character.
    QVERIFY(!text.contains(QStringLiteral("Ã")));
}

// The neighbours 999 and 1001 rule out a range or a rounded match, and -1000 rules out a
// comparison that ignores the sign.
void tst_HelpViewer::unknownContextShowsNothing_data()
{
    QTest::addColumn<int>("context");
    QTest::newRow("zero") << 0;
    QTest::newRow("one below") << 999;
    QTest::newRow("one above") << 1001;
    QTest::newRow("negative") << -1000;
    QTest::newRow("ten thousand") << 10000;
}

// A refused context leaves a new viewer as it was: hidden, without a source and without text. This
// differs from an unusable help file, where the window does open to say so.
void tst_HelpViewer::unknownContextShowsNothing()
{
    QFETCH(int, context);
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(!viewer.ShowHelpContext(context));
    QVERIFY(!viewer.isVisible());
    QVERIFY(viewer.Browser()->source().isEmpty());
    QVERIFY(viewer.Browser()->toPlainText().isEmpty());
}

// Once a topic is shown, a refused context neither replaces the page nor hides the window.
void tst_HelpViewer::unknownContextKeepsShownTopic()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    const QUrl before = viewer.Browser()->source();
    QVERIFY(!viewer.ShowHelpContext(1001));
    QCOMPARE(viewer.Browser()->source(), before);
    QVERIFY(viewer.isVisible());
}

void tst_HelpViewer::unusableFileIsReportedInTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("empty name") << "empty";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("not a help file") << "text";
    QTest::newRow("truncated help file") << "truncated";
}

void tst_HelpViewer::unusableFileIsReportedInTheWindow()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Stays empty for the kind "empty", which has no branch below.
    QString file;
    if (kind == QLatin1String("missing")) {
        file = dir.filePath(HelpFileName());
    } else if (kind == QLatin1String("folder")) {
        file = dir.filePath(HelpFileName());
        // The path exists under the right name but is a folder, so a plain test for existence
        // would not be enough to refuse it.
        QVERIFY(QDir().mkdir(file));
    } else if (kind == QLatin1String("text")) {
        file = dir.filePath(HelpFileName());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file object ends with this block, which writes out and closes the file before the
        // viewer opens it.
        f.write("Dies ist keine Hilfedatei.\n");
    } else if (kind == QLatin1String("truncated")) {
        QFile source(HelpFile);
        QVERIFY(source.open(QIODevice::ReadOnly));
        file = dir.filePath(HelpFileName());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A help file is an SQLite database. Its first 100 bytes keep the signature, so the file
        // looks right at its start but holds no pages.
        f.write(source.read(100));
    }
    THelpViewer viewer(file, ProgramTitle);
    // The call reports failure although the window opens, so a caller learns of the problem
    // without having to show a message of its own.
    QVERIFY(!viewer.ShowHelpContext(1000));
    // The window says it itself: the message first, the file on a line of its own.
    QVERIFY(viewer.isVisible());
    // Empty parts are dropped, so blank lines between the message and the path make no difference.
    const QStringList lines = viewer.Browser()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    // With an empty name the message stands alone. Otherwise exactly one more line follows, the
    // path with the separators of the platform.
    QCOMPARE(lines.mid(1),
             file.isEmpty() ? QStringList{} : QStringList{QDir::toNativeSeparators(file)});
    QVERIFY(viewer.Browser()->source().isEmpty());
}

// Each row starts at a context, clicks the link texts in turn and names where that leads. The
// title is the page's own title, so a row with a fragment still expects the title of the whole
// page.
void tst_HelpViewer::clickedLinkOpensPage_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("path"); // link texts clicked one after another
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("title");

    QTest::newRow("start to backup")
        << 1000 << QStringList{"sichern Sie die Datenbank"} << "sicherung.html"
        << ""
        << "Datenbank sichern";
    QTest::newRow("start to messages")
        << 1000 << QStringList{"Meldungen und Fehler"} << "meldungen.html"
        << ""
        << "Meldungen und Fehler";
    QTest::newRow("start to second transfer")
        << 1000 << QStringList{"Zweite Übertragung"} << "uebertragen.html"
        << "zweimal"
        << "Einträge übertragen";
    // The second link is looked for on the page the first one opened, so the row also shows that
    // following links works from pages other than the start.
    QTest::newRow("two steps, back to start")
        << 1000 << QStringList{"Monatsdateien (*.rox)", "Rotaplex Konverter"} << "index.html"
        << ""
        << "Rotaplex Konverter";
    QTest::newRow("backup to restore anchor")
        << 1000 << QStringList{"Datenbank sichern", "Sicherheitsabfrage"} << "uebertragen.html"
        << "abfrage"
        << "Einträge übertragen";
}

void tst_HelpViewer::clickedLinkOpensPage()
{
    QFETCH(int, context);
    QFETCH(QStringList, path);
    QFETCH(QString, page);
    QFETCH(QString, fragment);
    QFETCH(QString, title);

    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(context));
    // The clicks need a window that is laid out and on screen; before that, positions inside the
    // browser are not reliable.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    THelpBrowser *browser = viewer.Browser();

    for (const QString &linkText : path) {
        // The search starts at the top of the page and takes the first match. If the same words
        // stand earlier as ordinary text, the anchor check below fails, so a link text in the rows
        // has to be the first occurrence on its page.
        QTextCursor cursor =
            browser->document()->find(linkText, 0, QTextDocument::FindCaseSensitively);
        QVERIFY2(!cursor.isNull(), qPrintable(linkText));
        // Click into the middle of the link text, as a reader would.
        QTextCursor middle(browser->document());
        // For a link from 10 to 20 this is position 15. The middle matters because charFormat()
        // describes the character before the cursor, which at the link's start would still be the
        // text in front of it.
        middle.setPosition((cursor.selectionStart() + cursor.selectionEnd()) / 2);
        QVERIFY2(middle.charFormat().isAnchor(), qPrintable(linkText));
        // ensureCursorVisible() scrolls to the browser's own cursor, so the cursor is set first.
        // The rectangle is taken after that, since it is in viewport coordinates and scrolling
        // would shift it.
        browser->setTextCursor(middle);
        browser->ensureCursorVisible();
        const QPoint point = browser->cursorRect(middle).center();
        // The click is handled before this call returns, so the next round already searches the
        // new page.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
    }

    QCOMPARE(PageOf(browser->source()), page);
    QCOMPARE(browser->source().fragment(), fragment);
    QCOMPARE(browser->documentTitle(), title);
    QVERIFY(browser->toPlainText().contains(title));
}

void tst_HelpViewer::backAndHome()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    THelpBrowser *browser = viewer.Browser();
    // The first topic must not leave an empty page behind it in the history.
    QVERIFY(!browser->isBackwardAvailable());
    // A bare file name is enough; it is resolved to a page of the help file.
    QVERIFY(viewer.ShowPage(QUrl(QStringLiteral("datenbank.html"))));
    QCOMPARE(PageOf(browser->source()), QStringLiteral("datenbank.html"));
    QVERIFY(viewer.ShowPage(QUrl(QStringLiteral("meldungen.html#locked"))));
    QCOMPARE(PageOf(browser->source()), QStringLiteral("meldungen.html"));
    // One step back undoes exactly one ShowPage(), even though that page was opened with a
    // fragment.
    browser->backward();
    QCOMPARE(PageOf(browser->source()), QStringLiteral("datenbank.html"));
    // A page the file does not hold is refused and changes nothing.
    QVERIFY(!viewer.ShowPage(QUrl(QStringLiteral("gibt-es-nicht.html"))));
    QCOMPARE(PageOf(browser->source()), QStringLiteral("datenbank.html"));
    // An address outside the help file is refused like a missing page, and the shown page stays.
    QVERIFY(!viewer.ShowPage(QUrl(QStringLiteral("https://example.org/"))));
    QCOMPARE(PageOf(browser->source()), QStringLiteral("datenbank.html"));
}

void tst_HelpViewer::styleSheetIsApplied()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    // The style sheet itself comes from the help file ...
    const QVariant css = viewer.Browser()->loadResource(QTextDocument::StyleSheetResource,
                                                        QUrl(QStringLiteral("style.css")));
    // Looks for the colour that the heading checks below expect, so changing it in the style sheet
    // means changing it here and in those checks.
    QVERIFY(css.toString().contains(QStringLiteral("#2C589A")));
    // ... and the page uses it: headings are dark blue, not the default black.
    QCOMPARE(HeadingColour(viewer.Browser()->document(), 1), QColor(0x2C, 0x58, 0x9A));
    QCOMPARE(HeadingColour(viewer.Browser()->document(), 2), QColor(0x2C, 0x58, 0x9A));

    // The same holds on a page reached by a link.
    QVERIFY(viewer.ShowPage(QUrl(QStringLiteral("meldungen.html"))));
    QCOMPARE(HeadingColour(viewer.Browser()->document(), 1), QColor(0x2C, 0x58, 0x9A));
}

// Names are relative, as the pages write them. The sizes are the same as in the table of
// tst_artwork.cpp, so a picture that changes its size has to be updated in both.
void tst_HelpViewer::picturesLoad_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("folder") << "images/folder.svg" << QSize(24, 24);
    QTest::newRow("database") << "images/database.svg" << QSize(24, 24);
    QTest::newRow("help") << "images/help.svg" << QSize(24, 24);
    QTest::newRow("info") << "images/info.svg" << QSize(24, 24);
    QTest::newRow("exit") << "images/exit.svg" << QSize(24, 24);
    QTest::newRow("window icon") << "images/app-icon.svg" << QSize(16, 16);
}

void tst_HelpViewer::picturesLoad()
{
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    const QVariant data =
        viewer.Browser()->loadResource(QTextDocument::ImageResource, QUrl(picture));
    // The browser hands over the file's raw bytes, not a finished image, so the test decodes them
    // itself. For an SVG, fromData() needs Qt's SVG image plugin and yields the picture's default
    // size.
    QCOMPARE(data.typeId(), QMetaType::QByteArray);
    const QImage image = QImage::fromData(data.toByteArray());
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // The start page shows the picture.
    QVERIFY(viewer.Browser()->toHtml().contains(picture));
}

// Walks the pages in the help file, not just those reachable from the start, and follows each href
// and src it finds. A target has to be in the same help file: an outside address would come back
// empty and fail.
void tst_HelpViewer::everyLinkResolves()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    QHelpEngine *engine = viewer.HelpEngine();
    QVERIFY(engine);

    const QList<QUrl> pages = engine->files(Namespace, QStringList(), QStringLiteral("html"));
    // The contents list has one top entry and seven below it, which makes eight pages at least.
    QVERIFY(pages.size() >= 8);
    // Group 1 is the address between the double quotes; the raw string's own delimiter, re, lets
    // the pattern contain quotes and brackets.
    const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]+)")re"));
    const QRegularExpression idAttribute(QStringLiteral(R"re(id="([^"]+)")re"));
    int checked = 0;
    for (const QUrl &page : pages) {
        const QString html = QString::fromUtf8(engine->fileData(page));
        QVERIFY2(!html.isEmpty(), qPrintable(page.toString()));
        QVERIFY2(html.contains(QStringLiteral("href=\"style.css\"")), qPrintable(page.toString()));
        for (const auto &match : reference.globalMatch(html)) {
            // Relative addresses are resolved against the page they stand on, so a link such as
            // "#zweimal" leads back to the same page.
            const QUrl target = page.resolved(QUrl(match.captured(1)));
            QUrl file = target;
            // The fragment is taken off for loading, because it names a place in the file and not
            // another file; target keeps it for the check below.
            file.setFragment(QString());
            const QByteArray data = engine->fileData(file);
            QVERIFY2(!data.isEmpty(),
                     qPrintable(page.toString() + QStringLiteral(" -> ") + target.toString()));
            if (target.hasFragment()) {
                // The ids are gathered from the target's content, not from the page holding the
                // link. A link to meldungen.html#locked therefore needs id="locked" in
                // meldungen.html.
                QSet<QString> ids;
                for (const auto &id : idAttribute.globalMatch(QString::fromUtf8(data)))
                    ids.insert(id.captured(1));
                QVERIFY2(ids.contains(target.fragment()),
                         qPrintable(page.toString() + QStringLiteral(" -> ") + target.toString()));
            }
            ++checked;
        }
    }
    // Guards against a pattern that no longer matches, which would let the loops pass with nothing
    // checked.
    QVERIFY(checked > 30);
}

void tst_HelpViewer::contentsListAndSelection()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    auto *contents = qobject_cast<QHelpContentWidget *>(viewer.ContentsWidget());
    QVERIFY(contents);
    QVERIFY(contents->isVisibleTo(&viewer));

    QAbstractItemModel *model = contents->model();
    // The help engine fills the contents in the background, so the test polls until the top entry
    // is there. Reading the model at once could find it empty.
    QTRY_VERIFY(model->rowCount() == 1);
    const QModelIndex top = model->index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("Rotaplex Konverter"));
    QCOMPARE(model->rowCount(top), 7);

    // The shown topic is selected in the list.
    QTRY_COMPARE(contents->currentIndex(), top);

    // Activating an entry shows its page, and the selection follows.
    QModelIndex messages;
    for (int row = 0; row < model->rowCount(top); ++row) {
        const QModelIndex child = model->index(row, 0, top);
        if (child.data().toString() == QLatin1String("Meldungen und Fehler"))
            messages = child;
    }
    QVERIFY(messages.isValid());
    // Emitting the signal directly tests the reaction to it without depending on whether the
    // platform activates an entry by one click or two. The mouse is covered by the next test.
    emit contents->activated(messages);
    QCOMPARE(PageOf(viewer.Browser()->source()), QStringLiteral("meldungen.html"));

    QVERIFY(viewer.ShowPage(QUrl(QStringLiteral("sicherung.html"))));
    // The selection also follows a page that was not opened from the list. No waiting is needed
    // here, since the contents are already loaded.
    QCOMPARE(contents->currentIndex().data().toString(), QStringLiteral("Datenbank sichern"));
}

void tst_HelpViewer::oneClickInTheContentsOpensThePage()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto *contents = qobject_cast<QHelpContentWidget *>(viewer.ContentsWidget());
    QVERIFY(contents);
    QAbstractItemModel *model = contents->model();
    // Both levels have to be filled before the entry is looked up, as a model index from before a
    // reload would no longer be valid.
    QTRY_VERIFY(model->rowCount() == 1 && model->rowCount(model->index(0, 0)) == 7);
    // An entry under a collapsed parent has an empty visualRect(), and the click would miss it.
    // Scrolling below then brings the entry into the viewport.
    contents->expandAll();
    const QModelIndex top = model->index(0, 0);
    QModelIndex backup;
    for (int row = 0; row < model->rowCount(top); ++row)
        if (model->index(row, 0, top).data().toString() == QLatin1String("Datenbank sichern"))
            backup = model->index(row, 0, top);
    QVERIFY(backup.isValid());
    contents->scrollTo(backup);
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualRect(backup).center());
    // A single click is enough, whatever the platform's own setting for activating entries.
    QCOMPARE(PageOf(viewer.Browser()->source()), QStringLiteral("sicherung.html"));
    // One step back leads to the start page: the click added one step.
    viewer.Browser()->backward();
    QCOMPARE(PageOf(viewer.Browser()->source()), QStringLiteral("index.html"));
}

void tst_HelpViewer::collectionLivesInTemporaryFolder()
{
    // Declared outside the block because the path is needed after the viewer is gone.
    QString collection;
    {
        THelpViewer viewer(HelpFile, ProgramTitle);
        QVERIFY(viewer.ShowHelpContext(1000));
        collection = viewer.HelpEngine()->collectionFile();
        QVERIFY(QFileInfo::exists(collection));
        const QString collectionDir = QFileInfo(collection).absolutePath();
        // The collection must be written neither beside the help file nor beside the program,
        // since an installed program's folder is often not writable.
        QVERIFY(collectionDir != QFileInfo(HelpFile).absolutePath());
        QVERIFY(collectionDir != QCoreApplication::applicationDirPath());
        QVERIFY(collectionDir.startsWith(QDir::tempPath()));
        QVERIFY(viewer.HelpEngine()->registeredDocumentations().contains(Namespace));
    }
    // Nothing is left behind.
    QVERIFY(!QFileInfo::exists(collection));
    // The folder has to go as well as the file in it. Both checks come after the block, where the
    // viewer's destructor has already run.
    QVERIFY(!QFileInfo::exists(QFileInfo(collection).absolutePath()));
}

void tst_HelpViewer::reopensAfterClose()
{
    THelpViewer viewer(HelpFile, ProgramTitle);
    QVERIFY(viewer.ShowHelpContext(1000));
    QVERIFY(viewer.ShowPage(QUrl(QStringLiteral("rpx-convert.html"))));
    // The viewer lives on the stack, so closing may only hide it. With Qt::WA_DeleteOnClose set,
    // the calls that follow would use a deleted object.
    viewer.close();
    QVERIFY(!viewer.isVisible());
    QVERIFY(viewer.ShowHelpContext(1000));
    QVERIFY(viewer.isVisible());
    // The context decides the page again on reopening; the page that was shown before closing does
    // not come back.
    QCOMPARE(PageOf(viewer.Browser()->source()), QStringLiteral("index.html"));
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"
