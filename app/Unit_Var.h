#pragma once

#include <QObject>
#include <QString>

class TSqliteDatabase;

// Program-wide paths and the connection. Every folder path ends in a path
// separator. The main window sets them at creation; "Verzeichnis" sets
// UserPath, "Datenbank" DatabaseFile and PlanConnection.
extern QString AppPath;
extern QString HelpFilePath;
extern QString OldDataPath;
extern QString UserPath;
extern QString NewDataPath;
extern QString DatabaseFile;
// The main window's open connection once "Datenbank" has connected; owned by
// the main window, never by whoever reads it here.
extern TSqliteDatabase *PlanConnection;

// The user id attached to each entry of the user list.
class TBenutzerData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QString BenutzerID;
};
