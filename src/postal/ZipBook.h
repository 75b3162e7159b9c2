#pragma once
// The postal-code table browsed and edited as a book: provinces, their cities and districts, and
// the rows of a district; finding a place, adding a row and deleting one row by its row id. Values
// reach SQL only as bound parameters.

#include "app/db/Database.h"
#include "postal/PostalTableImport.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ZipBook {
public:
    struct Row {
        qint64 id = 0;  // the table's row id: which row a tree node stands for
        PostalRow zip;  // Zip0 to Zip5, Null read as empty
    };

    // Opens table "Zip" of the postal-code database (read-write when the file allows it).
    bool Open(const QString& path, db::DbError* error = nullptr);
    bool IsOpen() const { return bool(mDb); }

    // The distinct provinces, cities/districts of a province, and rows of a district (in the
    // table's order).
    QStringList Provinces(db::DbError* error = nullptr) const;
    QStringList Districts(const QString& province, db::DbError* error = nullptr) const;
    std::vector<Row> Rows(const QString& province, const QString& district,
                          db::DbError* error = nullptr) const;

    // The first row whose Zip3 is `text`, else the first whose Zip4 is.
    std::optional<Row> Find(const QString& text, db::DbError* error = nullptr) const;

    enum class AddResult { Added, Duplicate, Invalid, Failed };
    // Adds a row (code, province, district, dong, building, lot as `row`) unless its code is
    // already in the table. Invalid: the code is not "ddd-ddd", the province, district or dong
    // is empty, or a value is longer than its column; `why` says which.
    AddResult Add(const PostalRow& row, QString* why = nullptr, db::DbError* error = nullptr);
    // Why `row` would be refused, or empty.
    static QString Validate(const PostalRow& row);
    // The position (0 to 5) of the value Validate refuses, or -1 when it refuses none.
    static int InvalidField(const PostalRow& row);

    // Deletes the row with this row id; `deleted` tells whether there was one.
    db::DbError Delete(qint64 id, bool* deleted);

    // Text of a row node: Zip3, then " " Zip4 and " " Zip5 when not empty, TAB, Zip0.
    static QString RowText(const PostalRow& zip);

private:
    std::vector<Row> rows(const QString& sql, const QVariantList& params, db::DbError* error) const;
    QStringList column(const QString& sql, const QVariantList& params, db::DbError* error) const;

    std::unique_ptr<db::Database> mDb;
};
