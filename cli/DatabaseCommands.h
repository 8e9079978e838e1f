#pragma once

#include "Unit_SQL_Utils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The database commands of rpx-convert. Each takes the arguments after the
// command name (the program name first) and returns the exit status; the
// database's errors reach the caller as ESqliteError.

// users [--format table|csv|json] DATABASE
int RunUsers(const QStringList &arguments);

// transfer [--locale NAME] --user ID [--yes] FOLDER DATABASE
int RunTransfer(const QStringList &arguments);

// The users in the three output formats, UTF-8, in query order.
QByteArray FormatUsersTable(const QList<TBenutzer> &users);
QByteArray FormatUsersCsv(const QList<TBenutzer> &users);
QByteArray FormatUsersJson(const QList<TBenutzer> &users);
