/*
 * Paints a label onto any QPainter surface. ClearLabelBackground lays down the editor's blank
 * label. PaintLabel then draws, inside one save/restore, the whole-sheet cells and shapes, the
 * chosen frames through PaintFrame and, off the printer, the round outline and either the sheet
 * shapes or the CD hole. Twips become device pixels by dividing by twips per pixel and rounding
 * half to even; millimetres go through twips per millimetre first.
 */
#include "LabelPainter.h"

#include "FramePainter.h"
#include "LabelDocument.h"
#include "PaintContext.h"
#include "Units.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// An empty configured area means the whole device; with no device the result is an empty
// rectangle, so the later fill draws nothing.
QRect deviceArea(QPainter& surface, const EditorBackground& bg) {
    if (!bg.area.isEmpty()) return bg.area;
    const QPaintDevice* d = surface.device();
    return d ? QRect(0, 0, d->width(), d->height()) : QRect();
}

// Draws with the caller's pen and brush. Shape 1 gets corner radii of 5 % of the width and height.
// Shape 2 gets a circle of half the width centred in the cell, so h only moves the centre: w 100
// and h 80 give radius 50 at (x+50, y+40).
void drawCellOutline(QPainter& p, const SheetSettings& sheet, const RenderState& s, double xTwips,
                     double yTwips) {
    const int x = RoundHalfEven(xTwips / s.TwipsPerPixelX);
    const int y = RoundHalfEven(yTwips / s.TwipsPerPixelY);
    const int w = RoundHalfEven(sheet.Width * s.TwipsPerMmX / s.TwipsPerPixelX);
    const int h = RoundHalfEven(sheet.Height * s.TwipsPerMmY / s.TwipsPerPixelY);
    switch (sheet.Shape) {
        case 1:
            p.drawRoundedRect(QRect(x, y, w, h), w * 0.05, h * 0.05);
            break;
        case 2: {
            const int r = RoundHalfEven(w / 2.0);
            p.drawEllipse(QPoint(x + RoundHalfEven(w / 2.0), y + RoundHalfEven(h / 2.0)), r, r);
            break;
        }
        default:
            p.drawRect(QRect(x, y, w, h));
            break;
    }
}

}  // namespace

void ClearLabelBackground(QPainter& surface, const SheetSettings& sheet, const RenderState& s,
                          const EditorBackground& bg) {
    const QRect area = deviceArea(surface, bg);
    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, false);
    // Only rounded and round labels of single-label designs get the border and shadow; every other
    // design is cleared to plain white.
    if (sheet.IsWholeSheet() || (sheet.Shape != 1 && sheet.Shape != 2)) {
        surface.fillRect(area, Qt::white);
        surface.restore();
        return;
    }
    surface.fillRect(area, bg.borderColor);
    const int w = RoundHalfEven(sheet.Width * s.TwipsPerMmX / s.TwipsPerPixelX);
    const int h = RoundHalfEven(sheet.Height * s.TwipsPerMmY / s.TwipsPerPixelY);
    const QRect label(area.topLeft(), QSize(w, h));
    const QRect shadow = label.translated(bg.shadowPixels, bg.shadowPixels);
    surface.setPen(Qt::NoPen);
    if (sheet.Shape == 1) {
        // The shadow is drawn first and the white label over it, so only the offset strip shows,
        // and with shadowPixels 0 it is hidden. For the corner radius, w 400 and h 200 give 200 ×
        // 0.15 / 2 = 15 pixels.
        const double radius = std::min(w, h) * 0.15 / 2;
        surface.setBrush(Qt::black);
        surface.drawRoundedRect(shadow, radius, radius);
        surface.setBrush(Qt::white);
        surface.drawRoundedRect(label, radius, radius);
    } else {
        const double radius = std::min(w, h) / 2.0;
        surface.setBrush(Qt::black);
        surface.drawEllipse(
            QRectF(shadow.center(), QSizeF()).adjusted(-radius, -radius, radius, radius));
        surface.setBrush(Qt::white);
        surface.drawEllipse(
            QRectF(label.center(), QSizeF()).adjusted(-radius, -radius, radius, radius));
    }
    surface.restore();
}

