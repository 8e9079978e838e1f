#pragma once

#include <QString>

// Writes a user folder of the old roster program for measurements: one month
// file per month from January of `firstYear` on, every day filled, in the
// three encodings the reader meets. Returns the number of day lines written.
int GenerateUserFolder(const QString &folder, int years, int firstYear = 1930);
