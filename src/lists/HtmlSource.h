#pragma once
// Tables of an HTML page read through gumbo, an HTML5 parser: every <table> of the page is a
// table of the source (named by its caption, else "Table" and its number), its first row names
// the columns and every column is Text. The page is UTF-8 (with or without BOM) or CP949.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace HtmlSource {

// Pages larger than this are refused before parsing (the parser's tree is several times the
// page).
constexpr qint64 kMaxFileBytes = 64ll << 20;

// The connect string naming table `index` (from 0) of a page with several; the first table needs
// none (the source's connect string is empty).
QString ConnectString(int index);
// The table index that a connect string names (0 when it names none); nothing when it is not a
// connect string of this source.
std::optional<int> TableIndex(const QString& connect);

// The names of the page's tables in page order. Errors: 3024 missing, 3051 unreadable, 3274 not
// readable as HTML text.
QStringList TableNames(const QString& file, db::DbError* error);

// Reads the table the connect string names into `table` of `target`. Error 3078 when the page
// has no such table.
db::DbError Read(const QString& file, const QString& connect, db::Database& target,
                 const QString& table);

}  // namespace HtmlSource
