/*
 * Presents a ListTable to Qt views while keeping at most kMaxBlocks blocks of rows in memory.
 * Reload fixes the row count and drops every block. Each later access goes through block(), which
 * returns a cached block or reads it from the table, evicting the least recently used block at
 * capacity. setData saves one field and puts the table's returned row into the cache.
 */
#include "lists/PagedListModel.h"

#include "lists/ListFile.h"

#include <algorithm>

using namespace db;

PagedListModel::PagedListModel(ListTable& table, QObject* parent)
    : QAbstractTableModel(parent), mTable(table) {}

DbError PagedListModel::Reload() {
    beginResetModel();
    mBlocks.clear();
    mUse.clear();
    DbError e;
    const qint64 count = mTable.Count(&e);
    // The view addresses rows with int: a larger table shows its first 2^31 - 1 rows.
    mRows = e ? 0 : int(qMin<qint64>(count, std::numeric_limits<int>::max()));
    // A failed count leaves zero rows and keeps the error in mLastError.
    mLastError = e;
    endResetModel();
    return e;
}

const std::vector<ListTable::Row>* PagedListModel::block(int b) const {
    auto found = mBlocks.find(b);
    if (found != mBlocks.end()) {
        // On a cache hit, b moves to the back of mUse, the most recently used end.
        mUse.erase(std::remove(mUse.begin(), mUse.end(), b), mUse.end());
        mUse.push_back(b);
        return &found->second;
    }
    const qint64 first = qint64(b) * kBlockRows;
    // The last block may be short, because size counts only the rows below mRows.
    const int size = int(qMin<qint64>(kBlockRows, mRows - first));
    if (size <= 0) return nullptr;
    std::vector<ListTable::Row> rows;
    DbError e;
    auto before = mBlocks.find(b - 1);
    auto after = mBlocks.find(b + 1);
    // A cached neighbour's boundary key allows a keyset page with no offset. A block after the
    // previous one starts past that block's last key. A block before the next one is read
    // descending from the next block's first key and reversed into ascending order.
    if (before != mBlocks.end() && !before->second.empty()) {
        e = mTable.ReadPage(before->second.back().key, false, size, rows);
    } else if (after != mBlocks.end() && !after->second.empty()) {
        e = mTable.ReadPage(after->second.front().key, true, size, rows);
        std::reverse(rows.begin(), rows.end());
    } else if (first <= mRows - (first + size)) {
        e = mTable.ReadPageAt(first, false, size, rows);
    } else {
        e = mTable.ReadPageAt(mRows - (first + size), true, size, rows);
        std::reverse(rows.begin(), rows.end());
    }
    // A failed read caches nothing, so the next access tries again.
    if (e) {
        mLastError = e;
        return nullptr;
    }
    mRowsRead += qint64(rows.size());
    // At capacity the least recently used block is dropped before the new one is stored.
    if (int(mUse.size()) >= kMaxBlocks) {
        mBlocks.erase(mUse.front());
        mUse.erase(mUse.begin());
    }
    mUse.push_back(b);
    return &(mBlocks[b] = std::move(rows));
}

std::optional<ListTable::Row> PagedListModel::RowAt(int row) const {
    if (row < 0 || row >= mRows) return std::nullopt;
    const auto* rows = block(row / kBlockRows);
    const size_t i = size_t(row % kBlockRows);
    // A block can hold fewer rows than its size when the table shrank since Reload, hence the size
    // check.
    if (!rows || i >= rows->size()) return std::nullopt;
    return (*rows)[i];
}

int PagedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mRows;
}

int PagedListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mTable.ColumnNames().size());
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto rows = block(index.row() / kBlockRows);
    const size_t i = size_t(index.row() % kBlockRows);
    if (!rows || i >= rows->size()) return {};
    return (*rows)[i].values.value(index.column());
}

QVariant PagedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return mTable.ColumnNames().value(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

Qt::ItemFlags PagedListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Every column except ListFile::kIndexColumn is editable.
    if (index.isValid() && mTable.ColumnNames().value(index.column()) != ListFile::kIndexColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool PagedListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    auto found = mBlocks.find(index.row() / kBlockRows);
    const size_t i = size_t(index.row() % kBlockRows);
    // Only a row already in a cached block can be saved.
    if (found == mBlocks.end() || i >= found->second.size()) return false;
    ListTable::Row& row = found->second[i];
    ListTable::Row current;
    const DbError e =
        mTable.Save(row, {{mTable.ColumnNames().value(index.column()), value}}, &current);
    mLastError = e;
    // On success or on a write conflict, the cached row is replaced by current, so a conflicting
    // edit shows the row as it is now; other errors leave the cached row unchanged.
    const bool refreshed = !e || e.number == ListTable::kWriteConflict;
    if (refreshed) row = current;
    if (refreshed)
        Q_EMIT dataChanged(this->index(index.row(), 0),
                           this->index(index.row(), columnCount() - 1));
    // Returns true only when the save succeeded; any error stays in mLastError.
    return !e;
}
