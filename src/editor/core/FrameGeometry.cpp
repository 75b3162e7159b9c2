/*
 * Works out the axis-aligned box a frame covers, turning a rotated text frame's rectangle about
 * its centre, and the handle positions around any box.
 */
#include "editor/core/FrameGeometry.h"

#include "document/FrameFields.h"

#include "app/Units.h"
#include "document/FrameRecord.h"

#include <algorithm>
#include <cmath>

QRectF FrameBounds(const FrameRecord& f, std::array<QPointF, 4>* corners) {
    const QRectF own(f.Left, f.Top, f.Width, f.Height);
    if (f.Type != kFrameText || !TextRotated(f)) {
        if (corners)
            *corners = {own.topLeft(), QPointF(own.left() + own.width(), own.top()),
                        QPointF(own.left(), own.top() + own.height()),
                        QPointF(own.left() + own.width(), own.top() + own.height())};
        return own;
    }
    // Single precision throughout, as the frame's own fields are.
    const float theta = float(f.Tag) * 0.017453288659453392f;
    const float s = std::sin(theta), c = std::cos(theta);
    const float w = f.Width, h = f.Height;
    // Check at angle 0, where s is 0 and c is 1: bx, by is (Left + w/2, Top), p0 is (Left, Top),
    // p1 (Left + w, Top) and p2 (Left, Top + h), the same corner order as the unrotated branch.
    const float bx = float(RoundHalfEven(f.Left + w / 2 - s * h / 2));
    const float by = float(RoundHalfEven(f.Top + h / 2 - c * h / 2));
    const float p0x = float(RoundHalfEven(bx - c * w / 2)),
                p0y = float(RoundHalfEven(by + s * w / 2));
    // Each corner is rounded before the next is derived from it, and p3 completes the
    // parallelogram from the three rounded corners, so all four stay consistent.
    const float p1x = float(RoundHalfEven(p0x + c * w)), p1y = float(RoundHalfEven(p0y - s * w));
    const float p2x = float(RoundHalfEven(p0x + s * h)), p2y = float(RoundHalfEven(p0y + c * h));
    const float p3x = p1x + p2x - p0x, p3y = p1y + p2y - p0y;
    if (corners)
        *corners = {QPointF(p0x, p0y), QPointF(p1x, p1y), QPointF(p2x, p2y), QPointF(p3x, p3y)};
    const float l = std::min({p0x, p1x, p2x, p3x}), t = std::min({p0y, p1y, p2y, p3y});
    const float r = std::max({p0x, p1x, p2x, p3x}), b = std::max({p0y, p1y, p2y, p3y});
    return QRectF(l, t, r - l, b - t);
}

std::array<QPointF, 8> HandlePoints(const QRectF& box) {
    const double l = box.left(), t = box.top(), w = box.width(), h = box.height();
    return {QPointF(l + w, t),     QPointF(l + w / 2, t),    QPointF(l, t),
            QPointF(l, t + h / 2), QPointF(l, t + h),        QPointF(l + w / 2, t + h),
            QPointF(l + w, t + h), QPointF(l + w, t + h / 2)};
}
