#pragma once

#include "texts/ProgramTexts.h"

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

// The help contexts: the start topic (the toolbar's Hilfe and the
// information dialog), and the topic F1 opens in front of each dialog.
constexpr int HelpContextMain = 1000;
constexpr int HelpContextFolder = 1010;       // the folder picker
constexpr int HelpContextDatabaseFile = 1020; // the open dialog
constexpr int HelpContextUser = 1030;         // the user dialog
constexpr int HelpContextConfirmation = 1040; // the question before a transfer
constexpr int HelpContextMessages = 1050;     // the program's other messages
constexpr int HelpContextReadingNotes = 1060; // the reading notes
constexpr int HelpContextHousehold = 1100;    // the household's dialog
