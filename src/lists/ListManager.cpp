/*
 * Backs the list manager window with its own clone (mRs) of the binding's list recordset. Through
 * that clone it moves between records, edits, adds, copies and deletes them, sorts and filters by
 * reopening a query, changes the table's fields and fills postal codes. Open must run first. Close
 * gives the clone back to the binding only while the binding's generation is the one Open saw.
 * Edits pass RefuseReadOnly for sources read into a copy, and failures are told through
 * reportRefusal or tellEngineError. LongOperation locks commands and holds the caption steady
 * during bulk walks. mView, when set, is told of each change.
 */
#include "lists/ListManager.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/ListFile.h"
#include "postal/RoadFinder.h"
#include "postal/WideDigits.h"
#include "postal/ZipWiz.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

using namespace db;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The types reportRefusal parses as numbers when it explains a refused save.
bool isNumberField(FieldType t) {
    return t == FieldType::Integer || t == FieldType::Long || t == FieldType::Currency ||
           t == FieldType::Single || t == FieldType::Double || t == FieldType::Byte;
}

// These types get no text box in the form and no sort entry. FormFieldNames still shows a Memo
// from other programs' databases.
bool hiddenInForm(FieldType t) {
    return t == FieldType::Memo || t == FieldType::LongBinary || t == FieldType::Boolean;
}

// The range of a whole-number field.
bool outOfRange(FieldType t, double v) {
    // Limits are per type. For example, 300 in a Byte field is out of range, while -32768 in an
    // Integer field is not. Single checks magnitude only. Double, Currency and every other type
    // are never out of range here.
    switch (t) {
        case FieldType::Byte:
            return v < 0 || v > 255;
        case FieldType::Integer:
            return v < -32768 || v > 32767;
        case FieldType::Long:
            return v < -2147483648.0 || v > 2147483647.0;
        case FieldType::Single:
            return std::fabs(v) > 3.402823466e38;
        default:
            return false;
    }
}

// Gives an empty string for an invalid or null value. A byte array becomes its hex text, so the
// bytes 0x01 0xFF give "01ff".
QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

}  // namespace

ListManager::ListManager(ListBinding& binding, SettingsStore& settings, Interaction& ui,
                         const ProgramEnvironment& env)
    : mBinding(binding), mSettings(settings), mUi(ui), mEnv(env) {}

ListManager::~ListManager() = default;

int ListManager::DBType() const {
    return mBinding.Document().DBType;
}

QString ListManager::SelectionColumn() const {
    // Avery lists keep the print selection in PRCNT. Every other type uses the program list's
    // wlPrnSel column.
    return DBType() == kListAvery ? QStringLiteral("PRCNT") : ListFile::kSelectColumn;
}

QString ListManager::ReadOnlyMessage() {
    return QStringLiteral(
        "이 목록은 다른 형식의 파일에서 읽어 온 사본이라 여기서 고친 내용은 원본에 저장되지 "
        "않습니다.\r\n"
        "고치려면 [내보내기]로 프로그램 목록 파일(*.adb)을 만든 뒤 그 목록을 열어 주세요.");
}

bool ListManager::ReadOnlySource() const {
    return ExternalSource::ReadsIntoCopy(DBType());
}

bool ListManager::RefuseReadOnly() {
    // A true result means the caller must stop. The user has already been told why.
    if (!ReadOnlySource()) return false;
    mUi.Tell(ReadOnlyMessage(), wlGetText(2201), Interaction::Icon::Information);
    return true;
}

std::unique_ptr<db::Recordset> ListManager::openQuery(const QString& sql, DbError* error) {
    Database* database = mBinding.ListDatabase();
    // With no bound database, kObjectClosed is reported instead of a recordset.
    if (!database) {
        if (error) *error = DbError::make(kObjectClosed);
        return nullptr;
    }
    // ODBC sources open with dbSeeChanges; every other type opens with no options.
    return database->OpenRecordset(sql, dbOpenDynaset, DBType() == kListOdbc ? dbSeeChanges : 0,
                                   error);
}

void ListManager::replace(std::unique_ptr<db::Recordset> rs, const QString& query) {
    // The binding's own recordset is never closed here, only one this manager opened. The new
    // recordset moves to its first record so the caption reads 1/n.
    if (mRs && mRs.get() != mBinding.ListRecordset()) mRs->Close();
    mRs = std::move(rs);
    mQuery = query;
    if (mRs && mRs->RecordCount() > 0) mRs->MoveFirst();
    UpdateCaption();
    if (mView) mView->RecordsetReplaced();
}

