#pragma once
// Internal: the SQLite connection shared by a database and the recordsets opened on it.

#include "app/db/DbError.h"

#include <sqlite3.h>

#include <QString>
#include <QVariant>

#include <functional>
#include <set>

namespace db {

class RecordsetImpl;

struct Connection {
    sqlite3* handle = nullptr;
    QString path;
    bool readOnly = false;
    bool closed = false;
    std::set<RecordsetImpl*> recordsets;

    ~Connection();
    void close();
    qint64 changes() const { return handle ? sqlite3_total_changes64(handle) : 0; }
    // Error from the connection's last failure; `context` names the object for "!1".
    DbError lastError(int rc, const QString& context = {}) const;
};

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : mStmt(o.mStmt) { o.mStmt = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        if (this != &o) {
            reset();
            mStmt = o.mStmt;
            o.mStmt = nullptr;
        }
        return *this;
    }
    ~Statement() { reset(); }

    // Prepares one statement; text after it (a second statement) is an error.
    DbError prepare(sqlite3* db, const QString& sql);
    void reset();
    sqlite3_stmt* get() const { return mStmt; }
    explicit operator bool() const { return mStmt != nullptr; }
    DbError bind(const QVariantList& params);

private:
    sqlite3_stmt* mStmt = nullptr;
};

// Rows stepped over by full table scans, in statements already finished (all connections).
qint64 FinishedFullScanSteps();

// Binds one value as SQLite stores it (bool as 0/1, dates as ISO text).
int BindValue(sqlite3_stmt* stmt, int index, const QVariant& v);
// Raw column value: null, qint64, double, QString or QByteArray.
QVariant ColumnValue(sqlite3_stmt* stmt, int col);

DbError MapSqliteError(sqlite3* db, int rc, const QString& context = {});

// Runs fn while an authorizer allows only reading `table` (and plain functions): used to compile
// conditions that come from files and users, so they can only select rows of that table.
DbError PrepareGuarded(sqlite3* db, const QString& table, const QString& sql, Statement& out);

}  // namespace db
