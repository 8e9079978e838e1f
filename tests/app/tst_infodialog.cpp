/*
 * Checks the information dialog from outside: its texts, fixed layout, keyboard handling and
 * links. The tests that need a dialog first create a TScriptedDesktop and hand it to a TDLG_Info,
 * so the desktop outlives the dialog; they then reach the child widgets by object name. What the
 * dialog asks of the desktop is read back from its HelpContexts and Messages lists. Functions
 * ending in _data supply rows, and Qt Test runs the function of the same base name once for each
 * row. Column names and types there must match the QFETCH lines.
 */
#include "MessageDlg.h"
#include "ProgramInfo.h"
#include "ScriptedDesktop.h"
#include "Unit_DLG_Info.h"
#include "VLMDesktop.h"
#include "VLMLinkLabel.h"
#include "VLMLinkSettings.h"
#include "VLMMailLabel.h"
#include "VLMUrlLabel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt Test finds the tests through the meta-object, so a test must be a private slot to run, and a
// _data function must keep the name of its partner.
class tst_InfoDialog : public QObject
{
    Q_OBJECT
private slots:
    void showsNameVersionAndCopyright();
    void shownVersionIsThePackagedVersion();
    void linksShowTheMakersAddresses();
    void helpLinkOpensContext1000();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void placesAndSizes_data();
    void placesAndSizes();
    void tabWalksTheLinksAndEnterTakesTheFocusedOne_data();
    void tabWalksTheLinksAndEnterTakesTheFocusedOne();
    void linksLineUpWithEachOtherAndTheirLabels();
    void aLinkThatCannotOpenShowsItsAddress_data();
    void aLinkThatCannotOpenShowsItsAddress();
};

void tst_InfoDialog::showsNameVersionAndCopyright()
{
    TScriptedDesktop desktop;
    // The second pass builds a new dialog on the same desktop after the first is destroyed, so
    // anything left behind that alters the texts would fail here.
    for (int i = 0; i < 2; ++i) {
        TDLG_Info dialog(desktop);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Information"));
        QCOMPARE(dialog.findChild<QLabel *>("Label_AppName")->text(),
                 QStringLiteral("Rotaplex Konverter"));
        // The number is written out here, whereas shownVersionIsThePackagedVersion compares with
        // the build's macro; a new version means editing this literal.
        QCOMPARE(dialog.findChild<QLabel *>("Label_AppVersion")->text(),
                 QStringLiteral("Version 1.0"));
        QCOMPARE(dialog.findChild<QLabel *>("Label_Copyright")->text(), CopyrightNotice());
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }
}

// RPX_PROJECT_VERSION must expand to a string literal, because the compiler joins it to the text
// before it.
void tst_InfoDialog::shownVersionIsThePackagedVersion()
{
    // The package, the metainfo and the man page take the build's version;
    // the dialog must name the same one.
    QCOMPARE(ProgramVersionText(), QStringLiteral("Version " RPX_PROJECT_VERSION));
}

void tst_InfoDialog::linksShowTheMakersAddresses()
{
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    auto *mail = dialog.findChild<TVLMMailLabel *>("Label_Mail_Link");
    auto *web = dialog.findChild<TVLMUrlLabel *>("Label_VLM_Link");
    // The label shows the bare address, while MailAdress() carries the "mailto:" scheme in front;
    // for the web link, text and Url() are the same string.
    QCOMPARE(mail->text(), QString::fromLatin1(VLMLinkSettings::MailAddress));
    QCOMPARE(mail->MailAdress(),
             QStringLiteral("mailto:") + QString::fromLatin1(VLMLinkSettings::MailAddress));
    QCOMPARE(mail->toolTip(), QStringLiteral("Nachricht an Velmora..."));
    QCOMPARE(web->text(), QString::fromLatin1(VLMLinkSettings::WebAddress));
    QCOMPARE(web->Url(), QString::fromLatin1(VLMLinkSettings::WebAddress));
    QCOMPARE(web->toolTip(), QStringLiteral("Velmora-Online..."));
}

