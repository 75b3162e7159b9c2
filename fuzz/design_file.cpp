// Design files (.ald): an SQLite file read as the open command reads it: the sheet settings, the
// design and every frame with its pictures. A design that loads is then painted as a print pass
// paints a label (merge and printer mode, no list bound) into a small image, the label scaled to
// fit it, so the drawing code meets every frame the reader lets through.
#include "FuzzInput.h"

#include "app/Units.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "render/LabelPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kImagePixels = 128;

void paint(const LabelDocument& doc) {
    static QImage image(kImagePixels, kImagePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const SheetSettings& sheet = doc.SheetSettings;
    const double sideMm = sheet.IsWholeSheet() ? std::max(sheet.PageWidth, sheet.PageHeight)
                                               : std::max(sheet.Width, sheet.Height);
    // At most 1440 dpi, as a print pass on a fine printer.
    const double twipsPerPixel = std::max(1.0, double(sideMm) * kTwipsPerMm / kImagePixels);
    RenderState state = RenderState::ForPrinter(image);
    state.TwipsPerPixelX = state.TwipsPerPixelY = twipsPerPixel;
    state.MergeMode = true;
    BarcodeMisses misses;
    state.Misses = &misses;
    QPainter painter(&image);
    if (!sheet.IsWholeSheet()) DrawCellOutline(painter, sheet, state, 0, 0);
    PaintLabel(painter, doc, state, FieldReader(), -1, 0, 0, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.ald"), data, size);
    LabelDocument doc;
    if (DesignFile::Read(path, false, doc)) return 0;  // refused: nothing to paint
    paint(doc);
    return 0;
}
