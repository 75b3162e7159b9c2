/*
 * Draws one millimetre ruler strip. It picks a detail level from the zoom, converts tick lengths
 * and millimetre positions to pixels through the state's twips-per-pixel and twips-per-millimetre,
 * then walks the millimetres from startMm, drawing ticks on the edge next to the work area and a
 * centimetre number by each long tick. The painter is saved and restored, so the caller's pen,
 * font and hints come back unchanged.
 */
#include "render/Ruler.h"

#include "app/Units.h"
#include "render/RenderState.h"

#include <QFont>
#include <QPainter>

void DrawRuler(QPainter& p, const QSize& size, bool horizontal, int startMm, const RenderState& s) {
    // Level 1 at zoom 1 and above, 2 from 0.5, 3 below. The level sets the millimetre step and
    // divides every tick length; for example, zoom 0.75 gives level 2 and a 2 mm step.
    const int level = s.Zoom >= 1.0 ? 1 : s.Zoom >= 0.5 ? 2 : 3;
    const int step = level == 1 ? 1 : level == 2 ? 2 : 4;
    // Lengths are in twips of the unzoomed screen, like the work area's own pixels.
    const double twipsPerPixel = (horizontal ? s.TwipsPerPixelX : s.TwipsPerPixelY) * s.Zoom;
    const double twipsPerMm = horizontal ? s.TwipsPerMmX : s.TwipsPerMmY;
    // Rounded twice, first in twips and then in pixels. With twipsPerPixel 11.25 at level 2, 300 /
    // 2 = 150 twips becomes 150 / 11.25 = 13.33, so 13 px.
    const int longTick = RoundHalfEven(RoundHalfEven(300.0 / level) / twipsPerPixel);
    const int mediumTick = RoundHalfEven(RoundHalfEven(150.0 / level) / twipsPerPixel);
    const int shortTick = RoundHalfEven(RoundHalfEven(70.0 / level) / twipsPerPixel);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);

    const int length = horizontal ? size.width() : size.height();
    const int edge = (horizontal ? size.height() : size.width()) - 1;
    const double endMm = startMm + length * twipsPerPixel / twipsPerMm / s.Zoom;
    // Ticks stay on the millimetre grid of their spacing, so centimetre marks are never skipped.
    int v = startMm;
    while (((v % step) + step) % step != 0) ++v;
    // v is now the first multiple of step at or after startMm. The double modulo handles negative
    // starts: startMm −3 with step 4 gives (−3 + 4) % 4 = 1, so v climbs to 0.
    for (; v <= endMm; v += step) {
        const int at =
            RoundHalfEven(RoundHalfEven((v - startMm) * twipsPerMm * s.Zoom) / twipsPerPixel);
        int tick = 0;
        // Multiples of 10 always get a long tick. Multiples of 5 get a medium tick only at levels
        // 1 and 2, and the rest get a short tick only at level 1. A zero length draws neither tick
        // nor number.
        if (v % 10 == 0)
            tick = longTick;
        else if (v % 5 == 0)
            tick = level < 3 ? mediumTick : 0;
        else
            tick = level < 2 ? shortTick : 0;
        if (tick == 0) continue;
        if (horizontal)
            p.drawLine(at, edge, at, edge - tick + 1);
        else
            p.drawLine(edge, at, edge - tick + 1, at);
        if (v % 10 != 0) continue;
        // The number is in centimetres: 2 px right of the tick at the top on the horizontal ruler,
        // and at the left just below the tick on the vertical one.
        const QString number = QString::number(v / 10);
        if (horizontal)
            p.drawText(QPoint(at + 2, p.fontMetrics().ascent()), number);
        else
            p.drawText(QPoint(1, at + (level == 3 ? 1 : 2) + p.fontMetrics().ascent()), number);
    }
    p.restore();
}