bool ListManager::Open() {
    db::Recordset* list = mBinding.ListRecordset();
    // Each failure of Open tells message 5008, drops mRs and returns false.
    auto cannotOpen = [&] {
        mUi.Tell(wlGetText(5008), wlGetText(2201), Interaction::Icon::Error);
        mRs.reset();
        return false;
    };
    if (!list || !list->IsOpen() || !mBinding.ListDatabase()) return cannotOpen();

    if (DBType() == kListProgramFile && list->FieldIndex(ListFile::kCountColumn) < 0) {
        // An older list without copy counts gets the column.
        Database& database = *mBinding.ListDatabase();
        // All recordsets are closed before the table is altered. The binding's recordset is then
        // reopened and adopted whether or not the append worked, so the binding is never left
        // without one. An append error still fails Open afterwards.
        database.CloseRecordsets();
        FieldDef count = FieldDef::make(ListFile::kCountColumn, FieldType::Integer);
        const DbError added = database.AppendField(ListFile::kTable, count);
        DbError e;
        auto reopened = database.OpenRecordset(mBinding.ListQuery(true), dbOpenDynaset, 0, &e);
        if (!reopened) return cannotOpen();
        mBinding.AdoptRecordset(std::move(reopened));
        if (added) return cannotOpen();
        list = mBinding.ListRecordset();
    }

    DbError e;
    // The window works on a clone, so moving here does not move the binding's recordset.
    auto clone = list->Clone(&e);
    if (!clone) return cannotOpen();
    // A clone left before the first record or after the last one is put on the first record.
    if (clone->RecordCount() > 0 && (clone->Eof() || clone->Bof())) clone->MoveFirst();
    mRs = std::move(clone);
    // Close uses the saved generation to tell whether the binding has bound another list since.
    mGeneration = mBinding.Generation();
    mQuery = mBinding.ListQuery(true);
    mPostalField =
        mSettings.Read(QStringLiteral("Zip"), QStringLiteral("ZipFieldName"), wlGetText(3005));
    UpdateCaption();
    // An empty list that can be edited gets one record at once, so the form has something to show.
    if (mRs->RecordCount() == 0 && !ReadOnlySource()) NewRecord(false);
    return true;
}

void ListManager::Close() {
    if (!mRs) return;
    // A pending edit is cancelled, not saved, when the window closes.
    if (mRs->GetEditMode() != dbEditNone) mRs->CancelUpdate();
    // If the binding's generation changed or it has no database, the clone belongs to nothing and
    // is closed instead of adopted.
    if (mBinding.Generation() == mGeneration && mBinding.ListDatabase())
        mBinding.AdoptRecordset(std::move(mRs));
    else
        mRs->Close();
    mRs.reset();
}

qint64 ListManager::RecordCount() const {
    return mRs ? mRs->RecordCount() : 0;
}

bool ListManager::HasCurrent() const {
    // A record is current only when the recordset is open, between Bof and Eof, and has a
    // non-negative absolute position.
    return mRs && mRs->IsOpen() && !mRs->Eof() && !mRs->Bof() && mRs->AbsolutePosition() >= 0;
}

QStringList ListManager::AllFieldNames() const {
    return mRs ? mRs->FieldNames() : QStringList();
}

QStringList ListManager::UserFieldNames() const {
    QStringList names;
    for (const QString& n : AllFieldNames())
        if (DBType() != kListProgramFile || !ListFile::IsInternalColumn(n)) names << n;
    return names;
}

QStringList ListManager::FormFieldNames() const {
    QStringList names;
    if (!mRs) return names;
    for (int i = 0; i < mRs->FieldCount(); ++i) {
        const FieldDef& f = mRs->Field(i).def;
        // The program's own lists keep memos out of the form. In other programs' databases text
        // of any length (a column declared plain TEXT, as most are) is the text of the record,
        // typed like short text.
        const bool ownList = DBType() == kListProgramFile;
        // A Memo shows only outside program lists. LongBinary and Boolean never show, and in
        // program lists the internal columns are skipped too.
        if ((hiddenInForm(f.type) && !(f.type == FieldType::Memo && !ownList)) ||
            (ownList && ListFile::IsInternalColumn(f.name)))
            continue;
        names << f.name;
    }
    return names;
}

QStringList ListManager::SortEntries() const {
    // The first entry is text 2232. Sort takes it as the table's own order, and
    // DesignatePostalField removes it.
    QStringList entries{wlGetText(2232)};
    if (!mRs) return entries;
    // Shown fields are counted from 1. For an Avery list, the third shown field appears as
    // AveryFieldNames.value(3), and Sort maps it back through indexOf to FLD3.
    int avery = 0;
    for (int i = 0; i < mRs->FieldCount(); ++i) {
        const FieldDef& f = mRs->Field(i).def;
        // Memo, picture and Boolean columns, auto-increment columns and the copy count are never
        // sort entries.
        if (hiddenInForm(f.type) || f.autoIncrement() || f.name == ListFile::kCountColumn) continue;
        ++avery;
        if (DBType() == kListAvery)
            entries << mBinding.AveryFieldNames.value(avery);
        else
            entries << f.name;
    }
    return entries;
}

FieldType ListManager::FieldTypeOf(const QString& name) const {
    const int i = fieldIndex(name);
    // A name not in the recordset is treated as Text.
    return i < 0 ? FieldType::Text : mRs->Field(i).def.type;
}

int ListManager::fieldIndex(const QString& name) const {
    return mRs ? mRs->FieldIndex(name) : -1;
}

void ListManager::UpdateCaption() {
    if (SuppressRefresh) return;
    const qint64 count = RecordCount();
    // The absolute position is 0-based, so the fifth of 12 records reads "5/12". Without a current
    // record it reads "0/12".
    mCaption = (HasCurrent() ? QString::number(mRs->AbsolutePosition() + 1) : QStringLiteral("0")) +
               QLatin1Char('/') + QString::number(count);
    if (mView) mView->CaptionChanged(mCaption);
}

void ListManager::notifyRecord() {
    UpdateCaption();
    if (mView) mView->RecordChanged();
}

void ListManager::MoveTo(qint64 position) {
    // Positions outside 0..count-1 are ignored, so MoveLastKey on an empty list, which asks for
    // -1, does nothing.
    if (!mRs || position < 0 || position >= RecordCount()) return;
    mRs->SetAbsolutePosition(position);
    UpdateCaption();
    if (mView) mView->CurrentMoved();
}

