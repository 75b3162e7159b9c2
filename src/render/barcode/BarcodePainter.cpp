/*
 * Turns a barcode frame's stored settings into a BarcodeControl and draws it with two Draw calls.
 * The first has no painter: it lays the symbol out at the sizing resolution, inside the frame
 * scaled to that resolution, with pixel-aligned modules and a floor on two-dimensional modules.
 * Its actual rect and column count then fix the second call, which paints at the device's
 * resolution into a box of that size converted back. Only the size pass applies the module floor.
 */
#include "render/barcode/BarcodePainter.h"

#include "app/Units.h"
#include "render/barcode/BarcodeControl.h"
#include "render/barcode/BarcodeData.h"
#include "render/barcode/SymbologyTable.h"

#include <cmath>

namespace {
constexpr double kDefaultPrinterDpi = 600;
}

void ApplyBarcodeFrameOptions(BarcodeControl& control, int symbology,
                              const std::array<bool, 4>& options, int orientation) {
    control.BarcodeType = symbology;
    // Option 0 off hides the text; otherwise option 3 puts it above, else below.
    control.TextAlign = !options[0]  ? BarcodeControl::kTextHidden
                        : options[3] ? BarcodeControl::kTextAbove
                                     : BarcodeControl::kTextBelow;
    control.AddOnTextAlign = control.TextAlign;
    control.ShowCode39StartStop = false;
    control.UpcSmallFont = false;
    control.MatrixOption = 0;
    if (MatrixSymbology(symbology)) {
        control.MatrixOption = MatrixOption(options);
        if (!SymbologyShowsText(symbology)) control.TextAlign = BarcodeControl::kTextHidden;
        control.AddOnTextAlign = control.TextAlign;
    } else if (symbology == kCode39)
        control.ShowCode39StartStop = options[1];
    else if (symbology >= kUpcA && symbology <= kUpcE5)
        control.UpcSmallFont = options[1];
    // Overrides the copy of TextAlign made earlier: for EAN-13+5, option 1 puts the add-on text
    // below and its absence above, whether or not the main text is shown.
    if (symbology == kEan13Plus5)
        control.AddOnTextAlign =
            options[1] ? BarcodeControl::kTextBelow : BarcodeControl::kTextAbove;
    control.Orientation = (orientation >= 0 && orientation <= 3) ? orientation : 0;
}

double SmallestMatrixModule(double sizingDpi, double gridDpi) {
    // The negated test also returns 0 for NaN.
    if (!(sizingDpi > 0)) return 0;
    const double target = gridDpi > 0 ? std::min(gridDpi, sizingDpi) : sizingDpi;
    // Example: sizing 600 with grid 300 gives a target of 300 and a module of 2 pixels. Sizing
    // 1200 with no grid gives 4. Sizing 203 with no grid gives 1.
    return sizingDpi / std::min(target, kSmallestModuleDpi);
}

bool PaintBarcode(QPainter& painter, const BarcodePaintRequest& request,
                  const BarcodeValueSource* source) {
    if (request.error) request.error->clear();
    if (!KnownSymbology(request.symbology)) {
        if (request.error) *request.error = SymbologyHint(request.symbology);
        return false;
    }
    // Checked before the ratios below divide by these resolutions; no error text is set here.
    if (request.dpiX <= 0 || request.dpiY <= 0) return false;
    BarcodeControl control;
    ApplyBarcodeFrameOptions(control, request.symbology, request.options, request.orientation);

    const auto prepared =
        PrepareBarcodeData(request.data, request.symbology, request.options[2], source);
    if (!prepared) return false;
    control.Data = prepared->main;
    control.AddOnData = prepared->addOn;
    control.FontName = request.fontName;
    control.FontSize = request.fontSize * request.zoom;

    // Size pass, with module widths on whole pixels of the printer.
    const double sizingDpi = request.sizingDpi > 0 ? request.sizingDpi
                             : request.printerMode ? request.dpiX
                                                   : kDefaultPrinterDpi;
    // Example: a box 192 pixels wide on a 96-dpi screen, sized for 600 dpi, becomes 1200 sizing
    // pixels wide.
    const double toSizing = sizingDpi / request.dpiX;
    const double toSizingY = sizingDpi / request.dpiY;
    control.PixelAlign = true;
    control.GridDpi = request.gridDpi;
    control.MinModule = SmallestMatrixModule(sizingDpi, request.gridDpi);
    const QRectF sizingBox(0, 0, request.boxPx.width() * toSizing,
                           request.boxPx.height() * toSizingY);
    if (!control.Draw(nullptr, sizingBox, sizingDpi, sizingDpi, true)) {
        if (request.error) *request.error = control.LastError();
        return false;
    }
    const QRectF actual = control.GetActualRect();

    // Drawing pass at that size, the left edge on a whole device pixel.
    control.PixelAlign = request.printerMode;
    control.MinModule = 0;
    // Reuses the column count the size pass ended with, so the drawing pass lays out the symbol
    // that was sized.
    control.Columns = control.LastColumns();
    // Only the left edge is rounded. The width and height are the sized symbol's, divided back by
    // the same ratios.
    const QRectF box(RoundHalfEven(request.boxPx.left()), request.boxPx.top(),
                     actual.width() / toSizing, actual.height() / toSizingY);
    const bool drawn = control.Draw(&painter, box, request.dpiX, request.dpiY, false);
    // The layout is written even when the drawing pass returns false.
    if (request.layout) *request.layout = control.LastLayout();
    return drawn;
}
