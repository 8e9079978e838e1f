/*
 * Gives the program's shared paths and database pointer their storage.
 */
#include "Unit_Var.h"

QString AppPath;
QString HelpFilePath;
QString OldDataPath;
QString UserPath;
QString NewDataPath;
QString DatabaseFile;
TSqliteDatabase *PlanConnection = nullptr;
