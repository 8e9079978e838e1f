// The real Qt dialogs behind the desktop seam: captions, buttons, defaults.
// ctest runs this under an English system locale: Qt's own texts are German
// whatever the locale.
#define QTEST_QPA_MOUSE_HANDLING // clicks pass the window system's modality
#include "DesignLook.h"
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

// The buttons' texts from left to right, as the box shows them.
QStringList ButtonTexts(const QMessageBox &box)
{
    QList<QAbstractButton *> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton *b : buttons)
        texts << b->text();
    return texts;
}

} // namespace

class tst_RealDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void errorBoxIsCaptionedWithTheTitle();
    void folderPickerShowsOnlyExistingFolders();
    void openDialogShowsOnlyTheDatabaseFile();
    void qtTextsAreGerman_data();
    void qtTextsAreGerman();
    void fileDialogColumnsShowTheirWholeTexts();
    void folderPickerStartsAtDocumentsOrHome();
    void startUpBoxIsCentredOnTheScreen();
    void dialogsBlockOnlyTheirOwner_data();
    void dialogsBlockOnlyTheirOwner();
    void windowTitlesGetNoProgramNameAppended();
    void fileDialogsUseTheWindowsFont_data();
    void fileDialogsUseTheWindowsFont();
    void fileDialogsWriteNothingIntoTheHome();
    void aFocusedButtonShowsADottedMark_data();
    void aFocusedButtonShowsADottedMark();

private:
    // The home and configuration folders of this run, empty at its start.
    QTemporaryDir FHome;
};

void tst_RealDialogs::initTestCase()
{
    // A home of this run's own, before anything of Qt looks for settings, so
    // that whatever the dialogs write lands where the test sees it.
    QVERIFY(FHome.isValid());
    qputenv("HOME", QFile::encodeName(FHome.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.filePath(QStringLiteral(".config"))));
    // What the program sets up at start, German Qt texts included.
    PrepareApplication(*qApp);
}

void tst_RealDialogs::messageBoxes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("result");

    QTest::newRow("error with OK") << int(TMsgDlgType::mtError) << int(TMsgDlgButtons::mbOK)
                                   << "Fehler" << QStringList{"OK"} << "OK"
                                   << "OK" << int(TModalResult::mrOk);
    QTest::newRow("information with OK")
        << int(TMsgDlgType::mtInformation) << int(TMsgDlgButtons::mbOK) << "Informationen"
        << QStringList{"OK"} << "OK"
        << "OK" << int(TModalResult::mrOk);
    QTest::newRow("confirmation, Ja by default")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbYesNo) << "Bestätigen"
        << QStringList{"&Ja", "&Nein"} << "&Ja"
        << "&Ja" << int(TModalResult::mrYes);
    QTest::newRow("confirmation answered Nein")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbYesNo) << "Bestätigen"
        << QStringList{"&Ja", "&Nein"} << "&Ja"
        << "&Nein" << int(TModalResult::mrNo);
    // The guarded questions.
    const QStringList threeWays{"Nur &fehlende", "&Alle", "&Nein"};
    QTest::newRow("a second transfer, Nur fehlende by default")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbMissingAllNo) << "Bestätigen"
        << threeWays << "Nur &fehlende"
        << "Nur &fehlende" << int(TModalResult::mrMissing);
    QTest::newRow("a second transfer answered Alle")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbMissingAllNo) << "Bestätigen"
        << threeWays << "Nur &fehlende"
        << "&Alle" << int(TModalResult::mrAll);
    QTest::newRow("an incomplete list, Nein by default")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbYesNoDefaultNo) << "Bestätigen"
        << QStringList{"&Ja", "&Nein"} << "&Nein"
        << "&Nein" << int(TModalResult::mrNo);
    QTest::newRow("an incomplete list of present entries, Nein by default")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbMissingAllNoDefaultNo)
        << "Bestätigen" << threeWays << "&Nein"
        << "&Alle" << int(TModalResult::mrAll);
}

