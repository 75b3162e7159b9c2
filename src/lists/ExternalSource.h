#pragma once
// Lists kept in other formats. Each source kind (`ListKind`) has a driver that reads the chosen
// file (or table) into one table of a private SQLite database, so sort, find, filter and printing
// run the same SQL as on the program's own lists. The copy is private: nothing is written back.

#include "app/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace ExternalSource {

// The fixed connect string of a type ("dBASE IV;"); for text the dialog's default; null for
// types that no driver reads.
QString ConnectStringFor(int type);
// Types whose table is one file: the folder is the database and the file name the table.
bool IsSingleFile(int type);
// The phone-directory and company-information databases that other programs name in link
// requests: SQLite files opened in place like the program's data files, with no password, whose
// table is named by the request or chosen from the file's tables.
bool IsLinkedDatabase(int type);
// True when a driver of this build reads the type.
bool IsSupported(int type);
// Types read into a private copy (every supported type but the program's own lists).
bool ReadsIntoCopy(int type);
// Excel workbooks (.xls, .xlsx): a database whose sheets are the tables.
bool IsWorkbook(int type);
// Database sources whose table the user chooses by name (workbooks, Access files).
bool ChoosesTable(int type);
// The tables of a database source (a workbook's sheets, an Access file's user tables; for ODBC
// `path` is the connect string naming the data source; a linked database's tables) or of an HTML
// page, for the table chooser.
QStringList TableNames(int type, const QString& path, db::DbError* error);

// Reads a single-file source `folder`/`table`, or table `table` of the database source `folder`
// (a workbook's path), of `type` into a private database holding one table named `table`. Errors:
// 3024 missing file, 3051 unreadable, 3274 not in the format (with the reason as description), 3170
// no driver for the type.
std::unique_ptr<db::Database> Open(int type, const QString& folder, const QString& table,
                                   const QString& connect, db::DbError* error);

// Column names made valid and unique for the private table: an empty name becomes "F" + its
// position from 1, characters a name may not hold become "_", names longer than the engine allows
// are cut, and a name already taken (in any letter case) gets "_2", "_3", ...
QStringList MakeColumnNames(const QStringList& raw);

// Rows read so far and the percentage done (-1 when the reader cannot tell); false stops the
// read, which then fails with 3059 and leaves nothing behind.
using ReadProgress = std::function<bool(qint64 rows, int percent)>;

// Reports the rows of every table written on this thread while it lives (reads run to the end
// on the caller's thread, so a scope around Open or TableNames sees all of them).
class ProgressScope {
public:
    explicit ProgressScope(ReadProgress progress);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // Passes a count on to the scope of this thread; false when it asks to stop.
    static bool Report(qint64 rows, int percent);

private:
    ReadProgress mProgress;
    ProgressScope* mOuter;
};

// Fills one table of a private database inside one transaction with prepared inserts.
class TableWriter {
public:
    // Creates `table` with `fields` (names already valid) and starts the transaction.
    TableWriter(db::Database& database, const QString& table, std::vector<db::FieldDef> fields,
                db::DbError* error);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    int ColumnCount() const { return int(mFields.size()); }
    QStringList ColumnNames() const;
    // Adds a text column at the end (a text row longer than the first one).
    db::DbError AddTextColumn(const QString& name);

    // One row: values by column position; missing trailing values stay NULL.
    db::DbError AddRow(const QVariantList& values);
    // One row of UTF-8 texts, bound as they are; with `nullForNull` a null array is a NULL field.
    db::DbError AddTextRow(const std::vector<QByteArray>& values, bool nullForNull = false);
    // Commits; without it the destructor rolls back.
    db::DbError Finish();

    // The number of rows the source holds, when its header says: progress shows a percentage.
    void SetExpectedRows(qint64 rows) { mExpected = rows; }

private:
    db::DbError prepare();
    db::DbError step();

    db::Database& mDb;
    QString mTable;
    std::vector<db::FieldDef> mFields;
    sqlite3_stmt* mInsert = nullptr;
    bool mOpen = false;
    qint64 mRows = 0;
    qint64 mExpected = 0;
};

}  // namespace ExternalSource
