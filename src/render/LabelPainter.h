#pragma once
// Paints one label of a design at an origin: the editor's blank label, the cell outlines and sheet
// shapes of whole-sheet designs, the frames in order, and the editor-only marks of round and CD
// labels. The same call serves the work area, the preview, PDF and the printer; only the render
// state differs.

#include "render/FieldReader.h"
#include "render/RenderState.h"

#include <QColor>
#include <QRect>

class QPainter;
struct LabelDocument;
struct SheetSettings;

// How the editor's work area looks around the label when it is cleared.
struct EditorBackground {
    QRect area;  // the work area in device pixels; empty: the whole device
    QColor borderColor = QColor(128, 128, 128);  // the grey around rounded and round labels
    int shadowPixels = 0;                        // drop-shadow offset to the lower right
};

// Paints frame `frameIndex` of `doc` (-1: every frame, in order) with the label's top-left corner
// at (originX, originY) design twips. `clearFirst` clears the editor's label first (never during a
// print or preview pass).
void PaintLabel(QPainter& surface, const LabelDocument& doc, const RenderState& state,
                const FieldReader& fields, int frameIndex, double originX, double originY,
                bool clearFirst, const EditorBackground& background = {});

// The label's outline at a cell whose top-left corner is (xTwips, yTwips) device twips: a black
// 1-pixel rectangle, rounded rectangle or circle by the sheet's label shape. Cut lines on paper and
// the cells of whole-sheet designs on screen.
void DrawCellOutline(QPainter& surface, const SheetSettings& sheet, const RenderState& state,
                     double xTwips, double yTwips);

// The editor's blank label: white for plain and whole-sheet designs; rounded and round labels stand
// white on the border colour with a black drop shadow.
void ClearLabelBackground(QPainter& surface, const SheetSettings& sheet, const RenderState& state,
                          const EditorBackground& background = {});
