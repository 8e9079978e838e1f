#include "ProgramStart.h"

#include "DesignLook.h"
#include "FocusMarkStyle.h"
#include "VLMGraphics.h"
#include "fronts/GermanQtTexts.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// The program keeps no settings (nothing in the user's home). Qt's file
// dialog stores its history and column widths in the user's settings
// whenever it closes, and nothing in Qt turns that off; so Qt's user
// settings go to a folder of the program's own, removed when it ends.
void KeepNoSettings()
{
    static const auto folder = std::make_unique<QTemporaryDir>(
        QDir::temp().filePath(QStringLiteral("rpxkonverter-einstellungen-XXXXXX")));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder->path());
}

} // namespace

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("RpxKonverter"));
    DesignLook::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.svg")));
    VLMInstallFontSubstitutes();
    // Qt's own dialogs (file dialogs, message boxes) and the help window in
    // the windows' font, so that none of them looks wider than the rest.
    QApplication::setFont(DesignLook::Font(QStringLiteral("Segoe UI"), 13));
    QApplication::setStyle(new TFocusMarkStyle);
    InstallGermanQtTexts(app);
    KeepNoSettings();
}