void ListManager::MoveNextKey() {
    // Moving next stops on the last record instead of running onto Eof.
    if (HasCurrent() && mRs->AbsolutePosition() + 1 < RecordCount())
        MoveTo(mRs->AbsolutePosition() + 1);
}
void ListManager::MovePreviousKey() {
    if (HasCurrent() && mRs->AbsolutePosition() > 0) MoveTo(mRs->AbsolutePosition() - 1);
}
void ListManager::MoveFirstKey() {
    MoveTo(0);
}
void ListManager::MoveLastKey() {
    MoveTo(RecordCount() - 1);
}

QVariant ListManager::Value(const QString& name) const {
    if (!HasCurrent()) return {};
    return mRs->Value(name);
}

void ListManager::tellEngineError(const DbError& e) {
    mUi.Tell(e.description, wlGetText(2201), Interaction::Icon::Error);
}

void ListManager::reportRefusal(const QHash<QString, QVariant>& values, const DbError& e) {
    // The first field whose value the field's own definition refuses, in table order.
    for (int i = 1; mRs && i < mRs->FieldCount(); ++i) {
        const FieldDef& f = mRs->Field(i).def;
        const QVariant v = values.contains(f.name) ? values.value(f.name)
                                                   : (HasCurrent() ? mRs->Value(i) : QVariant());
        // Binary values are not checked.
        if (v.typeId() == QMetaType::QByteArray) continue;
        QString text = valueText(v);
        int message = 0;
        // For example, an Integer field given "40000" parses but is out of range (2250), "abc"
        // fails to parse (2249), and an empty numeric value counts as 0.
        if (f.required && text.isEmpty())
            message = 2248;
        else if (isNumberField(f.type)) {
            if (text.isEmpty()) text = QStringLiteral("0");
            bool ok = false;
            const double d = text.trimmed().toDouble(&ok);
            if (!ok)
                message = 2249;
            else if (outOfRange(f.type, d))
                message = 2250;
        } else if (f.type == FieldType::Date && !text.isEmpty() &&
                   !ListConditions::ValueLiteral(f.type, text)) {
            message = 2249;
        } else if (f.type == FieldType::Text &&
                   text.size() > (f.size > 0 ? f.size : kDefaultTextSize)) {
            message = 2250;
        }
        if (message) {
            // Only the first refused field is told, as a quote mark, the field name and the
            // message.
            mUi.Tell(QLatin1Char('\'') + f.name + wlGetText(message), wlGetText(2201),
                     Interaction::Icon::None);
            return;
        }
    }
    // When no field's definition explains the failure, the engine's own description is shown.
    tellEngineError(e);
}

bool ListManager::SaveValues(const QHash<QString, QVariant>& values) {
    // Nothing to save, or no current record, counts as success.
    if (values.isEmpty() || !HasCurrent()) return true;
    if (RefuseReadOnly()) return false;
    // Only what differs from the stored record is written.
    QHash<QString, QVariant> changed;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant stored = mRs->Value(it.key());
        // Text from the form is compared by its text form. A stored 5 equals a typed "5", and a
        // missing stored value equals only empty text, so no edit is started for unchanged boxes.
        const bool same = it.value().typeId() == QMetaType::QString
                              ? valueText(stored) == it.value().toString() &&
                                    (stored.isValid() || it.value().toString().isEmpty())
                              : stored == it.value();
        if (!same) changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty()) return true;
    DbError e = mRs->Edit();
    // Values are set until the first error, and Update runs only if every set worked.
    for (auto it = changed.begin(); !e && it != changed.end(); ++it) {
        QVariant v = it.value();
        // An emptied box stores an empty value: Null where the field takes no empty text.
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) {
            const int i = fieldIndex(it.key());
            // Emptying a Long field stores Null. Emptying a Text field that allows zero length, or
            // any Memo, stores "".
            if (i >= 0 &&
                (mRs->Field(i).def.type != FieldType::Text || !mRs->Field(i).def.allowZeroLength) &&
                mRs->Field(i).def.type != FieldType::Memo)
                v = QVariant();
        }
        e = mRs->SetValue(it.key(), v);
    }
    if (!e) e = mRs->Update();
    if (e) {
        // A failed save is cancelled, so the recordset keeps the stored values.
        if (mRs->GetEditMode() != dbEditNone) mRs->CancelUpdate();
        reportRefusal(changed, e);
        return false;
    }
    return true;
}

bool ListManager::NewRecord(bool currentBlank) {
    // Caption refresh is held off while adding, because the caption is replaced by "NEW/n"
    // afterwards.
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    SuppressRefresh = true;
    bool ok = true;
    // With currentBlank the only change is the caption and the view; no record is added.
    if (!currentBlank) {
        DbError e = mRs->AddNew();
        // A new record in a program list is given the copy count 1.
        if (!e && DBType() == kListProgramFile && fieldIndex(ListFile::kCountColumn) >= 0)
            e = mRs->SetValue(ListFile::kCountColumn, 1);
        if (!e) e = mRs->Update();
        if (e) {
            if (mRs->GetEditMode() != dbEditNone) mRs->CancelUpdate();
            reportRefusal({}, e);
            ok = false;
        } else {
            mRs->MoveLast();
        }
    }
    SuppressRefresh = false;
    // CopyRecord looks for this "NEW/" caption to return to the record added last.
    mCaption = QStringLiteral("NEW/") + QString::number(RecordCount());
    if (mView) {
        mView->RecordChanged();
        mView->CaptionChanged(mCaption);
    }
    return ok;
}

