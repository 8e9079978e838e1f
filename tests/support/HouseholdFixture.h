#pragma once

#include "MonthFileFixtures.h"
#include "SqlTestSupport.h"

#include <QString>
#include <QTemporaryDir>

namespace TestFiles {

// A household's data folder „Daten“ beside a copy of the sample database
// (users Mustermann BN000001, Größer BN000002, Beispiel BN000003), in a
// folder of its own that goes with the fixture.
struct THouseholdFixture
{
    QTemporaryDir Dir;
    QString Data = Dir.filePath(QStringLiteral("Daten"));
    QString Database = Dir.filePath(QStringLiteral("Rotaplex.db"));

    THouseholdFixture() { SqlTest::CreateSampleDatabase(Database); }

    // A user folder of `count` entries in May 2016, remarked "`tag` 1" ...
    void AddFolder(const QString &name, const QString &tag, int count) const
    {
        WriteUserFolder(Data, name, tag, count);
    }
};

} // namespace TestFiles
