/*
 * Lays out a record list as a paged table and paints it. ComputeLayout turns the paper size,
 * margins and row height into a Layout in device pixels. PlaceColumns sets the columns side by
 * side up to the right limit. Print reads a forward-only recordset and, for each page, has
 * PagePainter draw the header, one row per printable record, and then the column lines and footer.
 * The range rules live in Print's nextPrintable lambda, which shares the record position and read
 * error with the page loop.
 */
#include "printing/ListSheetPrint.h"

#include "app/Units.h"
#include "app/db/Recordset.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

using namespace db;

namespace ListSheetPrint {

namespace {

// Rows kept free below the table on every page: the footer's and one spare.
constexpr int kRowsBelowTable = 2;
// A row may be at most 10 inches high (the grid's rows are a few millimetres).
constexpr int kMaxRowTwips = 14400;
// One screen pixel: the line width is half of it, a cell's text keeps two from the column's
// left edge and the footer five from the table.
constexpr double kPixelTwips = 15;
// The header's fill and its cell outlines use the same grey, so no dark border shows inside the
// header.
const QColor kHeaderGrey(220, 220, 220);

bool validMargin(double mm) {
    // NaN, infinity and negative values are refused; zero is allowed.
    return std::isfinite(mm) && mm >= 0;
}

QFont deviceFont(QFont font) {
    // A font sized in pixels is sized for the screen (96 dpi); the device wants points.
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 0.75);
    return font;
}

// Holds references to the painter, layout and columns, which must outlive it. Per page the calls
// go header(), then text() and rowLine() per record row, then finish().
class PagePainter {
public:
    PagePainter(QPainter& p, const Layout& l, const std::vector<PlacedColumn>& columns)
        : mP(p), mL(l), mColumns(columns), mMetrics(p.font(), p.device()) {
        // Half a screen pixel in device pixels, but at least one: at 600 dpi, 15 twips is 6.25 px,
        // so the pen is 3.125 px.
        const double width = std::max(1.0, l.PxX(kPixelTwips) / 2);
        mDotted = QPen(Qt::black, width, Qt::DotLine);
        mGrey = QPen(kHeaderGrey, width);
        mPad = l.PxX(2 * kPixelTwips);
    }

    // Row 0 is the header; row k's top is topPx + k × rowPx.
    double rowTop(int row) const { return mL.topPx + mL.rowPx * row; }
    // With no columns the table shrinks to its left edge.
    double tableRight() const { return mColumns.empty() ? mL.leftPx : mColumns.back().rightPx; }

    void header() {
        const double y = rowTop(0);
        mP.setPen(mGrey);
        for (const PlacedColumn& c : mColumns) {
            const QRectF box(c.leftPx, y, c.rightPx - c.leftPx, mL.rowPx);
            mP.fillRect(box, kHeaderGrey);
            mP.drawRect(box);
        }
        // Captions are drawn only after every grey box is filled, so no fill covers a caption.
        for (const PlacedColumn& c : mColumns) cell(c, y, c.caption);
        rowLine(0);
    }

    void text(const PlacedColumn& c, double y, const QString& s) { cell(c, y, s); }

    void rowLine(int row) {
        mP.setPen(mDotted);
        // Drawn at the top of `row`, separating it from the row above; finish() draws the line
        // under the last row.
        mP.drawLine(QPointF(mL.leftPx, rowTop(row)), QPointF(tableRight(), rowTop(row)));
    }

    // Column lines, the bottom line and the footer below a table of `rows` rows.
    void finish(int rows, const QString& footer, qint64 page) {
        // `rows` counts the header: a header plus three records gives rows 4, so the bottom is
        // rowTop(4).
        const double top = rowTop(0);
        const double bottom = rowTop(rows);
        mP.setPen(mDotted);
        for (const PlacedColumn& c : mColumns)
            mP.drawLine(QPointF(c.leftPx, top), QPointF(c.leftPx, bottom));
        mP.drawLine(QPointF(tableRight(), top), QPointF(tableRight(), bottom));
        mP.drawLine(QPointF(mL.leftPx, bottom), QPointF(tableRight(), bottom));
        mP.setPen(Qt::black);
        // The footer sits five screen pixels below the table.
        const double y = bottom + mL.PxY(5 * kPixelTwips);
        const double h = mMetrics.height();
        const QString number = QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -");
        const double w = mMetrics.horizontalAdvance(number);
        // A path longer than the table is shortened in its middle, clear of the page number.
        const double room = tableRight() - mL.leftPx - w - mMetrics.averageCharWidth() * 2;
        if (room > 0)
            mP.drawText(QRectF(mL.leftPx, y, room, h),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        mMetrics.elidedText(footer, Qt::ElideMiddle, room));
        mP.drawText(QRectF(tableRight() - w - 1, y, w + 1, h),
                    Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, number);
    }

private:
    // A cell's text, clipped to its column when it is wider.
    void cell(const PlacedColumn& c, double y, const QString& s) {
        // Empty text draws nothing, not even the pen change.
        if (s.isEmpty()) return;
        const QRectF box(c.leftPx + mPad, y, c.rightPx - c.leftPx - mPad, mL.rowPx);
        // A column narrower than the padding gets no text.
        if (box.width() <= 0) return;
        mP.setPen(Qt::black);
        // Clipping is set up only for text that overflows. save/restore keeps the clip from
        // reaching the next cell, and the clip spans the whole column, padding included.
        const bool wide = mMetrics.horizontalAdvance(s) > box.width();
        if (wide) {
            mP.save();
            mP.setClipRect(QRectF(c.leftPx, y, c.rightPx - c.leftPx, mL.rowPx));
        }
        mP.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
        if (wide) mP.restore();
    }

