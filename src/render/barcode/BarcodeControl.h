#pragma once
// Draws one barcode into a box on a QPainter the way a barcode drawing control does: properties
// for symbology, data, text placement, font and orientation, a size-only pass that reports the
// rectangle the barcode would take, and a drawing pass.

#include <QRectF>
#include <QString>

class QPainter;

class BarcodeControl {
public:
    enum TextPlace { kTextAbove = 0, kTextBelow = 1, kTextHidden = 2 };

    int BarcodeType = 0;         // symbology row, 0 to 23
    int TextAlign = kTextBelow;  // main code's human-readable text
    int AddOnTextAlign = kTextBelow;
    bool ShowCode39StartStop = false;
    bool UpcSmallFont = false;  // UPC's outer digits in a smaller font
    int Orientation = 0;        // quarter turns counter-clockwise; other values draw as 0
    QString Data;
    QString AddOnData;
    QString FontName;
    double FontSize = 10;     // points on the device
    bool PixelAlign = false;  // module width in whole device pixels

    // Lays the barcode into `box` (device pixels of a device with the given resolution): the
    // module width fills the box's length (whole pixels with PixelAlign), the bars and texts fill
    // its height. With `calcSizeOnly` nothing is drawn (the painter may be null). False when the
    // symbology cannot encode the data: then nothing is drawn and the actual rectangle is empty.
    bool Draw(QPainter* painter, const QRectF& box, double dpiX, double dpiY, bool calcSizeOnly);

    // The rectangle the last Draw took or would take, in device pixels.
    QRectF GetActualRect() const { return mActual; }
    // Why the last Draw failed (libzint's text or ours); for diagnostics only.
    QString LastError() const { return mError; }

private:
    QRectF mActual;
    QString mError;
};
