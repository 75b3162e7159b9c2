/*
 * Scales a label sheet into a picture box measured in twips, maps a click to a start cell, and
 * paints the sheet. The painting covers the page, the cells in printing order, optional sheet
 * pictures, label images and shapes, and the cell count. geometry computes one scale factor and
 * rounded cell sizes and steps, which StartCellFromClick and DrawSheetPreview both use, so a click
 * and the drawing agree on where each cell lies. DrawSheetPreview first resolves the start cell
 * and stores it in the sheet, then draws with the painter scaled from pixels to twips.
 */
#include "document/SheetPreview.h"

#include "app/Units.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

long roundInt(double v) {
    return RoundHalfEven(v);
}

// The sheet scaled to the box. f is preview twips per millimetre and x0/y0 the page's top-left.
// o/m are a label's width and height and t/u the steps to the next column and row, all rounded to
// whole twips; firstX/firstY is the first cell's corner, unrounded.
struct Geometry {
    double areaW, areaH, f, x0, y0;
    long o, m, t, u;
    double firstX, firstY;
};

Geometry geometry(const SheetSettings& s, QSizeF box) {
    Geometry g{};
    g.areaW = box.width() - 15;
    g.areaH = box.height() - 15;
    // A zero or negative page size is taken as 1 mm, which keeps the divisions below finite.
    const double pw = s.PageWidth > 0 ? s.PageWidth : 1, ph = s.PageHeight > 0 ? s.PageHeight : 1;
    // The smaller of the two scales wins, so the whole page fits. Example: a box of 3450 × 4500
    // twips (230 × 300 pixels at 15) leaves 3435 × 4485. For A4, 297 / 4485 is the larger ratio,
    // so f = 4485 / 297 ≈ 15.10, and the page is centred across with x0 = round((3435 − 3171.2) /
    // 2) = 132, y0 = 0.
    g.f = pw / g.areaW > ph / g.areaH ? g.areaW / pw : g.areaH / ph;
    g.x0 = pw * g.f >= g.areaW ? 0 : roundInt((g.areaW - pw * g.f) / 2);
    g.y0 = ph * g.f >= g.areaH ? 0 : roundInt((g.areaH - ph * g.f) / 2);
    g.o = roundInt(s.Width * g.f);
    g.m = roundInt(s.Height * g.f);
    g.t = roundInt((s.Width + s.HPitch) * g.f);
    g.u = roundInt((s.Height + s.VPitch) * g.f);
    g.firstX = s.LeftMargin * g.f + g.x0;
    g.firstY = s.TopMargin * g.f + g.y0;
    return g;
}

}  // namespace

int StartCellFromClick(const SheetSettings& s, QSizeF box, double clickX, double clickY,
                       bool fillDown) {
    // With clickY 0, clickX is already the cell number, raised to at least 1.
    if (clickY == 0) return std::max(1, int(clickX));
    const Geometry g = geometry(s, box);
    const bool inside = clickX >= g.x0 && clickX <= g.x0 + s.PageWidth * g.f && clickY >= g.y0 &&
                        clickY <= g.y0 + s.PageHeight * g.f;
    if (!inside || g.t <= 0 || g.u <= 0) return 1;
    // Whole-number division that truncates, as the cell steps are whole twips.
    const long column = roundInt(clickX - g.x0 - s.LeftMargin * g.f) / g.t + 1;
    const long row = roundInt(clickY - g.y0 - s.TopMargin * g.f) / g.u + 1;
    // A row past the last one falls back to cell 1.
    if (row > s.Rows) return 1;
    // Cells are numbered down each column first or along each row first. With 3 columns and 7
    // rows, column 2 row 3 is cell 2 + 3 × 2 = 8 across, or 3 + 7 × 1 = 10 down.
    return int(fillDown ? row + long(s.Rows) * (column - 1) : column + long(s.Cols) * (row - 1));
}

