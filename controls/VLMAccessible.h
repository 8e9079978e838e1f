#pragma once

// What a screen reader gets from the own controls, through Qt's
// accessibility: the designed list view as a tree of cells whose "Nr." cells
// carry the row numbers the view paints itself; the link labels as links,
// with an action that opens them as a click does; the toolbar with only the
// items that show.
//
// The controls install the factory themselves when the first of them is
// made; the window only sets the names (setAccessibleName), so the library
// still knows nothing of what its controls hold.

class QAccessibleInterface;
class QObject;
class QString;

// Registers the controls' accessibility factory once; later calls do
// nothing.
void VLMInstallAccessibility();

// The factory: the interface for an object of the class `className`, or
// null when the class is not one of the own controls.
QAccessibleInterface *VLMAccessibleFactory(const QString &className, QObject *object);
