#pragma once
// The records a pass prints, in the order of the list recordset. For the program's own lists
// (source kind 0) and Avery data files (kind 1): the records marked in the selection column
// ("wlPrnSel", "PRCNT"), with a range from the RangeStart-th to the RangeEnd-th marked record. For
// other sources: every record, with a range from position RangeStart to RangeEnd (from 1).
// The pass and CountRecordsToPrint walk the same way, so the count agrees with what prints.

#include "db/DbError.h"

#include <QString>

namespace db {
class Recordset;
}
struct PrintOptions;

class RecordWalk {
public:
    RecordWalk(db::Recordset& records, int sourceKind, const PrintOptions& options);

    // The selection column of a source kind; empty for kinds without one.
    static QString SelectionColumn(int sourceKind);

    // Makes the first record to print current. False when there is none (or on an error, which
    // `error` then holds).
    bool First(db::DbError* error);
    // Makes the next record to print current. False after the last one.
    bool Next(db::DbError* error);
    // The current record's number among the records walked, from 1.
    qint64 Number() const { return mNumber; }
    // Makes the record at `position` current as the `number`-th record of the walk (a place the
    // walk reached before). False when it cannot be reached.
    bool Resume(qint64 position, qint64 number, db::DbError* error);

private:
    // Moves on from the current record (or starts at the first) to the next marked one.
    bool seekMarked(bool fromStart, db::DbError* error);

    db::Recordset& mRecords;
    bool mMarked;      // the source has a selection column
    int mColumn = -1;  // its index in the recordset; -1 when the recordset lacks it
    bool mRangeOn;
    qint32 mRangeStart;
    qint32 mRangeEnd;
    qint64 mNumber = 0;  // the current record's number among those walked, from 1
};
