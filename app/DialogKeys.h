#pragma once

class QDialog;

// Enter on a focused push button of the dialog presses it, as Space does,
// whether or not the button may become the dialog's default. The dialog's
// own rule for Enter elsewhere stays: where it has no default button, Enter
// in its list presses nothing.
void PressFocusedButtonsOnEnter(QDialog &dialog);
