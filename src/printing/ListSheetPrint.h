#pragma once
// A list printed as a table on plain paper: a grey header row with the grid's column captions,
// one row per record, the grid's column widths, dotted row separators and column lines, and a
// footer with the list's name and the page number. Records are read one by one from a
// forward-only recordset, so a list of any length prints in constant memory. Paints on a paged
// device its caller hands in (a QPrinter, or a QPdfWriter set up with SetUpLabelPdf).

#include "app/db/Database.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace ListSheetPrint {

// One grid column: the field it shows, its caption and its width on screen.
struct Column {
    QString field;
    QString caption;
    int widthTwips = 0;
};

// The margins as typed in the dialog, in millimetres. They name the edges of the paper as it
// lies in portrait: in landscape the left box gives the table's top, the top box its left, the
// right box its bottom room and the bottom box its right room.
struct Margins {
    double topMm = 15;
    double bottomMm = 10;
    double leftMm = 15;
    double rightMm = 15;
};

// Where the table goes on a page, in device pixels from the device's origin.
struct Layout {
    double dpiX = 0;
    double dpiY = 0;
    double topPx = 0;         // the header row's top
    double leftPx = 0;        // column 0's left edge
    double rightLimitPx = 0;  // no column ends beyond this
    double rowPx = 0;         // height of one row
    int rowsPerPage = 0;      // rows of a page, the header row included

    // Records on one page (the header row takes one row).
    qint64 RecordsPerPage() const { return rowsPerPage - 1; }
    // Pages that `records` records fill; an empty list still prints its header on one page.
    qint64 PageCount(qint64 records) const;
    double PxX(double twips) const { return twips * dpiX / 1440.0; }
    double PxY(double twips) const { return twips * dpiY / 1440.0; }
};

// The layout for a page of `paperMm` (as the page lies, landscape already turned) at `dpi`, whose
// device origin lies `originMm` from the paper's corner. Nothing when a margin is negative or
// the margins leave room for fewer than two rows (the header and one record).
std::optional<Layout> ComputeLayout(QSizeF paperMm, QPointF originMm, QPointF dpi, bool landscape,
                                    const Margins& margins, int rowHeightTwips);
// The same for a paged device as it is set up now (its page size, orientation and resolution).
std::optional<Layout> ComputeLayout(const QPagedPaintDevice& device, QPointF originMm,
                                    const Margins& margins, int rowHeightTwips);

// A column as placed on the page, in device pixels.
struct PlacedColumn {
    QString field;
    QString caption;
    double leftPx = 0;
    double rightPx = 0;
};

// The columns from the left edge on, each where the previous ends. A column that would end
// beyond the right limit is cut there and the ones after it are dropped (`cut` set).
std::vector<PlacedColumn> PlaceColumns(const Layout& layout, const std::vector<Column>& columns,
                                       bool* cut = nullptr);

enum class Range { All, Pages, Selected };

struct Job {
    db::Database* database = nullptr;
    QString query;            // the manager's query: its record selection and order
    QString selectionColumn;  // read for Range::Selected
    std::vector<Column> columns;
    QFont font;
    int rowHeightTwips = 0;
    Margins margins;
    QPointF originMm;  // the device origin's distance from the paper's corner
    Range range = Range::All;
    qint64 firstPage = 1;  // Range::Pages: pages counted from 1
    qint64 lastPage = 0;   // Range::Pages: 0 prints to the end
    QString footer;        // the list's path and table
    // Called after each page with the pages and records printed so far; false stops.
    std::function<bool(qint64 pages, qint64 records)> pageDone;
};

struct Result {
    db::DbError error;     // reading the list
    bool refused = false;  // the margins leave no room (see ComputeLayout)
    bool deviceFailed = false;
    bool stopped = false;
    qint64 pages = 0;
    qint64 records = 0;
};

// Prints the table on `device`, whose page size and orientation the caller has set.
Result Print(QPagedPaintDevice& device, const Job& job);

// The text a value prints as.
QString ValueText(const QVariant& value);

}  // namespace ListSheetPrint
