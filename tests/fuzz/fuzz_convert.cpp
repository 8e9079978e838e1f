// rpx-convert's command line: any argument list ends with exit status 0, 1 or
// 2, never with a crash. A run that fails writes to stdout exactly one JSON
// object on one line when it is a command that reports every outcome as JSON
// (transfer, transfer-all, check) and its words ask for --format json, and
// nothing otherwise.
//
// The input: arguments separated by NUL bytes. A one-byte argument below the
// number of words picks a word rpx-convert knows (commands, options, values,
// and the names of a month folder, the sample database and other files in the
// working folder); anything else is the argument's UTF-8 text. "/" turns into
// "_", so every path stays inside the working folder, a fresh one below the
// temporary folder, and a transfer only ever writes into its database. Only
// the run itself happens in that folder; libFuzzer's own files stay where
// its paths say.
//
// rpx-convert writes to stdout and stderr: run this target with
// -close_fd_mask=2 (scripts/run-fuzz.sh does), stdout it catches itself.
#include "CommandTable.h"
#include "Commands.h"
#include "FuzzSupport.h"
#include "SqlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const Words[] = {
    "list",     "users",       "transfer", "help",        "--help",        "-h",
    "--format", "table",       "csv",      "json",        "xml",           "--locale",
    "de_DE",    "en_US",       "C",        "--user",      "BN000001",      "BN000009",
    "",         "--yes",       "--",       "-",           "--format=json", "--user=BN000002",
    "monat",    "Rotaplex.db", "kein.db",  "leer",        "fehlt",         ".",
    "..",       "--dry-run",   "check",    "transfer-all"};

QStringList ArgumentsOf(QByteArrayView input)
{
    QStringList arguments{QStringLiteral("rpx-convert")};
    for (const QByteArrayView bytes :
         QByteArray::fromRawData(input.data(), input.size()).split('\0')) {
        if (bytes.size() == 1 && quint8(bytes[0]) < std::size(Words))
            arguments << QString::fromLatin1(Words[quint8(bytes[0])]);
        else
            arguments << QString::fromUtf8(bytes).replace(u'/', u'_');
    }
    return arguments;
}

// The working folder: a month folder, the sample database, a file that is no
// database and an empty folder; the parent folder is ours too, so ".." leads
// nowhere else.
struct TWorkingFolder
{
    QTemporaryDir Root{FuzzTempPath() + QStringLiteral("/rpx-fuzz-XXXXXX")};
    QString Database;
    std::unique_ptr<SqlTest::TRawConnection> Watcher;

    QByteArray Path;
    int Home = -1;

    TWorkingFolder()
    {
        QDir root(Root.path());
        root.mkpath(QStringLiteral("work/monat"));
        root.mkpath(QStringLiteral("work/leer"));
        Path = QFile::encodeName(root.filePath(QStringLiteral("work")));
        Home = open(".", O_RDONLY | O_DIRECTORY);
        FUZZ_CHECK(Home >= 0, "current folder");
        Enter();
        QFile month(QStringLiteral("monat/03.2016.rox"));
        FUZZ_CHECK(month.open(QIODevice::WriteOnly), "month file");
        month.write("Kopf 1\r\nKopf 2\r\nKopf 3\r\n0,Frueh,\"06:00-14:00;480\",0:30,A,8,x\r\n\r\n"
                    "0,\"Spaet\",\"14:00-22:00;480\",0:30,B,\"7,5\",\r\n");
        month.close();
        QFile text(QStringLiteral("kein.db"));
        FUZZ_CHECK(text.open(QIODevice::WriteOnly), "text file");
        text.write("Dies ist keine Datenbank.\n");
        text.close();
        Database = QDir::current().filePath(QStringLiteral("Rotaplex.db"));
        SqlTest::CreateSampleDatabase(Database);
        Watcher = std::make_unique<SqlTest::TRawConnection>(Database);
        Leave();
    }

