#pragma once
// The list manager's work without its window: the manager recordset over the bound list (with
// its sort and record condition), the position caption, record commands, print marks and copy
// counts, the report of a refused save, the structure and bulk commands, and the hand-back of the
// recordset to the binding when the window closes. Questions and messages go through the
// interaction seam; the window learns of changes through ListManagerView.

#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListConditions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Interaction;
class SettingsStore;
class RoadFinder;
class ZipWiz;
struct ProgramEnvironment;

// What the list manager's window does when the core changes something under it.
class ListManagerView {
public:
    virtual ~ListManagerView() = default;
    // The manager recordset was replaced (sort, condition, fields): rebind every control.
    virtual void RecordsetReplaced() {}
    // The current record's values (or records' values) changed: refresh the bound controls.
    virtual void RecordChanged() {}
    // Only the current record moved; nothing was written.
    virtual void CurrentMoved() { RecordChanged(); }
    virtual void CaptionChanged(const QString& caption) {}
    // A long operation holds the recordset: the window's commands are off until it ends.
    virtual void CommandsLocked(bool locked) {}
    virtual void HintChanged(const QString& hint) {}
    virtual void PostalFieldChanged(const QString& name) {}
};

class ListManager {
public:
    ListManager(ListBinding& binding, SettingsStore& settings, Interaction& ui,
                const ProgramEnvironment& env);
    ~ListManager();
    ListManager(const ListManager&) = delete;
    ListManager& operator=(const ListManager&) = delete;

    void SetView(ListManagerView* view) { mView = view; }
    ListBinding& Binding() const { return mBinding; }
    Interaction& Ui() const { return mUi; }

    // Takes the list recordset as the manager recordset (a program list without wlPrnCount gets
    // the column). False, with "데이터베이스를 열 수 없습니다." shown, when the list cannot be
    // read.
    bool Open();
    bool IsOpen() const { return bool(mRs); }
    // Hands the manager recordset back as the list recordset, on its first record (unless another
    // list has been bound since).
    void Close();

    db::Recordset* Recordset() const { return mRs.get(); }
    // The query the manager recordset was opened with.
    QString Query() const { return mQuery; }
    qint64 RecordCount() const;
    bool HasCurrent() const;

    // The window's state.
    int DBType() const;
    bool PrintControl() const { return DBType() == kListProgramFile || DBType() == kListAvery; }
    QString SelectionColumn() const;
    // Sources other than the program's own lists are read into a private copy: edits would not
    // reach the source, so the manager does not change them.
    // Sources read into a private copy: an edit would never reach the file. The program's lists,
    // its protected data files and the other programs' databases are edited in place.
    bool ReadOnlySource() const;
    // Tells why an edit is refused on a read-only source; true when the source is read-only.
    bool RefuseReadOnly();
    static QString ReadOnlyMessage();

    // The fields the manager offers: every field, and those of the input form and sort list.
    QStringList AllFieldNames() const;
    QStringList UserFieldNames() const;  // without internal columns (program lists)
    // Without internal columns, Long Binary, Boolean, and Memo in the program's own lists.
    QStringList FormFieldNames() const;
    QStringList SortEntries() const;  // "-입력순서-", then the sortable fields
    db::FieldType FieldTypeOf(const QString& name) const;

    // Position caption: "n/count", or "NEW/count" after a record was added or copied.
    QString PositionCaption() const { return mCaption; }
    void UpdateCaption();
    bool SuppressRefresh = false;
    bool Locked() const { return mLocked; }

    // Moves (keys of the window). Each saves nothing; the window saves its pending edit first.
    void MoveTo(qint64 position);
    void MoveNextKey();
    void MovePreviousKey();
    void MoveFirstKey();
    void MoveLastKey();

    // Writes `values` (field name → value) into the current record. A refused save tells why
    // (the field report, or the engine's description) and leaves the record as it was stored;
    // the current record stays.
    bool SaveValues(const QHash<QString, QVariant>& values);
    QVariant Value(const QString& name) const;

    // "새 레코드": adds an empty record unless `currentBlank`. "NEW/count" either way.
    bool NewRecord(bool currentBlank);
    // "레코드 복사": copies `fields` (all fields when empty) of the current record, values as
    // they are stored.
    bool CopyRecord(const QStringList& fields);
    // "레코드 삭제", with its question.
    bool DeleteRecord();

