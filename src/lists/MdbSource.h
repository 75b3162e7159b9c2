#pragma once
// Access databases (.mdb) read through mdbtools: the user tables are the tables (the engine's
// "MSys" tables are never offered) and keep their field types. A file with an .mdb name that is
// really an SQLite database (the program writes lists that way) is opened as it is, read-only.
// The program runs the mdbtools reads in a helper process (see ContainedReader.h).

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace MdbSource {

// True when `file` is an SQLite database rather than a Jet one.
bool IsSqlite(const QString& file);

// The user tables in catalogue order. Errors: 3024 missing, 3051 unreadable, 3274 not an Access
// (or SQLite) database.
QStringList TableNames(const QString& file, db::DbError* error);

// Reads table `table` of `file` into the table of the same name in `target`. Error 3078 when
// there is no such user table.
db::DbError Read(const QString& file, const QString& table, db::Database& target);

// An SQLite file opened read-only, after checking that `table` is one of its user tables.
std::unique_ptr<db::Database> OpenSqlite(const QString& file, const QString& table,
                                         db::DbError* error);

}  // namespace MdbSource
