#pragma once
// Paints a barcode frame: its stored settings become the barcode control's properties, its data is
// prepared, then a size pass and a drawing pass at the computed size, so the barcode keeps its own
// proportions inside the frame instead of being stretched to it.

#include <QRectF>
#include <QString>

#include <array>

class BarcodeControl;
struct BarcodeLayout;
class BarcodeValueSource;
class QPainter;

struct BarcodePaintRequest {
    QRectF boxPx;      // the frame's box in device pixels
    double dpiX = 96;  // the device's resolution
    double dpiY = 96;
    // Resolution the size pass aligns module widths to: the printer the label goes to, so that
    // the screen shows the printed proportions. 0: the device itself when printing, else 600.
    double sizingDpi = 0;
    bool printerMode = false;  // bars on whole device pixels in the drawing pass
    // The grid bars keep to in printer mode, in dots per inch (0: the device's pixels); see
    // kPdfBarcodeGridDpi.
    double gridDpi = 0;
    double zoom = 1;  // the text font grows with the view
    QString data;     // fixed value, "{#field}" or "{$serial code}"
    int symbology = 0;
    std::array<bool, 4> options{};  // option bits 0 (show text) to 3 (text above)
    int orientation = 0;
    QString fontName;
    double fontSize = 10;  // points at 100 %
    // Receives where the bars and texts went, when not null.
    BarcodeLayout* layout = nullptr;
    // Receives, when not null, why nothing was drawn: the barcode library's reason for refused
    // data, a frame too small for the smallest module, or a row this version does not know;
    // empty when drawn or the value could not be had.
    QString* error = nullptr;
};

// A PDF may go to any printer: its bars keep to a 300-dpi grid, which 300-, 600- and 1200-dpi
// printers all divide, so every module is a whole number of printer pixels on each of them.
inline constexpr double kPdfBarcodeGridDpi = 300;

// The smallest module of a two-dimensional symbol, in dots per inch: 1/300 inch, the finest that
// 300-dpi printers print and common readers take. Printers coarser than that print one pixel.
// The same on every target, so that the screen, a PDF and a fine printer agree on what is drawn.
inline constexpr double kSmallestModuleDpi = 300;

// That module in pixels of the size pass at `sizingDpi`, for a target whose grid is `gridDpi`
// (0: the sizing resolution is the target's).
double SmallestMatrixModule(double sizingDpi, double gridDpi);

// The control's properties for a frame's settings (before data and font are set).
void ApplyBarcodeFrameOptions(BarcodeControl& control, int symbology,
                              const std::array<bool, 4>& options, int orientation);

// Draws the barcode; false when nothing was drawn (a value that cannot be had, data the symbology
// cannot encode, a two-dimensional symbol whose modules would come out under the smallest module
// in the box). `source` resolves list fields and serial codes; null when there is none.
bool PaintBarcode(QPainter& painter, const BarcodePaintRequest& request,
                  const BarcodeValueSource* source);
