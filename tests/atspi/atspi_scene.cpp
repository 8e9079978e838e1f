// The program's windows for a screen reader's view over AT-SPI: the real
// main window and dialogs; the folder picker opens on a month folder with
// reading notes (Enter takes it), the open dialog answers by itself with a
// sample database, both made here.
//
// Reads commands from stdin, one a line, and answers each with "ok" (or
// "error ...") on stdout once done; "ready" comes first, when the main window
// shows:
//   key SEQUENCE       sends the keys to the active window (else the main one)
//   keyto NAME SEQUENCE  sends them to the visible top-level of that object name
//   click NAME         clicks the widget of that object name in the active window
//   shot FILE          saves a picture of the whole screen
//   lock, unlock       another connection takes and lets go the database's
//                      write lock (answered at once, also during a wait)
//   household          the folder picker opens on the folder above the month
//                      folder from now on: a data folder of one user
//   quit               ends the program
#include "MonthFileFixtures.h"
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "SqlTestSupport.h"
#include "Unit_RpxKonverter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

class TSceneDesktop : public TQtDesktop
{
public:
    TSceneDesktop(QString folder, QString database)
        : FFolder(std::move(folder)), FDatabase(std::move(database))
    {
        TQtDesktop::SetHelpFile(QStringLiteral(RPX_HELP_QCH));
    }
    // The window looks for the help beside this program, where there is none.
    void SetHelpFile(const QString &) override {}
    QString ProgramFolder() const override
    {
        return QFileInfo(QStringLiteral(RPX_HELP_QCH)).absolutePath();
    }
    // The real folder picker, opened on the month folder: Enter takes it.
    std::optional<QString> SelectDirectory(QWidget *parent, const QString &caption,
                                           const QString &) override
    {
        return TQtDesktop::SelectDirectory(parent, caption, FFolder);
    }
    std::optional<QString> OpenFile(QWidget *, const QString &, const QString &,
                                    const QString &) override
    {
        return FDatabase;
    }
    void OpenDataFolder() { FFolder = QFileInfo(FFolder).absolutePath(); }

private:
    QString FFolder;
    QString FDatabase;
};

void Answer(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stdout);
    std::fflush(stdout);
}

QWidget *TopLevelNamed(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

// Keys go to the window that has the keyboard, as the user's would: the
// window is made active first (there is no window manager to do it). The
// answer goes out before the keys, which may open a modal dialog.
void SendKeys(QWidget *target, const QKeySequence &keys)
{
    target->activateWindow();
    if (!QTest::qWaitForWindowActive(target)) {
        Answer(QStringLiteral("error window not active"));
        return;
    }
    Answer(QStringLiteral("ok"));
    QWidget *focus = target->focusWidget();
    QTest::keySequence(focus ? focus : target, keys);
}

// The month folder: January and March with a month missing between them,
// and April with a filled line for a 31st day.
void WriteMonthFolder(const QString &folder)
{
    using TestFiles::Day;
    TestFiles::WriteMonthFile(folder, QStringLiteral("01.2026.rox"),
                              {Day(QStringLiteral("Früh")), Day(QStringLiteral("Spät")),
                               Day(QStringLiteral("Nacht"), QStringLiteral("Übergabe"))});
    TestFiles::WriteMonthFile(folder, QStringLiteral("03.2026.rox"),
                              {Day(QStringLiteral("Früh")), Day(QStringLiteral("Frei"))});
    QStringList april(30, QStringLiteral("0,,,,,,"));
    april[0] = Day(QStringLiteral("Spät"));
    april.append(Day(QStringLiteral("Früh"), QStringLiteral("31. April")));
    TestFiles::WriteMonthFile(folder, QStringLiteral("04.2026.rox"), april);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);

    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("rpx-atspi-XXXXXX")));
    if (!work.isValid())
        return 2;
    const QString folder = work.filePath(QStringLiteral("Muster"));
    QDir().mkpath(folder);
    WriteMonthFolder(folder);
    const QString database = work.filePath(QStringLiteral("Rotaplex.db"));
    SqlTest::CreateSampleDatabase(database);

    TSceneDesktop desktop(folder, database);
    TForm_RpxKonverter window(desktop);
    // Centred on the screen, as the program shows it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    window.activateWindow();

    std::unique_ptr<SqlTest::TRawConnection> other;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[1024];
        const ssize_t size = read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (size <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        for (const QString &line :
             QString::fromUtf8(buffer, size).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            const QString command = words.first();
            // Keys and pictures run from the event loop: a key may open a
            // modal dialog, whose loop must not run inside this handler.
            if (command == u"key" && words.size() == 2) {
                QTimer::singleShot(0, &window, [&window, sequence = words[1]] {
                    QWidget *target = QApplication::activeModalWidget();
                    if (!target)
                        target = QApplication::activeWindow();
                    if (!target)
                        target = &window;
                    SendKeys(target, QKeySequence(sequence));
                });
            } else if (command == u"keyto" && words.size() == 3) {
                QTimer::singleShot(0, &window, [name = words[1], sequence = words[2]] {
                    QWidget *target = TopLevelNamed(name);
                    if (!target) {
                        Answer(QStringLiteral("error no window ") + name);
                        return;
                    }
                    SendKeys(target, QKeySequence(sequence));
                });
            } else if (command == u"click" && words.size() == 2) {
                QTimer::singleShot(0, &window, [name = words[1]] {
                    QWidget *active = QApplication::activeWindow();
                    QWidget *target = active ? active->findChild<QWidget *>(name) : nullptr;
                    if (!target) {
                        Answer(QStringLiteral("error no widget ") + name);
                        return;
                    }
                    Answer(QStringLiteral("ok"));
                    QTest::mouseClick(target, Qt::LeftButton);
                });
            } else if (command == u"shot" && words.size() == 2) {
                QTimer::singleShot(0, &window, [file = words[1]] {
                    QScreen *screen = QGuiApplication::primaryScreen();
                    const bool saved = screen && screen->grabWindow(0).save(file);
                    Answer(saved ? QStringLiteral("ok") : QStringLiteral("error shot"));
                });
            } else if (command == u"lock") {
                other = std::make_unique<SqlTest::TRawConnection>(database);
                other->Exec(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM tab_plan WHERE 0;"));
                Answer(QStringLiteral("ok"));
            } else if (command == u"unlock") {
                other.reset();
                Answer(QStringLiteral("ok"));
            } else if (command == u"household") {
                desktop.OpenDataFolder();
                Answer(QStringLiteral("ok"));
            } else if (command == u"quit") {
                Answer(QStringLiteral("ok"));
                QCoreApplication::exit(0);
            } else {
                Answer(QStringLiteral("error unknown command ") + line);
            }
        }
    });

    QTimer::singleShot(0, &window, [] { Answer(QStringLiteral("ready")); });
    return QApplication::exec();
}
