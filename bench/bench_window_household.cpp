// The household from the window against rpx-convert transfer-all on the same
// household: the folder command on the data folder up to the result box
// (the offer, the database, the dialog's reading and counting, the
// confirmation, the write off the UI thread and the proof), and the command
// line's `transfer-all --yes`, each on a fresh copy of the database, taking
// turns in every round.
//   QT_QPA_PLATFORM=offscreen rpx_bench_window_household DATAFOLDER DATABASE [ROUNDS]
// DATAFOLDER and DATABASE as rpx_bench_household leaves them in its --dir
// (for example /tmp/rpxhh/short/household and /tmp/rpxhh/household-base.db).
#include "HouseholdDialog.h"
#include "RpxDesktop.h"
#include "Unit_RpxKonverter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers as a user who says yes to everything.
class TBenchDesktop : public TRpxDesktop
{
public:
    TBenchDesktop(QString folder, QString database)
        : FFolder(std::move(folder)), FDatabase(std::move(database))
    {
    }
    std::optional<QString> SelectDirectory(QWidget *, const QString &, const QString &) override
    {
        return FFolder;
    }
    std::optional<QString> OpenFile(QWidget *, const QString &, const QString &,
                                    const QString &) override
    {
        return FDatabase;
    }
    TModalResult MessageDlg(QWidget *, const QString &text, TMsgDlgType type,
                            TMsgDlgButtons) override
    {
        if (type == TMsgDlgType::mtConfirmation)
            return TModalResult::mrYes;
        Result = text;
        return TModalResult::mrOk;
    }
    void ShowError(QWidget *, const QString &text) override { Result = text; }
    bool ExecModal(QDialog &dialog) override
    {
        auto *household = qobject_cast<THouseholdDialog *>(&dialog);
        if (!household || !household->TransferButton()->isEnabled())
            return false;
        household->TransferButton()->click();
        return true;
    }
    void ShowHelpContext(int) override {}
    void SetHelpFile(const QString &) override {}
    void CloseHelp() override {}

    QString Result;

private:
    QString FFolder;
    QString FDatabase;
};

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: rpx_bench_window_household DATAFOLDER DATABASE [ROUNDS]\n");
        return 2;
    }
    const QString data = args[1];
    const QString base = args[2];
    const int rounds = args.size() > 3 ? args[3].toInt() : 5;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Rotaplex.db"));

    std::vector<double> window;
    std::vector<double> command;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(database);
        QFile::copy(base, database);
        {
            TBenchDesktop desktop(data, database);
            TForm_RpxKonverter form(desktop);
            QElapsedTimer timer;
            timer.start();
            form.TB_FolderClick();
            window.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!desktop.Result.startsWith(QStringLiteral("Die Einträge wurden"))) {
                std::fprintf(stderr, "the window did not transfer: %s\n",
                             qPrintable(desktop.Result));
                return 1;
            }
        }
        QFile::remove(database);
        QFile::copy(base, database);
        QElapsedTimer timer;
        timer.start();
        QProcess convert;
        convert.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        convert.start(QStringLiteral(RPX_CONVERT_BINARY),
                      {QStringLiteral("transfer-all"), QStringLiteral("--yes"), data, database});
        convert.waitForFinished(-1);
        command.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (convert.exitCode() != 0) {
            std::fprintf(stderr, "rpx-convert failed with %d\n", convert.exitCode());
            return 1;
        }
    }
    const double w = Median(window);
    const double c = Median(command);
    std::printf("%d rounds: window %.0f ms (min %.0f, max %.0f), transfer-all %.0f ms (min %.0f, "
                "max %.0f), ratio %.2f\n",
                rounds, w, *std::min_element(window.begin(), window.end()),
                *std::max_element(window.begin(), window.end()), c,
                *std::min_element(command.begin(), command.end()),
                *std::max_element(command.begin(), command.end()), w / c);
    return 0;
}
