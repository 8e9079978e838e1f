#pragma once

class QDialog;
class QListWidget;

// Enter on a focused push button of the dialog presses it, as Space does,
// whether or not the button may become the dialog's default. The dialog's
// own rule for Enter elsewhere stays: where it has no default button, Enter
// in its list presses nothing.
void PressFocusedButtonsOnEnter(QDialog &dialog);

// When the list takes the focus, its current entry is reported to a screen
// reader as focused too, as it is when the arrows move: a list reports only
// itself on taking the focus, and the entry already chosen went unsaid.
void ReportCurrentItemOnFocus(QListWidget &list);
