// Times the main window listing a big user folder as the user sees it: the
// folder command (reading, filling the list, sorting) up to the first paint
// of the list.
//   QT_QPA_PLATFORM=offscreen rpx_bench_window [YEARS] [RUNS]
#include "MonthFolderGenerator.h"
#include "RpxDesktop.h"
#include "Unit_RpxKonverter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers the folder picker with the generated folder and stays silent otherwise.
class TBenchDesktop : public TRpxDesktop
{
public:
    explicit TBenchDesktop(QString folder) : FFolder(std::move(folder)) {}
    std::optional<QString> SelectDirectory(QWidget *, const QString &, const QString &) override
    {
        return FFolder;
    }
    std::optional<QString> OpenFile(QWidget *, const QString &, const QString &,
                                    const QString &) override
    {
        return std::nullopt;
    }
    TModalResult MessageDlg(QWidget *, const QString &, TMsgDlgType, TMsgDlgButtons) override
    {
        return TModalResult::mrOk;
    }
    // Goes to stderr, so that stdout holds nothing but the line with the timings.
    void ShowError(QWidget *, const QString &text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    bool ExecModal(QDialog &) override { return false; }
    void ShowHelpContext(int) override {}
    void SetHelpFile(const QString &) override {}
    void CloseHelp() override {}

private:
    QString FFolder;
};

// Notes that a paint event has reached the widget it filters. The flag is set just before the
// widget handles the event, so it means "being painted", not "painted".
class TPaintWatcher : public QObject
{
public:
    bool Painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        // False passes the event on; true would swallow the paint that is to be timed.
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int years = args.size() > 1 ? args[1].toInt() : 183;
    const int runs = args.size() > 2 ? args[2].toInt() : 7;

    QTemporaryDir dir;
    GenerateUserFolder(dir.path(), years);
    TBenchDesktop desktop(dir.path());

    std::vector<double> times;
    int entries = 0;
    for (int run = 0; run < runs; ++run) {
        // A new window for each run, so that no run finds the list already filled by the one
        // before.
        TForm_RpxKonverter window(desktop);
        window.show();
        // Handles the events that showing the window has queued before the watcher exists, so that
        // painting the still empty list is not taken for the result.
        QApplication::processEvents();
        auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ListView_Plan"));
        TPaintWatcher watcher;
        // A tree widget draws its rows on its viewport, so the paint events of the list's contents
        // arrive there and not at the widget itself.
        list->viewport()->installEventFilter(&watcher);

        QElapsedTimer timer;
        timer.start();
        window.TB_FolderClick();
        // processEvents returns only after the paint event has been handled, so the time read next
        // includes the drawing itself.
        while (!watcher.Painted)
            QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        entries = list->topLevelItemCount();
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // The middle of the sorted times: with 7 runs index 7 / 2 = 3, the fourth smallest.
    std::printf("%d entries, %d runs: median %.1f ms (min %.1f, max %.1f)\n", entries, runs,
                sorted[sorted.size() / 2], sorted.front(), sorted.back());
    return 0;
}
