// rpx-convert: the command-line companion of Rotaplex Konverter. It uses the
// same core and the same texts as the windows.
#include "Commands.h"
#include "fronts/GermanQtTexts.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rpx-convert"));
    // The parser's own messages ("Unbekannte Option ...") in German too.
    InstallGermanQtTexts(app);
    return RunCommandLine(QCoreApplication::arguments());
}
