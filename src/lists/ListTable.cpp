/*
 * Reads and writes one program list table through a ListStatements, building each statement
 * through its dialect. Load must run first. It takes the column list and refuses a table without
 * the three internal columns. Until then ReadPage, ReadPageAt, ReadRow, Add and Save answer
 * kObjectClosed. Each row comes back as a Row with its key, its values in column order and, where
 * the dialect keeps one, a row version. Save and Delete send that version back, so a record
 * changed or removed by someone else is reported instead of overwritten.
 */
#include "lists/ListTable.h"

#include "app/Messages.h"
#include "lists/ListFile.h"

using namespace db;

ListTable::ListTable(ListStatements& statements, QString table)
    : mSt(statements), mTable(std::move(table)) {}

DbError ListTable::Load() {
    DbError e;
    auto fields = mSt.Columns(mTable, &e);
    if (!fields) return e;
    QStringList columns;
    for (const FieldDef& f : *fields) columns << f.name;
    // A missing internal column fails with kItemNotFound naming it, and the earlier field list
    // stays in place.
    for (const QString& internal :
         {ListFile::kIndexColumn, ListFile::kSelectColumn, ListFile::kCountColumn})
        if (!columns.contains(internal)) return DbError::make(kItemNotFound, internal);
    mFields = std::move(*fields);
    mColumns = columns;
    mKeyColumn = int(mColumns.indexOf(ListFile::kIndexColumn));
    return {};
}

int ListTable::ColumnIndex(const QString& name) const {
    return int(mColumns.indexOf(name));
}

qint64 ListTable::Count(DbError* error) {
    std::vector<QVariantList> rows;
    DbError e = mSt.Run(QStringLiteral("SELECT count(*) FROM ") + mSt.Dialect().QuoteName(mTable),
                        {}, &rows);
    if (error) *error = e;
    // An error and an empty result both give 0, so a caller must read `error` to tell an empty
    // table from a failed count.
    return e || rows.empty() ? 0 : rows[0].value(0).toLongLong();
}

ListTable::Row ListTable::toRow(const QVariantList& values) const {
    Row r;
    r.key = values.value(mKeyColumn).toLongLong();
    // The version follows the table's columns as one extra value. With 5 columns it sits at index
    // 5, and values keeps indexes 0 to 4.
    if (mSt.Dialect().HasRowVersion()) {
        r.version = values.value(mColumns.size()).toString();
        r.values = values.mid(0, mColumns.size());
    } else {
        r.values = values;
    }
    return r;
}

DbError ListTable::ReadPage(std::optional<qint64> after, bool descending, int limit,
                            std::vector<Row>& out) {
    if (mColumns.isEmpty()) return DbError::make(kObjectClosed);
    // A limit of 0 reads one row. Without `after` the first page is read; with it, the key is
    // bound as the page's starting point.
    limit = qBound(1, limit, kMaxPage);
    std::vector<QVariantList> rows;
    const QString sql =
        mSt.Dialect().PageQuery(mTable, mColumns, descending, !after.has_value(), limit);
    QVariantList params;
    if (after) params << *after;
    if (DbError e = mSt.Run(sql, params, &rows)) return e;
    // Rows are appended, so several pages can be gathered into one vector.
    out.reserve(out.size() + rows.size());
    for (const QVariantList& r : rows) out.push_back(toRow(r));
    return {};
}

DbError ListTable::ReadPageAt(qint64 offset, bool descending, int limit, std::vector<Row>& out) {
    if (mColumns.isEmpty()) return DbError::make(kObjectClosed);
    if (offset < 0) return DbError::make(kInvalidArgument);
    std::vector<QVariantList> rows;
    const QString sql = mSt.Dialect().PageAtOffset(mTable, mColumns, descending, offset,
                                                   qBound(1, limit, kMaxPage));
    if (DbError e = mSt.Run(sql, {}, &rows)) return e;
    out.reserve(out.size() + rows.size());
    for (const QVariantList& r : rows) out.push_back(toRow(r));
    return {};
}

DbError ListTable::ReadRow(qint64 key, std::optional<Row>& out) {
    // With `out` cleared first, a key that matches nothing gives success with no row.
    out.reset();
    if (mColumns.isEmpty()) return DbError::make(kObjectClosed);
    std::vector<QVariantList> rows;
    if (DbError e = mSt.Run(mSt.Dialect().ReadRecord(mTable, mColumns), {key}, &rows)) return e;
    if (!rows.empty()) out = toRow(rows.front());
    return {};
}