bool ListManager::CopyRecord(const QStringList& fields) {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    if (mCaption.contains(QLatin1String("NEW/"))) {
        // After a record was added, the position moves to LastModified, so the copy is taken from
        // that new record.
        const QByteArray last = mRs->LastModified();
        if (!last.isEmpty()) mRs->SetBookmark(last);
    }
    if (!HasCurrent()) {
        mUi.Tell(wlGetText(2236), wlGetText(2201), Interaction::Icon::None);
        return false;
    }
    // The values as stored: a picture is copied byte for byte, a number as a number.
    struct Copied {
        int index;
        QVariant value;
    };
    std::vector<Copied> copied;
    for (int i = 0; i < mRs->FieldCount(); ++i) {
        const FieldDef& f = mRs->Field(i).def;
        // Auto-increment and read-only fields are skipped. An empty fields list copies every other
        // field.
        if (f.autoIncrement() || !mRs->Field(i).updatable) continue;
        if (!fields.isEmpty() && !fields.contains(f.name)) continue;
        QVariant v = mRs->Value(i);
        // A missing Integer or Long value is copied as 0.
        if ((f.type == FieldType::Integer || f.type == FieldType::Long) &&
            (!v.isValid() || v.isNull()))
            v = 0;
        copied.push_back({i, v});
    }
    DbError e = mRs->AddNew();
    // The copied values are collected so reportRefusal checks them rather than the values stored
    // in the current record.
    QHash<QString, QVariant> values;
    for (const Copied& c : copied) {
        if (e) break;
        values.insert(mRs->Field(c.index).def.name, c.value);
        e = mRs->SetValue(c.index, c.value);
    }
    if (!e) e = mRs->Update();
    if (e) {
        if (mRs->GetEditMode() != dbEditNone) mRs->CancelUpdate();
        reportRefusal(values, e);
        return false;
    }
    SuppressRefresh = true;
    mRs->MoveLast();
    SuppressRefresh = false;
    mCaption = QStringLiteral("NEW/") + QString::number(RecordCount());
    if (mView) {
        mView->RecordChanged();
        mView->CaptionChanged(mCaption);
    }
    return true;
}

bool ListManager::DeleteRecord() {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    if (!HasCurrent()) {
        mUi.Tell(wlGetText(2236), wlGetText(2201), Interaction::Icon::None);
        return false;
    }
    if (mUi.Ask(wlGetText(2237), wlGetText(2238), Interaction::Buttons::OkCancel,
                Interaction::Icon::Question) != Interaction::Answer::Ok)
        return false;
    // This is noted before deleting. Deleting the last record then moves to the new last one;
    // otherwise the next record becomes current.
    const bool wasLast = mRs->AbsolutePosition() + 1 >= RecordCount();
    if (DbError e = mRs->Delete()) {
        tellEngineError(e);
        return false;
    }
    if (RecordCount() > 0) {
        if (wasLast)
            mRs->MoveLast();
        else {
            mRs->MoveNext();
            if (mRs->Eof()) mRs->MoveLast();
        }
    }
    notifyRecord();
    return true;
}

bool ListManager::SetAllPrintMarks(bool selected) {
    // Refused like the other edits, and also when PrintControl() is false.
    if (!mRs || mLocked || !PrintControl() || RefuseReadOnly()) return false;
    Database& database = *mBinding.ListDatabase();
    // No condition: every record of the table, also those outside the record selection.
    const QString sql = QStringLiteral("UPDATE ") +
                        QuoteIdentifier(mBinding.Document().DataTblName) + QStringLiteral(" SET ") +
                        QuoteIdentifier(SelectionColumn()) +
                        (selected ? QStringLiteral(" = TRUE") : QStringLiteral(" = FALSE"));
    // Only a transaction this method began is committed or rolled back. Inside a caller's
    // transaction, the caller decides.
    const bool own = !database.InTransaction();
    if (own) database.BeginTrans();
    DbError e = database.Execute(sql);
    if (own) {
        if (e)
            database.Rollback();
        else
            e = database.CommitTrans();
    }
    if (e) {
        tellEngineError(e);
        return false;
    }
    notifyRecord();
    return true;
}

bool ListManager::Sort(const QString& entry, bool descending) {
    if (!mRs || mLocked) return false;
    if (entry.isEmpty()) {
        mUi.Tell(wlGetText(2233), wlGetText(2201), Interaction::Icon::None);
        return false;
    }
    const QString direction = descending ? QStringLiteral("DESC ") : QStringLiteral("ASC ");
    // The query starts from the binding's own condition, wrapped as it was checked.
    QString sql = mBinding.ListQuery(true);
    if (entry == wlGetText(2232)) {
        // For program lists the first entry sorts by wlIndex; for other sources it adds no ORDER
        // BY at all.
        if (DBType() == kListProgramFile) sql += QStringLiteral(" ORDER BY [wlIndex] ") + direction;
    } else {
        QString column = entry;
        // For an Avery list the entry's place in SortEntries gives the column FLDn. Place 0 is the
        // first entry, so fields start at FLD1.
        if (DBType() == kListAvery)
            column = QStringLiteral("FLD") + QString::number(SortEntries().indexOf(entry));
        else if (fieldIndex(entry) < 0) {
            mUi.Tell(wlGetText(2233), wlGetText(2201), Interaction::Icon::None);
            return false;
        }
        sql +=
            QStringLiteral(" ORDER BY ") + QuoteIdentifier(column) + QLatin1Char(' ') + direction;
    }
    DbError e;
    auto rs = openQuery(sql, &e);
    if (!rs) {
        tellEngineError(e);
        return false;
    }
    // The sort is remembered only after its query has opened.
    mSortEntry = entry;
    mSortDescending = descending;
    replace(std::move(rs), sql);
    return true;
}

