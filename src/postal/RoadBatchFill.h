#pragma once
// The batch fill of a list with five-digit codes from the road-name database: for every record,
// its address (road-name or lot) is looked up, the code written into the postal-code field and,
// when asked, the canonical road-name address into a field of its own (lot-to-road conversion).
// The caller holds the list's transaction: it commits when the run went through and rolls back
// on an error or a stop, so a list is never left half-written.

#include "app/db/Database.h"

#include <QString>

#include <functional>

class RoadFinder;

struct RoadFillOptions {
    QString addressField;
    QString address2Field;  // appended after a space; empty for none
    QString zipField;
    QString roadField;     // receives the road-name address; empty: none is written
    bool replace = false;  // look up also the records that hold a code already
    QString notFound = QStringLiteral("00000");  // written when nothing (or several) is found
    bool keep = false;  // when nothing is found, keep a code the record holds
    bool wide = false;  // full-width digits in the code
};

struct RoadFillResult {
    bool ran = false;  // false: the list holds no records
    qint64 found = 0;
    qint64 failed = 0;
    bool stopped = false;
    // An error that ended the run (the list could not be written, the road-name table could not
    // be read); the caller rolls back.
    db::DbError error;
};

// Walks `records` from its first record. `passed` is called after every record with the count so
// far; returning false stops the run.
RoadFillResult RoadBatchFill(const RoadFinder& finder, db::Recordset& records,
                             const RoadFillOptions& options,
                             const std::function<bool(qint64 passed)>& passed = {});
