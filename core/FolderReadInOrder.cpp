#include "FolderReadInOrder.h"

#include <map>
#include <set>

std::vector<TReadingNote> MonthsWithoutFile(const std::vector<int> &fileMonths)
{
    std::set<int> months(fileMonths.begin(), fileMonths.end());
    months.erase(NoMonth);
    std::vector<TReadingNote> notes;
    if (months.empty())
        return notes;
    for (int m = *months.begin(); m < *months.rbegin(); ++m) {
        if (!months.contains(m)) {
            TReadingNote note{TReadingNote::MonthWithoutFile, QString()};
            note.Month = m % 12 + 1;
            note.Year = m / 12;
            notes.push_back(note);
        }
    }
    return notes;
}

// A note for every month that two or more of the files gave entries for,
// the files named in the order of their names. `gave` holds, by listing
// order, the months (of MonthNumber) of the files that gave entries.
std::vector<TReadingNote> MonthsFromFiles(const QStringList &names,
                                          const std::vector<std::pair<int, qsizetype>> &gave)
{
    std::map<int, QStringList> files;
    for (const auto &[month, file] : gave) {
        if (month != NoMonth)
            files[month] << names.at(file);
    }
    std::vector<TReadingNote> notes;
    for (auto &[month, monthFiles] : files) {
        if (monthFiles.size() < 2)
            continue;
        monthFiles.sort();
        TReadingNote note{TReadingNote::MonthFromFiles, monthFiles.first()};
        note.Month = month % 12 + 1;
        note.Year = month / 12;
        note.Files = monthFiles;
        notes.push_back(note);
    }
    return notes;
}
