#pragma once
// Excel 3.0 to 97/2000 workbooks (.xls) read through FreeXL: the sheets are the tables, the first
// row holds the field names, and every column is read as Text (numbers in their shortest form),
// so a code such as "06236" typed as text keeps its zero and a column never mixes types.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace XlsSource {

// The sheet names in workbook order. Errors: 3024 missing, 3274 not a workbook FreeXL reads.
QStringList SheetNames(const QString& file, db::DbError* error);

// Reads sheet `sheet` of `file` into `table` of `target`. Error 3078 when there is no such sheet.
db::DbError Read(const QString& file, const QString& sheet, db::Database& target,
                 const QString& table);

}  // namespace XlsSource