int DrawSheetPreview(QPainter& p, SheetSettings& s, const SheetPreviewInput& in) {
    const Geometry g = geometry(s, in.boxTwips);
    const double k = 1.0 / in.twipsPerPixel;  // twips to pixels
    const int start = StartCellFromClick(s, in.boxTwips, in.clickX, in.clickY, in.fillDown);
    // The resolved start cell is written back, so the caller's sheet keeps it.
    s.StartCell = qint16(start);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The whole box is cleared in pixels before the scale is applied; from the next scale on,
    // coordinates are twips.
    p.fillRect(QRectF(0, 0, in.boxTwips.width() * k, in.boxTwips.height() * k), p.background());
    p.scale(k, k);
    const double onePixel = in.twipsPerPixel;

    // The page: white, with a two-pixel border.
    p.setPen(QPen(Qt::black, 2 * onePixel));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(g.x0, g.y0, s.PageWidth * g.f, s.PageHeight * g.f));
    p.setBrush(Qt::NoBrush);

    // Only the cells that begin on the page are drawn (a damaged sheet may ask for millions).
    const int cols = s.CellsOnPage(true), rows = s.CellsOnPage(false);
    // The outer loop runs over columns when filling down, so number counts cells in printing order
    // and the cells before the start cell get dotted outlines.
    const int outer = in.fillDown ? cols : rows, inner = in.fillDown ? rows : cols;
    int number = 0;
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            ++number;
            const int col = in.fillDown ? a : b, row = in.fillDown ? b : a;
            const double cx = g.firstX + double(g.t) * col, cy = g.firstY + double(g.u) * row;
            if (!s.SheetPicture.isNull()) {
                const QImage img = s.SheetPicture.toImage();
                // The picture's rectangle is held in design twips: times 25.4 / 1440 gives
                // millimetres, and times f gives preview twips.
                const double mmPerTwip = 25.4 / 1440.0;
                if (!img.isNull())
                    p.drawImage(
                        QRectF(cx + s.PictureLeft * mmPerTwip * g.f,
                               cy + s.PictureTop * mmPerTwip * g.f,
                               s.PictureWidth * mmPerTwip * g.f, s.PictureHeight * mmPerTwip * g.f),
                        img);
            }
            p.setPen(QPen(Qt::black, onePixel, number < start ? Qt::DotLine : Qt::SolidLine));
            const QRectF cell(cx, cy, double(g.o), double(g.m));
            // The label image is stretched into the cell before the outline is drawn, so the
            // outline stays on top.
            if (!in.label.isNull()) {
                p.save();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(cell, in.label);
                p.restore();
            }
            switch (s.LabelOutline()) {
                case kLabelRounded:
                    p.drawRoundedRect(cell, 10, 10, Qt::RelativeSize);
                    break;
                case kLabelRound:
                    // A round label is a circle as wide as the label; its height is not used.
                    p.drawEllipse(QRectF(cx, cy, double(g.o), double(g.o)));
                    break;
                default:
                    p.drawRect(cell);
                    break;
            }
            if (in.shapeMode == kSheetShapeOverlay && in.paintShape) {
                // The shape painter works in device pixels of a screen surface, as on the work
                // area.
                const double scale = g.f / (1440.0 / 25.4);
                p.save();
                p.scale(in.twipsPerPixel, in.twipsPerPixel);
                for (const FrameRecord& shape : in.shapes) in.paintShape(p, shape, cx, cy, scale);
                p.restore();
            }
        }
    }

    // The number of cells, large and blue; not over a design's labels, which it would hide (the
    // columns and rows are beside the picture).
    if (in.label.isNull()) {
        QFont font = p.font();
        font.setBold(true);
        // The point size is multiplied by twipsPerPixel because the painter's twip scale shrinks
        // it by the same factor.
        font.setPointSizeF(40.0 * in.twipsPerPixel);  // the painter draws in twips
        p.setFont(font);
        p.setPen(QColor(0, 0, 255));
        p.drawText(QRectF(1500, 1800, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("%1").arg(s.CellCount(), 2, 10, QLatin1Char('0')));
        p.setPen(Qt::black);
    }
    p.restore();
    return start;
}
