/*
 * Works out where a print pass places the sheet on the paper. From takes either the device's
 * physical offset, which PhysicalOffsetMm reads from a paged device's layout, or the user's
 * measured margins turned into offsets and per-axis scales.
 */
#include "printing/PaperPlacement.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace {

// The scale that stretches `markMm` as drawn to where it belongs; 1 without a measurement or
// with margins that leave no paper.
double scaleFor(double markMm, double paperMm, double nearMm, double farMm) {
    // A far margin of 0 counts as no measurement, so that axis is not scaled.
    if (farMm == 0) return 1;
    const double drawn = paperMm - nearMm - farMm;
    // Example: left 10 and right 15 give drawn = 210 − 25 = 185, so the scale is 180 ÷ 185 ≈
    // 0.973.
    return drawn > 0 ? markMm / drawn : 1;
}

}  // namespace

PaperPlacement PaperPlacement::From(const Settings::Calibration& c, bool landscape,
                                    QPointF physicalOffsetMm) {
    PaperPlacement p;
    if (c.autoMargin) {
        p.offsetXMm = physicalOffsetMm.x();
        p.offsetYMm = physicalOffsetMm.y();
        return p;
    }
    const double a = scaleFor(kRightMarkMm, kA4WidthMm, c.leftMm, c.rightMm);
    const double b = scaleFor(kLowerMarkMm, kA4HeightMm, c.topMm, c.bottomMm);
    // Landscape: the measured top margin and down scale apply across, and the left margin and
    // across scale apply down.
    if (landscape) {
        p.offsetXMm = c.topMm;
        p.offsetYMm = c.leftMm;
        p.scaleX = b;
        p.scaleY = a;
    } else {
        p.offsetXMm = c.leftMm;
        p.offsetYMm = c.topMm;
        p.scaleX = a;
        p.scaleY = b;
    }
    return p;
}

QPointF PaperPlacement::PhysicalOffsetMm(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    // An invalid layout or full-page mode puts the painter's origin at the paper's corner, so the
    // offset is zero.
    if (!layout.isValid() || layout.mode() == QPageLayout::FullPageMode) return {};
    return layout.paintRect(QPageLayout::Millimeter).topLeft();
}
