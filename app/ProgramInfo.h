#pragma once

#include <QString>

// Fixed texts about the program, shown in the main window's caption and in
// the information dialog.
inline QString ProgramName()
{
    return QStringLiteral("Rotaplex Konverter");
}

inline QString ProgramVersionText()
{
    return QStringLiteral("Version 1.0");
}

inline QString CopyrightNotice()
{
    return QStringLiteral("© 2026 Velmora. Alle Rechte vorbehalten.");
}

// The only help context the program asks for.
constexpr int HelpContextMain = 1000;
