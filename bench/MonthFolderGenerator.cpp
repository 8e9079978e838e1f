#include "MonthFolderGenerator.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace {

const char *const Shifts[] = {"Früh", "Spät", "Nacht", "Frei"};
const char *const Times[] = {"06:00-14:00;480", "14:00-22:00;480", "21:45-06:15;510", ""};

QString DayLine(int day)
{
    const int kind = day % 4;
    if (kind == 3)
        return QStringLiteral("0,\"Frei\",,,,,");
    return QStringLiteral("0,\"%1\",\"%2\",0:30,\"Station %3, Flur B\",\"7,5\",\"Tag %4 – Übergabe "
                          "an \"\"Team\"\"\"")
        .arg(QString::fromUtf8(Shifts[kind]), QString::fromUtf8(Times[kind]))
        .arg(day % 7 + 1)
        .arg(day);
}

QByteArray Encode(const QString &text, int variant)
{
    switch (variant % 3) {
    case 0:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case 1: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return "\xFF\xFE" + QByteArray(encoder(text));
    }
    default:
        return text.toLatin1(); // Windows-1252 for the Latin-1 range
    }
}

} // namespace

int GenerateUserFolder(const QString &folder, int years, int firstYear)
{
    QDir().mkpath(folder);
    int lines = 0;
    for (int year = firstYear; year < firstYear + years; ++year) {
        for (int month = 1; month <= 12; ++month) {
            QString text = QStringLiteral("VLM Rotaplex\r\nBenchmark\r\nKopf\r\n");
            const int days = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                QString line = DayLine(day);
                if (month % 3 == 2)
                    line.replace(u'–', u'-'); // Windows-1252 files stay in Latin-1
                text += line + QStringLiteral("\r\n");
                ++lines;
            }
            QFile file(QStringLiteral("%1/%2.%3.rox")
                           .arg(folder)
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(year));
            if (file.open(QIODevice::WriteOnly))
                file.write(Encode(text, month - 1));
        }
    }
    return lines;
}