    QPainter& mP;
    const Layout& mL;
    const std::vector<PlacedColumn>& mColumns;
    QFontMetricsF mMetrics;
    QPen mDotted;
    QPen mGrey;
    double mPad = 0;
};

}  // namespace

qint64 Layout::PageCount(qint64 records) const {
    // Ceiling division: 40 records per page and 81 records give 3 pages. An empty list, or a
    // layout with no record rows, counts as one page, the header alone.
    const qint64 per = RecordsPerPage();
    if (per <= 0 || records <= 0) return 1;
    return (records + per - 1) / per;
}

std::optional<Layout> ComputeLayout(QSizeF paperMm, QPointF originMm, QPointF dpi, bool landscape,
                                    const Margins& m, int rowHeightTwips) {
    for (double v : {m.topMm, m.bottomMm, m.leftMm, m.rightMm})
        if (!validMargin(v)) return std::nullopt;
    // Row heights above 10 inches, non-positive resolutions and empty paper are refused like bad
    // margins.
    if (rowHeightTwips <= 0 || rowHeightTwips > kMaxRowTwips || dpi.x() <= 0 || dpi.y() <= 0 ||
        paperMm.width() <= 0 || paperMm.height() <= 0)
        return std::nullopt;
    // The margin boxes name the edges of the paper in portrait.
    const double top = landscape ? m.leftMm : m.topMm;
    const double left = landscape ? m.topMm : m.leftMm;
    const double bottom = landscape ? m.rightMm : m.bottomMm;
    const double right = landscape ? m.bottomMm : m.rightMm;
    const double heightMm = paperMm.height() - top - bottom;
    const double widthMm = paperMm.width() - left - right;
    if (heightMm <= 0 || widthMm <= 0) return std::nullopt;

    Layout l;
    l.dpiX = dpi.x();
    l.dpiY = dpi.y();
    // For example, 15420 twips of usable height and 300-twip rows give floor(51.4) = 51, less 2
    // kept below, so 49 rows: the header and 48 records.
    const double rows = std::floor(heightMm * kTwipsPerMm / rowHeightTwips) - kRowsBelowTable;
    // At least the header and one record must fit.
    if (rows < 2) return std::nullopt;
    // The cap keeps the int cast in range. It also keeps RecordsPerPage small enough for Print's
    // page arithmetic.
    l.rowsPerPage = int(std::min(rows, 1e6));
    // Positions are measured from the device origin, where painting starts, not from the paper's
    // corner.
    l.topPx = l.PxY((top - originMm.y()) * kTwipsPerMm);
    l.leftPx = l.PxX((left - originMm.x()) * kTwipsPerMm);
    l.rightLimitPx = l.PxX((paperMm.width() - right - originMm.x()) * kTwipsPerMm);
    l.rowPx = l.PxY(rowHeightTwips);
    return l;
}

std::optional<Layout> ComputeLayout(const QPagedPaintDevice& device, QPointF originMm,
                                    const Margins& margins, int rowHeightTwips) {
    const QPageLayout page = device.pageLayout();
    // fullRect already follows the page orientation, so the size is as the page lies.
    return ComputeLayout(page.fullRect(QPageLayout::Millimeter).size(), originMm,
                         QPointF(device.logicalDpiX(), device.logicalDpiY()),
                         page.orientation() == QPageLayout::Landscape, margins, rowHeightTwips);
}

std::vector<PlacedColumn> PlaceColumns(const Layout& layout, const std::vector<Column>& columns,
                                       bool* cut) {
    std::vector<PlacedColumn> out;
    if (cut) *cut = false;
    double x = layout.leftPx;
    for (const Column& c : columns) {
        // Negative widths count as zero, and zero-width columns are skipped without moving x.
        const double width = layout.PxX(std::max(0, c.widthTwips));
        if (width <= 0) continue;
        PlacedColumn p{c.field, c.caption, x, x + width};
        // The overflowing column is kept cut at the limit only if some width remains; every later
        // column is dropped.
        if (p.rightPx > layout.rightLimitPx) {
            if (cut) *cut = true;
            p.rightPx = layout.rightLimitPx;
            if (p.rightPx > p.leftPx) out.push_back(p);
            break;
        }
        out.push_back(p);
        x = p.rightPx;
    }
    return out;
}

