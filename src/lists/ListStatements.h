#pragma once
// Where the statements of a program list run: a list file (SQLite) or a server (PostgreSQL).
// The list code writes its statements once, through the dialect, and runs them here.

#include "app/db/Connection.h"
#include "app/db/DbError.h"
#include "app/db/TableDef.h"
#include "lists/ListDialect.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <unordered_map>
#include <vector>

namespace db {
class Database;
}

class ListStatements {
public:
    virtual ~ListStatements() = default;
    virtual const ListDialect& Dialect() const = 0;
    // Runs one statement with bound values; the rows it returns (null values as invalid
    // QVariants, whole numbers as qint64, fractions as double, text as QString, binary as
    // QByteArray) and the rows it changed.
    virtual db::DbError Run(const QString& sql, const QVariantList& params,
                            std::vector<QVariantList>* rows = nullptr,
                            qint64* affected = nullptr) = 0;
    virtual db::DbError Begin() = 0;
    virtual db::DbError Commit() = 0;
    virtual db::DbError Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // The table's columns in table order, as the engine's field types; nothing (with the error)
    // when the table is missing or cannot be read.
    virtual std::optional<std::vector<db::FieldDef>> Columns(const QString& table,
                                                             db::DbError* error) = 0;
};

// The statements of a list file, on the engine's open database.
class FileListStatements : public ListStatements {
public:
    explicit FileListStatements(db::Database& database) : mDb(database) {}
    const ListDialect& Dialect() const override { return ListDialect::Sqlite(); }
    db::DbError Run(const QString& sql, const QVariantList& params,
                    std::vector<QVariantList>* rows = nullptr, qint64* affected = nullptr) override;
    db::DbError Begin() override;
    db::DbError Commit() override;
    db::DbError Rollback() override;
    bool InTransaction() const override;
    std::optional<std::vector<db::FieldDef>> Columns(const QString& table,
                                                     db::DbError* error) override;

private:
    db::Database& mDb;
    // Prepared statements by text: a copy runs one INSERT per record.
    std::unordered_map<QString, db::Statement> mPrepared;
};
