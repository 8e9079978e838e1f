// A transfer that a row stops, from the window's command and from
// rpx-convert: the database's message stays first, a line of its own says how
// many entries stayed and at which entry's day the transfer stopped, both
// programs say the same, and exactly the rows before the failing one stay.
#include "ConvertRun.h"
#include "MonthFileFixtures.h"
#include "ScriptedDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"
#include "Unit_SQL_Utils.h"
#include "texts/ProgramTexts.h"

#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// One folder of `count` entries on 1 May 2016 and the following days, the
// sample database beside it with a trigger that refuses the entries matching
// `when`; RAISE(ABORT) ends the one INSERT, RAISE(ROLLBACK) the transaction.
struct TSetUp
{
    QTemporaryDir Dir;
    QString Database;
    QStringList Before;

    TSetUp(int count, const QString &when, const QString &raise)
    {
        QStringList days;
        for (int day = 1; day <= count; ++day)
            days << TestFiles::Day(QStringLiteral("Früh"), QStringLiteral("Tag %1").arg(day));
        QDir(Dir.path()).mkdir(QStringLiteral("Erika"));
        TestFiles::WriteMonthFile(Folder(), QStringLiteral("05.2016.rox"), days);
        Database = Dir.filePath(QStringLiteral("Rotaplex.db"));
        SqlTest::CreateSampleDatabase(Database);
        SqlTest::TRawConnection(Database).Exec(
            QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON tab_plan WHEN %1"
                           " BEGIN SELECT RAISE(%2, 'Eintrag abgelehnt'); END")
                .arg(when, raise));
        Before = SqlTest::PlanRows(Database);
        QFile::copy(Database, Pristine());
    }

    // The database as it was before any transfer, again: so both programs
    // run on the same file, and their messages name the same path.
    bool Restore() const { return QFile::remove(Database) && QFile::copy(Pristine(), Database); }

    QString Pristine() const { return Dir.filePath(QStringLiteral("vorher.db")); }

    QString Folder() const { return Dir.filePath(QStringLiteral("Erika")); }

    // The plan rows added: their Bemerkung, in insert order.
    QStringList Added() const
    {
        SqlTest::TRawConnection raw(Database);
        return raw.Rows(QStringLiteral("SELECT Bemerkung FROM tab_plan ORDER BY rowid LIMIT -1"
                                       " OFFSET %1")
                            .arg(Before.size()));
    }
};

QStringList Remarks(int count)
{
    QStringList remarks;
    for (int day = 1; day <= count; ++day)
        remarks << QStringLiteral("Tag %1").arg(day);
    return remarks;
}

bool PickFirstUser(QDialog &dialog)
{
    dialog.findChild<QListWidget *>("ListBox_Benutzer")->setCurrentRow(0);
    dialog.findChild<QPushButton *>("Button_OK")->click();
    return dialog.result() == QDialog::Accepted;
}

} // namespace

// The message of the window's error box after a transfer in the window.
QString WindowMessage(const TSetUp &setUp, int count)
{
    TScriptedDesktop desktop;
    TForm_RpxKonverter window(desktop);
    // Only what the commands show counts here, not what the start-up says.
    desktop.Messages.clear();
    desktop.FolderAnswers << setUp.Folder();
    window.TB_FolderClick();
    if (window.StatusText() != EntryCountText(count))
        return QStringLiteral("not listed: ") + window.StatusText();
    desktop.FileAnswers << setUp.Database;
    desktop.OnModal = PickFirstUser;
    desktop.MessageAnswers << TModalResult::mrYes;
    window.TB_DatabaseClick();
    // The confirmation, and no result message.
    if (desktop.Messages.size() != 1 ||
        desktop.Messages.first().Type != TMsgDlgType::mtConfirmation ||
        !desktop.Messages.first().Text.startsWith(TransferConfirmationText()))
        return QStringLiteral("messages: ") + desktop.MessageTexts().join(u'|');
    return desktop.Errors.size() == 1 ? desktop.Errors.first()
                                      : QStringLiteral("errors: ") + desktop.Errors.join(u'|');
}

