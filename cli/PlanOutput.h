#pragma once

#include "PlanOrdering.h"

#include <QByteArray>
#include <QList>

// The entry list in the CLI's three output formats, UTF-8.

// Columns as the main window shows them (Nr., Datum, ... Bemerkung), padded
// to the widths a terminal shows; Stunden is right-aligned.
QByteArray FormatPlanTable(const QList<TPlanRow> &rows);

// RFC 4180: a header of the cell names, CR LF line ends, fields quoted where
// they hold a comma, a quote or a line break, inner quotes doubled.
QByteArray FormatPlanCsv(const QList<TPlanRow> &rows);

// An array of objects keyed Datum, Schicht, Dienstzeit, Pause, Taetigkeit,
// Stunden, Bemerkung, one object a line.
QByteArray FormatPlanJson(const QList<TPlanRow> &rows);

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

// One RFC 4180 field.
QByteArray CsvField(QStringView text);