void PaintLabel(QPainter& surface, const LabelDocument& doc, const RenderState& s,
                const FieldReader& fields, int frameIndex, double originX, double originY,
                bool clearFirst, const EditorBackground& background) {
    const SheetSettings& sheet = doc.SheetSettings;
    const PaintContext ctx{s, sheet, fields};
    // Even with clearFirst set, a merge pass paints nothing under the frames.
    if (clearFirst && !s.MergeMode) ClearLabelBackground(surface, sheet, s, background);

    surface.save();
    surface.setBackgroundMode(Qt::TransparentMode);
    surface.setCompositionMode(QPainter::CompositionMode_SourceOver);
    surface.setRenderHint(QPainter::Antialiasing, false);
    const QPen outlinePen(Qt::black, 1);

    // Whole-sheet designs show every cell of the page with the sheet's shapes in it.
    if (sheet.IsWholeSheet() && !s.PrinterMode) {
        // Only the cells that begin on the page can be seen.
        const int rows = sheet.CellsOnPage(false), cols = sheet.CellsOnPage(true);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Cell positions come from the sheet's margins and pitches, not from
                // originX/originY: LeftMargin 5, HPitch 2 and Width 50 put column 1 at 57 mm,
                // about 3231.5 twips.
                const double x =
                    (sheet.LeftMargin + (sheet.HPitch + sheet.Width) * col) * s.TwipsPerMmX;
                const double y =
                    (sheet.TopMargin + (sheet.VPitch + sheet.Height) * row) * s.TwipsPerMmY;
                surface.setPen(outlinePen);
                surface.setBrush(Qt::NoBrush);
                drawCellOutline(surface, sheet, s, x, y);
                for (const FrameRecord& shape : doc.SheetShapes)
                    PaintFrame(surface, shape, ctx, x, y);
            }
    }

    // A negative index paints every frame not marked deleted, in stored order. A valid index
    // paints that one frame without the deleted check. An index past the end paints nothing.
    if (frameIndex < 0) {
        for (const FrameRecord& f : doc.Frames)
            if (!f.IsDeleted()) PaintFrame(surface, f, ctx, originX, originY);
    } else if (size_t(frameIndex) < doc.Frames.size()) {
        PaintFrame(surface, doc.Frames[size_t(frameIndex)], ctx, originX, originY);
    }

    if (!s.PrinterMode) {
        const int x = RoundHalfEven(originX / s.TwipsPerPixelX);
        const int y = RoundHalfEven(originY / s.TwipsPerPixelY);
        const int w = RoundHalfEven(sheet.Width * s.TwipsPerMmX / s.TwipsPerPixelX);
        const int h = RoundHalfEven(sheet.Height * s.TwipsPerMmY / s.TwipsPerPixelY);
        if (sheet.Shape == 2 && !sheet.IsWholeSheet()) {
            surface.setPen(outlinePen);
            surface.setBrush(Qt::NoBrush);
            // Qt's outline of a rectangle's ellipse reaches its right and bottom edge: this is the
            // ellipse inscribed in (x, y) to (x + w + 1, y + h + 1), edges excluded.
            surface.drawEllipse(QRect(x, y, w, h));
        }
        if (sheet.형식 == 5) {
            for (const FrameRecord& shape : doc.SheetShapes)
                PaintFrame(surface, shape, ctx, originX, originY);
        } else if (sheet.이름.contains(QLatin1String("CD"))) {
            // The disc's centre hole.
            const double diameterMm = sheet.Shape == 1 ? 23.0 : 41.0;
            // Radii are in device pixels: the 41 mm hole at 1440/25.4 twips per millimetre and 15
            // twips per pixel gives about 77.5 pixels.
            const double rx = diameterMm * s.TwipsPerMmX / s.TwipsPerPixelX / 2;
            const double ry = diameterMm * s.TwipsPerMmY / s.TwipsPerPixelY / 2;
            surface.setPen(Qt::NoPen);
            surface.setBrush(Qt::black);
            surface.drawEllipse(QPointF(x + w / 2.0, y + h / 2.0), rx, ry);
        }
    }
    surface.restore();
}