    // "전체 인쇄 표시/취소": every record of the table.
    bool SetAllPrintMarks(bool selected);

    // Sort by a sort entry ("-입력순서-" or a field); false with a message when none is given.
    bool Sort(const QString& entry, bool descending);
    QString SortField() const { return mSortEntry; }
    bool SortDescending() const { return mSortDescending; }

    // Record selection: checks the condition, makes it DataFilter and re-opens the manager
    // recordset without ordering; a refused condition leaves DataFilter and says why.
    bool ApplyFilter(const QString& condition);

    // Find: a first search or the next one, with the dialog's messages.
    enum class FindResult { Found, NotFound, Refused };
    FindResult Find(const QString& field, ListConditions::FindComparison comparison,
                    const QString& text, bool first);

    // Field structure of a program list, asking through the seam as the commands do. Names are
    // checked (valid, not present in any letter case); the change runs in one transaction and
    // the recordsets are opened again after it, also after a failure.
    bool AddField();
    bool DeleteField();
    bool RenameField();
    // The same without questions (tests and callers that already asked).
    bool AddFieldNamed(const QString& name);
    bool DeleteFieldNamed(const QString& name);
    bool RenameFieldNamed(const QString& oldName, const QString& newName);

    // "중복 데이터 삭제": records equal in every key field after the first of their group are
    // offered for deletion one by one.
    bool RemoveDuplicates(const QStringList& keyFields);

    // The postal field, kept by name ("Zip"/"ZipFieldName").
    QString PostalField() const { return mPostalField; }
    bool HasPostalField() const;
    // Offers the sort list's fields; true when one was chosen.
    bool DesignatePostalField();
    void SetPostalField(const QString& name);

    // Postal lookup for a typed address: the address to show and the full-width code to write
    // into the postal field. False when nothing was found or chosen.
    struct PostalHit {
        QString address;
        QString code;       // full-width
        QString plainCode;  // as the table has it
    };
    std::optional<PostalHit> LookupPostal(const QString& typed, int* wordCount = nullptr);
    // The lookup window: given the finder's lines (one or more), the index chosen or -1. Unset,
    // a line is chosen through Interaction::SelectList when there is more than one.
    std::function<int(const QStringList& lines)> choosePostalHit;

    // "우편번호를 전각 문자로...": the postal field of every record in full-width digits, in one
    // transaction.
    bool ConvertPostalToWide(bool ask = true);

    // Keeps the commands off and the caption, refresh flag and hint as they were, for the life of
    // a long operation.
    class LongOperation {
    public:
        explicit LongOperation(ListManager& m);
        ~LongOperation();

    private:
        ListManager& mM;
        QString mCaption;
        bool mSuppress;
        bool mWasLocked;
    };

private:
    std::unique_ptr<db::Recordset> openQuery(const QString& sql, db::DbError* error);
    void replace(std::unique_ptr<db::Recordset> rs, const QString& query);
    void notifyRecord();
    void tellEngineError(const db::DbError& e);
    void reportRefusal(const QHash<QString, QVariant>& values, const db::DbError& e);
    // Closes every recordset of the list database, runs `change` in a transaction and opens the
    // list and manager recordsets again (without condition or order), whatever happened.
    bool changeStructure(const std::function<db::DbError(db::Database&)>& change);
    int fieldIndex(const QString& name) const;
    ZipWiz& zip();
    // The road-name finder when its table is there and holds rows, else null (with the reason
    // in `error` when the file is there but cannot be read).
    RoadFinder* roads(QString* error);

    ListBinding& mBinding;
    SettingsStore& mSettings;
    Interaction& mUi;
    const ProgramEnvironment& mEnv;
    ListManagerView* mView = nullptr;
    std::unique_ptr<db::Recordset> mRs;
    QString mQuery;
    QString mCaption;
    QString mSortEntry;
    bool mSortDescending = false;
    bool mLocked = false;
    QString mPostalField;
    std::unique_ptr<ZipWiz> mZip;
    std::unique_ptr<RoadFinder> mRoads;
    quint64 mGeneration = 0;  // the binding's, when the manager recordset was taken
};