void tst_RealDialogs::messageBoxes()
{
    QFETCH(int, type);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    QFETCH(QStringList, buttonTexts);
    QFETCH(QString, defaultButton);
    QFETCH(QString, click);
    QFETCH(int, result);

    QString seenCaption, seenDefault, seenEscape, seenText;
    QStringList seenButtons;
    QFont seenFont;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenFont = box->font();
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenButtons = ButtonTexts(*box);
        seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        seenEscape = box->escapeButton() ? box->escapeButton()->text() : QString();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == click)
                b->click();
    });
    TQtDesktop desktop;
    const TModalResult got = desktop.MessageDlg(nullptr, QStringLiteral("Zeile 1\r\n\r\nZeile 2"),
                                                TMsgDlgType(type), TMsgDlgButtons(buttons));
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QStringLiteral("Zeile 1\r\n\r\nZeile 2"));
    QCOMPARE(seenButtons, buttonTexts);
    QCOMPARE(seenDefault, defaultButton);
    // Esc answers OK, or else Nein.
    QCOMPARE(seenEscape,
             buttonTexts.contains(u"OK") ? QStringLiteral("OK") : QStringLiteral("&Nein"));
    QCOMPARE(int(got), result);
    // The windows' font, in which umlauts keep their dots.
    QCOMPARE(QFontInfo(seenFont).pixelSize(), 13);
    QCOMPARE(QFontInfo(seenFont).family(),
             QFontInfo(DesignLook::Font(QStringLiteral("Segoe UI"), 13)).family());
}

void tst_RealDialogs::errorBoxIsCaptionedWithTheTitle()
{
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        caption = box->windowTitle();
        icon = box->icon();
        buttons = ButtonTexts(*box);
        box->defaultButton()->click();
    });
    TQtDesktop desktop;
    desktop.ShowError(nullptr, QStringLiteral("database is locked."));
    QCOMPARE(caption, QStringLiteral("Rotaplex Konverter"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QStringList{"OK"});
}

void tst_RealDialogs::folderPickerShowsOnlyExistingFolders()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Benutzer"));
    QString title;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::Options options;
    QString start;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        options = dialog->options();
        start = dialog->directory().absolutePath();
        // Into the folder and confirm, as a user would; the folder's own
        // listing loads in the background, so nothing waits on it.
        dialog->setDirectory(dir.filePath("Benutzer"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    TQtDesktop desktop;
    const auto chosen =
        desktop.SelectDirectory(nullptr, QStringLiteral("Verzeichnis wählen..."), dir.path());
    QCOMPARE(title, QStringLiteral("Verzeichnis wählen..."));
    QCOMPARE(mode, QFileDialog::Directory);
    QVERIFY(options.testFlag(QFileDialog::ShowDirsOnly));
    QVERIFY(options.testFlag(QFileDialog::ReadOnly)); // no new-folder button
    QCOMPARE(start, QDir(dir.path()).absolutePath());
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, dir.filePath("Benutzer"));
}

void tst_RealDialogs::openDialogShowsOnlyTheDatabaseFile()
{
    QTemporaryDir dir;
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        dialog->reject();
    });
    TQtDesktop desktop;
    const auto chosen = desktop.OpenFile(nullptr, QStringLiteral("Rotaplex 4 Datenbank wählen"),
                                         dir.path(), QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
    QCOMPARE(title, QStringLiteral("Rotaplex 4 Datenbank wählen"));
    QCOMPARE(filters, QStringList{QStringLiteral("Rotaplex 4 (Rotaplex.db)")});
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QVERIFY(!chosen.has_value());
}

void tst_RealDialogs::qtTextsAreGerman_data()
{
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QString>("accept");
    QTest::newRow("folder picker") << true << "&Auswählen";
    QTest::newRow("open dialog") << false << "&Öffnen";
}

void tst_RealDialogs::qtTextsAreGerman()
{
    QFETCH(bool, folders);
    QFETCH(QString, accept);
    QTemporaryDir dir;
    QStringList labels, buttons;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisibleTo(dialog) && !label->text().isEmpty())
                labels << label->text();
        for (QAbstractButton *b : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << b->text();
    });
    TQtDesktop desktop;
    if (folders)
        desktop.SelectDirectory(nullptr, QStringLiteral("Verzeichnis wählen..."), dir.path());
    else
        desktop.OpenFile(nullptr, QStringLiteral("Rotaplex 4 Datenbank wählen"), dir.path(),
                         QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
    QVERIFY2(labels.contains(QStringLiteral("Suchen in:")), qPrintable(labels.join(u'|')));
    QVERIFY2(
        labels.contains(folders ? QStringLiteral("Verzeichnis:") : QStringLiteral("Datei&name:")),
        qPrintable(labels.join(u'|')));
    if (!folders)
        QVERIFY2(labels.contains(QStringLiteral("Dateien des Typs:")),
                 qPrintable(labels.join(u'|')));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{accept, QStringLiteral("Abbrechen")}));
}

