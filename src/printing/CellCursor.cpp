/*
 * Tracks where the next label goes on a sheet of cells. A full page, or a forced break, only marks
 * the page pending. BeginLabel then turns that into a new page number, so a page is counted only
 * once a label lands on it. Callers call BeginLabel, draw at Column()/Row(), then EndLabel.
 */
#include "CellCursor.h"

#include "SheetSettings.h"

#include <algorithm>

CellCursor::CellCursor(const SheetSettings& sheet, bool fillDown, int startCell)
    : mCols(std::max<int>(sheet.Cols, 1)),
      mRows(std::max<int>(sheet.Rows, 1)),
      mFillDown(fillDown),
      mWholePage(sheet.IsWholeSheet()) {
    if (startCell >= 1 && startCell <= mCols * mRows) {
        // For example, with 3 columns × 2 rows and start cell 5, k is 4. Along the rows that gives
        // column 1, row 1; down the columns it gives column 2, row 0.
        const int k = startCell - 1;
        if (mFillDown) {
            mColumn = k / mRows;
            mRow = k % mRows;
        } else {
            mColumn = k % mCols;
            mRow = k / mCols;
        }
    }
}

CellCursor CellCursor::AtPage(const SheetSettings& sheet, bool fillDown, int page) {
    CellCursor c(sheet, fillDown, 1);
    c.mPage = std::max(page, 1);
    return c;
}

bool CellCursor::BeginLabel() {
    if (!mPending) return false;
    mPending = false;
    ++mPage;
    mLabelsOnPage = 0;
    return true;
}

void CellCursor::EndLabel() {
    ++mLabelsOnPage;
    // A whole-page design fills its page with one label.
    if (mWholePage) return endPage();
    if (mFillDown) {
        if (++mRow >= mRows) {
            mRow = 0;
            if (++mColumn >= mCols) endPage();
        }
    } else {
        if (++mColumn >= mCols) {
            mColumn = 0;
            if (++mRow >= mRows) endPage();
        }
    }
}

void CellCursor::ForceNewPage() {
    // A page already pending, or one with no label yet, is left alone, so repeated breaks never
    // add blank pages.
    if (mPending || mLabelsOnPage == 0) return;
    endPage();
}

void CellCursor::endPage() {
    mColumn = 0;
    mRow = 0;
    mPending = true;
}
