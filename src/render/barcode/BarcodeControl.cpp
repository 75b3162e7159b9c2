#include "render/barcode/BarcodeControl.h"

#include "app/Messages.h"
#include "app/Units.h"
#include "render/barcode/BarcodeEncoder.h"
#include "render/barcode/BarcodeSymbol.h"
#include "render/barcode/SymbologyTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUpcSmallFontRatio = 0.7;  // UPC's outer digits next to the main digits

struct ShapedText {
    std::shared_ptr<QTextLayout> layout;
    double width = 0;
    double lineAscent = 0;
};

ShapedText ShapeText(const QString& text, const QFont& font) {
    ShapedText s;
    s.layout = std::make_shared<QTextLayout>(text, font);
    s.layout->setCacheEnabled(true);  // keeps the glyphs for drawing
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    s.layout->setTextOption(option);
    s.layout->beginLayout();
    QTextLine line = s.layout->createLine();
    if (line.isValid()) line.setLineWidth(1e6);
    s.layout->endLayout();
    if (line.isValid()) {
        s.width = line.horizontalAdvance();
        s.lineAscent = line.ascent();
    }
    return s;
}

QFont textFont(const QString& name, double points, double dpi) {
    QFont f(name);
    const double px = (points > 0 ? points : 10.0) * dpi / 72.0;
    f.setPixelSize(std::max(1, RoundHalfEven(px)));
    return f;
}

}  // namespace

bool BarcodeControl::Draw(QPainter* painter, const QRectF& box, double dpiX, double dpiY,
                          bool calcSizeOnly) {
    mActual = {};
    mError.clear();
    mLayout = {};
    mColumns = 0;
    const int orientation = (Orientation >= 0 && Orientation <= 3) ? Orientation : 0;
    const bool vertical = orientation % 2 == 1;
    const double along = vertical ? box.height() : box.width();
    const double across = vertical ? box.width() : box.height();
    const double dpiAlong = vertical ? dpiY : dpiX;
    const double dpiAcross = vertical ? dpiX : dpiY;

    // PDF417 takes the shape of its box: its columns are chosen for it (PDF417 shows no text).
    const BarcodeEncoding enc =
        BarcodeType == kPdf417 && Columns == 0 && along > 0 && across > 0
            ? EncodePdf417ForBox(Data, along / dpiAlong, across / dpiAcross)
            : EncodeBarcode(BarcodeType, Data, AddOnData, MatrixOption, Columns);
    if (!enc.symbol) {
        mError = enc.error;
        return false;
    }
    const BarcodeSymbol& sym = *enc.symbol;
    mColumns = sym.columns;
    if (!(along > 0 && across > 0 && dpiAcross > 0 && dpiAlong > 0)) {
        mError = QStringLiteral("empty box");
        return false;
    }

    // A two-dimensional symbol: the module that fits both ways, below the text band. A frame too
    // low for the text and the symbol drops the text rather than the symbol.
    double textBand = sym.matrix ? textBandHeight(dpiAcross) : 0;
    mTextDropped = sym.matrix && textBand >= across;
    if (mTextDropped) textBand = 0;
    double module = along / sym.widthModules;
    if (sym.matrix) module = std::min(module, (across - textBand) / sym.heightModules);
    if (!(module > 0)) {
        mError = QStringLiteral("box too small");
        return false;
    }
    // Modules computed from a size pass come back as that size divided again: keep a whole
    // number from becoming the one below.
    module *= 1 + 1e-9;
    QPointF origin = box.topLeft();
    // Two-dimensional symbols keep whole-pixel modules on the screen too: readers (and phones
    // pointed at a preview) take uneven modules badly.
    if (PixelAlign || sym.matrix) {
        // Module widths in whole grid steps (whole pixels when the grid is finer than that), and
        // the corner on the grid in both directions, so that every bar edge of every orientation
        // falls on a pixel boundary.
        const double step =
            GridDpi > 0 && GridDpi < dpiAlong ? std::max(1.0, std::round(dpiAlong / GridDpi)) : 1;
        if (module >= step)
            module = std::floor(module / step) * step;
        else if (module >= 1)
            module = std::floor(module);
        // Finer modules print as smudges no reader takes: nothing is drawn, and the frame size
        // that the data needs is told.
        if (sym.matrix && MinModule > 0 && module < MinModule * (1 - 1e-9)) {
            const double mmPerModule = MinModule / dpiAlong * 25.4;
            const double alongMm = sym.widthModules * mmPerModule;
            const double acrossMm = sym.heightModules * mmPerModule + textBand / dpiAcross * 25.4;
            auto mm = [](double v) {
                return QString::number(std::ceil(v * 10 - 1e-6) / 10, 'f', 1);
            };
            mError = wlGetText(4301, mm(vertical ? acrossMm : alongMm),
                               mm(vertical ? alongMm : acrossMm));
            return false;
        }
        const double stepX =
            GridDpi > 0 && GridDpi < dpiX ? std::max(1.0, std::round(dpiX / GridDpi)) : 1;
        const double stepY =
            GridDpi > 0 && GridDpi < dpiY ? std::max(1.0, std::round(dpiY / GridDpi)) : 1;
        origin = QPointF(RoundHalfEven(origin.x() / stepX) * stepX,
                         RoundHalfEven(origin.y() / stepY) * stepY);
    }
    const double length = module * sym.widthModules;
    const double height = sym.matrix ? module * sym.heightModules + textBand : across;
    mActual = QRectF(origin, vertical ? QSizeF(height, length) : QSizeF(length, height));
    if (calcSizeOnly || !painter) return true;

    layOut(sym, orientation, module, length, height, dpiAcross);

    painter->save();
    // Bars off the pixel grid keep their true widths as grey edges; snapped to whole pixels they
    // would come out one or two pixels wide at random, which readers cannot take.
    painter->setRenderHint(QPainter::Antialiasing, !PixelAlign && !sym.matrix);
    // All bars in one call with one brush: a PDF gets one fill of many rectangles instead of a
    // state change per bar.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawRects(mLayout.bars.data(), int(mLayout.bars.size()));
    if (!mLayout.texts.empty()) {
        painter->setTransform(mLayout.toDevice, true);
        painter->setPen(Qt::black);
        for (const auto& t : mLayout.texts)
            t.shaped->draw(painter, QPointF(t.baseline.x(), t.baseline.y() - t.shapedAscent));
    }
    painter->restore();
    return true;
}

