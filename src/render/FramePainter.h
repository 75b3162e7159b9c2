#pragma once
// Paints one frame record: shapes, lines and pictures here; texts, barcodes and postal barcodes
// through their own painters.

#include "render/PaintContext.h"

#include <QPen>

class QPainter;
struct FrameRecord;

// Paints `frame` with its top-left corner at (originX + Left × scale, originY + Top × scale) design
// twips. `scale` is 1 except in reduced previews of a sheet.
void PaintFrame(QPainter& surface, const FrameRecord& frame, const PaintContext& ctx,
                double originX, double originY, double scale = 1.0);

// The pen of a shape or line frame: its PenStyleOf, PenWidth device pixels (doubled on the
// printer) and colour ColorB.
QPen ShapePen(const FrameRecord& frame, const RenderState& state);
