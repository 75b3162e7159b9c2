#pragma once
// A connection to a PostgreSQL server that holds program lists, through libpq: statements with
// bound values (never spliced into the text), transactions, the tables that have the program-list
// layout and their columns as the engine's field types. Server failures come back as engine
// errors with a Korean description: 3151 cannot connect, 3029 login refused, 3146 the server
// failed a statement or the connection dropped.

#include "app/db/DbError.h"
#include "app/db/TableDef.h"
#include "lists/ListFile.h"
#include "lists/ListStatements.h"
#include "lists/ServerAddress.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

typedef struct pg_conn PGconn;

namespace ServerErrors {
inline constexpr int kCannotConnect = 3151;
inline constexpr int kLoginRefused = 3029;
inline constexpr int kServerFailed = 3146;
}  // namespace ServerErrors

class ServerDatabase : public ListStatements {
public:
    // Connects; on failure null with the reason in `error`.
    static std::unique_ptr<ServerDatabase> Open(const ServerAddress& address, db::DbError* error);
    ~ServerDatabase() override;
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const ServerAddress& Address() const { return mAddress; }
    // False once the server closed the connection (or it was lost).
    bool Connected() const;

    // ListStatements
    const ListDialect& Dialect() const override;
    db::DbError Run(const QString& sql, const QVariantList& params,
                    std::vector<QVariantList>* rows = nullptr, qint64* affected = nullptr) override;
    db::DbError Begin() override;
    db::DbError Commit() override;
    db::DbError Rollback() override;
    bool InTransaction() const override;
    std::optional<std::vector<db::FieldDef>> Columns(const QString& table,
                                                     db::DbError* error) override;

    // A read-only transaction in which each statement may run at most `timeoutMs`.
    db::DbError BeginReadOnly(int timeoutMs);

    // Tables of the current schema that have wlIndex, wlPrnSel and wlPrnCount, by name.
    QStringList ListTables(db::DbError* error = nullptr);
    bool HasTable(const QString& table, db::DbError* error = nullptr);
    // Creates a program list table with `fields` (fails when the name is taken).
    db::DbError CreateListTable(const QString& table,
                                const std::vector<ListFile::FieldDefinition>& fields);

private:
    ServerDatabase(PGconn* c, ServerAddress a);
    db::DbError failure(const QString& detail) const;

    PGconn* mConn = nullptr;
    ServerAddress mAddress;
};