bool ListManager::ApplyFilter(const QString& condition) {
    if (!mRs || mLocked) return false;
    LabelDocument& doc = mBinding.Document();
    // The same condition as now reopens nothing.
    if (condition == doc.DataFilter) return true;
    Database& database = *mBinding.ListDatabase();
    if (!condition.trimmed().isEmpty()) {
        // The condition is checked against the table before the document changes, so a bad
        // condition leaves the filter as it was.
        if (DbError e = database.CheckCondition(doc.DataTblName, condition)) {
            mUi.Tell(e.description, wlGetText(2211).remove(QStringLiteral("(&S)")),
                     Interaction::Icon::Error);
            return false;
        }
    }
    const QString old = doc.DataFilter;
    // A blank condition is stored as an empty QString.
    doc.DataFilter = condition.trimmed().isEmpty() ? QString() : condition;
    const QString sql = mBinding.ListQuery(true);
    DbError e;
    auto rs = openQuery(sql, &e);
    if (!rs) {
        // The old filter is put back if the new query cannot be opened.
        doc.DataFilter = old;
        tellEngineError(e);
        return false;
    }
    // The reopened query carries no ORDER BY, so the remembered sort is cleared.
    mSortEntry.clear();
    replace(std::move(rs), sql);
    // The filter belongs to the document, so the document is marked changed.
    doc.DesignChanged = true;
    return true;
}

ListManager::FindResult ListManager::Find(const QString& field,
                                          ListConditions::FindComparison comparison,
                                          const QString& text, bool first) {
    if (!mRs || mLocked) return FindResult::Refused;
    const int index = fieldIndex(field);
    if (index < 0) return FindResult::Refused;
    const auto condition =
        ListConditions::FindCondition(field, mRs->Field(index).def.type, comparison, text);
    // FindCondition gives nothing when the text does not suit the field's type. The user is warned
    // and nothing moves.
    if (!condition) {
        mUi.Tell(QLatin1Char('\'') + field + wlGetText(2249),
                 wlGetText(2213).remove(QStringLiteral("(&F)")), Interaction::Icon::Warning);
        return FindResult::Refused;
    }
    const QString title = wlGetText(2213).remove(QStringLiteral("(&F)"));
    // A first search, or one without a current record, starts from the top. Otherwise the search
    // continues from the current record.
    DbError e = (first || !HasCurrent()) ? mRs->FindFirst(*condition) : mRs->FindNext(*condition);
    // A continued search that finds nothing asks whether to start again from the top. Declining
    // gives NotFound without a message.
    if (!e && mRs->NoMatch() && !first && HasCurrent()) {
        if (mUi.Ask(wlGetText(2642) + kCrLf + wlGetText(2643), title,
                    Interaction::Buttons::OkCancel,
                    Interaction::Icon::Question) != Interaction::Answer::Ok)
            return FindResult::NotFound;
        e = mRs->FindFirst(*condition);
    }
    if (e) {
        tellEngineError(e);
        return FindResult::Refused;
    }
    if (mRs->NoMatch()) {
        mUi.Tell(wlGetText(2641), title, Interaction::Icon::Information);
        return FindResult::NotFound;
    }
    UpdateCaption();
    if (mView) mView->CurrentMoved();
    return FindResult::Found;
}

// Structure changes need every recordset closed, so mRs and all others are shut first. The change
// runs in its own transaction. The binding's recordset is reopened afterwards even when the change
// failed, and the manager takes a clone of it.
bool ListManager::changeStructure(const std::function<DbError(Database&)>& change) {
    Database& database = *mBinding.ListDatabase();
    if (mRs && mRs->GetEditMode() != dbEditNone) mRs->CancelUpdate();
    if (mRs) mRs->Close();
    mRs.reset();
    database.CloseRecordsets();
    DbError e = database.BeginTrans();
    if (!e) {
        e = change(database);
        if (e)
            database.Rollback();
        else
            e = database.CommitTrans();
    }
    // Open again whatever happened: the window and the design always have a recordset.
    DbError reopenError;
    auto list = database.OpenRecordset(mBinding.ListQuery(false), dbOpenDynaset, 0, &reopenError);
    if (list) {
        mBinding.AdoptRecordset(std::move(list));
        replace(mBinding.ListRecordset()->Clone(&reopenError), mBinding.ListQuery(false));
    }
    mSortEntry.clear();
    if (e || !mRs) {
        // The change's own error is told in preference to a reopen error.
        tellEngineError(e ? e : reopenError);
        return false;
    }
    return true;
}

bool ListManager::AddField() {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    const auto answer = mUi.AskText(wlGetText(2239), wlGetText(2240), {});
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty()) {
        mUi.Tell(wlGetText(2241) + kCrLf + wlGetText(2242), wlGetText(2240),
                 Interaction::Icon::Warning);
        return false;
    }
    return AddFieldNamed(name);
}

