/*
 * Copies program lists between a list file, an open database and a server by loading a ListTable
 * over each side and streaming pages of rows through CopyRecords. FileToServer and
 * ServerToDatabase first create the target table from the source's user fields and wrap creation
 * and copy in one transaction on the target. ServerToFile builds a whole new file under a
 * temporary name through ServerToDatabase and renames it over the destination only after success.
 * A failed step or a cancelling progress callback rolls back the target transaction or deletes the
 * temporary file.
 */
#include "lists/ServerListCopy.h"

#include "app/db/Database.h"
#include "lists/ListFile.h"
#include "lists/ListTable.h"
#include "lists/ServerDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace db;

namespace ServerListCopy {

namespace {

// A snapshot copy may take this long per statement before the server stops it.
constexpr int kSnapshotTimeoutMs = 600000;

// Keeps the loaded table's fields with their types, dropping every column
// ListFile::IsInternalColumn names, so only the user's fields reach the new table's definition.
std::vector<ListFile::FieldDefinition> UserFields(const ListTable& t) {
    std::vector<ListFile::FieldDefinition> fields;
    for (const FieldDef& f : t.Fields())
        if (!ListFile::IsInternalColumn(f.name)) fields.push_back({f.name, f.type});
    return fields;
}

}  // namespace

// Both tables are loaded and every source column is checked against the target before any row is
// written, so a missing column stops the copy with kItemNotFound naming that column and nothing
// inserted.
DbError CopyRecords(ListStatements& from, const QString& fromTable, ListStatements& to,
                    const QString& toTable, const Progress& progress) {
    ListTable source(from, fromTable);
    if (DbError e = source.Load()) return e;
    ListTable target(to, toTable);
    if (DbError e = target.Load()) return e;
    const QStringList columns = source.ColumnNames();
    for (const QString& c : columns)
        if (target.ColumnIndex(c) < 0) return DbError::make(kItemNotFound, c);
    const QString insert = to.Dialect().InsertRecord(toTable, columns);
    // Holds the key of the last row read; while empty, the first page starts at the beginning, and
    // each later page continues after that key.
    std::optional<qint64> after;
    qint64 copied = 0;
    qint64 maxKey = 0;
    while (true) {
        std::vector<ListTable::Row> page;
        if (DbError e = source.ReadPage(after, false, kPageRows, page)) return e;
        if (page.empty()) break;
        for (const ListTable::Row& r : page) {
            if (DbError e = to.Run(insert, r.values)) return e;
            // Tracks the largest entry number copied: keys 3, 9, 5 leave 9.
            maxKey = qMax(maxKey, r.key);
        }
        after = page.back().key;
        copied += qint64(page.size());
        // Called once per page with the running total, so 1,200 rows report 500, 1,000, then
        // 1,200; a false return aborts and the caller's transaction discards the rows.
        if (progress && !progress(copied)) return DbError::make(kOperationCancelled);
    }
    // A server numbers new records from its own sequence: move it past the copied numbers.
    if (to.Dialect().Kind() == ListDialect::Engine::Postgres && maxKey > 0) {
        // With maxKey 9, setval makes the column's sequence hand out 10 next, so later inserts on
        // the server cannot reuse a copied entry number.
        if (DbError e =
                to.Run(QStringLiteral("SELECT setval(pg_get_serial_sequence($1, $2), $3)"),
                       {to.Dialect().QuoteName(toTable), ListFile::kIndexColumn, maxKey}, nullptr))
            return e;
    }
    return {};
}

DbError FileToServer(const QString& listFile, ServerDatabase& server, const QString& table,
                     const Progress& progress) {
    DbError e;
    auto file = Database::Open(listFile, false, true, {}, &e);
    if (!file) return e;
    FileListStatements source(*file);
    ListTable probe(source, ListFile::kTable);
    if ((e = probe.Load())) return e;
    // The transaction opens before the table is created, so the CREATE and every insert are undone
    // together on failure.
    if ((e = server.Begin())) return e;
    e = server.CreateListTable(table, UserFields(probe));
    if (!e) e = CopyRecords(source, ListFile::kTable, server, table, progress);
    if (!e) e = server.Commit();
    if (e) server.Rollback();
    return e;
}

DbError ServerToDatabase(ServerDatabase& server, const QString& table, Database& into,
                         const QString& intoTable, const Progress& progress) {
    ListTable probe(server, table);
    if (DbError e = probe.Load()) return e;
    // One snapshot of the server table for the whole copy.
    if (DbError e = server.BeginReadOnly(kSnapshotTimeoutMs)) return e;
    // The server snapshot is taken before the local transaction, and the server side is always
    // rolled back at the end because the read-only transaction has nothing to keep.
    DbError e = into.BeginTrans();
    if (!e) e = into.AppendTableDef(ListFile::TableDefinition(intoTable, UserFields(probe)));
    if (!e) {
        FileListStatements out(into);
        e = CopyRecords(server, table, out, intoTable, progress);
    }
    if (!e) e = into.CommitTrans();
    // Rolls back only while a transaction is still open, as when BeginTrans itself failed none was
    // started.
    if (e && into.InTransaction()) into.Rollback();
    server.Rollback();
    return e;
}

DbError ServerToFile(ServerDatabase& server, const QString& table, const QString& listFile,
                     const Progress& progress) {
    // Written beside the target and moved into place only when complete.
    const QFileInfo target(listFile);
    // The name starts with a dot and a fresh UUID, in the target's own directory, so the final
    // rename stays within one directory and cannot clash with another copy.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") +
                              QUuid::createUuid().toString(QUuid::Id128) +
                              QStringLiteral(".adb.part");
    DbError e;
    {
        auto file = Database::Create(temporary, kLangGeneral, 0, &e);
        if (file) {
            e = ServerToDatabase(server, table, *file, ListFile::kTable, progress);
            // The file is closed before the rename below.
            file->Close();
        }
    }
    if (!e) {
        // The old file is removed first because QFile::rename does not replace an existing file.
        if (QFile::exists(listFile) && !QFile::remove(listFile))
            e = DbError::make(kCannotOpenFile, listFile);
        else if (!QFile::rename(temporary, listFile))
            e = DbError::make(kCannotOpenFile, listFile);
    }
    if (e) QFile::remove(temporary);
    return e;
}

}  // namespace ServerListCopy
