#pragma once
// Loading a full postal-code table into the postal-code database (table "Zip" of ZIP.MDB).
//
// The source is a tab- or comma-separated text file (the first line decides), UTF-8 or CP949, in
// one of two layouts:
// - the table's own: Zip0 to Zip5;
// - the layout in which the six-digit postal-code list has been published:
//   ZIPCODE, SIDO, GUGUN, DONG, RI, BLDG, BUNJI[, SEQ].
// A first line that does not start with a postal code is a header and is skipped.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// One row of table "Zip": Zip0 to Zip5; an empty text stands for Null.
using PostalRow = std::array<QString, 6>;

// The range column as the finder reads it: "(1∼6동)" → "1∼6", "(A동)" → "A",
// "62-(1∼3)" → "62-1∼3", "1415-(9)" → "1415-9"; other texts are kept.
QString NormalizePostalRange(const QString& bunji);

// A row from the fields of one source line (6, 7 or 8 fields), or nothing with the reason in
// `error`.
std::optional<PostalRow> PostalRowFromFields(const QStringList& fields, QString* error = nullptr);

struct PostalImportResult {
    bool ok = false;
    qint64 rows = 0;
    QString error;  // with the source line number where one applies
};

// Reads `source` and writes its rows into table "Zip" of the database file `database`, replacing
// the table's rows (or adding to them with `append`). A missing database is created with the
// table and the finder's indexes. Everything happens in one transaction (a new file is built
// beside its final name and moved into place), so a failure leaves the database as it was.
// `progress` receives the number of rows read so far, now and then.
PostalImportResult ImportPostalTable(const QString& source, const QString& database,
                                     bool append = false,
                                     const std::function<void(qint64)>& progress = {});