void tst_InfoDialog::helpLinkOpensContext1000()
{
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *link = dialog.findChild<TVLMLinkLabel *>("Label_Help_Link");
    QCOMPARE(link->text(),
             QStringLiteral("Bitte lesen Sie auch die Hinweise in der Programmhilfe."));
    // Without a position the click lands in the middle of the widget, so the link has to react
    // there.
    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also proves that one click asks for the help exactly once.
    QCOMPARE(desktop.HelpContexts, QList<int>{1000});
    QVERIFY(dialog.isVisible()); // it stays open behind the help
}

void tst_InfoDialog::enterAndEscapeClose_data()
{
    QTest::addColumn<int>("key");
    // Key_Return is the main Enter key; the keypad's is Key_Enter and is not covered by these
    // rows.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void tst_InfoDialog::enterAndEscapeClose()
{
    QFETCH(int, key);
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The key goes to the dialog itself, whichever child has the focus; Enter on a focused child
    // is tested in tabWalksTheLinksAndEnterTakesTheFocusedOne.
    QTest::keyClick(&dialog, Qt::Key(key));
    QVERIFY(!dialog.isVisible());
}

void tst_InfoDialog::placesAndSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Rectangles are x, y, width, height, relative to the widget's parent.
    QTest::newRow("symbol") << "Image_Symbol" << QRect(16, 18, 64, 64);
    QTest::newRow("version") << "Label_AppVersion" << QRect(96, 64, 150, 16);
    QTest::newRow("systems") << "Label_BS" << QRect(292, 64, 116, 16);
    QTest::newRow("notice") << "Label_Hinweis" << QRect(16, 104, 401, 57);
    QTest::newRow("help link") << "Label_Help_Link" << QRect(16, 183, 321, 16);
    // Both links start in one column, after the wider of their labels.
    QTest::newRow("mail link") << "Label_Mail_Link" << QRect(69, 224, 101, 16);
    QTest::newRow("web link") << "Label_VLM_Link" << QRect(69, 246, 128, 16);
    // The button ends at 317 + 91 = 408, the same right edge as the systems label with 292 + 116.
    QTest::newRow("OK") << "btnOK" << QRect(317, 237, 91, 25);
    QTest::newRow("copyright") << "Label_Copyright" << QRect(16, 300, 393, 16);
}

void tst_InfoDialog::placesAndSizes()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    // The dialog is never shown here, so its size and the places of its children must be final
    // once the constructor returns.
    QCOMPARE(dialog.size(), QSize(425, 329));
    auto *widget = dialog.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void tst_InfoDialog::tabWalksTheLinksAndEnterTakesTheFocusedOne_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QList<int>>("helpContexts");
    // The dialog opens on OK, so Enter closes it at once.
    QTest::newRow("at the start, Enter closes") << 0 << "btnOK" << true << true << QList<int>{};
    QTest::newRow("the help link opens the help and the dialog stays")
        << 1 << "Label_Help_Link" << true << false << QList<int>{1000};
    // Enter is not pressed in this row or the next, so they check only the focus and that tabbing
    // neither closes the dialog nor opens the help.
    QTest::newRow("the mail link") << 2 << "Label_Mail_Link" << false << false << QList<int>{};
    QTest::newRow("the web link") << 3 << "Label_VLM_Link" << false << false << QList<int>{};
    QTest::newRow("and round to OK") << 4 << "btnOK" << true << true << QList<int>{};
}

void tst_InfoDialog::tabWalksTheLinksAndEnterTakesTheFocusedOne()
{
    QFETCH(int, tabs);
    QFETCH(QString, focused);
    QFETCH(bool, pressEnter);
    QFETCH(bool, closes);
    QFETCH(QList<int>, helpContexts);
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    dialog.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the dialog
    // must be active before the first Tab.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The focus is asked for anew in each round because every Tab moves it: two tabs go from OK
    // over the help link to the mail link. With 0 the opening focus is tested.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->objectName(), focused);
    if (pressEnter)
        QTest::keyClick(focus, Qt::Key_Return);
    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(desktop.HelpContexts, helpContexts);
}

