/*
 * Computes new positions and sizes for a set of frame boxes, and the snapping shift of a dragged
 * box, working only on QRectF values. ArrangeBox gives the box a frame is handled by. ArrangeBoxes
 * maps a list of such boxes to the arranged list, in the same order, and hands spreading to a
 * local helper. MakeSnapTargets gathers the candidate positions once. SnapMove then calls
 * SnapShift once per axis for each drag offset.
 */
#include "editor/core/FrameArrange.h"

#include "document/FrameFields.h"

#include "app/Units.h"
#include "document/FrameRecord.h"
#include "editor/core/FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

QRectF ArrangeBox(const FrameRecord& f) {
    QRectF b = FrameBounds(f);
    // A line keeps its length along the direction it runs but gets zero thickness, so it aligns
    // and snaps by the edge it is drawn on rather than by its whole box.
    if (f.Type == kFrameLine && LineDirectionOf(f) == kLineHorizontal) b.setHeight(0);
    if (f.Type == kFrameLine && LineDirectionOf(f) == kLineVertical) b.setWidth(0);
    return b;
}

namespace {

double right(const QRectF& b) {
    return b.left() + b.width();
}
double bottom(const QRectF& b) {
    return b.top() + b.height();
}
QRectF movedTo(const QRectF& b, double left, double top) {
    return QRectF(RoundHalfEven(left), RoundHalfEven(top), b.width(), b.height());
}

// ArrangeBoxes only calls this with three or more boxes, which the fixed ends and the division by
// the count minus one rely on.
std::vector<QRectF> spread(const std::vector<QRectF>& boxes, bool across) {
    const auto start = [across](const QRectF& b) { return across ? b.left() : b.top(); };
    const auto length = [across](const QRectF& b) { return across ? b.width() : b.height(); };
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return start(boxes[a]) < start(boxes[b]); });
    // The first and the last stay; the others share the room between them.
    const QRectF& first = boxes[order.front()];
    const QRectF& last = boxes[order.back()];
    const double lastEnd = start(last) + length(last);
    double used = 0;
    for (size_t i : order) used += length(boxes[i]);
    // Example across: boxes at left 0 width 10, left 50 width 10 and left 100 width 20 give
    // lastEnd 120 and used 40, so gap = (120 - 0 - 40) / 2 = 40 and the middle box goes to 0 + 10
    // + 40 = 50. Overlapping boxes can make the gap negative.
    const double gap = (lastEnd - start(first) - used) / double(boxes.size() - 1);
    std::vector<QRectF> out = boxes;
    double at = start(first);
    for (size_t k = 0; k < order.size(); ++k) {
        const QRectF& b = boxes[order[k]];
        // Only inner boxes are written, but at still advances past the first box, so the others
        // are placed counting from the first's start.
        if (k > 0 && k + 1 < order.size())
            out[order[k]] = across ? movedTo(b, at, b.top()) : movedTo(b, b.left(), at);
        at += length(b) + gap;
    }
    return out;
}

}  // namespace

