#pragma once

class QApplication;

// What the program sets up before its first window, shared with the tests
// that drive the real windows: the program's name and icon, the stand-ins
// for the layouts' fonts, the windows' font for Qt's own dialogs, Qt's German
// texts whatever the system locale, and Qt's user settings kept out of the
// user's home.
//
// No application display name is set: the platform would append it to every
// window title (" — Rotaplex Konverter"), and each window's title is exactly
// its own caption.
void PrepareApplication(QApplication &app);
