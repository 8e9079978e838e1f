// Rotaplex Konverter: moves the duty roster of the old "VLM Rotaplex" into
// "Rotaplex 4". The program reads no command line.
#include "ProgramStart.h"
#include "QtDesktop.h"
#include "Unit_RpxKonverter.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    // The desktop matches the running window to its entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(RPX_APP_ID));

    TQtDesktop desktop;
    TForm_RpxKonverter window(desktop);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    // Closing the main window closes the help window with it, so the loop
    // ends here; the window's destruction then closes the connection.
    return QApplication::exec();
}
