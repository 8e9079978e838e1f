#pragma once

// The one wait cursor of the program and its controls: the hourglass while
// work blocks the event loop, restored on every path.
//
// Work that follows a dialog starts before the event loop has hidden the
// dialog and drawn what it covered; the wait cursor lets the loop do that
// first (user input stays queued) and repaints every visible window, so a
// dialog that has just closed does not linger on screen while the work runs.
class TWaitCursor
{
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
