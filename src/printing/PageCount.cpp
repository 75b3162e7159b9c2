/*
 * Counts the pages a print run fills without drawing. It keeps CellCursor's rule: a full or broken
 * page stays pending and counts only once a label lands on it. PageTally adds whole batches of
 * labels by arithmetic. CountPagesToPrint takes the cells per page and the start offset from the
 * sheet and feeds the tally by copies, collation and new-page options.
 */
#include "printing/PageCount.h"

#include "document/LabelDocument.h"
#include "printing/PrintOptions.h"
#include "printing/RecordsToPrint.h"

#include <algorithm>

PageTally::PageTally(qint64 cells, qint64 startOffset)
    : mCells(std::max<qint64>(cells, 1)),
      mPosition(startOffset >= 0 && startOffset < mCells ? startOffset : 0) {}

void PageTally::Add(qint64 labels) {
    if (labels <= 0) return;
    if (mPending) {
        ++mPage;
        mPending = false;
        mOnPage = 0;
        mPosition = 0;
    }
    mAnyLabel = true;
    // For example, 6 cells, position 4, Add(9): total 13, touched 3, page +2, position 1, one
    // label on the last page.
    const qint64 total = mPosition + labels;
    const qint64 touched = (total + mCells - 1) / mCells;
    mPage += touched - 1;
    // A batch that ends exactly on a full page leaves it pending, so the next Add begins a page.
    if (total % mCells == 0) {
        mPending = true;
        mPosition = 0;
        mOnPage = mCells;
    } else {
        mPosition = total % mCells;
        mOnPage = touched == 1 ? mOnPage + labels : mPosition;
    }
}

void PageTally::ForceNewPage() {
    if (mPending || mOnPage == 0) return;
    mPending = true;
    mPosition = 0;
}

void PageTally::AddGroups(qint64 labels, qint64 groups, bool newPageAfterEach) {
    if (groups <= 0) return;
    if (labels <= 0) {
        if (newPageAfterEach) ForceNewPage();
        return;
    }
    if (!newPageAfterEach) {
        Add(labels * groups);
        return;
    }
    Add(labels);
    ForceNewPage();
    // Every later group begins a page of its own and ends with its last page closed.
    mPage += (groups - 1) * ((labels + mCells - 1) / mCells);
}

qint64 CountPagesToPrint(const LabelDocument& doc, ListBinding* list, const PrintOptions& o) {
    const SheetSettings& sheet = doc.SheetSettings;
    const bool whole = sheet.IsWholeSheet();
    const qint64 cells =
        whole ? 1 : qint64(std::max<int>(sheet.Cols, 1)) * std::max<int>(sheet.Rows, 1);
    const qint64 start = whole ? 0 : qint64(sheet.StartCell) - 1;
    const bool listBound = doc.DataUsed;
    const bool recordCopies = listBound && IsProgramList(doc.DBType) && o.UseRecordCopies;
    // No copies and no per-record copies means no pages.
    if (o.Copies < 1 && !recordCopies) return 0;

    PageTally tally(cells, start);
    if (!listBound) {
        tally.Add(o.Copies);
        return tally.Pages();
    }
    // A negative record count counts as zero.
    const qint64 records = std::max<qint32>(o.RecordsToPrint, 0);
    if (recordCopies) {
        // RecordsToPrint is the sum of the records' copies.
        if (!o.NewPagePerRepeat || whole) {
            tally.Add(records);
        } else if (!ForEachRecordCopies(doc, list, o, [&tally](qint64 copies) {
                       tally.Add(copies);
                       tally.ForceNewPage();
                   })) {
            // A failure reading the per-record copies gives zero pages.
            return 0;
        }
        return tally.Pages();
    }
    if (whole)
        tally.Add(records * (o.CollateByRecord ? o.Copies : 1));
    else if (o.CollateByRecord)
        tally.AddGroups(o.Copies, records, o.NewPagePerRepeat);
    else
        tally.AddGroups(records, o.Copies, o.NewPagePerRepeat);
    return tally.Pages();
}
