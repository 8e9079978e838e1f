#pragma once

#include <QString>

// The text shown for the exception being handled, by the window's error box
// and on rpx-convert's standard error alike: the program's own German message
// for its errors, a German sentence for a lack of memory, the UTF-8 text of
// any other standard exception, and a German sentence for anything else; the
// full stop added as ErrorDisplayText adds it. Call it only inside a catch
// block.
QString CurrentExceptionText();
