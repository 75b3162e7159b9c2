#pragma once
// Excel 5.0 to 97-2003 workbooks (.xls): the sheets are the tables, the first row holds the field
// names, and every column is read as Text (numbers in their shortest form, date-formatted numbers
// as dates), so a code such as "06236" typed as text keeps its zero and a column never mixes types.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace XlsSource {

// The worksheet names in workbook order. Errors: 3024 missing, 3051 unreadable, 3274 no workbook
// or a damaged one (the reason in the description).
QStringList SheetNames(const QString& file, db::DbError* error);

// Reads sheet `sheet` of `file` into `table` of `target`. Error 3078 when there is no such sheet.
db::DbError Read(const QString& file, const QString& sheet, db::Database& target,
                 const QString& table);

}  // namespace XlsSource