DbError ListTable::checkWritable(const QHash<QString, QVariant>& values) const {
    if (mColumns.isEmpty()) return DbError::make(kObjectClosed);
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The key column is never written, and an unknown name is refused before any statement
        // runs.
        if (it.key() == ListFile::kIndexColumn) return DbError::make(kFieldNotUpdatable, it.key());
        if (!mColumns.contains(it.key())) return DbError::make(kItemNotFound, it.key());
    }
    return {};
}

DbError ListTable::Add(const QHash<QString, QVariant>& values, Row* added) {
    if (DbError e = checkWritable(values)) return e;
    QStringList columns;
    QVariantList params;
    // Columns are taken in table order, not hash order, so the parameters line up with the column
    // list.
    for (const QString& c : mColumns)
        if (values.contains(c)) {
            columns << c;
            params << values.value(c);
        }
    std::vector<QVariantList> rows;
    if (DbError e = mSt.Run(mSt.Dialect().InsertRecord(mTable, columns), params, &rows)) return e;
    // The first returned value is taken as the new key and the row is read back, so `added` holds
    // the values as stored.
    if (added && !rows.empty()) {
        std::optional<Row> row;
        if (DbError e = ReadRow(rows.front().value(0).toLongLong(), row)) return e;
        if (row) *added = *row;
    }
    return {};
}

DbError ListTable::conflict(const Row& original, Row* current) {
    std::optional<Row> now;
    if (DbError e = ReadRow(original.key, now)) return e;
    // A record that is gone gives kRecordDeleted. Otherwise the message names every column whose
    // stored value differs from `original`, and the stored row is handed back.
    if (!now) return DbError{kRecordDeleted, wlGetText(4705)};
    QStringList changed;
    for (int i = 0; i < mColumns.size(); ++i)
        if (original.values.value(i) != now->values.value(i)) changed << mColumns[i];
    if (current) *current = *now;
    return DbError{kWriteConflict, wlGetText(4704, changed.join(QStringLiteral(", ")))};
}

DbError ListTable::Save(const Row& original, const QHash<QString, QVariant>& values, Row* current) {
    if (DbError e = checkWritable(values)) return e;
    // With nothing to write, no statement runs and `current` is left as it was.
    if (values.isEmpty()) return {};
    QStringList columns;
    QVariantList params;
    for (const QString& c : mColumns)
        if (values.contains(c)) {
            columns << c;
            params << values.value(c);
        }
    // The key and then the version are bound after the column values.
    params << original.key;
    const bool versioned = mSt.Dialect().HasRowVersion();
    if (versioned) params << original.version;
    std::vector<QVariantList> rows;
    if (DbError e = mSt.Run(mSt.Dialect().UpdateRecord(mTable, columns), params, &rows)) return e;
    // No returned row means the update matched nothing. Without a version the record is taken as
    // deleted; with one, conflict tells deletion from a change.
    if (rows.empty()) {
        if (!versioned) return DbError{kRecordDeleted, wlGetText(4705)};
        return conflict(original, current);
    }
    if (current) {
        std::optional<Row> now;
        if (DbError e = ReadRow(original.key, now)) return e;
        if (now) *current = *now;
    }
    return {};
}

DbError ListTable::Delete(const Row& original) {
    QVariantList params{original.key};
    const bool versioned = mSt.Dialect().HasRowVersion();
    if (versioned) params << original.version;
    qint64 affected = 0;
    if (DbError e = mSt.Run(mSt.Dialect().DeleteRecord(mTable), params, nullptr, &affected))
        return e;
    // Delete judges by the change count rather than returned rows.
    if (affected == 0) {
        if (!versioned) return DbError{kRecordDeleted, wlGetText(4705)};
        return conflict(original, nullptr);
    }
    return {};
}

DbError ListTable::SetMark(const Row& original, bool selected, Row* current) {
    return Save(original, {{ListFile::kSelectColumn, selected}}, current);
}

DbError ListTable::SetCopies(const Row& original, int copies, Row* current) {
    // Counts run from 0 to kMaxRecordCopies, so -1 is refused with kWrongValueType.
    if (copies < 0 || copies > ListFile::kMaxRecordCopies)
        return DbError::make(kWrongValueType, ListFile::kCountColumn);
    return Save(original, {{ListFile::kCountColumn, copies}}, current);
}

// One update over every row, without versions, so a mark change by someone else is simply
// overwritten.
DbError ListTable::SetAllMarks(bool selected) {
    const ListDialect& d = mSt.Dialect();
    return mSt.Run(
        QStringLiteral("UPDATE %1 SET %2 = %3")
            .arg(d.QuoteName(mTable), d.QuoteName(ListFile::kSelectColumn), d.Parameter(1)),
        {selected});
}
