#pragma once
// Test helpers that read barcodes back from painted images: zbar's decoder for the symbologies it
// knows, ZXing's command-line reader for the two-dimensional ones, and the run lengths of bars
// along a line for those neither reads.

#include <QImage>
#include <QString>

#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

struct DecodedBarcode {
    QString type;  // zbar's name: "EAN-13", "CODE-128", "I2/5", ...
    QString data;
    bool gs1 = false;  // Code 128 with FNC1 in first position
};

// Every barcode zbar finds in the image (UPC-A and UPC-E reported as such, add-ons enabled and
// reported as symbols of their own, no minimum lengths).
std::vector<DecodedBarcode> DecodeBarcodes(const QImage& image);

// What ZXingReader reports for one symbol.
struct ZxingSymbol {
    QString format;   // "QRCode", "MicroQRCode", "DataMatrix", "PDF417", "Aztec", ...
    QString text;     // the decoded text (GS1 data without separators after fixed-length AIs)
    QString content;  // "Text", "GS1", "Binary", ...
    bool hasEci = false;
    QString ecLevel;  // QR and Micro QR: "L", "M", "Q" or "H"
};

// The image as a reader held over its barcode sees it: the ink and a margin around it (ZXingReader
// 1.4 looks for Aztec and Data Matrix symbols about the middle of the picture).
QImage AroundInk(const QImage& image);

// The symbols ZXingReader finds in each image, read by one run of the reader for all of them.
std::vector<std::vector<ZxingSymbol>> ZxingRead(const std::vector<QImage>& images);

// Dark and light runs along row `y` (or column `x` when `vertical`), from the first dark pixel
// to the last; dark runs at even indexes.
std::vector<int> DarkLightRuns(const QImage& image, int line, bool vertical = false);

// The bounding box of the dark pixels inside `area` (null when there are none).
QRect DarkBounds(const QImage& image, const QRect& area);
