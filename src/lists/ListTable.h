#pragma once
// A program list table read and written the same way in a list file and on a server: rows by
// keyset pages on wlIndex (never the whole table), one record by its key, add, save, delete,
// print marks and copy counts. Where the engine keeps a row version (PostgreSQL's xmin) a save
// or delete applies only to the row as it was read; a row changed meanwhile by someone else is
// refused with error 3197 naming the changed fields, and the caller gets the current row.

#include "app/db/DbError.h"
#include "app/db/TableDef.h"
#include "lists/ListStatements.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

class ListTable {
public:
    // The record was changed by someone else since it was read.
    static constexpr int kWriteConflict = 3197;
    // Largest page a caller may ask for.
    static constexpr int kMaxPage = 10000;

    struct Row {
        qint64 key = 0;       // wlIndex
        QString version;      // empty where the engine keeps none
        QVariantList values;  // in Fields() order
    };

    ListTable(ListStatements& statements, QString table);

    // Reads the table's columns; fails when it is missing or lacks the program-list columns.
    db::DbError Load();
    const QString& Name() const { return mTable; }
    const std::vector<db::FieldDef>& Fields() const { return mFields; }
    QStringList ColumnNames() const { return mColumns; }
    int ColumnIndex(const QString& name) const;  // exact name; -1 when missing

    qint64 Count(db::DbError* error = nullptr);
    // Up to `limit` rows after (descending: before) the key `after`, or from the first (last) row.
    db::DbError ReadPage(std::optional<qint64> after, bool descending, int limit,
                         std::vector<Row>& out);
    // Up to `limit` rows after skipping `offset` rows from the first (descending: the last) row.
    db::DbError ReadPageAt(qint64 offset, bool descending, int limit, std::vector<Row>& out);
    // The row with `key`; nothing (and no error) when it is gone.
    db::DbError ReadRow(qint64 key, std::optional<Row>& out);

    // Adds a record with `values` (field name → value; the rest take their defaults).
    db::DbError Add(const QHash<QString, QVariant>& values, Row* added = nullptr);
    // Writes `values` into the record read as `original`. On 3197 (changed by someone else)
    // `current` holds the row as it is now; on 3167 the row is gone.
    db::DbError Save(const Row& original, const QHash<QString, QVariant>& values,
                     Row* current = nullptr);
    db::DbError Delete(const Row& original);
    db::DbError SetMark(const Row& original, bool selected, Row* current = nullptr);
    db::DbError SetCopies(const Row& original, int copies, Row* current = nullptr);
    // Every record of the table, in one statement.
    db::DbError SetAllMarks(bool selected);

private:
    Row toRow(const QVariantList& values) const;
    db::DbError checkWritable(const QHash<QString, QVariant>& values) const;
    db::DbError conflict(const Row& original, Row* current);

    ListStatements& mSt;
    QString mTable;
    std::vector<db::FieldDef> mFields;
    QStringList mColumns;
    int mKeyColumn = -1;
};