void tst_InfoDialog::linksLineUpWithEachOtherAndTheirLabels()
{
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QPair<QString, QString>> lines{{"Label_Mail", "Label_Mail_Link"},
                                               {"Label_Internet", "Label_VLM_Link"}};
    QList<int> lefts;
    for (const auto &[labelName, linkName] : lines) {
        auto *label = dialog.findChild<QLabel *>(labelName);
        auto *link = dialog.findChild<QLabel *>(linkName);
        QVERIFY(label && link);
        // On the label's line, in its height and alignment: the texts stand
        // on one baseline.
        QCOMPARE(link->y(), label->y());
        QCOMPARE(link->height(), label->height());
        QCOMPARE(link->alignment(), label->alignment());
        QCOMPARE(link->font().pixelSize(), label->font().pixelSize());
        // After the label's text, whatever the font makes of it.
        const int textEnd = label->x() + label->contentsRect().left() +
                            label->fontMetrics().horizontalAdvance(label->text());
        // The link must start strictly after the text: at the x of 69 given in
        // placesAndSizes_data, the text may end at 68 at the latest.
        QVERIFY2(link->x() > textEnd, qPrintable(labelName));
        // Records where the link's contents begin, not its widget edge, so differing margins would
        // show up in the comparison below.
        lefts << link->x() + link->contentsRect().left();
    }
    QCOMPARE(lefts.value(0), lefts.value(1));
}

void tst_InfoDialog::aLinkThatCannotOpenShowsItsAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("address");

    QTest::newRow("web link, no browser")
        << "Label_VLM_Link" << false
        << "Die Internetadresse kann nicht geöffnet werden: Es ist kein Browser eingerichtet."
        << "www.velmora.de";
    QTest::newRow("mail link, no mail program")
        << "Label_Mail_Link" << false
        << "Die E-Mail-Adresse kann nicht geöffnet werden: Es ist kein E-Mail-Programm "
           "eingerichtet."
        << "info@velmora.de";
    // The empty texts are never compared, since the test returns early when the link opens.
    QTest::newRow("web link, opened: no message") << "Label_VLM_Link" << true << ""
                                                  << "";
}

void tst_InfoDialog::aLinkThatCannotOpenShowsItsAddress()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    QFETCH(QString, firstLine);
    QFETCH(QString, address);
    // The lambda ignores the target and answers with the row's outcome, so no real browser or mail
    // program is needed. It must be in place before Click().
    TOpenTargetOverride desktopLinks([opens](const QString &) { return opens; });
    TScriptedDesktop desktop;
    TDLG_Info dialog(desktop);
    // findChild also matches subclasses, so one base type serves both the mail and the web link.
    auto *label = dialog.findChild<TVLMClickLabel *>(link);
    QVERIFY(label);
    label->Click();
    if (opens) {
        QVERIFY(desktop.Messages.isEmpty());
        return;
    }
    // A failed QCOMPARE leaves the function, so constFirst() below is never called on an empty
    // list.
    QCOMPARE(desktop.Messages.size(), 1);
    const TScriptedDesktop::TMessage &message = desktop.Messages.constFirst();
    QCOMPARE(message.Type, TMsgDlgType::mtInformation);
    QCOMPARE(message.Buttons, TMsgDlgButtons::mbOK);
    // The cause first, then the address alone on the last line to copy.
    const QStringList lines = message.Text.split(QStringLiteral("\r\n"));
    // value() yields an empty string past the end, so a message that is too short fails the
    // comparison instead of reading out of range.
    QCOMPARE(lines.value(0), firstLine);
    QCOMPARE(lines.value(1), QStringLiteral("Die Adresse zum Kopieren:"));
    QCOMPARE(lines.value(2), address);
    // Catches anything after the address; even a trailing line break would make a fourth, empty
    // entry.
    QCOMPARE(lines.size(), 3);
    // The program's box lets the text be selected and copied.
    const auto box = CreateMessageDialog(nullptr, message.Text, message.Type, message.Buttons);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_InfoDialog)
#include "tst_infodialog.moc"
