#pragma once

class QCoreApplication;

// Both programs speak only German, whatever the system locale: the texts Qt
// makes itself (file dialogs, standard buttons, the context menus of edit
// fields, the command-line parser's messages) come from Qt's German
// translations ("qtbase_de"). Installed on the application, which owns the
// translator. False when the translations cannot be found; Qt then keeps
// its English texts and the program still runs.
bool InstallGermanQtTexts(QCoreApplication &app);
