#pragma once

#include <QString>

// The reason for a failed file operation, in German, as the user would have
// read it from the old program on a German system.
QString SystemErrorText(int errorNumber);

// Reason for an entry that exists but is not an ordinary file (a FIFO, a
// socket, a device): opening it could block or read without end.
QString NotARegularFileText();
