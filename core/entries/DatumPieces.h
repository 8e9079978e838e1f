#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The day of an entry as the plan row stores it.
struct TDatumPieces
{
    int Jahr;
    int Monat;
    int Tag;
};

// "yyyy-mm-dd" cut at fixed places into signed decimal integers; none when a
// piece is empty or holds anything else. A shorter text gives shorter pieces.
std::optional<TDatumPieces> SplitDatum(QStringView datum);

// "03.05.2016": the day as the user reads it.
QString GermanDate(const TDatumPieces &datum);
