#include "PostalBarcode.h"

void PaintPostalBarcode(QPainter&, const PaintContext&, double, double, const QString&) {
    // The bars are drawn by the postal barcode painter, which replaces this body.
}