class tst_TransferStop : public QObject
{
    Q_OBJECT
private slots:
    void windowAndConvertSayTheSame_data();
    void windowAndConvertSayTheSame();
};

void tst_TransferStop::windowAndConvertSayTheSame_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("raise");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("added");

    QTest::newRow("the third of seven entries")
        << 7 << "NEW.Tag = 3"
        << "ABORT" << 2
        << "2 von 7 Einträgen wurden übertragen; beim Eintrag vom 03.05.2016 ist die "
           "Übertragung abgebrochen.";
    QTest::newRow("the first entry")
        << 7 << "NEW.Tag = 1"
        << "ABORT" << 0
        << "0 von 7 Einträgen wurden übertragen; beim Eintrag vom 01.05.2016 ist die "
           "Übertragung abgebrochen.";
    QTest::newRow("the last entry")
        << 7 << "NEW.Tag = 7"
        << "ABORT" << 6
        << "6 von 7 Einträgen wurden übertragen; beim Eintrag vom 07.05.2016 ist die "
           "Übertragung abgebrochen.";
    QTest::newRow("the second of two: one entry stays")
        << 2 << "NEW.Tag = 2"
        << "ABORT" << 1
        << "1 von 2 Einträgen wurde übertragen; beim Eintrag vom 02.05.2016 ist die "
           "Übertragung abgebrochen.";
    QTest::newRow("the only entry")
        << 1 << "NEW.Tag = 1"
        << "ABORT" << 0
        << "0 von 1 Eintrag wurden übertragen; beim Eintrag vom 01.05.2016 ist die "
           "Übertragung abgebrochen.";
    QTest::newRow("a failure that takes back the whole transfer keeps nothing")
        << 7 << "NEW.Tag = 3"
        << "ROLLBACK" << 0 << NothingTransferredText();
}

void tst_TransferStop::windowAndConvertSayTheSame()
{
    QFETCH(int, count);
    QFETCH(QString, when);
    QFETCH(QString, raise);
    QFETCH(int, kept);
    QFETCH(QString, added);

    const TSetUp setUp(count, when, raise);
    // The trigger's refusal in German, SQLite's own text below it, and the
    // added line last, each on a line of its own.
    const QString expected =
        QStringList{
            DatabaseFaultText(TDatabaseFault::Refused, setUp.Database),
            SqliteReportText(SQLITE_CONSTRAINT_TRIGGER, QStringLiteral("Eintrag abgelehnt")), added}
            .join(u'\n');

    QCOMPARE(WindowMessage(setUp, count), expected);
    // Exactly the rows before the failing one stay.
    QCOMPARE(setUp.Added(), Remarks(kept));
    QCOMPARE(SqlTest::PlanRows(setUp.Database).mid(0, setUp.Before.size()), setUp.Before);
    QCOMPARE(SqlTest::IntegrityCheck(setUp.Database), QStringLiteral("ok"));

    // rpx-convert says the same on stderr, with nothing on stdout, and
    // leaves the same rows.
    QVERIFY(setUp.Restore());
    const TConvertRun run = RunConvert({"transfer", "--locale", "de_DE", "--user", "BN000001",
                                        "--yes", setUp.Folder(), setUp.Database});
    QCOMPARE(run.ExitCode, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.Err), expected + u'\n');
    QCOMPARE(setUp.Added(), Remarks(kept));
    QCOMPARE(SqlTest::PlanRows(setUp.Database).mid(0, setUp.Before.size()), setUp.Before);
    QCOMPARE(SqlTest::IntegrityCheck(setUp.Database), QStringLiteral("ok"));
}

QTEST_MAIN(tst_TransferStop)
#include "tst_transferstop.moc"
