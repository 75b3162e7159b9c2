#pragma once
// What a print or preview pass works on and reports: the design, its list, the options, the
// calibration, the person at the screen, the surface it draws on, and a callback after every label
// that reports progress and can stop the run.

#include "app/SettingsStore.h"
#include "printing/PrintOptions.h"
#include "render/RenderState.h"

#include <QString>

#include <functional>
#include <optional>

class Interaction;
class ListBinding;
class QPagedPaintDevice;
class QPaintDevice;
struct LabelDocument;

// One label as the pass places it.
struct PlacedLabel {
    int page = 1;    // from 1
    int column = 0;  // cell column and row, from 0
    int row = 0;
    qint64 recordPosition = -1;  // position in the list recordset, from 0; -1 without a list
    qint32 serial = 0;           // the serial counter the label was painted with
    double xTwips = 0;           // the label's top-left corner on the surface
    double yTwips = 0;
    qint64 labelsSoFar = 0;  // labels placed so far in this pass, this one included
};

// Where a page of a run begins: the state of the pass just before the page's first label, enough to
// start a pass there without walking the labels of the pages before it.
struct PageStart {
    int page = 1;                // from 1
    int repetition = 0;          // the repetition of the run, from 0
    qint64 recordPosition = -1;  // the current record's position in the list recordset; -1 none
    qint64 recordNumber = 0;     // its number among the records the run walks, from 1
    qint64 copy = 0;             // copies of that record placed before the page
    qint32 serial = 0;           // the serial counter
};

struct PrintJob {
    PrintJob(const LabelDocument& doc, ListBinding* list, PrintOptions& options, Interaction& ui,
             const Settings::Calibration& calibration = {})
        : doc(doc), list(list), options(options), ui(ui), calibration(calibration) {}

    const LabelDocument& doc;
    ListBinding* list;  // the design's list binding; null when none exists
    PrintOptions& options;
    Interaction& ui;
    Settings::Calibration calibration;
    // Called after every label; false stops the run (the labels placed so far are kept).
    std::function<bool(const PlacedLabel&)> labelPlaced;
    // When printing without KeepPrinterSettings: sets the orientation (1 portrait, 2 landscape) in
    // the print job's own settings (SetPrinterOrientation); false when that failed. Unset: the
    // device's page orientation is set instead.
    std::function<bool(int orientation)> setPrinterOrientation;
    // Clears the status bar's hint panel.
    std::function<void()> clearHint;
    // Called when the first label of every page after the first is about to be placed.
    std::function<void(const PageStart&)> pageBegun;
    // A pass that starts at a page begun earlier in a run of the same design, list and options
    // (as pageBegun reported it) instead of at the first label; null starts at the first label.
    const PageStart* startAt = nullptr;
    // The answer to the questions about the fields the design names (asked before the first pass
    // of the job): a preview asks once for all its pages.
    std::optional<bool> fieldsAnswer;
};

// Where a pass draws.
struct PrintSurface {
    // Printing: the paper (a QPrinter or a QPdfWriter). Null: a plan, which paints nothing and only
    // reports where every label goes.
    QPagedPaintDevice* paper = nullptr;
    // Preview: the picture that page PreviewPage is drawn into, and the screen's scale (zoom,
    // twips per pixel, and the design work area's twips per millimetre).
    QPaintDevice* picture = nullptr;
    RenderState screen;
};

enum class PassOutcome {
    Done,            // every label printed (or the preview page drawn)
    Declined,        // a question before printing was answered No or Cancel
    NoCopies,        // Copies below 1
    NothingToPrint,  // no record to print (message 17032 shown)
    Stopped,         // the callback asked to stop
    Failed,          // an engine or device error (its description shown)
};

struct PassResult {
    PassOutcome outcome = PassOutcome::Done;
    qint64 labels = 0;  // labels placed (for a preview: on the drawn page)
    int pages = 0;      // pages begun (for a preview: the last page reached)
    QString error;      // description of a failure
    // Labels drawn with a barcode frame that drew nothing (refused data, a frame too small for
    // readable modules), and the first such barcode's reason.
    qint64 labelsWithoutBarcode = 0;
    QString barcodeReason;
};

// The copies a record's stored count asks for: negative counts print none, counts beyond the
// 16-bit field print its maximum.
qint64 ClampRecordCopies(qint64 stored);

// The message for a sheet that cannot be printed; `column` names the stored value at fault.
QString UnprintableSheetText(const QString& column);