bool ListManager::AddFieldNamed(const QString& name) {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    // Field names are compared without letter case, as the engine does.
    if (fieldIndex(name) >= 0) {
        mUi.Tell(wlGetText(2243) + kCrLf + wlGetText(2244), wlGetText(2240),
                 Interaction::Icon::None);
        return false;
    }
    if (!IsValidName(name)) {
        mUi.Tell(DbError::make(kInvalidName, name).description, wlGetText(2240),
                 Interaction::Icon::Error);
        return false;
    }
    FieldDef f = FieldDef::make(name, FieldType::Text, kDefaultTextSize);
    f.allowZeroLength = true;
    const QString table = mBinding.Document().DataTblName;
    // A new field is Text of kDefaultTextSize with empty values allowed, like the fields of a new
    // list file.
    return changeStructure([&](Database& d) { return d.AppendField(table, f); });
}

bool ListManager::DeleteField() {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    const QStringList fields = UserFieldNames();
    const int chosen = mUi.SelectList(fields, false, wlGetText(2245)).toInt();
    // Any answer outside the list, such as a cancel, ends the command without a message.
    if (chosen < 0 || chosen >= fields.size()) return false;
    if (mUi.Ask(fields[chosen] + wlGetText(2246), wlGetText(2247), Interaction::Buttons::OkCancel,
                Interaction::Icon::Question) != Interaction::Answer::Ok)
        return false;
    return DeleteFieldNamed(fields[chosen]);
}

bool ListManager::DeleteFieldNamed(const QString& name) {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    // The internal columns of a program list cannot be deleted.
    if (fieldIndex(name) < 0 || (DBType() == kListProgramFile &&
                                 ListFile::IsInternalColumn(mRs->Field(fieldIndex(name)).def.name)))
        return false;
    const QString table = mBinding.Document().DataTblName;
    // The engine's stored spelling is used, since fieldIndex may match a name written in other
    // letter case.
    const QString stored = mRs->Field(fieldIndex(name)).def.name;
    const bool ok = changeStructure([&](Database& d) { return d.DeleteField(table, stored); });
    // mPostalField keeps the deleted name, so HasPostalField turns false. The view is told the
    // postal field is affected.
    if (ok && mPostalField.compare(stored, Qt::CaseInsensitive) == 0 && mView)
        mView->PostalFieldChanged(mPostalField);
    return ok;
}

bool ListManager::RenameField() {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    const QStringList fields = UserFieldNames();
    const int chosen = mUi.SelectList(fields, false, wlGetText(2351)).toInt();
    QString name;
    if (chosen >= 0 && chosen < fields.size()) {
        const auto answer = mUi.AskText(wlGetText(2352), wlGetText(2350), {});
        if (answer) name = answer->trimmed();
    }
    if (chosen < 0 || chosen >= fields.size() || name.isEmpty()) {
        mUi.Tell(wlGetText(2241) + kCrLf + wlGetText(2242), wlGetText(2350),
                 Interaction::Icon::Warning);
        return false;
    }
    return RenameFieldNamed(fields[chosen], name);
}

bool ListManager::RenameFieldNamed(const QString& oldName, const QString& newName) {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    const int from = fieldIndex(oldName);
    if (from < 0) return false;
    const QString stored = mRs->Field(from).def.name;
    const int clash = fieldIndex(newName);
    // A clash with the same field is allowed, so a change of letter case alone gets past this
    // check.
    if (clash >= 0 && clash != from) {
        mUi.Tell(wlGetText(2243), wlGetText(2350), Interaction::Icon::Error);
        return false;
    }
    if (!IsValidName(newName) ||
        (DBType() == kListProgramFile && ListFile::IsInternalColumn(newName))) {
        mUi.Tell(DbError::make(kInvalidName, newName).description, wlGetText(2350),
                 Interaction::Icon::Error);
        return false;
    }
    // Only an exact match skips the change, so a case-only rename still goes through
    // changeStructure.
    if (stored == newName) return true;
    const QString table = mBinding.Document().DataTblName;
    const bool ok =
        changeStructure([&](Database& d) { return d.RenameField(table, stored, newName); });
    // The postal field follows its renamed column, in the saved settings as well.
    if (ok && mPostalField == stored) SetPostalField(newName);
    return ok;
}

bool ListManager::RemoveDuplicates(const QStringList& keyFields) {
    if (!mRs || mLocked || RefuseReadOnly()) return false;
    if (keyFields.isEmpty()) {
        mUi.Tell(wlGetText(2292), wlGetText(2201), Interaction::Icon::Error);
        return false;
    }
    if (mUi.Ask(wlGetText(2293) + kCrLf + wlGetText(2294), wlGetText(2201),
                Interaction::Buttons::OkCancel,
                Interaction::Icon::Warning) != Interaction::Answer::Ok)
        return false;
    // The question comes before this check, so an empty list is still asked about.
    if (RecordCount() == 0) return false;

    const QString original = mQuery;
    QString base = original;
    // A top-level ORDER BY is cut and replaced by the key fields, so records with equal keys come
    // next to each other.
    const int orderBy = ListConditions::TopLevelOrderBy(base);
    if (orderBy >= 0) base.truncate(orderBy);
    QStringList keys;
    for (const QString& k : keyFields) keys << QuoteIdentifier(k);
    const QString sorted =
        base.trimmed() + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    DbError e;
    auto rs = openQuery(sorted, &e);
    if (!rs) {
        tellEngineError(e);
        return false;
    }
    bool ok = true;
    {
        LongOperation hold(*this);
        Database& database = *mBinding.ListDatabase();
        const bool own = !database.InTransaction();
        if (own) database.BeginTrans();
        auto keyValues = [&] {
            QStringList v;
            for (const QString& k : keyFields) v << valueText(rs->Value(k));
            return v;
        };
        rs->MoveFirst();
        QStringList remembered = keyValues();
        // Each record is compared with the last distinct key. With keys A, A, B the second A is
        // asked about. Yes deletes it and No keeps it, and in both cases the remembered key stays,
        // so a third A is also asked. Cancel stops the walk, but the deletions made so far are
        // still committed.
        for (rs->MoveNext(); ok && !rs->Eof(); rs->MoveNext()) {
            const QStringList current = keyValues();
            if (current != remembered) {
                remembered = current;
                continue;
            }
            const auto answer = mUi.Ask(wlGetText(2295) + kCrLf + wlGetText(2296) + kCrLf +
                                            wlGetText(2297) + kCrLf + wlGetText(2298),
                                        wlGetText(2201), Interaction::Buttons::YesNoCancel,
                                        Interaction::Icon::Question);
            if (answer == Interaction::Answer::Cancel) break;
            if (answer == Interaction::Answer::Yes) {
                if (DbError d = rs->Delete()) {
                    tellEngineError(d);
                    ok = false;
                }
            }
        }
        if (own) {
            if (ok) {
                if (DbError c = database.CommitTrans()) {
                    tellEngineError(c);
                    ok = false;
                }
            } else {
                database.Rollback();
            }
        }
        rs->Close();
    }
    // The original query is reopened to bring back the window's order and filter. If it cannot be
    // opened, mRs is kept as it was.
    auto again = openQuery(original, &e);
    if (again) replace(std::move(again), original);
    return ok;
}

