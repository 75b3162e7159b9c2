#pragma once
// Geometry of frames on the work area: the box a rotated text frame covers, and the eight handle
// points around a box.

#include <QPointF>
#include <QRectF>

#include <array>

struct FrameRecord;

// The axis-aligned box of a frame in design twips. A text frame with a non-zero angle (`Tag`, in
// degrees) covers the box of its rectangle turned about its centre; `corners` then receives the
// turned rectangle's corners (otherwise the rectangle's own). Every other frame keeps its
// rectangle.
QRectF FrameBounds(const FrameRecord& frame, std::array<QPointF, 4>* corners = nullptr);

// The centres of the eight handles of a box: 0 top-right, 1 top-middle, 2 top-left, 3 middle-left,
// 4 bottom-left, 5 bottom-middle, 6 bottom-right, 7 middle-right.
std::array<QPointF, 8> HandlePoints(const QRectF& box);

// A box given by left, top, width, height; width and height may be 0 (QRectF would call such a
// box empty and drop it from intersections).
inline bool BoxesTouch(const QRectF& a, const QRectF& b) {
    return a.left() <= b.left() + b.width() && b.left() <= a.left() + a.width() &&
           a.top() <= b.top() + b.height() && b.top() <= a.top() + a.height();
}
inline bool BoxContains(const QRectF& box, const QPointF& p) {
    return p.x() >= box.left() && p.x() <= box.left() + box.width() && p.y() >= box.top() &&
           p.y() <= box.top() + box.height();
}
