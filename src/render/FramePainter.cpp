/*
 * Paints one design frame onto a QPainter. PaintFrame rounds the frame's box from twips (scaled
 * and offset by the origin) into a device-pixel DeviceBox, then dispatches on the frame type.
 * Shapes get ShapePen and one of the shape helpers, and pictures get paintPicture. Text receives
 * the whole label cell, barcodes a request in device twips, and postal codes only the frame's
 * top-left corner. The painter's state is saved before drawing and restored after it, so the pen,
 * brush and antialiasing changes never reach the next frame.
 */
#include "render/FramePainter.h"

#include "app/Units.h"
#include "document/FrameFields.h"
#include "document/FrameRecord.h"
#include "render/BarcodeFrame.h"
#include "render/NumberText.h"
#include "render/PicturePainter.h"
#include "render/PostalBarcode.h"
#include "render/TextFramePainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Dash patterns as a screen pixel at 100 % draws them (15 twips a pixel); on other surfaces they
// keep their length on paper, so printed dashes look like the ones on screen.
QList<qreal> dashPattern(PenStyle style) {
    switch (style) {
        case kPenDash:
            return {18, 6};
        case kPenDot:
            return {3, 3};
        case kPenDashDot:
            return {9, 6, 3, 6};
        case kPenDashDotDot:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

struct DeviceBox {
    int x0, y0, right, bottom;
    // Width and height are derived from the rounded edges, so they always match what is drawn.
    int width() const { return right - x0; }
    int height() const { return bottom - y0; }
};

// The shorter side for the square and circle variants.
void makeSquareIfAsked(DeviceBox& b, const FrameRecord& f) {
    if (!ShapeIsSquare(f)) return;
    // For example, a 100×60 box becomes 60×60, kept at its top-left corner.
    const int side = std::min(b.width(), b.height());
    b.right = b.x0 + side;
    b.bottom = b.y0 + side;
}

void drawOutline(QPainter& p, const DeviceBox& b) {
    // The fifth point repeats the first, so the polyline closes all four sides.
    const QPoint corners[] = {
        {b.x0, b.y0}, {b.x0, b.bottom}, {b.right, b.bottom}, {b.right, b.y0}, {b.x0, b.y0}};
    p.drawPolyline(corners, 5);
}

void paintRectangle(QPainter& p, const FrameRecord& f, DeviceBox b) {
    makeSquareIfAsked(b, f);
    // The fill is painted before the outline, so the outline stays on top.
    if (ShapeIsFilled(f))
        p.fillRect(QRect(b.x0, b.y0, b.width(), b.height()), ColorFromRgbValue(f.ColorF));
    drawOutline(p, b);
}

void paintRoundRectangle(QPainter& p, const FrameRecord& f, DeviceBox b) {
    makeSquareIfAsked(b, f);
    const auto typed = ParseNumber(f.Cont);
    // Ratios past one half would let the corners cross; they draw as one half.
    const double ratio = typed ? std::clamp(*typed / 100.0, 0.0, 0.5) : 0.2;
    const int r = int(std::min(b.width(), b.height()) * ratio);
    if (ShapeIsFilled(f)) {
        QPainterPath path;
        path.addRoundedRect(QRectF(b.x0, b.y0, b.width(), b.height()), r, r);
        p.fillPath(path, ColorFromRgbValue(f.ColorF));
    }
    // With no radius there are no arcs to draw, so a plain rectangle outline is drawn.
    if (r <= 0) {
        drawOutline(p, b);
        return;
    }
    const int d = 2 * r;
    // Qt angles are in sixteenths of a degree. Each arc is one quarter circle in its corner's 2r
    // square, and the four lines below join the arc ends.
    p.drawArc(QRect(b.x0, b.y0, d, d), 90 * 16, 90 * 16);
    p.drawArc(QRect(b.right - d, b.y0, d, d), 0, 90 * 16);
    p.drawArc(QRect(b.right - d, b.bottom - d, d, d), 270 * 16, 90 * 16);
    p.drawArc(QRect(b.x0, b.bottom - d, d, d), 180 * 16, 90 * 16);
    p.drawLine(b.x0 + r, b.y0, b.right - r, b.y0);
    p.drawLine(b.x0, b.y0 + r, b.x0, b.bottom - r);
    p.drawLine(b.x0 + r, b.bottom, b.right - r, b.bottom);
    p.drawLine(b.right, b.y0 + r, b.right, b.bottom - r);
}

void paintEllipse(QPainter& p, const FrameRecord& f, DeviceBox b) {
    makeSquareIfAsked(b, f);
    if (ShapeIsFilled(f)) {
        QPainterPath path;
        path.addEllipse(QRectF(b.x0, b.y0, b.width() + 1, b.height() + 1));
        p.fillPath(path, ColorFromRgbValue(f.ColorF));
    }
    p.drawEllipse(QRect(b.x0, b.y0, b.width(), b.height()));
}

void paintLine(QPainter& p, const FrameRecord& f, const DeviceBox& b) {
    // Any other direction value draws nothing.
    switch (LineDirectionOf(f)) {
        case kLineFalling:
            p.drawLine(b.x0, b.y0, b.right, b.bottom);
            break;
        case kLineRising:
            p.drawLine(b.right, b.y0, b.x0, b.bottom);
            break;
        case kLineHorizontal:
            p.drawLine(b.x0, b.y0, b.right, b.y0);
            break;
        case kLineVertical:
            p.drawLine(b.x0, b.y0, b.x0, b.bottom);
            break;
        default:
            break;
    }
}

void paintPicture(QPainter& p, const FrameRecord& f, const PaintContext& ctx, const DeviceBox& b,
                  double scale) {
    // Design-only pictures never reach paper.
    if (PictureDesignOnly(f) && ctx.state.PrinterMode) return;
    const PictureFit fit = PictureFitMode(f);
    const Picture picture = FramePicture(f, ctx.fields);
    if (picture.isNull()) return;
    QRect dest(b.x0, b.y0, 0, 0);
    // Other fit modes pass only the top-left corner with an empty size, leaving the placement to
    // DrawPicture together with the frame's twip size.
    if (fit == kFitStretch || fit == kFitNaturalSize) {
        dest.setSize({b.width(), b.height()});
    } else if (fit == kFitKeepProportions) {
        const QSizeF natural = PictureSizeTwips(picture);
        // An empty natural size would divide by zero in the proportion test.
        if (natural.isEmpty()) return;
        double w = f.Width, h = f.Height;
        // The side that would overflow is shrunk. For example, a 3000×1000 frame with a 1500×1500
        // picture compares 2 with 0.67, so the width becomes 1500×1000/1500 = 1000.
        if (f.Width / natural.width() > f.Height / natural.height())
            w = natural.width() * f.Height / natural.height();
        else
            h = natural.height() * f.Width / natural.width();
        dest.setSize({RoundHalfEven(w * scale / ctx.state.TwipsPerPixelX),
                      RoundHalfEven(h * scale / ctx.state.TwipsPerPixelY)});
    }
    DrawPicture(p, picture, fit, dest, f.Width, f.Height);
}

}  // namespace

QPen ShapePen(const FrameRecord& frame, const RenderState& state) {
    const PenStyle style = PenStyleOf(frame);
    if (style == kPenNone) return QPen(Qt::NoPen);
    int width = PenWidth(frame);
    // Printer mode doubles the pen width.
    if (state.PrinterMode) width *= 2;
    QPen pen(ColorFromRgbValue(frame.ColorB), std::max(width, 0));
    pen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> pattern = dashPattern(style);
    // Solid pens get square caps; dashed pens get flat caps so the caps do not lengthen each dash.
    if (pattern.isEmpty()) {
        pen.setCapStyle(Qt::SquareCap);
        return pen;
    }
    // Qt measures dash patterns in pen widths.
    const double unit = 15.0 / state.TwipsPerPixelX / std::max(width, 1);
    QList<qreal> scaled;
    for (qreal v : pattern) scaled << std::max(v * unit, 0.5);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(scaled);
    return pen;
}

void PaintFrame(QPainter& surface, const FrameRecord& f, const PaintContext& ctx, double originX,
                double originY, double scale) {
    const RenderState& s = ctx.state;
    DeviceBox b;
    // The left edge and the size are rounded separately, so a frame's pixel size does not change
    // with its position.
    b.x0 = RoundHalfEven((f.Left * scale + originX) / s.TwipsPerPixelX);
    b.y0 = RoundHalfEven((f.Top * scale + originY) / s.TwipsPerPixelY);
    b.right = b.x0 + RoundHalfEven(f.Width * scale / s.TwipsPerPixelX);
    b.bottom = b.y0 + RoundHalfEven(f.Height * scale / s.TwipsPerPixelY);

    surface.save();
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.setBrush(Qt::NoBrush);
    switch (f.Type) {
        case kFrameRect:
        case kFrameRoundRect:
        case kFrameEllipse:
        case kFrameLine:
            surface.setPen(ShapePen(f, s));
            if (f.Type == kFrameRect)
                paintRectangle(surface, f, b);
            else if (f.Type == kFrameRoundRect)
                paintRoundRectangle(surface, f, b);
            else if (f.Type == kFrameEllipse)
                paintEllipse(surface, f, b);
            else
                paintLine(surface, f, b);
            break;
        case kFramePicture:
            paintPicture(surface, f, ctx, b, scale);
            break;
        case kFrameText: {
            // Text frames receive the whole label cell (sheet size in millimetres converted to
            // twips and scaled, at the origin), not the frame's box.
            const QRectF cell(originX, originY, ctx.sheet.Width * scale * s.TwipsPerMmX,
                              ctx.sheet.Height * scale * s.TwipsPerMmY);
            PaintTextFrame(surface, ctx, f, cell);
            break;
        }
        case kFrameBarcode: {
            surface.setPen(QPen(Qt::black, 1));
            const BarcodeContent content = BarcodeContent::Split(f.Cont);
            BarcodeRequest r;
            // Unlike the other frames, the barcode box stays in device twips (scaled design twips
            // plus origin, times zoom), and PaintBarcode converts it to pixels.
            r.leftTwips = RoundHalfEven((f.Left * scale + originX) * s.Zoom);
            r.topTwips = RoundHalfEven((f.Top * scale + originY) * s.Zoom);
            r.widthTwips = RoundHalfEven(f.Width * scale * s.Zoom);
            r.heightTwips = RoundHalfEven(f.Height * scale * s.Zoom);
            r.data = content.data;
            r.symbology = BarcodeSymbology(f);
            const int bits = BarcodeOptionBits(f);
            // Bits 0 to 3 of the frame's option value become the four option flags.
            for (int i = 0; i < 4; ++i) r.options[i] = (bits >> i) & 1;
            r.orientation = BarcodeOrientation(f);
            r.fontName = content.fontName;
            r.fontSize = content.fontSize;
            PaintBarcode(surface, ctx, r);
            break;
        }
        case kFramePostCode:
            // Only the frame's scaled top-left corner in twips is passed; the frame's width and
            // height are not used here.
            PaintPostalBarcode(surface, ctx, originX + f.Left * scale, originY + f.Top * scale,
                               f.Cont);
            break;
        default:
            break;
    }
    surface.restore();
}
