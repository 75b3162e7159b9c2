#pragma once
// Internal: reading table definitions from SQLite's catalogue and writing them as CREATE TABLE.

#include "app/db/DbError.h"
#include "app/db/TableDef.h"

#include <sqlite3.h>

#include <optional>

namespace db {

// The table's real name as stored (names compare without case), empty when there is none.
QString FindTableName(sqlite3* db, const QString& name);
std::optional<TableDef> ReadTableDef(sqlite3* db, const QString& name, DbError* error);
QString CreateTableSql(const TableDef& def, DbError* error);
// SQLite's name for an index of a table: indexes are per table here, per database in SQLite.
QString StoredIndexName(const QString& table, const QString& index);

}  // namespace db
