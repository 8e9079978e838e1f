#include "ProgramStart.h"

#include "DesignLook.h"
#include "GermanQtTexts.h"
#include "VLMGraphics.h"

#include <QApplication>
#include <QIcon>

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("RpxKonverter"));
    DesignLook::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.svg")));
    VLMInstallFontSubstitutes();
    InstallGermanQtTexts(app);
}
