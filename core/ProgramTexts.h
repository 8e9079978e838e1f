#pragma once

#include <QString>

// The German texts the window and rpx-convert share, kept in one place so
// both say exactly the same.

// "Rotaplex Konverter": the title of the error display, the information
// dialog and the help window.
QString ProgramName();

// "Keine Daten vorhanden", "1 Eintrag", "N Einträge".
QString EntryCountText(qsizetype count);

// The confirmation before a transfer: two sentences with an empty line
// between them (CR LF line breaks, as the message box shows them).
QString TransferConfirmationText();

QString ChooseFolderFirstText();
QString TransferDoneText();
QString TransferFailedText();