bool ListManager::HasPostalField() const {
    return !mPostalField.isEmpty() && fieldIndex(mPostalField) >= 0;
}

void ListManager::SetPostalField(const QString& name) {
    mPostalField = name;
    mSettings.Write(QStringLiteral("Zip"), QStringLiteral("ZipFieldName"), name);
    if (mView) mView->PostalFieldChanged(name);
}

bool ListManager::DesignatePostalField() {
    QStringList entries = SortEntries();
    // The first entry is removed, so the chosen index points at a field. For an Avery list the
    // names shown are the Avery names.
    entries.removeFirst();
    const int chosen = mUi.SelectList(entries, false, wlGetText(2254)).toInt();
    if (chosen < 0 || chosen >= entries.size()) return false;
    SetPostalField(entries[chosen]);
    return true;
}

ZipWiz& ListManager::zip() {
    if (!mZip) {
        // The finder is created on first use and then kept.
        mZip = std::make_unique<ZipWiz>(mUi);
        mZip->SetDBPath(mEnv.ZipMdbPath());
    }
    return *mZip;
}

RoadFinder* ListManager::roads(QString* error) {
    if (!mRoads) mRoads = std::make_unique<RoadFinder>();
    // Opened when needed, so a table loaded while the program runs is found.
    if (!mRoads->IsOpen()) {
        const QString path = mEnv.RoadZipPath();
        if (!QFileInfo::exists(path) || !mRoads->Open(path, error)) return nullptr;
    }
    // A table with no rows is treated as no table.
    return mRoads->RowCount() > 0 ? mRoads.get() : nullptr;
}

std::optional<ListManager::PostalHit> ListManager::LookupPostal(const QString& typed,
                                                                int* wordCount) {
    if (typed.trimmed().isEmpty()) return std::nullopt;
    // Road-name results (five-digit codes) first, when that table is loaded.
    // A road-name table that is there but cannot be read is told, not taken for "not found".
    std::vector<RoadAddress> roadHits;
    QString roadError;
    if (RoadFinder* road = roads(&roadError)) {
        RoadFinder::Result r = road->Find(typed, 50);
        if (r.ok)
            roadHits = std::move(r.addresses);
        else
            roadError = r.error;
    }
    if (!roadError.isEmpty()) {
        // Dropping mRoads makes the next lookup try to open the table again.
        mRoads.reset();
        mUi.Tell(wlGetText(4504, roadError), wlGetText(2253), Interaction::Icon::Error);
        return std::nullopt;
    }
    const int roadCount = int(roadHits.size());
    ZipWiz& finder = zip();
    // With road-name results the six-digit finder does not say it found nothing.
    if (roadCount > 0) finder.SetQuiet(true);
    finder.Find(typed);
    if (roadCount > 0) finder.SetQuiet(false);
    const int count = roadCount + finder.ListCount();
    if (wordCount) *wordCount = finder.WordCount();
    if (count == 0) return std::nullopt;
    QString line;
    int chosen = 0;
    // The choosePostalHit hook, when set, always chooses. Without it, a single hit is taken
    // directly as index 0 and more than one is shown in a list.
    if (choosePostalHit || count > 1) {
        QStringList shown;
        for (const RoadAddress& a : roadHits)
            shown << a.zip.leftJustified(7) + QLatin1Char(' ') + a.road + QStringLiteral("   ") +
                         wlGetText(4517, a.lot);
        for (int i = roadCount; i < count; ++i) shown << finder.List(i - roadCount);
        chosen = choosePostalHit ? choosePostalHit(shown)
                                 : mUi.SelectList(shown, false, wlGetText(2253)).toInt();
    }
    if (chosen < 0 || chosen >= count) {
        finder.Cls();
        return std::nullopt;
    }
    // Indexes below roadCount are road-name hits; the rest belong to the six-digit finder.
    if (chosen < roadCount) {
        // The road-name address is whole: it replaces what was typed.
        finder.Cls();
        if (wordCount) *wordCount = 0;
        PostalHit hit;
        hit.address = roadHits[size_t(chosen)].road;
        hit.plainCode = roadHits[size_t(chosen)].zip;
        hit.code = ToWideDigits(hit.plainCode);
        return hit;
    }
    chosen -= roadCount;
    {
        QString unused;
        finder.List2(chosen, line, unused);
    }
    // Suppose a result reads "Town Street 1∼20" and the user typed "Town Street 15". The last word
    // has a digit, so it is dropped; "Street" is found in the typed text, and " 15" is appended to
    // give "Town Street 15".
    if (finder.ListCount() > 1) {
        // Keep what the user typed after the result's last place word (house numbers).
        QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto hasDigit = [](const QString& w) {
            for (QChar c : w)
                if (c.isDigit()) return true;
            return false;
        };
        QString anchor;
        if (!words.isEmpty() && hasDigit(words.last()) && words.size() > 1) {
            const bool range = words.last().contains(QChar(0x223C));
            words.removeLast();
            line = words.join(QLatin1Char(' ')).trimmed();
            if (range && !words.isEmpty())
                anchor = words.last();
            else if (!words.isEmpty())
                anchor = words.last();
        } else if (!words.isEmpty()) {
            anchor = words.last();
        }
        const int at = anchor.isEmpty() ? -1 : int(typed.indexOf(anchor));
        if (at >= 0) line += typed.mid(at + anchor.size());
    }
    finder.Cls();
    PostalHit hit;
    // The result line holds the code in its first 7 characters and the address from character 8
    // on. For example, "123-456 Town" gives the code "123-456" and the address "Town".
    hit.address = line.mid(8).trimmed();
    hit.code = ToWideDigits(line.left(7).trimmed());
    hit.plainCode = line.left(7).trimmed();
    return hit;
}

