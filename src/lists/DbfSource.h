#pragma once
// dBASE III/IV/5 and FoxPro tables (and the Avery data files, which are dBASE tables with another
// extension) read through shapelib into a private table, in place: nothing is written beside the
// file. Texts are decoded by the code page the header's language byte (or a .cpg file) names,
// CP949 when it names none. Visual FoxPro's double fields (type B) are numbers. The header's
// counts are checked against the file's size first: a file shorter than they say is damaged.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace DbfSource {

// Reads the table `file` into `table` of `target`; deleted records are left out. Errors: 3051
// unreadable, 3274 not a dBASE table.
db::DbError Read(const QString& file, db::Database& target, const QString& table);

// The field names of an Avery data file, from the name file beside it (the .avd path with "axd"
// as its last three characters): 16 entries, entry 0 "wlPrnSel", 1 to 15 the names (empty where
// the file has fewer). Errors: 3024 when there is no name file, 3051 when it cannot be read.
db::DbError ReadAveryFieldNames(const QString& avdPath, QStringList& names);

}  // namespace DbfSource
