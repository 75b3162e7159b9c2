#include "render/PostalBarcode.h"

#include "render/barcode/PostalBarcodePainter.h"

void PaintPostalBarcode(QPainter& surface, const PaintContext& ctx, double xTwips, double yTwips,
                        const QString& content) {
    if (content.isEmpty()) return;
    // A field that cannot be read (no list, no such field) gives no digits, so nothing is drawn.
    const QString code = content.startsWith(QLatin1String("{#"))
                             ? ctx.fields.Text(content.mid(2)).value_or(QString())
                             : content;
    const RenderState& s = ctx.state;
    if (s.TwipsPerPixelX <= 0 || s.TwipsPerPixelY <= 0) return;
    // Millimetres on the device's own scale; on screen the twips per pixel carry the zoom.
    PaintPostalBarcode(surface, code, QPointF(xTwips / s.TwipsPerPixelX, yTwips / s.TwipsPerPixelY),
                       s.TwipsPerMmX / s.TwipsPerPixelX, s.TwipsPerMmY / s.TwipsPerPixelY);
}