void tst_RealDialogs::fileDialogColumnsShowTheirWholeTexts()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ältere Sicherungen")));
    {
        // A database of some kilobytes: its size reads "20,0 KiB" or so.
        QFile db(dir.filePath(QStringLiteral("Rotaplex.db")));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray("SQLite format 3") + '\0' + QByteArray(20 * 1024, '\0'));
    }
    QStringList clipped;
    int checked = 0;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        dialog->setViewMode(QFileDialog::Detail);
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        const QAbstractItemModel *model = view->model();
        const auto cell = [&](int row, int column) {
            return model->index(row, column, view->rootIndex()).data().toString();
        };
        // Both entries listed, the file with its size.
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(view->rootIndex()), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!cell(0, 1).isEmpty() || !cell(1, 1).isEmpty(), 20000);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < view->header()->count(); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                if (cell(row, column).isEmpty())
                    continue;
                ++checked;
                if (view->visualRect(index).width() < view->sizeHintForIndex(index).width())
                    clipped << cell(row, column);
            }
        }
        for (int column = 0; column < view->header()->count(); ++column)
            if (view->header()->sectionSize(column) < view->header()->sectionSizeHint(column))
                clipped << model->headerData(column, Qt::Horizontal).toString();
    });
    TQtDesktop desktop;
    desktop.OpenFile(nullptr, QStringLiteral("Rotaplex 4 Datenbank wählen"), dir.path(),
                     QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
    // Name, size, type and date of the file; name, type and date of the folder.
    QVERIFY2(checked >= 7, qPrintable(QString::number(checked)));
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'|')));
}

void tst_RealDialogs::folderPickerStartsAtDocumentsOrHome()
{
    // The working directory is a folder of its own, so that starting there
    // cannot pass for starting at home.
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QString start;
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        start = dialog->directory().absolutePath();
        dialog->reject();
    });
    TQtDesktop desktop;
    const auto chosen =
        desktop.SelectDirectory(nullptr, QStringLiteral("Verzeichnis wählen..."),
                                work.filePath(QStringLiteral("VLM Rotaplex/Daten/")));
    QVERIFY(!chosen);
    QCOMPARE(start, QDir(expected).absolutePath());
    QVERIFY(start != QDir(work.path()).absolutePath());
}

void tst_RealDialogs::startUpBoxIsCentredOnTheScreen()
{
    // The owner is still hidden while it asks, as the main window is while it
    // is created: the box belongs in the middle of the screen, not at the
    // owner's corner.
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);
    QPoint centre;
    WhenModal([&](QWidget *modal) {
        centre = modal->frameGeometry().center();
        qobject_cast<QMessageBox *>(modal)->defaultButton()->click();
    });
    TQtDesktop desktop;
    desktop.MessageDlg(&owner, QStringLiteral("Die Hilfedatei wurde nicht gefunden!"),
                       TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Qt allows for a window frame it cannot know yet: some pixels off.
    QVERIFY2((centre - screenCentre).manhattanLength() < 60,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

void tst_RealDialogs::dialogsBlockOnlyTheirOwner_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message box") << "message";
    QTest::newRow("error box") << "error";
    QTest::newRow("dialog of the program") << "dialog";
    QTest::newRow("folder picker") << "folder";
    QTest::newRow("open dialog") << "file";
}

void tst_RealDialogs::dialogsBlockOnlyTheirOwner()
{
    QFETCH(QString, kind);
    QPushButton owner(QStringLiteral("Besitzer"));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Another top-level of the program, as the help window is.
    QPushButton other(QStringLiteral("Hilfe"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    int ownerClicks = 0, otherClicks = 0;
    connect(&owner, &QPushButton::clicked, [&] { ++ownerClicks; });
    connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });

    Qt::WindowModality modality = Qt::NonModal;
    WhenModal([&](QWidget *modal) {
        modality = modal->windowModality();
        // Clicks travel through the window system, where a modal window
        // blocks the windows it is modal to.
        QTest::mouseClick(&owner, Qt::LeftButton);
        QTest::mouseClick(&other, Qt::LeftButton);
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->defaultButton()->click();
        else
            qobject_cast<QDialog *>(modal)->reject();
    });
    QTemporaryDir dir;
    TQtDesktop desktop;
    if (kind == u"message")
        desktop.MessageDlg(&owner, QStringLiteral("Text"), TMsgDlgType::mtInformation,
                           TMsgDlgButtons::mbOK);
    else if (kind == u"error")
        desktop.ShowError(&owner, QStringLiteral("Text."));
    else if (kind == u"folder")
        desktop.SelectDirectory(&owner, QStringLiteral("Verzeichnis wählen..."), dir.path());
    else if (kind == u"file")
        desktop.OpenFile(&owner, QStringLiteral("Rotaplex 4 Datenbank wählen"), dir.path(),
                         QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
    else {
        QDialog dialog(&owner);
        desktop.ExecModal(dialog);
    }
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(ownerClicks, 0);
    QCOMPARE(otherClicks, 1);
}

void tst_RealDialogs::windowTitlesGetNoProgramNameAppended()
{
    // The platform appends the application display name to every window
    // title once one is set (" — Rotaplex Konverter"). The program sets none:
    // the display name then follows the application name.
    const QString name = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(name); });
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Probe"));
}

