#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One field of a comma text, still pointing into the line. A quoted field's
// text lies between its quotes with any doubled quotes still doubled.
struct TCommaField
{
    QStringView Raw;
    bool HasDoubledQuotes = false;
    // A quote the field leaves open: a quoted field without its closing
    // quote, which took the rest of the line, or an unquoted field with an
    // odd number of quotes in it. The writer meant a quoted text there.
    bool OpenQuote = false;
    // The field follows the one before without a comma, after a closing
    // quote or a blank: it was one text, and every later field moved one
    // place to the right.
    bool WithoutComma = false;

    QString Text() const;
    // The field's text with every character of code U+0020 or below removed
    // from both ends, as a view: into the line when the field has no doubled
    // quotes, else into `scratch`, which it overwrites. Valid while both are.
    QStringView TrimmedView(QString &scratch) const;
    bool IsBlank() const;
};

// Splits a day line by the comma-text rule of the old roster program:
// "," and every character from U+0001 to U+0020 separate fields, double
// quotes group, a doubled quote inside quotes stands for one quote. A NUL
// ends the line.
// Clears `fields` first; the views stay valid as long as `line` does.
void SplitCommaFields(QStringView line, std::vector<TCommaField> &fields);

// The same split, with every field as text.
QStringList SplitCommaText(QStringView line);

// Removes every character of code U+0020 or below from both ends.
QStringView TrimControls(QStringView text);
