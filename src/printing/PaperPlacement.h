#pragma once
// Where a print pass puts the sheet on the paper: the distance from the paper's corner to the
// device's origin, and the scale correction of the printer, either from the printer's physical
// offsets or from the user's calibration (section "print" of the settings).

#include "app/SettingsStore.h"

#include <QPointF>

class QPagedPaintDevice;

struct PaperPlacement {
    double offsetXMm = 0;  // subtracted from every position across and down
    double offsetYMm = 0;
    double scaleX = 1;  // multiplies every cell position
    double scaleY = 1;

    // The calibration sheet draws its right mark 180 mm and its lower mark 250 mm from the
    // printer's origin on A4 paper.
    static constexpr double kRightMarkMm = 180;
    static constexpr double kLowerMarkMm = 250;
    static constexpr double kA4WidthMm = 210;
    static constexpr double kA4HeightMm = 297;

    // With "AutoMargin": the printer's physical offsets and no scaling. Otherwise the measured
    // margins: offsets left and top; across, a right mark measured `right` mm from the paper's
    // edge means the printer drew 180 mm as 210 − left − right mm, so positions are scaled by
    // 180 ÷ (210 − left − right) (1 when right is 0); down likewise with 250, 297, top and bottom.
    // Landscape sheets swap the axes.
    static PaperPlacement From(const Settings::Calibration& calibration, bool landscape,
                               QPointF physicalOffsetMm);

    // The distance from the paper's corner to the painter's origin on a paged device, as its
    // page layout gives it (0 in full-page mode).
    static QPointF PhysicalOffsetMm(const QPagedPaintDevice& device);
};
