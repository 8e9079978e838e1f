#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

// One roster entry: seven text cells. Datum always reads "yyyy-mm-dd" and
// holds a valid date; the other cells may be empty.
struct TPlanEntry
{
    enum TCell
    {
        Datum,
        Schicht,
        Dienstzeit,
        Pause,
        Taetigkeit,
        Stunden,
        Bemerkung,
        CellCount
    };

    std::array<QString, CellCount> Cells;

    // "Datum", "Schicht", ... "Bemerkung": the cell's name as a key.
    static QString CellName(int cell);
    QStringList ToStringList() const;
    bool operator==(const TPlanEntry &) const = default;
};

using TPlanEntryReceiver = std::function<void(const TPlanEntry &)>;
// An entry's cells as views, valid only during the call that hands them over.
using TPlanCellViews = std::array<QStringView, TPlanEntry::CellCount>;
using TPlanCellsReceiver = std::function<void(const TPlanCellViews &)>;
