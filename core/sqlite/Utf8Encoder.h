#pragma once

#include <QByteArray>
#include <QStringView>

// Appends the UTF-8 bytes of `text` to `out`: those of QString::toUtf8, so a
// lone surrogate is "?". The bytes are written in place, with no text of
// their own in between, and a buffer used again allocates nothing: the texts
// bound to SQLite and rpx-convert's output are all made here, cell by cell.
void AppendUtf8(QByteArray &out, QStringView text);
