#pragma once
// The list bound to the design. The six saved items live in the LabelDocument; the binding holds
// what exists only at run time: the open list database and the one list recordset, a dynaset that
// the design editor, the list manager and the print engine share. It serves the current record's
// values to the painters.

#include "app/db/Database.h"
#include "document/CurrentRecord.h"
#include "lists/ListFile.h"
#include "lists/ServerAddress.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct LabelDocument;

class ListBinding : public CurrentRecord {
public:
    explicit ListBinding(LabelDocument& doc);
    ~ListBinding() override;
    ListBinding(const ListBinding&) = delete;
    ListBinding& operator=(const ListBinding&) = delete;

    LabelDocument& Document() const { return mDoc; }

    // Run-time items: the column list placed after SELECT ("*" for the program's lists) and the
    // 16 field names of an Avery data file (entry 0 is "wlPrnSel").
    QString SelectFields = QStringLiteral("*");
    QStringList AveryFieldNames;

    // The open list database and recordset; null while nothing is open.
    db::Database* ListDatabase() const { return mDatabase.get(); }
    db::Recordset* ListRecordset() const { return mRecordset.get(); }

    // "SELECT " + SelectFields + " FROM [" + DataTblName + "]", and the record condition when
    // `withFilter` and DataFilter is set.
    QString ListQuery(bool withFilter) const;

    // Opens a source and binds it: the list database, the list recordset over the whole table,
    // the current record, and in the document DataDBPath, DataTblName, DBType, DBConnectStr,
    // an empty DataFilter and DataUsed. On failure the previous binding is left as it was.
    // Sources of other formats are read into a private copy; a single-file source's folder
    // becomes DataDBPath and its file name DataTblName. `connect` overrides the type's own
    // connect string (the text-format dialog's choice for text files); `table` is the table
    // chosen from a database source of another format (a workbook's sheet) or named for a
    // database of another program (link requests).
    db::DbError Connect(const QString& path, int type, const QString& connect = {},
                        const QString& table = {});

    // Writes a new list file with `fields` and binds it (no record condition) with one new, empty
    // record. On failure the previous binding is left as it was, unless it was the same file.
    db::DbError CreateAndBind(const QString& path,
                              const std::vector<ListFile::FieldDefinition>& fields);
    // The same for a new table `table` on the server at `address`: the table and its first,
    // empty record are written in one transaction (a failure leaves no table behind), then the
    // table is bound as a server list.
    db::DbError CreateServerListAndBind(const ServerAddress& address, const QString& table,
                                        const std::vector<ListFile::FieldDefinition>& fields);

    // Re-opens the list that a loaded design names, with its record condition. A list missing at
    // its recorded path is looked for in the design's folder. A record condition that is not a
    // read of the list table alone fails with error 3075 before anything runs.
    db::DbError Reopen();

    // Closes the list recordset and the list database; the document keeps its items.
    void Close();

    // The current record after an open: for the program's lists the first record selected for
    // printing, or the first record when none is; for other sources the first record.
    void PositionCurrentRecord();

    // Changes whenever the list database is opened or closed: a recordset taken from the binding
    // belongs to the list still bound only while this stays the same.
    quint64 Generation() const { return mGeneration; }

    // Takes a recordset over the list database (the list manager hands back its own, with its
    // sort and selection) as the list recordset, positioned on its first record.
    void AdoptRecordset(std::unique_ptr<db::Recordset> recordset);

    // The list's field names in table order: for the program's lists without the internal
    // columns, and unless `includeAllTypes`, without Boolean, Long Binary and Memo fields. An
    // Avery source gives its names 1 to 15. Empty when no list is bound.
    QStringList FieldNames(bool includeAllTypes) const;

    // The text of the design window's list panel: the list file's name, the table's name for
    // sources that are not one file, or "데이터 연동 안함".
    QString StatusName() const;

    // Reads the field names of an Avery data file into AveryFieldNames (16 entries, empty names
    // when the name file is missing or unreadable: AveryNamesError says which).
    void ReadAveryFieldNames(const QString& avdPath);
    db::DbError AveryNamesError() const { return mAveryNamesError; }

    // CurrentRecord
    bool HasRecord() const override;
    std::optional<QVariant> FieldValue(const QString& name) const override;
    std::optional<QVariant> FieldValueAt(int position) const override;

private:
    // Closes what is open and keeps the given database and recordset as the list.
    void take(std::unique_ptr<db::Database> database, std::unique_ptr<db::Recordset> recordset);

    LabelDocument& mDoc;
    std::unique_ptr<db::Database> mDatabase;
    std::unique_ptr<db::Recordset> mRecordset;
    quint64 mGeneration = 0;
    db::DbError mAveryNamesError;
};
