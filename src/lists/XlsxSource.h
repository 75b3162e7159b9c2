#pragma once
// Excel 2007 and later workbooks (.xlsx) read with minizip and QXmlStreamReader: the workbook's
// worksheets are the tables, the first row holds the field names, and every column is read as Text
// (numbers in their shortest form, dates as "yyyy-MM-dd"), like the .xls reader. The reader
// streams each part from the archive, so memory stays flat whatever the sheet's size, and it
// refuses parts that unpack beyond fixed limits (a zip bomb) and cells beyond the limits below.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace XlsxSource {

// Columns a table may have (Excel's own limit is 16,384; the private table holds no more than
// this); a cell further right fails the read.
constexpr int kMaxColumns = 255;
// Rows of a worksheet (Excel's own limit).
constexpr int kMaxRows = 1048576;

// True when `file` starts like a zip archive (an .xlsx workbook rather than a BIFF .xls one).
bool IsXlsx(const QString& file);

// The worksheet names in workbook order. Errors: 3024 missing, 3051 unreadable, 3274 not a
// workbook (with the reason as description).
QStringList SheetNames(const QString& file, db::DbError* error);

// Reads worksheet `sheet` of `file` into `table` of `target`. Error 3078 when there is no such
// sheet, 3274 when the file is damaged or exceeds the limits.
db::DbError Read(const QString& file, const QString& sheet, db::Database& target,
                 const QString& table);

}  // namespace XlsxSource
