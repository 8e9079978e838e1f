// Rotaplex Konverter: moves the duty roster of the old "VLM Rotaplex" into
// "Rotaplex 4". The program reads no command line.
#include "ProgramInfo.h"
#include "QtDesktop.h"
#include "Unit_RpxKonverter.h"
#include "VLMGraphics.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RpxKonverter"));
    QApplication::setApplicationDisplayName(ProgramName());
    QGuiApplication::setDesktopFileName(QStringLiteral(RPX_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.svg")));
    VLMInstallFontSubstitutes();

    TQtDesktop desktop;
    TForm_RpxKonverter window(desktop);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return QApplication::exec();
}
