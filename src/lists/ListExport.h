#pragma once
// Writing the records of a list, in the list manager's order and record selection, into a new
// file: a program list, an SQLite database with a named table (the "Access" entry: no writer for
// Access files exists here), CP949 text with RFC 4180 quoting, or an .xlsx workbook. Every target
// is built beside its final name and renamed over it only when complete, so a failure or a stop
// never destroys the file that was there.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ListExport {

enum class Target { ProgramList = 0, Database = 1, Text = 2, Workbook = 3 };

// An .xlsx sheet holds this many rows, the header row included.
inline constexpr qint64 kWorkbookRows = 1048576;
// An .xlsx cell holds this many characters; longer texts are cut to it.
inline constexpr qsizetype kWorkbookCellChars = 32767;

struct Outcome {
    db::DbError error;
    qint64 records = 0;          // records written
    qint64 replacedRecords = 0;  // text records holding characters CP949 lacks (written as "?")
    qint64 cutRecords = 0;       // workbook records with a text cut to kWorkbookCellChars
    bool stopped = false;        // the progress callback asked to stop: nothing was written
};

// Called after each record with the running number and the total; false stops the export.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes the records of `query` over `source` (a list of type `sourceType`) to `path`. `table`
// names the table (Database) or sheet (Workbook). Errors: 3125 for a table or sheet name that
// cannot be one, 3001 when the records do not fit a sheet, 3051 when the target cannot be
// written; the engine's errors as they come.
Outcome Write(db::Database& source, const QString& query, int sourceType, Target target,
              const QString& path, const QString& table, const Progress& progress = {});

// The text form of one value in an exported text file: RFC 4180 quoting of a value holding a
// comma, a quote or a line break; Memo values always quoted.
QString TextField(const QVariant& value, bool memo);

}  // namespace ListExport
