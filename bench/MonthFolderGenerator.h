#pragma once

#include <QString>

#include <cstdint>

// Writes a user folder of the old roster program for measurements: one month
// file per month from January of `firstYear` on, every day filled, in the
// three encodings the reader meets. Returns the number of day lines written.
int GenerateUserFolder(const QString &folder, int years, int firstYear = 1930);

// How the entries of a generated folder look. The sqlite3 shell's time
// depends strongly on the statement texts, so a comparison with it needs
// entries of realistic length and more than one kind of them.
struct TEntryMix
{
    // The same seed gives the same folder, byte for byte.
    std::uint32_t Seed = 1;
    // Length of the activity and remark texts, drawn evenly from this range.
    int ShortestText = 5;
    int LongestText = 30;
    // One day in this many has no entry (its working time is empty).
    int DaysWithoutEntry = 13;
    // One remark in this many is empty.
    int EmptyRemarks = 4;
    // Texts with commas and quotes, files in all three encodings; otherwise
    // plain words in UTF-8 files only.
    bool Awkward = false;
    // More than 0: exactly this many entries a month, on its first days, the
    // rest of the month empty; DaysWithoutEntry then does not apply.
    int EntriesPerMonth = 0;
};

// A user folder as GenerateUserFolder writes it, but with one entry on most
// days and texts as `mix` says. Returns the number of entries written.
int GenerateMixedUserFolder(const QString &folder, int years, int firstYear, const TEntryMix &mix);
