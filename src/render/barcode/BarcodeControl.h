#pragma once
// Draws one barcode into a box on a QPainter the way a barcode drawing control does: properties
// for symbology, data, text placement, font and orientation, a size-only pass that reports the
// rectangle the barcode would take, and a drawing pass.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
struct BarcodeSymbol;

// Where the parts of the last drawn barcode went.
struct BarcodeLayout {
    struct Text {
        QString text;
        QFont font;
        QPointF baseline;  // in the symbol's own upright frame (see toDevice)
        std::shared_ptr<const QTextLayout> shaped;  // the text shaped in `font`, drawn from this
        double shapedAscent = 0;                    // its line's ascent
    };
    std::vector<QRectF> bars;  // device pixels
    std::vector<Text> texts;
    QTransform toDevice;  // the symbol's upright frame (pixels, origin top-left) to the device
};

class BarcodeControl {
public:
    enum TextPlace { kTextAbove = 0, kTextBelow = 1, kTextHidden = 2 };

    int BarcodeType = 0;         // symbology row (SymbologyTable)
    int TextAlign = kTextBelow;  // main code's human-readable text
    int AddOnTextAlign = kTextBelow;
    bool ShowCode39StartStop = false;
    bool UpcSmallFont = false;  // UPC's outer digits in a smaller font
    int MatrixOption = 0;       // two-dimensional rows: error correction or shape (MatrixOption)
    int Orientation = 0;        // quarter turns counter-clockwise; other values draw as 0
    QString Data;
    QString AddOnData;
    QString FontName;
    double FontSize = 10;     // points on the device
    bool PixelAlign = false;  // module width in whole device pixels
    // With PixelAlign, the grid that module widths and the barcode's corner keep to, in dots per
    // inch; 0 is the device's own pixels. A PDF uses a coarser grid than its own resolution so
    // that the printers it goes to (300, 600, 1200 dpi) all hit whole pixels.
    double GridDpi = 0;
    // Two-dimensional symbols: the smallest module that prints, in device pixels; a symbol whose
    // module would be smaller in the box draws nothing and says so (LastError). 0: no limit.
    double MinModule = 0;
    // PDF417's data columns; 0 chooses the count whose symbol takes the largest module in the box
    // (LastColumns tells which).
    int Columns = 0;

    // Lays the barcode into `box` (device pixels of a device with the given resolution): the
    // module width fills the box's length (whole pixels with PixelAlign), the bars and texts fill
    // its height. EAN/UPC digits shrink to fit between their guard bars. A two-dimensional symbol
    // keeps its own aspect: the largest square module (whole pixels with PixelAlign) with which
    // the symbol, its quiet zone and its text fit the box, at the box's top-left corner; its
    // modules always end on whole device pixels, so that neighbours leave no seams. With
    // `calcSizeOnly` nothing is drawn (the painter may be null). False when the symbology cannot
    // encode the data: then nothing is drawn and the actual rectangle is empty.
    bool Draw(QPainter* painter, const QRectF& box, double dpiX, double dpiY, bool calcSizeOnly);

    // The rectangle the last Draw took or would take, in device pixels.
    QRectF GetActualRect() const { return mActual; }
    // Why the last Draw failed: libzint's text for refused data, ours for a box too small.
    QString LastError() const { return mError; }
    // PDF417's data columns in the last Draw (0 for the others).
    int LastColumns() const { return mColumns; }
    // The bars and texts of the last drawing pass.
    const BarcodeLayout& LastLayout() const { return mLayout; }

private:
    void layOut(const BarcodeSymbol& sym, int orientation, double module, double length,
                double across, double dpiAcross);
    double textBandHeight(double dpiAcross) const;

    QRectF mActual;
    bool mTextDropped = false;  // a two-dimensional symbol's text, for want of room
    BarcodeLayout mLayout;
    QString mError;
    int mColumns = 0;
};
