#pragma once

#include "entries/PlanCells.h"
#include "entries/PlanOrdering.h"

#include <QByteArray>

#include <cstdio>

// The entry list in the CLI's three output formats, UTF-8.

// Where the formats write: UTF-8 gathered in a buffer that goes to `file`
// whenever it is full, or that is kept whole when there is no file.
class TOutput
{
public:
    explicit TOutput(std::FILE *file = nullptr);
    ~TOutput() { Flush(); }
    TOutput(const TOutput &) = delete;
    TOutput &operator=(const TOutput &) = delete;

    void Append(QByteArrayView bytes);
    void Append(char c);
    // The text as UTF-8; a lone surrogate becomes "?", as QString::toUtf8 writes it.
    void AppendUtf8(QStringView text);
    void Flush();
    // Everything written, when there is no file.
    const QByteArray &Bytes() const { return FBuffer; }

private:
    void MakeRoom(qsizetype size);

    std::FILE *FFile;
    QByteArray FBuffer;
};

// Columns as the main window shows them (Nr., Datum, ... Bemerkung), padded
// to the widths a terminal shows; Stunden is right-aligned.
void WritePlanTable(const TPlanCells &rows, TOutput &out);

// RFC 4180: a header of the cell names, CR LF line ends, fields quoted where
// they hold a comma, a quote or a line break, inner quotes doubled.
void WritePlanCsv(const TPlanCells &rows, TOutput &out);

// An array of objects keyed Datum, Schicht, Dienstzeit, Pause, Taetigkeit,
// Stunden, Bemerkung, one object a line.
void WritePlanJson(const TPlanCells &rows, TOutput &out);

// The text with every control character as a blank: inside a cell it would
// break a table's lines. Tables are for reading; csv and json keep the text
// exact.
QString ForTerminal(QString text);

// Display columns a text takes in a terminal: combining marks and controls
// take none, East Asian wide characters two.
int TerminalWidth(QStringView text);

// JSON string literal of a text, quotes included.
QByteArray JsonString(QStringView text);
void AppendJsonString(QByteArray &out, QStringView text);
void AppendJsonString(TOutput &out, QStringView text);

// One RFC 4180 field.
QByteArray CsvField(QStringView text);
