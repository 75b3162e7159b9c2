/*
 * Paints a calibration page on an A4 portrait paged device, turning millimetres into device pixels
 * through the device's logical resolution. It draws a 30 mm corner at the device origin, two
 * blocks of message texts, and a second 30 mm corner whose point sits at PaperPlacement's right
 * and lower mark positions.
 */
#include "CalibrationSheet.h"

#include "Messages.h"
#include "PaperPlacement.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

bool PrintCalibrationSheet(QPagedPaintDevice& paper, QString* error) {
    paper.setPageSize(QPageSize(QPageSize::A4));
    paper.setPageOrientation(QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&paper)) {
        // The caller may pass a null `error` to skip the message; the two texts are joined by a
        // blank line.
        if (error) *error = wlGetText(2336) + QStringLiteral("\r\n\r\n") + wlGetText(2337);
        return false;
    }
    // 25.4 mm per inch: at 600 dpi one millimetre is about 23.6 pixels.
    const double pxPerMmX = paper.logicalDpiX() / 25.4;
    const double pxPerMmY = paper.logicalDpiY() / 25.4;
    auto at = [&](double xMm, double yMm) { return QPointF(xMm * pxPerMmX, yMm * pxPerMmY); };

    QFont font(wlGetText(9001));
    font.setPointSizeF(9);
    p.setFont(font);
    // The pen is 0.1 mm wide but at least one pixel, so a low-resolution device still shows the
    // lines; flat caps keep each 30 mm arm from growing past its end points.
    p.setPen(QPen(Qt::black, std::max(1.0, 0.1 * pxPerMmX), Qt::SolidLine, Qt::FlatCap));
    const double line = QFontMetricsF(font, &paper).lineSpacing();
    // Texts hang from their top edge at the given place, one line below the other.
    auto text = [&](double xMm, double yPx, int message) {
        // Only x is converted from millimetres; `yPx` is already in pixels, so each call's
        // returned y steps down by the font's line spacing.
        const QPointF origin = at(xMm, 0);
        p.drawText(QPointF(origin.x(), yPx + QFontMetricsF(font, &paper).ascent()),
                   wlGetText(message));
        return yPx + line;
    };

    // The first text block begins 30 mm below the origin.
    double y = at(0, 30).y();
    y = text(20, y, 2331);
    text(20, y, 2332);
    // The printer's origin: along the top and down the left edge.
    p.drawLine(at(0, 0), at(30, 0));
    p.drawLine(at(0, 0), at(0, 30));

    y = at(0, 200).y();
    y = text(40, y, 2333);
    y = text(30, y, 2334);
    text(20, y, 2335);
    const double right = PaperPlacement::kRightMarkMm;
    const double lower = PaperPlacement::kLowerMarkMm;
    // Both arms run from the mark point leftward and upward, so the corner's point is the mark
    // itself.
    p.drawLine(at(right, lower), at(right - 30, lower));
    p.drawLine(at(right, lower), at(right, lower - 30));
    p.end();
    return true;
}
