#pragma once

// What a screen reader gets from Qt's own widgets in the program's windows,
// where Qt's default says nothing useful: the status bar shows its texts and
// leaves out the size grip, a handle for the mouse that Qt offers with no
// role a screen reader knows (AT-SPI's "unknown"). Windows resize by the
// window manager's keys.

// Registers the factory once; later calls do nothing.
void InstallWindowAccessibility();
