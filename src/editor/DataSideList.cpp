#include "editor/DataSideList.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/db/Recordset.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "render/FieldReader.h"

#include <QGuiApplication>

#include <limits>

using namespace db;

DataSideListModel::DataSideListModel(ListBinding& binding, Interaction& ui, QObject* parent)
    : QAbstractListModel(parent), mBinding(binding), mUi(ui) {}

DataSideListModel::~DataSideListModel() = default;

void DataSideListModel::Clear() {
    beginResetModel();
    mCache.clear();
    mReader.reset();
    mRows = 0;
    mFieldIndex = mKeyIndex = mSelectIndex = -1;
    endResetModel();
}

void DataSideListModel::Reload(const QString& field) {
    Clear();
    mField = field;
    Recordset* list = mBinding.ListRecordset();
    if (!list || !list->IsOpen()) return;
    // A copy of the list recordset: the design's current record stays where it is.
    auto reader = list->Clone();
    if (!reader) return;
    beginResetModel();
    mReader = std::move(reader);
    mGeneration = mBinding.Generation();
    mRows = int(std::min<qint64>(mReader->RecordCount(), std::numeric_limits<int>::max()));
    mFieldIndex = field.isEmpty() ? -1 : mReader->FieldIndex(field);
    mKeyIndex = mReader->FieldIndex(ListFile::kIndexColumn);
    mSelectIndex = mReader->FieldIndex(ListFile::kSelectColumn);
    endResetModel();
}

void DataSideListModel::Refresh() {
    // Records added or deleted, or the recordsets closed for a change of the fields: read again.
    if (mReader && (!usable() || mReader->RecordCount() != mRows)) {
        Reload(mField);
        return;
    }
    mCache.clear();
    if (mRows > 0) Q_EMIT dataChanged(index(0), index(mRows - 1));
}

bool DataSideListModel::usable() const {
    // A list opened since, or a structure change that closed every recordset, leaves the copy
    // unusable until the list is read again.
    return mReader && mReader->IsOpen() && mGeneration == mBinding.Generation();
}

const DataSideListModel::Row* DataSideListModel::row(int r) const {
    if (!usable() || r < 0 || r >= mRows) return nullptr;
    if (auto it = mCache.find(r); it != mCache.end()) return &it->second;
    if (mCache.size() >= size_t(kCacheRows)) mCache.clear();
    // A row that cannot be read is shown empty and unchecked.
    Row values;
    if (!mReader->SetAbsolutePosition(r)) {
        if (mFieldIndex >= 0) {
            const QVariant v = mReader->Value(mFieldIndex);
            if (v.typeId() != QMetaType::QByteArray) values.text = FieldValueText(v);
        }
        if (mKeyIndex >= 0) {
            const QVariant key = mReader->Value(mKeyIndex);
            if (key.isValid()) values.key = key.toLongLong();
        }
        if (mSelectIndex >= 0) values.selected = mReader->Value(mSelectIndex).toBool();
    }
    return &mCache.emplace(r, std::move(values)).first->second;
}

std::optional<qint64> DataSideListModel::RecordKey(int r) const {
    const Row* values = row(r);
    if (!values || values->key < 0) return std::nullopt;
    return values->key;
}

int DataSideListModel::RowOf(qint64 key) const {
    if (!usable()) return -1;
    auto finder = mReader->Clone();
    if (!finder || finder->FindFirst(ListFile::kIndexColumn + QStringLiteral(" = ?"), {key}) ||
        finder->NoMatch())
        return -1;
    return int(finder->AbsolutePosition());
}

int DataSideListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mRows;
}

QVariant DataSideListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::CheckStateRole:
        case Qt::UserRole: {
            const Row* values = row(index.row());
            if (!values) return {};
            if (role == Qt::DisplayRole) return values->text;
            if (role == Qt::CheckStateRole) return values->selected ? Qt::Checked : Qt::Unchecked;
            return values->key >= 0 ? QVariant(values->key) : QVariant();
        }
        default:
            return {};
    }
}

Qt::ItemFlags DataSideListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

bool DataSideListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !usable() || mSelectIndex < 0)
        return false;
    const std::optional<qint64> key = RecordKey(index.row());
    if (!key) return false;
    const bool selected = value.toInt() == Qt::Checked;

    // The record with the entry's wlIndex; one that cannot be found is left alone.
    DbError e = mReader->SetAbsolutePosition(index.row());
    if (!e && mReader->Value(mKeyIndex).toLongLong() != *key) {
        e = mReader->FindFirst(ListFile::kIndexColumn + QStringLiteral(" = ?"), {*key});
        if (!e && mReader->NoMatch()) {
            mCache.erase(index.row());
            Q_EMIT dataChanged(index, index);
            return false;
        }
    }
    if (!e) e = mReader->Edit();
    if (!e) e = mReader->SetValue(mSelectIndex, selected);
    if (!e) e = mReader->Update();
    if (e && mReader->GetEditMode() != dbEditNone) mReader->CancelUpdate();
    // The entry shows the new mark, or after a failure the mark it had (the file may not even be
    // readable while another program holds it).
    if (!e) {
        if (auto it = mCache.find(index.row()); it != mCache.end()) it->second.selected = selected;
    }
    Q_EMIT dataChanged(index, index);
    if (e) {
        mUi.Tell(e.description, wlGetText(1024), Interaction::Icon::Error);
        return false;
    }
    Q_EMIT markWritten(*key, selected);
    return true;
}

DataSideList::DataSideList(ListBinding& binding, Interaction& ui, QWidget* parent)
    : QListView(parent), mModel(new DataSideListModel(binding, ui, this)) {
    setObjectName(QStringLiteral("lstSelData"));
    // Every entry is one line high: the view never measures the records it does not show.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(mModel);
    auto chosen = [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        if (const auto key = mModel->RecordKey(index.row())) Q_EMIT recordChosen(*key);
    };
    connect(this, &QListView::clicked, this, [this, chosen](const QModelIndex& index) {
        // A click on the check box chooses its entry too: the entry marked is the one shown.
        if (currentIndex() != index) {
            const QSignalBlocker quiet(selectionModel());
            setCurrentIndex(index);
            viewport()->update();
        }
        chosen(index);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [chosen, this](const QModelIndex& now) {
                // Keys move the current entry; a click reports through `clicked`.
                if (hasFocus() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) chosen(now);
            });
}
