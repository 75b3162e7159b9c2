/*
 * Runs a program list's statements on the engine's open SQLite database. Run keeps prepared
 * statements by their text, binds the values, collects any returned rows and reports how many rows
 * changed. The transaction and column calls pass straight to the database.
 */
#include "lists/ListStatements.h"

#include "app/db/Connection.h"
#include "app/db/Database.h"

using namespace db;

DbError FileListStatements::Run(const QString& sql, const QVariantList& params,
                                std::vector<QVariantList>* rows, qint64* affected) {
    sqlite3* h = mDb.handle();
    if (!h) return DbError::make(kObjectClosed);
    // Once the cache holds more than 16 texts it is emptied whole, so varied statements cannot
    // grow it without end while a repeated INSERT stays prepared between clears.
    if (mPrepared.size() > 16) mPrepared.clear();
    Statement& st = mPrepared[sql];
    // A statement prepared on another handle is prepared again, for example after the database was
    // opened anew. A failed prepare removes the entry that operator[] just made, so no empty
    // statement stays cached.
    if (!st || sqlite3_db_handle(st.get()) != h) {
        if (DbError e = st.prepare(h, sql)) {
            mPrepared.erase(sql);
            return e;
        }
    }
    // The reset comes before binding, so a statement left from an earlier run can take new values.
    sqlite3_reset(st.get());
    if (DbError e = st.bind(params)) return e;
    // The count is the difference of the connection's running total: 120 before and 121 after
    // gives 1.
    const qint64 before = sqlite3_total_changes64(h);
    while (true) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            DbError e = MapSqliteError(h, rc);
            sqlite3_reset(st.get());
            return e;
        }
        if (rows) {
            QVariantList row;
            const int n = sqlite3_column_count(st.get());
            row.reserve(n);
            for (int i = 0; i < n; ++i) row << ColumnValue(st.get(), i);
            rows->push_back(std::move(row));
        }
    }
    sqlite3_reset(st.get());
    if (affected) *affected = sqlite3_total_changes64(h) - before;
    return {};
}

DbError FileListStatements::Begin() {
    return mDb.BeginTrans();
}
DbError FileListStatements::Commit() {
    return mDb.CommitTrans();
}
DbError FileListStatements::Rollback() {
    return mDb.Rollback();
}
bool FileListStatements::InTransaction() const {
    return mDb.InTransaction();
}

std::optional<std::vector<FieldDef>> FileListStatements::Columns(const QString& table,
                                                                 DbError* error) {
    auto def = mDb.GetTableDef(table, error);
    if (!def) return std::nullopt;
    return def->fields;
}
