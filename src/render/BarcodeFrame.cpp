#include "BarcodeFrame.h"

#include "NumberText.h"

BarcodeContent BarcodeContent::Split(const QString& cont) {
    BarcodeContent c;
    const qsizetype first = cont.indexOf(QLatin1Char(','));
    if (first < 0) {
        c.fontName = cont;
        return c;
    }
    c.fontName = cont.left(first);
    const qsizetype second = cont.indexOf(QLatin1Char(','), first + 1);
    if (second < 0) {
        c.fontSize = LeadingNumber(QStringView(cont).mid(first + 1));
        return c;
    }
    c.fontSize = LeadingNumber(QStringView(cont).mid(first + 1, second - first - 1));
    c.data = cont.mid(second + 1);
    return c;
}

void PaintBarcode(QPainter&, const PaintContext&, const BarcodeRequest&) {
    // The symbologies are drawn by the barcode painter, which replaces this body.
}
