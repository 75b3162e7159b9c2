#pragma once
// The number of pages a print run prints, for the print dialog and the preview: counted the way the
// print pass fills its pages (start cell, copies and their order, record copies, a new page per
// record or per repetition of the run), without painting or walking every label.

#include <QtGlobal>

class ListBinding;
struct LabelDocument;
struct PrintOptions;

// Pages of the run that `options` describe, options.RecordsToPrint being what
// CountRecordsToPrint found for the same options (with a range: the records the range prints).
// Reads the list only for record copies with a new page per record. 0 when nothing prints.
qint64 CountPagesToPrint(const LabelDocument& doc, ListBinding* list, const PrintOptions& options);

// Pages filled by labels placed along the cells of a sheet from a start position, with forced
// page breaks; a page is counted once a label stands on it, as the print pass counts them.
class PageTally {
public:
    // `cells` per page (at least 1); `startOffset` cells left empty on the first page.
    PageTally(qint64 cells, qint64 startOffset);

    void Add(qint64 labels);
    // `groups` runs of `labels` labels each, each followed by a new page when `newPageAfterEach`.
    void AddGroups(qint64 labels, qint64 groups, bool newPageAfterEach);
    // A new page, when a label stands on the current one.
    void ForceNewPage();
    qint64 Pages() const { return mAnyLabel ? mPage : 0; }

private:
    qint64 mCells;
    qint64 mPosition;  // the cell of the next label on the current page
    qint64 mPage = 1;
    qint64 mOnPage = 0;     // labels on the current page
    bool mPending = false;  // the current page is ended; the next label begins a new one
    bool mAnyLabel = false;
};
