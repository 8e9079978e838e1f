#pragma once

#include "RpxDesktop.h"

#include <memory>

class QMessageBox;

// A message box as the program shows its own messages: caption "Fehler",
// "Informationen" or "Bestätigen" by type, buttons "OK" or "&Ja"/"&Nein",
// default OK where present, else Ja; or the buttons and default of one of
// the guarded questions (TMsgDlgButtons).
std::unique_ptr<QMessageBox> CreateMessageDialog(QWidget *parent, const QString &text,
                                                 TMsgDlgType type, TMsgDlgButtons buttons);

// The application's error box: error icon, OK, captioned with the program's name.
std::unique_ptr<QMessageBox> CreateErrorBox(QWidget *parent, const QString &text);

// Maps the button a message box ended with to the modal result.
TModalResult MessageResult(const QMessageBox &box);
