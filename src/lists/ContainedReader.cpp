/*
 * Reads Access and Paradox tables through a separate helper process, so a reader that crashes,
 * hangs or keeps growing cannot take the program down with it. Read and TableNames start the
 * helper under resource limits and parse its standard output line by line. For a read, they then
 * copy the SQLite file it wrote into the caller's database. RunHelper is the helper's side of the
 * same protocol: "rows COUNT PERCENT", "table NAME" and "error NUMBER TEXT". Names and texts are
 * percent-encoded UTF-8, so each stays one space-free field.
 */
#include "lists/ContainedReader.h"

#include "app/Messages.h"
#include "app/ProgramPaths.h"
#include "lists/ExternalSource.h"
#include "lists/MdbSource.h"
#include "lists/ParadoxSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

using namespace db;

namespace ContainedReader {

namespace {

// A reader that has written no row for this long is taken to be stuck.
constexpr int kIdleMilliseconds = 60 * 1000;
// Address space of the helper: a list read into SQLite needs little, a runaway reader gets no
// further than this.
constexpr rlim_t kMemoryBytes = rlim_t(1) << 30;
// At most this much of the helper's output waits for its line end.
constexpr qsizetype kMaxLine = 64 * 1024;

// Set only by SetHelperForTesting; an empty override falls back to the lookup in helperProgram.
QString helperOverride;
int idleLimit = kIdleMilliseconds;

// Tries the override first, then an executable installed helper, then the build-tree path. Empty
// means no helper, which runHelper reports as kNoInstallableFormat.
QString helperProgram() {
    if (!helperOverride.isEmpty()) return helperOverride;
    if (QCoreApplication::instance()) {
        const QString installed =
            ProgramPaths::ForThisProgram().HelperProgram(QStringLiteral("tavlo-read"));
        if (QFileInfo(installed).isExecutable()) return installed;
    }
#ifdef TAVLO_READ_BUILT
    // Tests and tools of the build tree run from other folders than the program's.
    return QStringLiteral(TAVLO_READ_BUILT);
#else
    return {};
#endif
}

// Address sanitizer builds reserve far more address space than kMemoryBytes, so the RLIMIT_AS cap
// is skipped for them.
bool sanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Percent-encoding removes spaces and line ends, so no field can break the space-split,
// newline-ended lines.
QByteArray encoded(const QString& text) {
    return text.toUtf8().toPercentEncoding();
}

QString decoded(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// The helper ended without a word of its own: a crash, a limit, a garbled report.
DbError brokeOff(const QString& file) {
    return DbError{kExternalFormat, wlGetText(4050, QDir::toNativeSeparators(file))};
}

// Runs the helper with `arguments`; table names it reports go to `names`.
DbError runHelper(const QStringList& arguments, const QString& file, QStringList* names) {
    const QString program = helperProgram();
    if (program.isEmpty()) return DbError::make(kNoInstallableFormat, file);
    QProcess helper;
    helper.setProgram(program);
    helper.setArguments(arguments);
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.setStandardInputFile(QProcess::nullDevice());
    const bool limitMemory = !sanitizerBuild();
    helper.setChildProcessModifier([limitMemory] {
        // Runs between fork and exec: setrlimit only.
        const rlimit noCore{0, 0};
        // A crashing helper writes no core file.
        setrlimit(RLIMIT_CORE, &noCore);
        if (limitMemory) {
            const rlimit memory{kMemoryBytes, kMemoryBytes};
            setrlimit(RLIMIT_AS, &memory);
        }
    });
    helper.start();
    // A helper that does not start is treated like no helper at all.
    if (!helper.waitForStarted(30000)) return DbError::make(kNoInstallableFormat, file);

    auto stop = [&helper] {
        helper.kill();
        helper.waitForFinished(-1);
    };
    DbError reported;
    QByteArray pending;
    QElapsedTimer idle;
    idle.start();
    // Takes the complete lines of `pending`; false when the read is to stop.
    auto takeLines = [&]() -> bool {
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const QList<QByteArray> parts = line.split(' ');
            // split always yields at least one part, so parts[0] exists even for an empty line;
            // lines of any other shape are ignored.
            if (parts[0] == "rows" && parts.size() == 3) {
                idle.restart();
                const int percent = std::clamp(parts[2].toInt(), -1, 100);
                // Report returning false means the user cancelled, which stops the read.
                if (!ExternalSource::ProgressScope::Report(parts[1].toLongLong(), percent)) {
                    reported = DbError::make(kOperationCancelled);
                    return false;
                }
            } else if (parts[0] == "table" && parts.size() == 2 && names) {
                idle.restart();
                *names << decoded(parts[1]);
            } else if (parts[0] == "error" && parts.size() == 3) {
                reported.number = parts[1].toInt();
                reported.description = decoded(parts[2]);
            }
        }
        // More than kMaxLine bytes without a line end ends the read as a garbled report.
        return pending.size() <= kMaxLine;
    };
    while (helper.state() != QProcess::NotRunning) {
        // Polling in 200 ms steps lets the idle check run even while the helper is silent.
        helper.waitForReadyRead(200);
        pending += helper.readAllStandardOutput();
        if (!takeLines()) {
            stop();
            return reported.number == kOperationCancelled ? reported : brokeOff(file);
        }
        // Only rows and table lines restart idle, so a helper that stays quiet for idleLimit is
        // killed. The message rounds up to whole seconds: 1,500 ms gives 2.
        if (idle.elapsed() > idleLimit) {
            stop();
            return DbError{kExternalFormat, wlGetText(4051, QDir::toNativeSeparators(file),
                                                      QString::number((idleLimit + 999) / 1000))};
        }
    }
    helper.waitForFinished(-1);
    pending += helper.readAllStandardOutput();
    // The added line end lets takeLines consume a final line that arrived without one. Its result
    // is not needed because the process has already ended.
    pending += '\n';
    takeLines();
    if (helper.exitStatus() != QProcess::NormalExit) return brokeOff(file);
    if (helper.exitCode() == 0) return {};
    // A helper that failed without saying why (out of memory, say) broke off.
    if (reported.number <= 0 || reported.number == kOperationCancelled) return brokeOff(file);
    return reported;
}

// Copies the helper's database into `target`.
DbError copyInto(const QString& path, Database& target, const QString& file) {
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // The handle is closed even on a failed open, since sqlite3_open_v2 can still allocate
        // one.
        sqlite3_close(source);
        return brokeOff(file);
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
        // A step of -1 copies every page at once, replacing the target's main database; only
        // SQLITE_DONE means the copy finished.
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    return rc == SQLITE_DONE ? DbError{} : brokeOff(file);
}

void report(FILE* out, const DbError& e) {
    std::fprintf(out, "error %d %s\n", e.number, encoded(e.description).constData());
    std::fflush(out);
}

}  // namespace

DbError Read(Format format, const QString& file, const QString& table, Database& target) {
    // The folder and the helper's database inside it are removed when folder goes out of scope,
    // after the copy.
    QTemporaryDir folder;
    if (!folder.isValid()) return DbError::make(kCannotOpenFile, folder.path());
    const QString copy = folder.filePath(QStringLiteral("copy.db"));
    const QString kind =
        format == Format::Access ? QStringLiteral("access") : QStringLiteral("paradox");
    if (DbError e = runHelper({QStringLiteral("read"), kind, file, table, copy}, file, nullptr))
        return e;
    return copyInto(copy, target, file);
}

QStringList TableNames(const QString& file, DbError* error) {
    QStringList names;
    DbError e = runHelper({QStringLiteral("tables"), file}, file, &names);
    // On failure, no partial list is returned.
    if (e) names.clear();
    if (error) *error = e;
    return names;
}

int RunHelper(const QStringList& arguments, FILE* out) {
    const ExternalSource::ProgressScope progress([out](qint64 rows, int percent) {
        std::fprintf(out, "rows %lld %d\n", static_cast<long long>(rows), percent);
        std::fflush(out);
        // The helper never cancels itself; the parent stops it by killing the process.
        return true;
    });
    if (arguments.size() == 2 && arguments[0] == QLatin1String("tables")) {
        DbError e;
        const QStringList names = MdbSource::TableNames(arguments[1], &e);
        if (e) {
            report(out, e);
            return 1;
        }
        for (const QString& name : names)
            std::fprintf(out, "table %s\n", encoded(name).constData());
        std::fflush(out);
        return 0;
    }
    if (arguments.size() == 5 && arguments[0] == QLatin1String("read") &&
        (arguments[1] == QLatin1String("access") || arguments[1] == QLatin1String("paradox"))) {
        const QString& file = arguments[2];
        const QString& table = arguments[3];
        DbError e;
        auto target = Database::Create(arguments[4], kLangGeneral, 0, &e);
        if (target) {
            e = arguments[1] == QLatin1String("access") ? MdbSource::Read(file, table, *target)
                                                        : ParadoxSource::Read(file, *target, table);
            // The target is closed whatever the read's outcome, before the helper exits.
            target->Close();
        }
        if (e) {
            report(out, e);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: tavlo-read read access|paradox FILE TABLE TARGET\n"
                 "       tavlo-read tables FILE\n"
                 "Reads an Access or Paradox table into the SQLite file TARGET, or lists the\n"
                 "tables of an Access file, reporting progress on standard output.\n");
    // Exit codes: 0 on success, 1 after an error line, 2 for wrong arguments. A lone --help also
    // ends with 0.
    return arguments.size() == 1 && arguments[0] == QLatin1String("--help") ? 0 : 2;
}

void SetHelperForTesting(const QString& program, int idleMilliseconds) {
    helperOverride = program;
    // A non-positive idle limit restores the default.
    idleLimit = idleMilliseconds > 0 ? idleMilliseconds : kIdleMilliseconds;
}

}  // namespace ContainedReader