std::vector<QRectF> ArrangeBoxes(Arrangement how, const std::vector<QRectF>& boxes, int reference,
                                 QSizeF label) {
    std::vector<QRectF> out = boxes;
    const size_t n = boxes.size();
    const bool labelWide = how == Arrangement::LabelCentreX || how == Arrangement::LabelCentreY;
    const bool spreads = how == Arrangement::SpreadX || how == Arrangement::SpreadY;
    // One box is enough for centring on the label, spreading needs three, and the rest need two;
    // with fewer the boxes come back unchanged.
    if (n < (labelWide ? 1u : spreads ? 3u : 2u)) return out;
    if (spreads) return spread(boxes, how == Arrangement::SpreadX);
    if (labelWide) {
        // The whole selection moves by one shift, so the boxes keep their places relative to each
        // other. Example: label width 1000 and a united box at left 100, width 300 give dx = (1000
        // - 300) / 2 - 100 = 250.
        QRectF all = boxes.front();
        for (const QRectF& b : boxes) all = all.united(b);
        const double dx = how == Arrangement::LabelCentreX
                              ? RoundHalfEven((label.width() - all.width()) / 2 - all.left())
                              : 0;
        const double dy = how == Arrangement::LabelCentreY
                              ? RoundHalfEven((label.height() - all.height()) / 2 - all.top())
                              : 0;
        for (QRectF& b : out) b.translate(dx, dy);
        return out;
    }
    // An index outside the list leaves every box as it was.
    if (reference < 0 || size_t(reference) >= n) return out;
    const QRectF r = boxes[size_t(reference)];
    for (size_t i = 0; i < n; ++i) {
        const QRectF& b = boxes[i];
        switch (how) {
            case Arrangement::Left:
                out[i] = movedTo(b, r.left(), b.top());
                break;
            case Arrangement::Right:
                out[i] = movedTo(b, right(r) - b.width(), b.top());
                break;
            case Arrangement::Top:
                out[i] = movedTo(b, b.left(), r.top());
                break;
            case Arrangement::Bottom:
                out[i] = movedTo(b, b.left(), bottom(r) - b.height());
                break;
            case Arrangement::CentreX:
                out[i] = movedTo(b, r.left() + (r.width() - b.width()) / 2, b.top());
                break;
            case Arrangement::CentreY:
                out[i] = movedTo(b, b.left(), r.top() + (r.height() - b.height()) / 2);
                break;
            case Arrangement::SameWidth:
                out[i].setWidth(r.width());
                break;
            case Arrangement::SameHeight:
                out[i].setHeight(r.height());
                break;
            default:
                break;
        }
    }
    return out;
}

SnapTargets MakeSnapTargets(const std::vector<QRectF>& others, QSizeF label, double gridX,
                            double gridY) {
    SnapTargets t;
    t.gridX = gridX;
    t.gridY = gridY;
    t.xs = {0, label.width() / 2, label.width()};
    t.ys = {0, label.height() / 2, label.height()};
    for (const QRectF& b : others) {
        t.xs.insert(t.xs.end(), {b.left(), b.left() + b.width() / 2, right(b)});
        t.ys.insert(t.ys.end(), {b.top(), b.top() + b.height() / 2, bottom(b)});
    }
    return t;
}

double SnapShift(const std::vector<double>& edges, const std::vector<double>& targets, double grid,
                 double reach, std::optional<double>* guide) {
    double best = 0, bestDistance = reach + 1;
    std::optional<double> bestGuide;
    for (double e : edges) {
        for (double t : targets) {
            const double d = std::abs(t - e);
            if (d <= reach && d < bestDistance) {
                best = t - e;
                bestDistance = d;
                bestGuide = t;
            }
        }
    }
    // The grid is tried only when no frame or label position is within reach, so those win even
    // when a grid line is nearer.
    if (grid > 0 && !bestGuide) {
        for (double e : edges) {
            // Example: grid 50 and edge 123 give round(2.46) * 50 = 100, a distance of 23, which
            // snaps only if reach is at least 23.
            const double t = std::round(e / grid) * grid;
            const double d = std::abs(t - e);
            if (d <= reach && d < bestDistance) {
                best = t - e;
                bestDistance = d;
                bestGuide.reset();
            }
        }
    }
    if (guide) *guide = bestGuide;
    return bestDistance <= reach ? best : 0;
}

SnapResult SnapMove(const QRectF& box, QPointF offset, const SnapTargets& targets, double reachX,
                    double reachY) {
    const QRectF b = box.translated(offset);
    std::optional<double> gx, gy;
    const double dx = SnapShift({b.left(), b.left() + b.width() / 2, right(b)}, targets.xs,
                                targets.gridX, reachX, &gx);
    const double dy = SnapShift({b.top(), b.top() + b.height() / 2, bottom(b)}, targets.ys,
                                targets.gridY, reachY, &gy);
    SnapResult r;
    r.offset = offset + QPointF(dx, dy);
    // The x snap yields a vertical guide and the y snap a horizontal one; an axis that snapped to
    // the grid or not at all adds none.
    if (gx) r.guides.push_back({true, *gx});
    if (gy) r.guides.push_back({false, *gy});
    return r;
}
