#pragma once
// A grid model over a program list table that reads rows in blocks and keeps only a few blocks:
// a block next to one already read is read by its key (a keyset page), a block far away by its
// position from the nearer end, so opening a list of a million records and jumping to its end
// read one block each. Edits are saved through the table; a save refused because someone else
// changed the record shows the record as it is now and keeps the reason in LastError().

#include "app/db/DbError.h"
#include "lists/ListTable.h"

#include <QAbstractTableModel>

#include <map>

class PagedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 256;
    static constexpr int kMaxBlocks = 8;

    explicit PagedListModel(ListTable& table, QObject* parent = nullptr);

    // Counts the rows again and forgets what was read.
    db::DbError Reload();
    // The row at `row` as read (key, version and values); nothing when it cannot be read.
    std::optional<ListTable::Row> RowAt(int row) const;
    // The reason of the last failed read or refused save (cleared by the next success).
    db::DbError LastError() const { return mLastError; }
    int CachedBlocks() const { return int(mBlocks.size()); }
    // Rows read from the table so far (by all pages).
    qint64 RowsRead() const { return mRowsRead; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const std::vector<ListTable::Row>* block(int b) const;

    ListTable& mTable;
    int mRows = 0;
    mutable std::map<int, std::vector<ListTable::Row>> mBlocks;
    mutable std::vector<int> mUse;  // blocks by last use, oldest first
    mutable db::DbError mLastError;
    mutable qint64 mRowsRead = 0;
};
