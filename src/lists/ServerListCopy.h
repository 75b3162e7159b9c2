#pragma once
// Copies a program list between a list file and a server, value for value: the user's fields with
// their types, every record with its entry number, print mark and copy count. The target is
// written in one transaction; a failure (the connection dropping included) leaves no new table
// on the server and no new file on disk.

#include "app/db/DbError.h"

#include <QString>

#include <functional>

namespace db {
class Database;
}
class ListStatements;
class ServerDatabase;

namespace ServerListCopy {

// Rows read from the source per page.
inline constexpr int kPageRows = 500;

// Reports records copied so far; returning false stops the copy (error 3059), nothing kept.
using Progress = std::function<bool(qint64 copied)>;

// The list file's DATA1 copied into a new table `table` on the server.
db::DbError FileToServer(const QString& listFile, ServerDatabase& server, const QString& table,
                         const Progress& progress = {});
// The server table copied into a new list file at `listFile` (an existing file is replaced only
// when the copy succeeded).
db::DbError ServerToFile(ServerDatabase& server, const QString& table, const QString& listFile,
                         const Progress& progress = {});
// The server table copied, as one snapshot, into a new program-list table `intoTable` of an open
// database (a private copy that the design window and printing read).
db::DbError ServerToDatabase(ServerDatabase& server, const QString& table, db::Database& into,
                             const QString& intoTable, const Progress& progress = {});
// The records of `fromTable` appended to the program list `toTable` with their entry numbers,
// in the caller's transaction on `to`.
db::DbError CopyRecords(ListStatements& from, const QString& fromTable, ListStatements& to,
                        const QString& toTable, const Progress& progress = {});

}  // namespace ServerListCopy
