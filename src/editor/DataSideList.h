#pragma once
// The record side list beside the work area (`lstSelData`): one checkable entry per record of the
// bound list, in the list recordset's order. Text = the record's value of the display field,
// item data = its wlIndex, check mark = its wlPrnSel. The model reads rows from a clone of the
// list recordset only when the view asks for them (a small row cache), so a list of 100,000
// records is shown at once and filling the list writes nothing. A changed check mark is written
// at once into the record through that clone, which shares the list database's connection and key
// set with the list recordset and the list manager: only wlPrnSel is written, so another writer's
// fields stay as they are; a mark that cannot be written (read-only or locked file) springs back
// and the engine's message is shown.

#include <QAbstractListModel>
#include <QListView>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>

namespace db {
class Recordset;
}
class Interaction;
class ListBinding;

class DataSideListModel : public QAbstractListModel {
    Q_OBJECT
public:
    DataSideListModel(ListBinding& binding, Interaction& ui, QObject* parent = nullptr);
    ~DataSideListModel() override;

    // Reads the bound list again with `field` as the display field (a field the list does not
    // have gives empty texts). Empty when no list recordset is open.
    void Reload(const QString& field);
    // Lets go of the list (the list was closed): no rows.
    void Clear();
    // Values may have changed under the model (the list manager wrote): read them again, the
    // whole list when records were added or deleted or the list's recordsets were closed.
    void Refresh();
    QString DisplayField() const { return mField; }

    // The wlIndex of `row`; nothing when it cannot be read.
    std::optional<qint64> RecordKey(int row) const;
    // The row of the record with `key`, or -1.
    int RowOf(qint64 key) const;

    // Largest number of rows the cache holds.
    static constexpr int kCacheRows = 512;
    int CachedRows() const { return int(mCache.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    // A check mark was written into the list file.
    void markWritten(qint64 key, bool selected);

private:
    struct Row {
        QString text;
        qint64 key = -1;
        bool selected = false;
    };
    const Row* row(int r) const;
    bool usable() const;

    ListBinding& mBinding;
    Interaction& mUi;
    std::unique_ptr<db::Recordset> mReader;
    quint64 mGeneration = 0;
    QString mField;
    int mFieldIndex = -1;
    int mKeyIndex = -1;
    int mSelectIndex = -1;
    int mRows = 0;
    mutable std::unordered_map<int, Row> mCache;
};

class DataSideList : public QListView {
    Q_OBJECT
public:
    DataSideList(ListBinding& binding, Interaction& ui, QWidget* parent = nullptr);
    DataSideListModel& Model() const { return *mModel; }

Q_SIGNALS:
    // The user chose an entry (click or keys): the record with this wlIndex.
    void recordChosen(qint64 key);

private:
    DataSideListModel* mModel;
};
