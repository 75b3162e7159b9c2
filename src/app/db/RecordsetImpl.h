#pragma once
// Internal: the state behind a Recordset.

#include "Connection.h"
#include "Recordset.h"

#include <unordered_map>
#include <vector>

namespace db {

// Row keys of a table or dynaset in recordset order, shared by clones.
struct Keyset {
    std::vector<qint64> keys;
    quint64 version = 0;                           // changes when keys are removed or inserted
    std::unordered_map<qint64, qint64> positions;  // built on demand
    quint64 positionsVersion = ~0ull;

    qint64 positionOf(qint64 key, qint64 hint);
};

class RecordsetImpl {
public:
    enum class Mode { Keyset, Cursor, Snapshot, Forward };

    std::shared_ptr<Connection> conn;
    RecordsetType type = dbOpenDynaset;
    Mode mode = Mode::Keyset;
    bool updatable = false;
    bool closed = false;

    // Keyset mode.
    QString table;       // base table, as stored
    QString source;      // table (and alias) as written in FROM
    QString selectList;  // columns read for the current row
    QString keysetTail;  // WHERE/ORDER BY part used to build the keys
    QString baseWhere;   // the query's own condition, when it has no parameters
    QVariantList params;
    bool naturalOrder = true;  // keys ascend (no ORDER BY)
    std::shared_ptr<Keyset> keyset;
    QString indexName;
    QStringList indexFields;

    // Cursor mode (table recordsets): the position is the current row's index key and row key,
    // so every move is one index seek, whatever the size of the table.
    QVariantList curKeyVals;
    bool bofFlag = true;
    bool eofFlag = true;
    mutable qint64 countCache = -1;
    mutable qint64 countChanges = -1;
    std::unordered_map<QString, Statement> stepCache;  // prepared step queries by text

    // Snapshot mode.
    std::shared_ptr<std::vector<QVariantList>> rows;

    // Forward mode.
    Statement fwd;
    QVariantList fwdRow;
    bool fwdHasRow = false;
    bool fwdMoved = false;
    qint64 fwdCount = 0;

    std::vector<FieldInfo> fields;

    // Position: index into keys or rows; -1 before the first, size() after the last.
    qint64 pos = -1;
    qint64 curKey = 0;
    quint64 seenVersion = 0;
    bool onRecord = false;  // pos named a record when it was last set
    bool currentDeleted = false;
    bool noMatch = false;
    QByteArray lastModified;

    // Current row, read on demand.
    mutable QVariantList cache;
    mutable bool cacheValid = false;
    mutable qint64 cacheKey = 0;
    mutable qint64 cacheChanges = -1;
    mutable Statement rowStmt;

    // Edit buffer.
    EditMode editMode = dbEditNone;
    QVariantList editValues;
    std::vector<char> editSet;
    std::vector<char> chunkStarted;
    qint64 editKey = 0;

    ~RecordsetImpl();

    DbError checkOpen() const;
    qint64 count() const;
    void sync();
    DbError rebuildKeys();
    void setPos(qint64 p);
    bool hasCurrent() const;
    DbError loadRow() const;
    QVariant rawValue(int index, DbError* error) const;
    void cancelEdit();
    DbError find(const QString& condition, const QVariantList& params, bool forward, qint64 from);
    // Cursor moves: first/last (edge) or next/previous from the current key.
    DbError cursorStep(bool forward, bool fromEdge);
    DbError cursorLoad(sqlite3_stmt* st);  // takes _rowid_ and the key columns of the row
    QString keyColumns() const;
    DbError findChunked(Statement& guarded, const QVariantList& condParams, bool forward,
                        qint64 from, qint64* found);
};

// Value conversion between the engine's field types and SQLite storage.
QVariant FromStorage(FieldType type, const QVariant& raw);
DbError ToStorage(const FieldInfo& field, const QVariant& value, QVariant& out);

}  // namespace db
