#pragma once
// Postal-code databases and lists for the postal tests.

#include "app/db/Database.h"
#include "postal/PostalTableImport.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Creates a postal-code database at `path` from the shipped schema source and the given rows.
bool MakeZipDatabase(const QString& path, const std::vector<PostalRow>& rows);
// A postal-code database at `path` made from the text sources of the shipped one: the schema and
// the sample rows.
bool MakeSampleZipDatabase(const QString& path);

// A list file's table DATA1 (internal columns, then the named text fields) with the given rows,
// each holding one value per named field. `path` empty: a database in memory.
std::unique_ptr<db::Database> MakeList(const QString& path, const QStringList& fields,
                                       const std::vector<QStringList>& rows);
// The values of one field of DATA1 in entry order.
QStringList ListColumn(db::Database& list, const QString& field);