    void Enter() { FUZZ_CHECK(chdir(Path.constData()) == 0, "entering the working folder"); }
    void Leave() { FUZZ_CHECK(fchdir(Home) == 0, "leaving the working folder"); }

    // Takes back what a transfer added, so that the database stays small.
    void Restore()
    {
        static QString seen;
        const QString version = Watcher->Value(QStringLiteral("PRAGMA data_version"));
        if (version == seen)
            return;
        Watcher->Exec(QStringLiteral("DELETE FROM tab_plan WHERE rowid > 4"));
        seen = Watcher->Value(QStringLiteral("PRAGMA data_version"));
    }
};

// Whether a failing run owes one JSON object: the command reports every
// outcome as JSON and a word before "--" asks for it, read as the parser
// reads the line, refused or not: the word after an option that takes a
// value is that value, whatever it looks like ("--user --format=json").
bool OwesJson(const QStringList &arguments)
{
    if (arguments.size() < 2 || (arguments[1] != u"transfer" && arguments[1] != u"transfer-all" &&
                                 arguments[1] != u"check"))
        return false;
    const TCommandSyntax *command = FindCommand(arguments[1]);
    FUZZ_CHECK(command, "a command of the table");
    const auto takesValue = [command](const QString &word) {
        return word.startsWith(QStringLiteral("--")) && !word.contains(u'=') &&
               std::any_of(command->Options.begin(), command->Options.end(),
                           [name = QStringView(word).sliced(2)](const TOptionRow &o) {
                               return o.Name == name && o.TakesValue();
                           });
    };
    for (qsizetype i = 2; i < arguments.size() && arguments[i] != u"--"; ++i) {
        if (arguments[i] == u"--format=json" ||
            (arguments[i] == u"--format" && i + 1 < arguments.size() &&
             arguments[i + 1] == u"json"))
            return true;
        if (takesValue(arguments[i]))
            ++i;
    }
    return false;
}

off_t StdoutSize()
{
    struct stat status
    {
    };
    fstat(STDOUT_FILENO, &status);
    return status.st_size;
}

// What the run wrote to stdout after `from`.
QByteArray StdoutSince(off_t from)
{
    QByteArray out(qsizetype(StdoutSize() - from), Qt::Uninitialized);
    FUZZ_CHECK(pread(STDOUT_FILENO, out.data(), size_t(out.size()), from) == out.size(),
               "reading stdout back");
    return out;
}

bool IsOneJsonObjectOnOneLine(const QByteArray &out)
{
    if (!out.endsWith('\n') || out.count('\n') != 1)
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // No terminal to ask: a transfer without --yes refuses at once.
    FUZZ_CHECK(std::freopen("/dev/null", "r", stdin), "stdin");
    // stdout into memory, appended to, so that a run's output can be told.
    const int out = memfd_create("rpx-convert-stdout", 0);
    FUZZ_CHECK(out >= 0 && dup2(out, STDOUT_FILENO) >= 0, "stdout");
    close(out);
    fcntl(STDOUT_FILENO, F_SETFL, O_APPEND);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TWorkingFolder folder;
    const QStringList arguments =
        ArgumentsOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    std::fflush(stdout);
    if (StdoutSize() > (1 << 20))
        FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0, "stdout truncation");
    const off_t before = StdoutSize();
    folder.Enter();
    const int status = RunCommandLine(arguments);
    folder.Leave();
    std::fflush(stdout);
    FUZZ_CHECK(status == 0 || status == 1 || status == 2, "exit status other than 0, 1 or 2");
    if (status != 0) {
        const QByteArray out = StdoutSince(before);
        if (OwesJson(arguments))
            FUZZ_CHECK(IsOneJsonObjectOnOneLine(out),
                       "a failing run with --format json wrote other than one JSON object");
        else
            FUZZ_CHECK(out.isEmpty(), "a failing run wrote to stdout");
    }

    folder.Restore();
    return 0;
}
