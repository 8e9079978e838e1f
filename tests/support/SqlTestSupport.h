#pragma once

// Small fixtures for the database tests: databases made from the sample
// script or from a few statements, raw connections that play "another
// program", the sleeps of SQLite's busy wait, and a way to make a file
// read-only even for root.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace SqlTest {

// A connection of its own, outside the wrapper, as another program would hold.
class TRawConnection
{
public:
    explicit TRawConnection(const QString &path, bool create = false)
    {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &FHandle, flags, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FHandle));
    }
    ~TRawConnection() { sqlite3_close_v2(FHandle); }
    TRawConnection(const TRawConnection &) = delete;
    TRawConnection &operator=(const TRawConnection &) = delete;

    void Exec(const QString &sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(FHandle, sql.toUtf8().constData(), nullptr, nullptr, &message) !=
            SQLITE_OK) {
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

    // Every row of the query, its columns joined by "|"; NULL reads "<NULL>".
    QStringList Rows(const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(FHandle, sql.toUtf8().constData(), -1, &statement, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FHandle));
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text =
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                columns << (text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, i))
                                 : QStringLiteral("<NULL>"));
            }
            rows << columns.join(u'|');
        }
        sqlite3_finalize(statement);
        return rows;
    }

    QString Value(const QString &sql)
    {
        const QStringList rows = Rows(sql);
        return rows.isEmpty() ? QString() : rows.first();
    }

    sqlite3 *Handle() const { return FHandle; }

private:
    sqlite3 *FHandle = nullptr;
};

// SQLite's busy wait sleeps through the VFS of the waiting connection. While
// this object lives, the default VFS is SQLite's own with a sleep that adds
// up what each sleep asks for, so a test learns how long a connection was
// willing to wait from SQLite's own account, not from a clock that a busy
// machine slows. Only connections opened while it lives use it; they must be
// closed before it goes.
class TBusySleeps
{
public:
    TBusySleeps()
    {
        sqlite3_initialize();
        FBase = sqlite3_vfs_find(nullptr);
        FVfs = *FBase;
        FVfs.zName = "rpx-busy-sleeps";
        FVfs.xSleep = &Sleep;
        Current() = this;
        if (sqlite3_vfs_register(&FVfs, 1) != SQLITE_OK)
            throw std::runtime_error("VFS not registered");
    }
    ~TBusySleeps()
    {
        sqlite3_vfs_unregister(&FVfs);
        Current() = nullptr;
    }
    TBusySleeps(const TBusySleeps &) = delete;
    TBusySleeps &operator=(const TBusySleeps &) = delete;

    // How often the busy wait slept, and how long it asked to sleep in all.
    int Count() const { return FCount; }
    std::chrono::microseconds Asked() const { return FAsked; }

private:
    static TBusySleeps *&Current()
    {
        static TBusySleeps *current = nullptr;
        return current;
    }
    static int Sleep(sqlite3_vfs *, int microseconds)
    {
        TBusySleeps *self = Current();
        ++self->FCount;
        self->FAsked += std::chrono::microseconds(microseconds);
        return self->FBase->xSleep(self->FBase, microseconds);
    }

    sqlite3_vfs *FBase = nullptr;
    sqlite3_vfs FVfs{};
    int FCount = 0;
    std::chrono::microseconds FAsked{0};
};

inline QString SampleScript()
{
    QFile file(QStringLiteral(RPX_SAMPLE_SQL));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("sample script missing");
    return QString::fromUtf8(file.readAll());
}

// A new database file at `path` made by `sql`.
inline void CreateDatabase(const QString &path, const QString &sql)
{
    TRawConnection connection(path, true);
    // Fixtures need no durability; waiting for the disk only slows the tests.
    connection.Exec(QStringLiteral("PRAGMA synchronous = OFF"));
    connection.Exec(sql);
}

inline void CreateSampleDatabase(const QString &path)
{
    CreateDatabase(path, SampleScript());
}

inline QString IntegrityCheck(const QString &path)
{
    TRawConnection connection(path);
    return connection.Rows(QStringLiteral("PRAGMA integrity_check")).join(u'\n');
}

// Every plan row, each value shown by SQLite's quote(), which tells a text
// from an integer and an empty text from NULL.
inline QStringList PlanRows(const QString &path)
{
    TRawConnection connection(path);
    return connection.Rows(QStringLiteral(
        "SELECT quote(Plan_ID), quote(Benutzer_ID), quote(Jahr), quote(Monat), quote(Tag),"
        " quote(Schicht), quote(Dienstzeit1), quote(Dienstzeit2), quote(Pausen),"
        " quote(Taetigkeit), quote(Stunden), quote(Bemerkung) FROM tab_plan ORDER BY rowid"));
}

// A database in which counting a user's present entries fails while
// everything else works: tab_plan becomes a view over its rows that fails
// with "integer overflow" wherever a row's Dienstzeit2 is read, which only
// that count does, and takes new rows through a trigger. Read the rows from
// plan_rows afterwards.
inline void MakePresentCountFail(const QString &path)
{
    TRawConnection raw(path);
    raw.Exec(QStringLiteral(
        "ALTER TABLE tab_plan RENAME TO plan_rows;"
        "CREATE VIEW tab_plan AS SELECT Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht,"
        " Dienstzeit1, CASE WHEN Plan_ID IS NOT NULL THEN abs(-9223372036854775808)"
        " ELSE Dienstzeit2 END AS Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung"
        " FROM plan_rows;"
        "CREATE TRIGGER plan_insert INSTEAD OF INSERT ON tab_plan BEGIN"
        " INSERT INTO plan_rows (Plan_ID, Benutzer_ID, Jahr, Monat, Tag, Schicht, Dienstzeit1,"
        " Dienstzeit2, Pausen, Taetigkeit, Stunden, Bemerkung) VALUES (NEW.Plan_ID,"
        " NEW.Benutzer_ID, NEW.Jahr, NEW.Monat, NEW.Tag, NEW.Schicht, NEW.Dienstzeit1,"
        " NEW.Dienstzeit2, NEW.Pausen, NEW.Taetigkeit, NEW.Stunden, NEW.Bemerkung); END;"));
}

// Root may write any file whatever its mode. Dropping the capability that
// allows this from the calling thread's effective set makes a mode 0444 file
// read-only for the test, as it is for a normal user; it is raised again when
// this object goes.
class TWithoutFileOverride
{
public:
    TWithoutFileOverride()
    {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &FHeader, FSaved) != 0)
            throw std::runtime_error("capget failed");
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        reduced[0].effective &= ~(1u << CAP_FOWNER);
        if (syscall(SYS_capset, &FHeader, reduced) != 0)
            throw std::runtime_error("capset failed");
        FDropped = true;
    }
    ~TWithoutFileOverride()
    {
        if (FDropped)
            syscall(SYS_capset, &FHeader, FSaved);
    }
    TWithoutFileOverride(const TWithoutFileOverride &) = delete;
    TWithoutFileOverride &operator=(const TWithoutFileOverride &) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FDropped = false;
};

} // namespace SqlTest
