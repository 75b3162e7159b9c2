#pragma once
// The scaled drawing of a label sheet in a picture box: the page, every cell in printing order
// (cells before the start cell dotted), the sheet's shapes and picture, and the cell count; a
// click on a cell chooses the start cell.

#include "document/FrameRecord.h"
#include "document/SheetSettings.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <vector>

class QPainter;

// Paints one shape at an origin in preview twips, scaled (preview twips per design twip).
using ShapePainter = std::function<void(QPainter& painter, const FrameRecord& shape, double originX,
                                        double originY, double scale)>;

struct SheetPreviewInput {
    QSizeF boxTwips;            // the picture box, in twips
    double twipsPerPixel = 15;  // the screen's
    double clickX = 0;          // twips; with clickY 0 the start cell given directly
    double clickY = 0;
    int shapeMode = kSheetCut;  // kSheetShapeOverlay: paint the shapes in every cell
    bool fillDown = false;      // cells run down the columns first
    std::vector<FrameRecord> shapes;
    ShapePainter paintShape;  // draws nothing when not set
    QImage label;             // a design's label, drawn into every cell (none when null)
};

// Draws the sheet with the painter (whose coordinates are pixels of the box) and returns the
// start cell, which is also stored in the sheet.
int DrawSheetPreview(QPainter& painter, SheetSettings& sheet, const SheetPreviewInput& input);

// The start cell chosen by a click at (x, y) twips in a box, without drawing.
int StartCellFromClick(const SheetSettings& sheet, QSizeF boxTwips, double clickX, double clickY,
                       bool fillDown);