namespace {

// Opens the folder picker or the open dialog through the desktop and closes
// it again; `inspect` sees the dialog while it is open.
void OpenAndCancel(const QString &which, const std::function<void(QFileDialog &)> &inspect)
{
    WhenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog)
            inspect(*dialog);
        modal->close();
    });
    TQtDesktop desktop;
    if (which == u"folder")
        desktop.SelectDirectory(nullptr, QStringLiteral("Verzeichnis wählen..."), QDir::homePath());
    else
        desktop.OpenFile(nullptr, QStringLiteral("Rotaplex 4 Datenbank wählen"), QDir::homePath(),
                         QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
}

} // namespace

void tst_RealDialogs::fileDialogsUseTheWindowsFont_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("folder picker") << "folder";
    QTest::newRow("open dialog") << "open";
}

void tst_RealDialogs::fileDialogsUseTheWindowsFont()
{
    QFETCH(QString, which);
    const QString family = QFontInfo(DesignLook::Font(QStringLiteral("Segoe UI"), 13)).family();
    QStringList seen;
    OpenAndCancel(which, [&](QFileDialog &dialog) {
        // The dialog and what it shows: the list of files and its buttons.
        seen << QFontInfo(dialog.font()).family();
        if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
            seen << QFontInfo(view->font()).family();
        if (auto *box = dialog.findChild<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                seen << QFontInfo(button->font()).family();
    });
    QVERIFY(seen.size() >= 3);
    for (const QString &got : seen)
        QCOMPARE(got, family);
}

void tst_RealDialogs::fileDialogsWriteNothingIntoTheHome()
{
    // Qt's file dialog stores its history when it closes; the program keeps
    // no settings.
    for (const QString &which : {QStringLiteral("folder"), QStringLiteral("open")})
        OpenAndCancel(which, [](QFileDialog &) {});
    QCoreApplication::processEvents();
    QStringList written;
    QDirIterator it(FHome.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    QCOMPARE(written, QStringList());
}

void tst_RealDialogs::aFocusedButtonShowsADottedMark_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("focused by Tab") << true << false;
    QTest::newRow("focused by a click") << true << true;
    QTest::newRow("the focus on the other button") << false << false;
}

void tst_RealDialogs::aFocusedButtonShowsADottedMark()
{
    QFETCH(bool, focused);
    QFETCH(bool, byClick);
    QWidget window;
    window.resize(200, 60);
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
    ok->setGeometry(10, 10, 80, 25);
    cancel->setGeometry(100, 10, 80, 25);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    cancel->setFocus();
    if (focused && byClick)
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (focused)
        QTest::keyClick(cancel, Qt::Key_Backtab);
    QCOMPARE(ok->hasFocus(), focused);
    QStyleOptionButton option;
    option.initFrom(ok);
    const QRect mark = ok->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, ok);
    const QImage image = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor text = ok->palette().color(QPalette::ButtonText);
    // Every second pixel of the outline from its top left, in the text colour.
    for (const QPoint &p : {mark.topLeft(), mark.topLeft() + QPoint(2, 0),
                            mark.topLeft() + QPoint(0, 2), mark.topLeft() + QPoint(4, 0)})
        QCOMPARE(QColor(image.pixel(p)) == text, focused);
    QVERIFY(QColor(image.pixel(mark.topLeft() + QPoint(1, 0))) != text);
}

QTEST_MAIN(tst_RealDialogs)
#include "tst_realdialogs.moc"
