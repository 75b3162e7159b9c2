#pragma once
// How many records a print run prints (with record copies: how many labels), for the print dialog
// and the preview.

#include <QtGlobal>

#include <functional>

class ListBinding;
struct LabelDocument;
struct PrintOptions;

// Sets and returns options.RecordsToPrint: 0 without a list or records; with record copies (the
// program's own lists) the sum of the copies of the records the pass prints; otherwise the number
// of records it prints, within the range. For sources other than the program's own lists
// UseRecordCopies is cleared. Any engine error gives 0. The list's current record does not move.
qint32 CountRecordsToPrint(const LabelDocument& doc, ListBinding* list, PrintOptions& options);

// Calls `copies` with the copy count (wlPrnCount, negative as 0) of every record a run with
// record copies prints, in printing order. False on an engine error or without a list.
bool ForEachRecordCopies(const LabelDocument& doc, ListBinding* list, const PrintOptions& options,
                         const std::function<void(qint64 copies)>& copies);
