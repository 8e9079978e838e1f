#pragma once

#include <QString>

// The reason for a failed file operation, in German: a fixed sentence for the
// causes a user can meet, the system's number and text for any other.
QString SystemErrorText(int errorNumber);

// Reason for an entry that exists but is not an ordinary file (a FIFO, a
// socket, a device): opening it could block or read without end.
QString NotARegularFileText();
