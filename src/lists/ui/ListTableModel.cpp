/*
 * Serves the grid from a clone of the list manager's recordset. Reload takes the clone, the row
 * count and each shown column's field index and type. row() reads one record by absolute position
 * into a cache that is emptied whenever it fills. data, flags and setData pick their behaviour
 * from the column's field type. Writes never touch the clone: setData moves the manager to the
 * edited row, saves through it, then drops that row from the cache so the next paint reads it
 * again.
 */
#include "lists/ui/ListTableModel.h"

#include "app/db/Recordset.h"
#include "lists/ListFile.h"
#include "lists/ListManager.h"

#include <QFont>

using namespace db;

ListTableModel::ListTableModel(ListManager& manager, QObject* parent)
    : QAbstractTableModel(parent), mManager(manager) {}

ListTableModel::~ListTableModel() = default;

// Two resets in a row: the first swaps the column list, and Reload then builds the field indexes
// and types that data() and flags() read for those columns.
void ListTableModel::SetColumns(const QStringList& columns) {
    beginResetModel();
    mColumns = columns;
    endResetModel();
    Reload();
}

// Everything is dropped first, so a manager without an open recordset leaves an empty model with
// no reader, zero rows and no column types.
void ListTableModel::Reload() {
    beginResetModel();
    mCache.clear();
    mReader.reset();
    mFieldIndexes.clear();
    mFieldTypes.clear();
    mRows = 0;
    if (db::Recordset* rs = mManager.Recordset(); rs && rs->IsOpen()) {
        // Rows are positioned on this clone rather than on the manager's recordset, whose position
        // stands for the current record.
        mReader = rs->Clone();
        if (mReader) {
            mRows = mReader->RecordCount();
            for (const QString& c : mColumns) {
                // A column missing from the recordset gets index -1 and type 0: its cells read as
                // empty, and flags() never makes it editable.
                const int i = mReader->FieldIndex(c);
                mFieldIndexes.push_back(i);
                mFieldTypes.push_back(i >= 0 ? int(mReader->Field(i).def.type) : 0);
            }
        }
    }
    endResetModel();
}

// -1 empties the whole cache and repaints every row. A single row only loses its cache entry, and
// it is repainted only when it lies within the row count.
void ListTableModel::RowChanged(int r) {
    if (r < 0) {
        mCache.clear();
        if (mRows > 0) Q_EMIT dataChanged(index(0, 0), index(int(mRows) - 1, columnCount() - 1));
        return;
    }
    mCache.erase(r);
    if (r < mRows) Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    // The recordset counts rows in 64 bits, while Qt views take an int, so larger counts are
    // capped at INT_MAX.
    return parent.isValid() ? 0 : int(std::min<qint64>(mRows, std::numeric_limits<int>::max()));
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mColumns.size());
}

// The cache is not LRU. When it holds kCacheRows (512) rows and a 513th is asked for, the cache is
// emptied and then holds only that row. A nonzero result from SetAbsolutePosition gives no row,
// and the view shows the cell as empty.
const QVariantList* ListTableModel::row(int r) const {
    if (!mReader || r < 0 || r >= mRows) return nullptr;
    auto it = mCache.find(r);
    if (it != mCache.end()) return &it->second;
    if (mCache.size() >= size_t(kCacheRows)) mCache.clear();
    if (mReader->SetAbsolutePosition(r)) return nullptr;
    QVariantList values;
    values.reserve(int(mFieldIndexes.size()));
    // Values are stored in column order, so at(c) in data() matches column c.
    for (int i : mFieldIndexes) values << (i >= 0 ? mReader->Value(i) : QVariant());
    return &mCache.emplace(r, std::move(values)).first->second;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int c = index.column();
    // A Boolean column answers only the check-state role, and its display text stays empty, so the
    // delegate draws just a box.
    const bool boolean = mFieldTypes.at(size_t(c)) == int(FieldType::Boolean);
    if (role == Qt::CheckStateRole && boolean) {
        const QVariantList* values = row(index.row());
        return values && values->at(c).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    // The copies are a small number under a short title: centred like the mark beside them.
    if (role == Qt::TextAlignmentRole && mColumns.value(c) == ListFile::kCountColumn)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (boolean) return {};
    const QVariantList* values = row(index.row());
    if (!values) return {};
    const QVariant& v = values->at(c);
    // The copies column is given as an int even when empty, so it shows 0 rather than a blank.
    if (mColumns.value(c) == ListFile::kCountColumn) return v.toInt();
    // Binary values are never shown as text: the display role gives only their size, for example
    // "(2048 bytes)", and the edit role gives nothing.
    if (v.typeId() == QMetaType::QByteArray)
        return role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("(%1 bytes)").arg(v.toByteArray().size()))
                   : QVariant();
    if (role == Qt::DisplayRole && mFieldTypes.at(size_t(c)) == int(FieldType::Memo))
        return v.toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.isValid() ? QVariant(v.toString()) : QVariant(QString());
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return mTitles.value(mColumns.value(section), mColumns.value(section));
    // Row headers count from 1: row 0 shows "1".
    return section + 1;
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A read-only source or a locked manager makes every cell selectable only, so no cell can be
    // checked or edited.
    if (mManager.ReadOnlySource() || mManager.Locked()) return f;
    const int type = mFieldTypes.at(size_t(index.column()));
    if (type == int(FieldType::Boolean)) return f | Qt::ItemIsUserCheckable;
    const int field = mFieldIndexes.at(size_t(index.column()));
    // Pictures, columns missing from the recordset and auto-increment fields stay read-only.
    // Boolean fields are returned above, so they are checkable but never open a text editor.
    if (type == int(FieldType::LongBinary) || field < 0 ||
        mReader->Field(field).def.autoIncrement())
        return f;
    return f | Qt::ItemIsEditable;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    const QString field = mColumns.value(index.column());
    QVariant v = value;
    // A check-state edit from the delegate arrives as Qt::Checked or Qt::Unchecked and is stored
    // as a bool.
    if (role == Qt::CheckStateRole) v = value.toInt() == Qt::Checked;
    if (field == ListFile::kCountColumn) {
        bool number = false;
        // The copies column takes only a whole number from 0 to kMaxCopies. For example, " 12 " is
        // stored as 12, while "abc", -1 or 10000 refuse the edit.
        const int copies = value.toString().trimmed().toInt(&number);
        if (!number || copies < 0 || copies > kMaxCopies) return false;
        v = copies;
    }
    // SaveValues writes to the manager's current record, so the manager is first moved to the
    // edited row.
    if (mManager.Recordset() && mManager.Recordset()->AbsolutePosition() != index.row())
        mManager.MoveTo(index.row());
    QHash<QString, QVariant> values{{field, v}};
    // A record marked for printing prints at least once, as when it is marked in the form.
    if (field == mManager.SelectionColumn() && v.toBool() &&
        mManager.Recordset()->FieldIndex(ListFile::kCountColumn) >= 0 &&
        mManager.Value(ListFile::kCountColumn).toInt() == 0)
        values.insert(ListFile::kCountColumn, 1);
    // Whatever SaveValues returns, the row is re-read, so a refused value disappears from the cell
    // in favour of the stored one.
    const bool ok = mManager.SaveValues(values);
    RowChanged(index.row());
    return ok;
}
