#pragma once

#include <functional>

class QWidget;
class TRpxDesktop;

// Runs one command. An error that none of its steps handles ends it where it
// arose and is shown in the application's error box; what was done before
// stays done. No exception leaves this function, so none crosses the event
// loop.
void RunCommand(TRpxDesktop &desktop, QWidget *parent, const std::function<void()> &command);
