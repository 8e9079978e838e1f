#pragma once

#include "ProgramTexts.h"

#include <QString>

// Fixed texts about the program, shown in the information dialog beside its
// name (ProgramTexts.h); the copyright notice also ends the main window's
// caption.
inline QString ProgramVersionText()
{
    return QStringLiteral("Version 1.0");
}

inline QString CopyrightNotice()
{
    return QStringLiteral("© 2026 Velmora. Alle Rechte vorbehalten.");
}

// The help contexts the program asks for: the start topic, and the topic
// of the household's dialog.
constexpr int HelpContextMain = 1000;
constexpr int HelpContextHousehold = 1100;