double BarcodeControl::textBandHeight(double dpiAcross) const {
    if (TextAlign != kTextAbove && TextAlign != kTextBelow) return 0;
    const QFontMetricsF fm(textFont(FontName, FontSize, dpiAcross));
    return fm.ascent() + fm.descent();
}

void BarcodeControl::layOut(const BarcodeSymbol& sym, int orientation, double module, double length,
                            double across, double dpiAcross) {
    // The vertical layout: text bands above and below the bar zone as the text places ask.
    bool hasAddOnText = false;
    for (const auto& t : sym.texts) hasAddOnText |= t.kind == BarcodeSymbol::TextKind::AddOn;
    const bool mainAbove = TextAlign == kTextAbove && !mTextDropped;
    const bool mainBelow = TextAlign == kTextBelow && !mTextDropped;
    const bool addOnAbove = hasAddOnText && AddOnTextAlign == kTextAbove;
    const bool addOnBelow = hasAddOnText && AddOnTextAlign == kTextBelow;
    auto shown = [&](const BarcodeSymbol::Text& t) {
        return t.kind == BarcodeSymbol::TextKind::AddOn ? (addOnAbove || addOnBelow)
                                                        : (mainAbove || mainBelow);
    };
    auto textOf = [&](const BarcodeSymbol::Text& t) -> QString {
        if (t.kind == BarcodeSymbol::TextKind::Main && ShowCode39StartStop &&
            !sym.startStop.isEmpty())
            return sym.startStop + t.text + sym.startStop;
        return t.text;
    };

    // The font, made smaller where digits would not fit between their guard bars. One scale for
    // all texts, so the digits of one symbol keep one size.
    QFont font = textFont(FontName, FontSize, dpiAcross);
    QFont smallFont = textFont(FontName, FontSize * kUpcSmallFontRatio, dpiAcross);
    auto fontOf = [&](const BarcodeSymbol::Text& t) -> const QFont& {
        return (t.small && UpcSmallFont) ? smallFont : font;
    };
    // Each text is shaped once in its final font, measured from that and drawn from it.
    std::vector<ShapedText> shaped(sym.texts.size());
    for (int attempt = 0;; ++attempt) {
        double scale = 1;
        for (size_t i = 0; i < sym.texts.size(); ++i) {
            const auto& t = sym.texts[i];
            if (!shown(t)) continue;
            shaped[i] = ShapeText(textOf(t), fontOf(t));
            if (t.slotRight <= t.slotLeft) continue;
            const double room = (t.slotRight - t.slotLeft) * module;
            if (shaped[i].width > room) scale = std::min(scale, room / shaped[i].width);
        }
        if (scale >= 1 || attempt == 7) break;
        // Whole pixel sizes: step down at least one pixel at a time until everything fits.
        auto shrink = [scale](QFont& f) {
            const int px = f.pixelSize();
            f.setPixelSize(std::max(1, std::min(px - 1, int(std::floor(px * scale)))));
        };
        const int before = font.pixelSize() + smallFont.pixelSize();
        shrink(font);
        shrink(smallFont);
        if (font.pixelSize() + smallFont.pixelSize() == before) break;
    }
    const QFontMetricsF fm(font);
    const double textHeight =
        (mainAbove || mainBelow || addOnAbove || addOnBelow) ? fm.ascent() + fm.descent() : 0;

    const double zoneTop = mainAbove ? textHeight : 0;
    double zoneBottom = sym.matrix ? zoneTop + module * sym.heightModules
                                   : across - ((mainBelow || addOnBelow) ? textHeight : 0);
    if (zoneBottom - zoneTop < 1) zoneBottom = zoneTop + 1;
    const double zoneHeight = zoneBottom - zoneTop;
    const double guardExtra = mainBelow ? textHeight / 2 : 0;

    QTransform& toDevice = mLayout.toDevice;
    const QPointF o = mActual.topLeft();
    switch (orientation) {
        case 1:
            toDevice.translate(o.x(), o.y() + length).rotate(-90);
            break;
        case 2:
            toDevice.translate(o.x() + length, o.y() + across).rotate(180);
            break;
        case 3:
            toDevice.translate(o.x() + across, o.y()).rotate(90);
            break;
        default:
            toDevice.translate(o.x(), o.y());
            break;
    }

    mLayout.bars.reserve(sym.bars.size());
    const QRectF inner(QPointF(std::ceil(mActual.left()), std::ceil(mActual.top())),
                       QPointF(std::floor(mActual.right()), std::floor(mActual.bottom())));
    for (const auto& bar : sym.bars) {
        double top = zoneTop + bar.top * zoneHeight;
        double bottom = zoneTop + bar.bottom * zoneHeight;
        if (bar.kind == BarcodeSymbol::BarKind::Guard) {
            bottom += guardExtra;
        } else if (bar.kind == BarcodeSymbol::BarKind::AddOn) {
            if (addOnAbove && !mainAbove) top += textHeight;
            if (!addOnBelow) bottom += guardExtra;
        }
        const QRectF local(bar.x * module, top, bar.width * module, bottom - top);
        QRectF r = toDevice.mapRect(local);
        // On the printer the bar ends go to whole pixels as well (the edges across them already
        // are): the same pixels are filled, and a PDF gets shorter numbers.
        if (PixelAlign || sym.matrix)
            r = QRectF(QPointF(std::round(r.left()), std::round(r.top())),
                       QPointF(std::round(r.right()), std::round(r.bottom())))
                    .intersected(inner);
        mLayout.bars.push_back(r);
    }

    for (size_t i = 0; i < sym.texts.size(); ++i) {
        const auto& t = sym.texts[i];
        if (!shown(t)) continue;
        const bool addOn = t.kind == BarcodeSymbol::TextKind::AddOn;
        double baseline;
        if (!addOn)
            baseline = mainAbove    ? fm.ascent()
                       : sym.matrix ? zoneBottom + fm.ascent()
                                    : across - fm.descent();
        else
            baseline = addOnAbove ? (mainAbove ? 0 : zoneTop) + fm.ascent() : across - fm.descent();
        const double width = shaped[i].width;
        double x = t.x * module;
        if (t.align == BarcodeSymbol::Align::Centre)
            x -= width / 2;
        else if (t.align == BarcodeSymbol::Align::Right)
            x -= width;
        if (t.slotRight > t.slotLeft)
            x = std::clamp(x, t.slotLeft * module,
                           std::max(t.slotLeft * module, t.slotRight * module - width));
        mLayout.texts.push_back(
            {textOf(t), fontOf(t), QPointF(x, baseline), shaped[i].layout, shaped[i].lineAscent});
    }
}
