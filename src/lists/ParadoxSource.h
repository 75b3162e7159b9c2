#pragma once
// Paradox tables (.db) read through pxlib: the fields keep their types (alpha as Text, numbers,
// dates as "yyyy-MM-dd", logical as Boolean); alpha fields are decoded from the table's DOS code
// page (Korean tables use 949). Memo and picture fields, kept in a companion file, arrive empty.
// The header and the chain of data blocks are checked against the file before pxlib reads it.
// The program runs this reader in a helper process (see ContainedReader.h).

#include "app/db/Database.h"

#include <QString>

namespace ParadoxSource {

// Reads the table `file` into `table` of `target`. Errors: 3024 missing, 3051 unreadable, 3274
// not a Paradox table.
db::DbError Read(const QString& file, db::Database& target, const QString& table);

}  // namespace ParadoxSource
