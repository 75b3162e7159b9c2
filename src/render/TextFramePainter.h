#pragma once
// Lays out and draws a text frame: runs from the markup, lines broken at LF and (with word wrap) at
// the frame width character by character, squeezed to fit when wrap is off, aligned per
// paragraph, placed top, middle, bottom or spread, rotated about the frame's centre, and cut after
// the last line that fits.

#include "render/PaintContext.h"

#include <QRectF>
#include <QString>

class QFontMetricsF;
class QPainter;
struct FrameRecord;

// Width and height in device pixels of `text` in the font of `metrics`; an empty text has no width.
struct TextExtent {
    double width = 0;
    double height = 0;
};
TextExtent MeasureText(const QFontMetricsF& metrics, const QString& text);

// Whether the first line of a text frame fits its height; a frame whose first line does not is
// drawn empty. `surface` is the painter the frame is drawn with (its device's fonts).
bool TextFirstLineFits(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame);

// Paints a text frame. `cellTwips` is the label cell in design twips (origin and size).
void PaintTextFrame(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame,
                    const QRectF& cellTwips);
