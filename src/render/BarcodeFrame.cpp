/*
 * Turns a barcode frame's stored content and box into a pixel-based request for the barcode
 * painter. Split cuts the content into font name, font size and data. PaintBarcode converts the
 * box from device twips to pixels, derives the device's dots per inch, and uses a fixed grid
 * resolution when the surface paints into a PDF. It also hands over a PassValues source, so data
 * that names a field or a serial code resolves against the current record and pass.
 */
#include "render/BarcodeFrame.h"

#include "app/Units.h"
#include "render/NumberText.h"
#include "render/SerialNumber.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/BarcodeValueSource.h"

#include <QPaintEngine>
#include <QPainter>

namespace {

// The current record's fields and the pass's serial number, for data that names them.
class PassValues : public BarcodeValueSource {
public:
    explicit PassValues(const PaintContext& ctx) : mCtx(ctx) {}
    std::optional<QString> FieldText(const QString& name) const override {
        return mCtx.fields.Text(name);
    }
    std::optional<QString> SerialText(const QString& code) const override {
        // The pass's serial counter is used only in merge mode; otherwise every serial code is
        // formatted with 0.
        return FormatSerialNumber(code, mCtx.state.MergeMode ? mCtx.state.SerialCounter : 0);
    }

private:
    const PaintContext& mCtx;
};

}  // namespace

BarcodeContent BarcodeContent::Split(const QString& cont) {
    BarcodeContent c;
    const qsizetype first = cont.indexOf(QLatin1Char(','));
    // With no comma the whole content is the font name, and the size and data keep their defaults
    // of 0 and empty.
    if (first < 0) {
        c.fontName = cont;
        return c;
    }
    c.fontName = cont.left(first);
    const qsizetype second = cont.indexOf(QLatin1Char(','), first + 1);
    if (second < 0) {
        // With one comma, as in "Arial,10", the size is read from the text after it and the data
        // stays empty.
        c.fontSize = LeadingNumber(QStringView(cont).mid(first + 1));
        return c;
    }
    // For example, "Arial,12,A,B" gives first 5 and second 8, so the size is read from "12" and
    // the data is "A,B".
    c.fontSize = LeadingNumber(QStringView(cont).mid(first + 1, second - first - 1));
    c.data = cont.mid(second + 1);
    return c;
}

void PaintBarcode(QPainter& surface, const PaintContext& ctx, const BarcodeRequest& request) {
    const RenderState& s = ctx.state;
    // The box comes in device twips (design twips × zoom); one device pixel covers the design
    // twips per pixel times the zoom of them.
    const double twipsPerPxX = s.TwipsPerPixelX * s.Zoom;
    const double twipsPerPxY = s.TwipsPerPixelY * s.Zoom;
    // A zero or negative scale would divide by zero below, so nothing is painted.
    if (twipsPerPxX <= 0 || twipsPerPxY <= 0) return;
    BarcodePaintRequest r;
    // For example, TwipsPerPixelX 15 and Zoom 2 give 30 twips a pixel, so leftTwips 600 lands at
    // pixel 20.
    r.boxPx = QRectF(request.leftTwips / twipsPerPxX, request.topTwips / twipsPerPxY,
                     request.widthTwips / twipsPerPxX, request.heightTwips / twipsPerPxY);
    r.dpiX = kTwipsPerInch / twipsPerPxX;
    r.dpiY = kTwipsPerInch / twipsPerPxY;
    r.printerMode = s.PrinterMode;
    if (const QPaintEngine* engine = surface.paintEngine();
        engine && engine->type() == QPaintEngine::Pdf)
        r.gridDpi = kPdfBarcodeGridDpi;
    r.zoom = s.Zoom;
    r.data = request.data;
    r.symbology = request.symbology;
    for (int i = 0; i < 4; ++i) r.options[size_t(i)] = request.options[i];
    r.orientation = request.orientation;
    r.fontName = request.fontName;
    r.fontSize = request.fontSize;
    const PassValues values(ctx);
    QString reason;
    r.error = &reason;
    // Only failures that come with a reason are counted. The post-increment test keeps the first
    // reason and leaves it untouched by later misses; with no Misses record, nothing is tallied.
    if (!PaintBarcode(surface, r, &values) && !reason.isEmpty() && s.Misses) {
        if (s.Misses->count++ == 0) s.Misses->firstReason = reason;
    }
}