QString ValueText(const QVariant& v) {
    // Null and invalid values print empty. Byte arrays also print nothing.
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
            // 15 significant digits print 0.1 as "0.1" rather than its full binary expansion.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QByteArray:
            return {};
        default:
            // One line per row: a memo's line breaks become spaces, as in the grid.
            return v.toString()
                .replace(QLatin1String("\r\n"), QLatin1String(" "))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
}

Result Print(QPagedPaintDevice& device, const Job& job) {
    // Checks run in order: layout (refused), database, recordset. Each failure returns before the
    // device is painted on.
    Result r;
    const std::optional<Layout> layout =
        ComputeLayout(device, job.originMm, job.margins, job.rowHeightTwips);
    if (!layout) {
        r.refused = true;
        return r;
    }
    if (!job.database) {
        r.error = DbError::make(kCannotOpenFile, QString());
        return r;
    }
    const std::vector<PlacedColumn> columns = PlaceColumns(*layout, job.columns);
    DbError e;
    auto rs = job.database->OpenRecordset(job.query, dbOpenForwardOnly, 0, &e);
    if (!rs) {
        // A failed open without an error from the engine gets one that names the query.
        r.error = e ? e : DbError::make(kCannotOpenFile, job.query);
        return r;
    }
    std::vector<int> fields;
    // A field the recordset lacks gets a negative index, and its cells print empty.
    for (const PlacedColumn& c : columns) fields.push_back(rs->FieldIndex(c.field));
    // When the selection column is missing, `selected` is -1 and nextPrintable passes over every
    // record, so nothing but the header prints.
    const int selected = job.range == Range::Selected ? rs->FieldIndex(job.selectionColumn) : -1;

    const qint64 per = layout->RecordsPerPage();
    qint64 position = 0;  // of the record under the cursor, from 0
    qint64 last = -1;     // the last position to print; -1: to the end
    if (job.range == Range::Pages) {
        // Page numbers beyond any list are held where the products cannot overflow.
        constexpr qint64 maxPage = qint64(1) << 40;
        // Page 3 with 48 records per page skips positions 0–95. A first page of 0 or less skips
        // nothing.
        const qint64 first = std::clamp<qint64>(job.firstPage - 1, 0, maxPage) * per;
        // A last page of 3 with 48 per page makes 143 the last position printed.
        if (job.lastPage > 0) last = std::min(job.lastPage, maxPage) * per - 1;
        // Skipping stops on a read error; `e` then makes nextPrintable report the end.
        for (; position < first && !rs->Eof(); ++position)
            if ((e = rs->MoveNext())) break;
    }
    // Moves past records that the range leaves out; false at the end of what prints.
    auto nextPrintable = [&]() {
        if (e) return false;
        if (job.range == Range::Selected) {
            // Position counts every record, selected or not.
            while (!rs->Eof() && !(selected >= 0 && rs->Value(selected).toBool())) {
                if ((e = rs->MoveNext())) return false;
                ++position;
            }
        }
        return !rs->Eof() && (last < 0 || position <= last);
    };

    QPainter p;
    if (!p.begin(&device)) {
        r.deviceFailed = true;
        return r;
    }
    p.setFont(deviceFont(job.font));
    // Text is drawn without a background, so it never covers the grey header or the dotted lines.
    p.setBackgroundMode(Qt::TransparentMode);
    PagePainter page(p, *layout, columns);
    QString text;
    for (;;) {
        // The first page comes with begin(); each later one needs newPage(), and a refusal ends
        // the run.
        if (r.pages > 0 && !device.newPage()) {
            r.deviceFailed = true;
            break;
        }
        page.header();
        int row = 1;
        // Rows start at 1, below the header, and stop when the page is full or nothing printable
        // remains.
        for (; row < layout->rowsPerPage && nextPrintable(); ++row) {
            const double y = page.rowTop(row);
            for (size_t i = 0; i < columns.size(); ++i) {
                text = fields[i] >= 0 ? ValueText(rs->Value(fields[i])) : QString();
                page.text(columns[i], y, text);
            }
            page.rowLine(row);
            ++r.records;
            // A read error after a row ends the page, with that record already counted.
            if ((e = rs->MoveNext())) break;
            ++position;
        }
        // `row` is one past the last row drawn, so an empty list still prints one page with its
        // header and footer.
        page.finish(row, job.footer, r.pages + 1);
        ++r.pages;
        if (e) break;
        // `more` is known before pageDone runs, so `stopped` is set only when printable records
        // remained.
        const bool more = nextPrintable();
        if (job.pageDone && !job.pageDone(r.pages, r.records)) {
            r.stopped = more;
            break;
        }
        if (!more) break;
    }
    // A failing end() marks the device failed even after pages were printed.
    if (!p.end()) r.deviceFailed = true;
    r.error = e;
    return r;
}

}  // namespace ListSheetPrint