bool ListManager::ConvertPostalToWide(bool ask) {
    if (!mRs || mLocked) return false;
    const QString title = wlGetText(2286);
    if (!HasPostalField()) {
        mUi.Tell(wlGetText(2251), title, Interaction::Icon::Information);
        DesignatePostalField();
        if (!HasPostalField()) {
            mUi.Tell(wlGetText(2289), wlGetText(2290), Interaction::Icon::Error);
            return false;
        }
    }
    const int postal = fieldIndex(mPostalField);
    const FieldType type = mRs->Field(postal).def.type;
    // Only text fields are converted.
    if (type != FieldType::Text && type != FieldType::Memo) {
        mUi.Tell(QLatin1Char('\'') + mPostalField + wlGetText(2249), wlGetText(2290),
                 Interaction::Icon::Error);
        return false;
    }
    if (RefuseReadOnly()) return false;
    if (ask && mUi.Ask(wlGetText(2287), title, Interaction::Buttons::OkCancel,
                       Interaction::Icon::Question) != Interaction::Answer::Ok)
        return false;
    const qint64 count = RecordCount();
    if (count == 0) return false;

    DbError e;
    // A separate clone walks the records, so the window's current record does not move.
    auto walk = mRs->Clone(&e);
    if (!walk) {
        tellEngineError(e);
        return false;
    }
    Database& database = *mBinding.ListDatabase();
    bool ok = true;
    {
        LongOperation hold(*this);
        const bool own = !database.InTransaction();
        if (own) e = database.BeginTrans();
        qint64 done = 0;
        for (walk->MoveFirst(); !e && !walk->Eof(); walk->MoveNext()) {
            const QString value = walk->Value(postal).toString();
            if (!value.isEmpty()) {
                const QString wide = ToWideDigits(value);
                if (wide != value) {
                    e = walk->Edit();
                    if (!e) e = walk->SetValue(postal, wide);
                    if (!e) e = walk->Update();
                }
            }
            ++done;
            // Progress shows every 1000 records and at the last one, with ProcessEvents so the
            // window keeps redrawing.
            if (done % 1000 == 0 || done == count) {
                if (mView)
                    mView->HintChanged(wlGetText(2288) + QString::number(done) + QLatin1Char('/') +
                                       QString::number(count));
                mUi.ProcessEvents();
            }
        }
        // On any error the pending edit is cancelled, and a transaction this method began is
        // rolled back, undoing every record converted.
        if (e) {
            if (walk->GetEditMode() != dbEditNone) walk->CancelUpdate();
            if (own) database.Rollback();
            ok = false;
        } else if (own) {
            e = database.CommitTrans();
            ok = !e;
        }
        walk->Close();
    }
    if (!ok) tellEngineError(e);
    notifyRecord();
    return ok;
}

// The caption, refresh suppression and lock are saved, then the manager is locked. Only the
// outermost LongOperation locks the view's commands.
ListManager::LongOperation::LongOperation(ListManager& m)
    : mM(m), mCaption(m.mCaption), mSuppress(m.SuppressRefresh), mWasLocked(m.mLocked) {
    mM.mLocked = true;
    mM.SuppressRefresh = true;
    if (!mWasLocked && mM.mView) mM.mView->CommandsLocked(true);
}

// The saved state is restored and the progress hint cleared. Only the outermost LongOperation
// unlocks the view's commands.
ListManager::LongOperation::~LongOperation() {
    mM.SuppressRefresh = mSuppress;
    mM.mLocked = mWasLocked;
    mM.mCaption = mCaption;
    if (mM.mView) {
        mM.mView->CaptionChanged(mCaption);
        mM.mView->HintChanged(QString());
        if (!mWasLocked) mM.mView->CommandsLocked(false);
    }
}
