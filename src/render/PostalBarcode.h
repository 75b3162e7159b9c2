#pragma once
// The Korean postal barcode of a postal-barcode frame. The frame painter calls PaintPostalBarcode
// for every such frame, which reads a linked field and hands the code to the barcode library.

#include "render/PaintContext.h"

#include <QString>

class QPainter;

// `xTwips`, `yTwips`: the frame's top-left corner in design twips on the surface (origin included).
// `content`: a typed postal code, or "{#" and a list-field name.
void PaintPostalBarcode(QPainter& surface, const PaintContext& ctx, double xTwips, double yTwips,
                        const QString& content);
