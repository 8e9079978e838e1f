#pragma once

#include <QString>

// A user of the successor's database: a row of tab_benutzer.
struct TBenutzer
{
    QString BenutzerID;
    QString Name;
    bool operator==(const TBenutzer &) const = default;
};
