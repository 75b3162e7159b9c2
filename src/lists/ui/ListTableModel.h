#pragma once
// The grid's model over the list manager's recordset: rows are read by position from a clone of
// the recordset (same key set, same order) when the view asks for them and kept in a small row
// cache, so a list of a million records never sits in memory. Edits go through the manager, which
// reports a refused save.

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>

namespace db {
class Recordset;
}
class ListManager;

class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListTableModel(ListManager& manager, QObject* parent = nullptr);
    ~ListTableModel() override;

    // The columns shown (field names of the manager recordset, in this order).
    void SetColumns(const QStringList& columns);
    QStringList Columns() const { return mColumns; }
    // Headers shown in place of field names (the print mark and copies columns).
    void SetColumnTitles(const QHash<QString, QString>& titles) { mTitles = titles; }
    // The copies column: whole numbers in this range only.
    static constexpr int kMaxCopies = 9999;
    // The manager recordset was replaced or changed size: read everything again.
    void Reload();
    // Values of `row` changed (or every row when -1).
    void RowChanged(int row);

    // Largest number of rows the cache holds.
    static constexpr int kCacheRows = 512;
    int CachedRows() const { return int(mCache.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const QVariantList* row(int r) const;

    ListManager& mManager;
    std::unique_ptr<db::Recordset> mReader;
    QStringList mColumns;
    QHash<QString, QString> mTitles;
    std::vector<int> mFieldIndexes;
    std::vector<int> mFieldTypes;
    qint64 mRows = 0;
    mutable std::unordered_map<int, QVariantList> mCache;
};
