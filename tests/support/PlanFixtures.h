#pragma once

// Entries and plan rows for the transfer's tests, written short: an entry
// as its seven cells joined by "|", a row already in tab_plan as its user and
// the entry it holds.

#include "SqlTestSupport.h"
#include "entries/PlanOrdering.h"
#include "transfer/TransferProof.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace SqlTest {

// A cell that is NULL in the database.
inline const QString Null = QStringLiteral("<NULL>");

// An entry written as its seven cells joined by "|":
// Datum|Schicht|Dienstzeit|Pause|Taetigkeit|Stunden|Bemerkung.
inline QString E(const QString &datum, const QString &schicht = QStringLiteral("Früh"),
                 const QString &bemerkung = QString())
{
    return QStringList{datum,
                       schicht,
                       QStringLiteral("06:00 - 14:00"),
                       QStringLiteral("0:30"),
                       QStringLiteral("Station 3"),
                       QStringLiteral("7,5"),
                       bemerkung}
        .join(u'|');
}

// The same entry with one cell replaced.
inline QString WithCell(const QString &entry, int cell, const QString &value)
{
    QStringList cells = entry.split(u'|');
    cells[cell] = value;
    return cells.join(u'|');
}

inline QList<TPlanRow> Rows(const QStringList &entries)
{
    QList<TPlanRow> rows;
    for (const QString &entry : entries)
        rows << TPlanRow{QString(), entry.split(u'|')};
    return rows;
}

inline QString SqlValue(const QString &value)
{
    if (value == Null)
        return QStringLiteral("NULL");
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// A plan row already in the database: the user, the entry it holds written
// like E() (a cell may be "<NULL>"), and its Dienstzeit2.
struct TExisting
{
    QString User;
    QString Entry;
    QString Dienstzeit2;
};

// Rows of the user "as the successor wrote them": their ids carry another
// prefix, which counts as number 0, so they leave the numbering alone.
inline void Insert(const QString &path, const QList<TExisting> &rows)
{
    TRawConnection raw(path);
    int n = 0;
    for (const TExisting &row : rows) {
        const QStringList c = row.Entry.split(u'|');
        raw.Exec(QStringLiteral("INSERT INTO tab_plan (Plan_ID, Benutzer_ID, Jahr, Monat, Tag,"
                                " Schicht, Dienstzeit1, Dienstzeit2, Pausen, Taetigkeit, Stunden,"
                                " Bemerkung) VALUES ('EX%1', %2, %3, %4, %5, %6, %7, %8, %9, %10,"
                                " %11, %12)")
                     .arg(++n)
                     .arg(SqlValue(row.User), c[0].mid(0, 4), c[0].mid(5, 2), c[0].mid(8, 2),
                          SqlValue(c[1]), SqlValue(c[2]), SqlValue(row.Dienstzeit2), SqlValue(c[3]))
                     .arg(SqlValue(c[4]), SqlValue(c[5]), SqlValue(c[6])));
    }
}

// Entries as the proof names them, "2016-05-02 Früh 1": the day, the
// Schicht and by how many rows.
inline QStringList ProofEntryNames(const QList<TProofEntry> &entries)
{
    QStringList names;
    for (const TProofEntry &entry : entries)
        names << QStringLiteral("%1-%2-%3 %4 %5")
                     .arg(entry.Jahr)
                     .arg(entry.Monat, 2, 10, QLatin1Char('0'))
                     .arg(entry.Tag, 2, 10, QLatin1Char('0'))
                     .arg(entry.Schicht)
                     .arg(entry.Count);
    return names;
}

// Seven entries on 1 to 7 May 2016, the fourth a night shift.
inline QStringList Week()
{
    QStringList entries;
    for (int day = 1; day <= 7; ++day)
        entries << E(QStringLiteral("2016-05-%1").arg(day, 2, 10, QChar(u'0')),
                     day == 4 ? QStringLiteral("Nacht") : QStringLiteral("Früh"));
    return entries;
}

} // namespace SqlTest

Q_DECLARE_METATYPE(QList<SqlTest::TExisting>)
