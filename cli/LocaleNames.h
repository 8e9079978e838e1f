#pragma once

#include <QString>
#include <QStringList>

// The locale names --locale takes.

// Whether Qt knows a locale of that name. Qt reads every name it does not
// know as the C locale, so only the names of that locale itself may give it.
bool KnownLocaleName(const QString &name);

// The locale names --locale accepts that the completion offers: the C locale
// by its names and every locale Qt knows, as language_TERRITORY, sorted.
QStringList OfferedLocaleNames();
