#pragma once

#include "texts/ProgramTexts.h"

#include <QString>

// The text shown for the exception being handled, by the window's error box
// and on rpx-convert's standard error alike: the program's own German message
// for its errors, a German sentence for a lack of memory, the UTF-8 text of
// any other standard exception, and a German sentence for anything else; the
// full stop added as ErrorDisplayText adds it. The program's own messages
// are worded for `reader`. Call it only inside a catch block.
QString CurrentExceptionText(TReader reader = TReader::Window);
