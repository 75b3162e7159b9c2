#pragma once
// Recordsets: table (index order, Seek), dynaset (a key set over a query, updatable, Find*) and
// forward-only. A dynaset keeps only the row keys; values are read when a row becomes current.

#include "DbError.h"
#include "TableDef.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace db {

enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenForwardOnly = 8 };
enum RecordsetOption { dbSeeChanges = 512 };
enum EditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// A field of a recordset: its definition plus where it comes from.
struct FieldInfo {
    FieldDef def;
    QString sourceTable;  // empty for computed columns
    QString sourceField;
    bool updatable = false;
};

class RecordsetImpl;

class Recordset {
public:
    explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType Type() const;
    bool Updatable() const;
    bool IsOpen() const;
    void Close();
    // True while the recordset's database has a transaction open (the engine may end one by
    // itself after a full disk or an I/O error).
    bool InTransaction() const;

    // Fields.
    int FieldCount() const;
    const FieldInfo& Field(int index) const;
    int FieldIndex(const QString& name) const;  // -1 when missing (case-insensitive)
    QStringList FieldNames() const;
    // Value of the current record (or of the edit buffer while editing); Null is an invalid
    // QVariant. Errors: 3021 no current record, 3265 no such field.
    QVariant Value(int index, DbError* error = nullptr) const;
    QVariant Value(const QString& name, DbError* error = nullptr) const;
    // Writes into the edit buffer; only during AddNew or Edit. Converts to the field's type:
    // 3349 for a value of the wrong type or out of range, 3163 for text longer than the field.
    DbError SetValue(int index, const QVariant& value);
    DbError SetValue(const QString& name, const QVariant& value);
    // Long-binary and memo pieces.
    qint64 FieldSize(int index, DbError* error = nullptr) const;
    QByteArray GetChunk(int index, qint64 offset, qint64 bytes, DbError* error = nullptr) const;
    DbError AppendChunk(int index, const QByteArray& piece);

    // Position.
    bool Eof() const;
    bool Bof() const;
    qint64 RecordCount() const;
    DbError MoveFirst();
    DbError MoveLast();
    DbError MoveNext();
    DbError MovePrevious();
    DbError Move(qint64 rows);
    qint64 AbsolutePosition() const;  // -1 without a current record
    DbError SetAbsolutePosition(qint64 position);
    bool Bookmarkable() const;
    QByteArray Bookmark(DbError* error = nullptr) const;
    DbError SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;

    // Finding (dynaset and table): condition on the recordset's table, with bound parameters.
    DbError FindFirst(const QString& condition, const QVariantList& params = {});
    DbError FindNext(const QString& condition, const QVariantList& params = {});
    DbError FindPrevious(const QString& condition, const QVariantList& params = {});
    DbError FindLast(const QString& condition, const QVariantList& params = {});
    bool NoMatch() const;

    // Table recordsets: the current index, and Seek with "=", ">=", ">", "<=" or "<".
    QString Index() const;
    DbError SetIndex(const QString& indexName);
    DbError Seek(const QString& comparison, const QVariantList& keys);

    // Editing.
    DbError AddNew();
    DbError Edit();
    DbError Update();
    DbError CancelUpdate();
    DbError Delete();
    EditMode GetEditMode() const;

    std::unique_ptr<Recordset> Clone(DbError* error = nullptr) const;

private:
    std::unique_ptr<RecordsetImpl> d;
};

}  // namespace db
