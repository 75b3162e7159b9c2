#pragma once
// The cell of a sheet that a pass places its next label in, page after page: along the rows (or
// down the columns) from the start cell. A page is ended only once a label stands on it, so a pass
// never emits a blank page, and printing and preview count pages alike.

struct SheetSettings;

class CellCursor {
public:
    // `startCell` from 1; a start cell outside 1 … Cols × Rows starts at the first cell.
    CellCursor(const SheetSettings& sheet, bool fillDown, int startCell);

    // A cursor at the first cell of page `page`, no label on it yet (a pass started at a page).
    static CellCursor AtPage(const SheetSettings& sheet, bool fillDown, int page);

    // Column and row (from 0) of the next label.
    int Column() const { return mColumn; }
    int Row() const { return mRow; }
    // The page the next label goes on (from 1).
    int NextLabelPage() const { return mPending ? mPage + 1 : mPage; }
    // The page begun last.
    int Page() const { return mPage; }

    // Before a label: begins the pending page, if any. True when a new page was begun.
    bool BeginLabel();
    // After a label: moves to the next cell; a full page ends the page.
    void EndLabel();
    // A forced new page: ends the page when a label stands on it; otherwise changes nothing (the
    // next label still goes to the current cell of this page).
    void ForceNewPage();

private:
    void endPage();

    int mCols;
    int mRows;
    bool mFillDown;
    bool mWholePage;
    int mColumn = 0;
    int mRow = 0;
    int mPage = 1;
    int mLabelsOnPage = 0;
    bool mPending = false;
};
