#pragma once
// What differs between the SQL of a list file (SQLite) and of a list on a PostgreSQL server:
// quoting of names, column types, parameter markers and the row version. Everything else the
// list code writes (LIMIT, RETURNING, keyset conditions on wlIndex) is the same text for both, so
// the statements are built here once and run by either engine.

#include "app/db/TableDef.h"
#include "lists/ListFile.h"

#include <QString>
#include <QStringList>

#include <vector>

class ListDialect {
public:
    enum class Engine { Sqlite, Postgres };

    static const ListDialect& Sqlite();
    static const ListDialect& Postgres();

    Engine Kind() const { return mEngine; }

    // A table or column name as a quoted identifier: [name] for SQLite, "name" for PostgreSQL.
    QString QuoteName(const QString& name) const;
    // The marker of the n-th bound value (from 1): "?" or "$n".
    QString Parameter(int n) const;
    // The column type that holds a field of this definition.
    QString ColumnType(const db::FieldDef& field) const;
    // The expression that reads a row's version, as text: PostgreSQL's xmin (changed by every
    // write of the row, by any program). Empty where the engine has none (a list file has one
    // writer at a time).
    QString RowVersion() const;
    bool HasRowVersion() const { return !RowVersion().isEmpty(); }

    // CREATE TABLE of a program list: wlIndex (entry order, numbered by the engine), wlPrnSel,
    // wlPrnCount, then the user's fields.
    QString CreateListTable(const QString& table,
                            const std::vector<ListFile::FieldDefinition>& fields) const;

    // One keyset page: `columns` (and the row version last, where there is one) of up to `limit`
    // rows in wlIndex order, after (or, descending, before) the key bound as parameter 1; from the
    // start (or the end) of the table when `fromEdge`, without a parameter.
    QString PageQuery(const QString& table, const QStringList& columns, bool descending,
                      bool fromEdge, int limit) const;
    // One page by position: up to `limit` rows after skipping `offset` rows from the start (or,
    // descending, from the end). For a jump into the middle of a list, where no key is known.
    QString PageAtOffset(const QString& table, const QStringList& columns, bool descending,
                         qint64 offset, int limit) const;
    // INSERT of `columns` (parameters 1..n) returning wlIndex and the row version.
    QString InsertRecord(const QString& table, const QStringList& columns) const;
    // UPDATE of `columns` (parameters 1..n) of the row whose wlIndex is parameter n+1 and, where
    // the engine has a row version, whose version is still parameter n+2; returns the new version.
    QString UpdateRecord(const QString& table, const QStringList& columns) const;
    // DELETE of the row whose wlIndex is parameter 1 (and version parameter 2).
    QString DeleteRecord(const QString& table) const;
    // The current values (and version) of the row whose wlIndex is parameter 1.
    QString ReadRecord(const QString& table, const QStringList& columns) const;

private:
    explicit ListDialect(Engine e) : mEngine(e) {}
    QString selectList(const QStringList& columns) const;
    QString returning() const;

    Engine mEngine;
};
