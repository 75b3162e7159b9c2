#pragma once
// Access (.mdb, through mdbtools) and Paradox (.db, through pxlib) files are read by the helper
// program `tavlo-read` beside the program, never in the program's own process: both are
// third-party readers of outside files that may crash, loop or allocate without bound on a damaged
// file, and that must not take the window (and the user's unsaved design) down with them. The
// helper runs under a memory limit and is stopped when it reports no progress for a while; a
// crash, a stop or a limit becomes error 3274 naming the file.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace ContainedReader {

enum class Format { Access, Paradox };

// Reads table `table` of `file` (for Paradox the file is the table and `table` names the copy)
// into the table of that name in `target`, a fresh private database. Errors: those of the reader,
// 3274 when the helper fails, 3170 when it cannot be started, 3059 when the progress scope of
// this thread stops the read.
db::DbError Read(Format format, const QString& file, const QString& table, db::Database& target);

// The user tables of an Access file.
QStringList TableNames(const QString& file, db::DbError* error);

// The helper's command-line side: `tavlo-read read access|paradox FILE TABLE TARGET` and
// `tavlo-read tables FILE`; writes its reports on `out` and returns the exit code.
int RunHelper(const QStringList& arguments, FILE* out);

// For tests: another helper program (empty: the installed one) and the time without progress
// after which it is stopped.
void SetHelperForTesting(const QString& program, int idleMilliseconds);

}  // namespace ContainedReader
