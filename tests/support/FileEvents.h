#pragma once

// A test VFS that tells what SQLite does to its files: each open, write and
// sync, as it happens. A test can stop a run at a given write or sync, or
// make it fail there, instead of racing it against a clock.

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace SqlTest {

struct TFileEvent
{
    enum TKind
    {
        Open,
        Write,
        Sync,
    };

    TKind Kind;
    // As SQLite names the file; empty for a temporary file without a name.
    QString Path;
    // Open: the SQLITE_OPEN_* flags asked for.
    int Flags = 0;
    // Write: the offset just past the bytes written.
    qint64 End = 0;
};

// While this object lives, the default VFS is SQLite's own with every open,
// write and sync of a connection opened meanwhile handed to `observer`, once
// SQLite's own VFS has done it. What the observer returns goes back to SQLite
// in place of SQLITE_OK, so a write or a sync can be made to fail. Only
// connections opened while it lives use it; they must be closed before it
// goes.
class TFileEvents
{
public:
    using TObserver = std::function<int(const TFileEvent &)>;

    explicit TFileEvents(TObserver observer) : FObserver(std::move(observer))
    {
        sqlite3_initialize();
        FBase = sqlite3_vfs_find(nullptr);
        FVfs = *FBase;
        FVfs.zName = "rpx-file-events";
        FVfs.szOsFile = int(sizeof(TFile)) + FBase->szOsFile;
        FVfs.xOpen = &OpenFile;
        Current() = this;
        if (sqlite3_vfs_register(&FVfs, 1) != SQLITE_OK)
            throw std::runtime_error("VFS not registered");
    }
    ~TFileEvents()
    {
        sqlite3_vfs_unregister(&FVfs);
        Current() = nullptr;
    }
    TFileEvents(const TFileEvents &) = delete;
    TFileEvents &operator=(const TFileEvents &) = delete;

private:
    // Our part of a file, followed in the same allocation by the file of
    // SQLite's own VFS.
    struct TFile
    {
        sqlite3_file Base;
        sqlite3_file *Real;
        QString Path;
        // The real file's methods, each passed on; of the same version, so
        // SQLite asks for no more than the real file has.
        sqlite3_io_methods Methods;
    };

    // The base VFS's functions get the VFS's pAppData as it was, so the
    // object is found here, as TBusySleeps finds its own.
    static TFileEvents *&Current()
    {
        static TFileEvents *current = nullptr;
        return current;
    }
    static TFile *Of(sqlite3_file *file) { return reinterpret_cast<TFile *>(file); }
    static sqlite3_file *Real(sqlite3_file *file) { return Of(file)->Real; }

    static int Report(int rc, const TFileEvent &event)
    {
        if (rc != SQLITE_OK)
            return rc;
        return Current()->FObserver(event);
    }

    static int OpenFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags,
                        int *outFlags)
    {
        TFileEvents *self = Current();
        auto *ours = new (file) TFile{};
        ours->Real =
            reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + sizeof(TFile));
        ours->Path = name ? QFile::decodeName(name) : QString();
        const int rc = self->FBase->xOpen(self->FBase, name, ours->Real, flags, outFlags);
        if (!ours->Real->pMethods) {
            // SQLite calls no xClose for a file without methods.
            ours->~TFile();
            file->pMethods = nullptr;
            return rc;
        }
        sqlite3_io_methods &methods = ours->Methods;
        methods = *ours->Real->pMethods;
        methods.xClose = &Close;
        methods.xRead = [](sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
        };
        methods.xWrite = &WriteFile;
        methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods.xSync = &SyncFile;
        methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods.xLock = [](sqlite3_file *f, int lock) {
            return Real(f)->pMethods->xLock(Real(f), lock);
        };
        methods.xUnlock = [](sqlite3_file *f, int lock) {
            return Real(f)->pMethods->xUnlock(Real(f), lock);
        };
        methods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file *f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods.xShmMap = [](sqlite3_file *f, int page, int size, int extend,
                             void volatile **memory) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, memory);
        };
        methods.xShmLock = [](sqlite3_file *f, int offset, int n, int lockFlags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, lockFlags);
        };
        methods.xShmBarrier = [](sqlite3_file *f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods.xShmUnmap = [](sqlite3_file *f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods.xFetch = [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **pages) {
            return Real(f)->pMethods->xFetch(Real(f), offset, amount, pages);
        };
        methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 offset, void *page) {
            return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
        };
        file->pMethods = &methods;
        return Report(rc, {TFileEvent::Open, ours->Path, flags, 0});
    }

    static int Close(sqlite3_file *file)
    {
        TFile *ours = Of(file);
        const int rc = ours->Real->pMethods->xClose(ours->Real);
        ours->~TFile();
        return rc;
    }

    static int WriteFile(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
    {
        const int rc = Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
        return Report(rc, {TFileEvent::Write, Of(file)->Path, 0, offset + amount});
    }

    static int SyncFile(sqlite3_file *file, int flags)
    {
        const int rc = Real(file)->pMethods->xSync(Real(file), flags);
        return Report(rc, {TFileEvent::Sync, Of(file)->Path, 0, 0});
    }

    TObserver FObserver;
    sqlite3_vfs *FBase = nullptr;
    sqlite3_vfs FVfs{};
};

} // namespace SqlTest
