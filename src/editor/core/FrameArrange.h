#pragma once
// Aligning, spacing and sizing frames against each other and the label, and snapping a dragged
// box to the other frames, the label and the millimetre grid. Pure geometry on boxes in design
// twips; DesignEditor applies the results to the frames.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

struct FrameRecord;

enum class Arrangement {
    Left,
    Right,
    Top,
    Bottom,
    CentreX,  // the centres on one vertical line
    CentreY,  // the centres on one horizontal line
    SpreadX,  // equal gaps from left to right (three or more)
    SpreadY,
    SameWidth,
    SameHeight,
    LabelCentreX,  // the selection's box centred on the label, across
    LabelCentreY,
};

// The command's name (a message number), also the name of its undo step.
inline int ArrangementName(Arrangement how) {
    return 4631 + int(how);
}

// The box a frame is aligned and snapped by: its bounds (the turned box of a rotated text), a
// horizontal line's box flattened onto the line it draws along its top, a vertical line's onto its
// left edge.
QRectF ArrangeBox(const FrameRecord& f);

// The boxes after `how`: `reference` is the index of the box the others align to and take the size
// of; `label` the work area. Boxes are moved by whole twips. An arrangement that needs more boxes
// than given (two, three for spreading, one for centring on the label) returns them unchanged.
std::vector<QRectF> ArrangeBoxes(Arrangement how, const std::vector<QRectF>& boxes, int reference,
                                 QSizeF label);

// A guide shown while a snap holds: the line x = at (vertical) or y = at.
struct SnapGuide {
    bool vertical = true;
    double at = 0;
    bool operator==(const SnapGuide&) const = default;
};

// Where a dragged box's edges and centre may snap to: the edges and centres of the other frames
// and the label on each axis, and a grid step (0: no grid).
struct SnapTargets {
    std::vector<double> xs, ys;
    double gridX = 0, gridY = 0;
};
SnapTargets MakeSnapTargets(const std::vector<QRectF>& others, QSizeF label, double gridX,
                            double gridY);

// The shift that brings the nearest of `edges` (positions on one axis) onto a target within
// `reach`; a frame or the label within reach wins over the grid. `guide` receives the target when
// it is a frame's or the label's. Zero when nothing is within reach.
double SnapShift(const std::vector<double>& edges, const std::vector<double>& targets, double grid,
                 double reach, std::optional<double>* guide);

// The offset of a box moved by `offset` after snapping its left, centre and right (top, middle,
// bottom) within `reach`; guides for the snaps that hold.
struct SnapResult {
    QPointF offset;
    std::vector<SnapGuide> guides;
};
SnapResult SnapMove(const QRectF& box, QPointF offset, const SnapTargets& targets, double reachX,
                    double reachY);
