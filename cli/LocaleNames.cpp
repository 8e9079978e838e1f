/*
 * Decides which locale names are accepted, and builds the sorted list of names to offer from those
 * that pass the same test.
 */
#include "LocaleNames.h"

#include <QLocale>

#include <algorithm>

bool KnownLocaleName(const QString &name)
{
    if (QLocale(name).language() != QLocale::C)
        return true;
    // "C", "POSIX", "C.UTF-8", "POSIX@euro": the C locale by its own names.
    const QString base = name.section(u'.', 0, 0).section(u'@', 0, 0);
    // Cut at the first dot, then at the "@": "C.UTF-8" gives "C", "POSIX@euro" gives "POSIX".
    return base == u"C" || base == u"POSIX";
}

QStringList OfferedLocaleNames()
{
    QStringList names{QStringLiteral("C"), QStringLiteral("POSIX")};
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString name = locale.name();
        // Names without a territory are left out, and so are repeated ones.
        if (name.contains(u'_') && KnownLocaleName(name) && !names.contains(name))
            names << name;
    }
    // Sorting starts behind "C" and "POSIX", which stay in front.
    std::sort(names.begin() + 2, names.end());
    return names;
}
