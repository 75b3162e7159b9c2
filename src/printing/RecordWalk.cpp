#include "printing/RecordWalk.h"

#include "app/db/Recordset.h"
#include "document/LabelDocument.h"
#include "lists/ListFile.h"
#include "printing/PrintOptions.h"

#include <algorithm>

using namespace db;

RecordWalk::RecordWalk(Recordset& records, int sourceKind, const PrintOptions& options)
    : mRecords(records),
      mMarked(!SelectionColumn(sourceKind).isEmpty()),
      mRangeOn(options.RangeOn),
      mRangeStart(options.RangeStart),
      mRangeEnd(options.RangeEnd) {
    if (mMarked) mColumn = mRecords.FieldIndex(SelectionColumn(sourceKind));
}

QString RecordWalk::SelectionColumn(int sourceKind) {
    if (IsProgramList(sourceKind)) return ListFile::kSelectColumn;
    if (sourceKind == kListAvery) return QStringLiteral("PRCNT");
    return {};
}

// Walking the recordset and reading the column finds the same records, in the same order, as
// FindFirst/FindNext with "column = TRUE", but costs one row read per record, which the painters
// need anyway, instead of a prepared search per record.
bool RecordWalk::seekMarked(bool fromStart, DbError* error) {
    if (mColumn < 0) return false;
    DbError e = fromStart ? mRecords.MoveFirst() : mRecords.MoveNext();
    if (fromStart && e.number == kNoCurrentRecord) return false;  // an empty list
    while (!e && !mRecords.Eof()) {
        const QVariant v = mRecords.Value(mColumn, &e);
        if (e) break;
        if (v.toBool()) return true;
        e = mRecords.MoveNext();
    }
    if (e && error) *error = e;
    return false;
}

bool RecordWalk::First(DbError* error) {
    mNumber = 0;
    if (mRecords.RecordCount() == 0) return false;
    // A range that ends before it starts holds no record.
    if (mRangeOn && mRangeEnd < std::max<qint32>(mRangeStart, 1)) return false;
    if (mMarked) {
        if (!seekMarked(true, error)) return false;
        mNumber = 1;
        // Past the last marked record the search ends: nothing to print.
        while (mRangeOn && mNumber < mRangeStart) {
            if (!seekMarked(false, error)) return false;
            ++mNumber;
        }
        return true;
    }
    DbError e;
    if (mRangeOn && mRangeStart > 1) {
        if (mRangeStart > mRecords.RecordCount()) return false;
        e = mRecords.SetAbsolutePosition(mRangeStart - 1);
    } else {
        e = mRecords.MoveFirst();
    }
    if (e) {
        if (error) *error = e;
        return false;
    }
    mNumber = mRangeOn ? std::max<qint64>(mRangeStart, 1) : 1;
    return !mRecords.Eof();
}

bool RecordWalk::Next(DbError* error) {
    if (mMarked) {
        if (!seekMarked(false, error)) return false;
        ++mNumber;
        return !(mRangeOn && mNumber > mRangeEnd);
    }
    if (mRangeOn && mNumber >= mRangeEnd) return false;
    if (DbError e = mRecords.MoveNext()) {
        if (error) *error = e;
        return false;
    }
    ++mNumber;
    return !mRecords.Eof();
}

bool RecordWalk::Resume(qint64 position, qint64 number, DbError* error) {
    if (position < 0 || position >= mRecords.RecordCount()) return false;
    if (DbError e = mRecords.SetAbsolutePosition(position)) {
        if (error) *error = e;
        return false;
    }
    mNumber = number;
    return !mRecords.Eof();
}
