#pragma once
// The options of a label print run: copies and their order, record copies, filling order, record
// range, page breaks, cut lines, and the page a preview pass draws. The print dialog and the
// preview set them before a pass; they keep their values between passes.

#include <QtGlobal>

struct PrintOptions {
    // With a list: copies per record (CollateByRecord) or repetitions of the whole run; without a
    // list: labels; whole-page designs (sheet kinds 7 and 8): pages.
    qint16 Copies = 1;
    // With a list: each record's copies follow each other ("111, 222, 333") instead of the run
    // being repeated Copies times ("123, 123, 123").
    bool CollateByRecord = true;
    // The program's own lists: each record's copies come from its wlPrnCount column.
    bool UseRecordCopies = false;
    // Fill each column top to bottom before the next column (default: rows, left to right).
    bool FillDown = false;
    // Print only the RangeStart-th to the RangeEnd-th record (of those marked for printing).
    bool RangeOn = false;
    qint32 RangeStart = 1;
    qint32 RangeEnd = 10;
    // Every record (CollateByRecord) or every repetition of the run starts on a new page.
    bool NewPagePerRepeat = false;
    // Orientation is set on the printer object instead of in the print job's own settings.
    bool KeepPrinterSettings = true;
    // Print the label outlines.
    bool CutLines = false;
    // The page a preview pass draws; -1 while printing. 32 bits: a long list runs past 32,767
    // pages.
    qint32 PreviewPage = -1;
    // What CountRecordsToPrint found, and the page count the dialog and the preview show.
    qint32 RecordsToPrint = 0;
    qint32 PagesToPrint = 0;
};
