// The real Qt dialogs behind the desktop seam: captions, buttons, defaults.
#include "QtDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `inspect` on the modal widget once it is shown.
void WhenModal(std::function<void(QWidget *)> inspect)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            inspect(modal);
        }
    });
    timer->start();
}

QStringList ButtonTexts(const QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

class tst_RealDialogs : public QObject
{
    Q_OBJECT
private slots:
    void messageBoxes_data();
    void messageBoxes();
    void errorBoxIsCaptionedWithTheTitle();
    void folderPickerShowsOnlyExistingFolders();
    void openDialogShowsOnlyTheDatabaseFile();
};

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
                                   << "Fehler" << QStringList{"OK"} << "OK" << "OK"
                                   << int(TModalResult::mrOk);
    QTest::newRow("information with OK")
        << int(TMsgDlgType::mtInformation) << int(TMsgDlgButtons::mbOK) << "Informationen"
        << QStringList{"OK"} << "OK" << "OK" << int(TModalResult::mrOk);
    QTest::newRow("confirmation, Ja by default")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbYesNo) << "Bestätigen"
        << QStringList{"&Ja", "&Nein"} << "&Ja" << "&Ja" << int(TModalResult::mrYes);
    QTest::newRow("confirmation answered Nein")
        << int(TMsgDlgType::mtConfirmation) << int(TMsgDlgButtons::mbYesNo) << "Bestätigen"
        << QStringList{"&Ja", "&Nein"} << "&Ja" << "&Nein" << int(TModalResult::mrNo);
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

    QString seenCaption, seenDefault, seenText;
    QStringList seenButtons;
    WhenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenButtons = ButtonTexts(*box);
        seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == click)
                b->click();
    });
    TQtDesktop desktop;
    const TModalResult got =
        desktop.MessageDlg(nullptr, QStringLiteral("Zeile 1\r\n\r\nZeile 2"), TMsgDlgType(type),
                           TMsgDlgButtons(buttons));
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QStringLiteral("Zeile 1\r\n\r\nZeile 2"));
    QCOMPARE(seenButtons, buttonTexts);
    QCOMPARE(seenDefault, defaultButton);
    QCOMPARE(int(got), result);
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
    const auto chosen = desktop.SelectDirectory(nullptr, QStringLiteral("Verzeichnis wählen..."), dir.path());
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
    const auto chosen = desktop.OpenFile(nullptr, QStringLiteral("Rotaplex 4 Datenbank wählen"), dir.path(),
                                         QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
    QCOMPARE(title, QStringLiteral("Rotaplex 4 Datenbank wählen"));
    QCOMPARE(filters, QStringList{QStringLiteral("Rotaplex 4 (Rotaplex.db)")});
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QVERIFY(!chosen.has_value());
}

QTEST_MAIN(tst_RealDialogs)
#include "tst_realdialogs.moc"
