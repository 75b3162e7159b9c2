#include "render/barcode/BarcodeControl.h"

#include "render/barcode/BarcodeEncoder.h"
#include "app/Units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

constexpr double kUpcSmallFontRatio = 0.7;  // UPC's outer digits next to the main digits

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
    const BarcodeEncoding enc = EncodeBarcode(BarcodeType, Data, AddOnData);
    if (!enc.symbol) {
        mError = enc.error;
        return false;
    }
    const BarcodeSymbol& sym = *enc.symbol;

    const int orientation = (Orientation >= 0 && Orientation <= 3) ? Orientation : 0;
    const bool vertical = orientation % 2 == 1;
    const double along = vertical ? box.height() : box.width();
    const double across = vertical ? box.width() : box.height();
    const double dpiAcross = vertical ? dpiX : dpiY;
    if (!(along > 0 && across > 0 && dpiAcross > 0)) {
        mError = QStringLiteral("empty box");
        return false;
    }

    double module = along / sym.widthModules;
    if (PixelAlign && module >= 1) module = std::floor(module);
    const double length = module * sym.widthModules;
    mActual = QRectF(box.topLeft(), vertical ? QSizeF(across, length) : QSizeF(length, across));
    if (calcSizeOnly || !painter) return true;

    // The vertical layout: text bands above and below the bar zone as the text places ask.
    bool hasAddOnText = false;
    for (const auto& t : sym.texts) hasAddOnText |= t.kind == BarcodeSymbol::TextKind::AddOn;
    const bool mainAbove = TextAlign == kTextAbove;
    const bool mainBelow = TextAlign == kTextBelow;
    const bool addOnAbove = hasAddOnText && AddOnTextAlign == kTextAbove;
    const bool addOnBelow = hasAddOnText && AddOnTextAlign == kTextBelow;

    const QFont font = textFont(FontName, FontSize, dpiAcross);
    const QFont smallFont = textFont(FontName, FontSize * kUpcSmallFontRatio, dpiAcross);
    const QFontMetricsF fm(font);
    const double textHeight =
        (mainAbove || mainBelow || addOnAbove || addOnBelow) ? fm.ascent() + fm.descent() : 0;

    const double zoneTop = mainAbove ? textHeight : 0;
    double zoneBottom = across - ((mainBelow || addOnBelow) ? textHeight : 0);
    if (zoneBottom - zoneTop < 1) zoneBottom = zoneTop + 1;
    const double zoneHeight = zoneBottom - zoneTop;
    const double guardExtra = mainBelow ? textHeight / 2 : 0;

    QTransform toDevice;
    switch (orientation) {
        case 1:
            toDevice.translate(box.left(), box.top() + length).rotate(-90);
            break;
        case 2:
            toDevice.translate(box.left() + length, box.top() + across).rotate(180);
            break;
        case 3:
            toDevice.translate(box.left() + across, box.top()).rotate(90);
            break;
        default:
            toDevice.translate(box.left(), box.top());
            break;
    }

    painter->save();
    // Bars off the pixel grid keep their true widths as grey edges; snapped to whole pixels they
    // would come out one or two pixels wide at random, which readers cannot take.
    painter->setRenderHint(QPainter::Antialiasing, !PixelAlign);
    painter->setPen(Qt::NoPen);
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
        painter->fillRect(toDevice.mapRect(local), Qt::black);
    }

    painter->setTransform(toDevice, true);
    painter->setPen(Qt::black);
    for (const auto& t : sym.texts) {
        const bool addOn = t.kind == BarcodeSymbol::TextKind::AddOn;
        double baseline;
        if (!addOn) {
            if (mainAbove)
                baseline = fm.ascent();
            else if (mainBelow)
                baseline = across - fm.descent();
            else
                continue;
        } else {
            if (addOnAbove)
                baseline = (mainAbove ? 0 : zoneTop) + fm.ascent();
            else if (addOnBelow)
                baseline = across - fm.descent();
            else
                continue;
        }
        QString text = t.text;
        if (!addOn && ShowCode39StartStop && !sym.startStop.isEmpty())
            text = sym.startStop + text + sym.startStop;
        const QFont& f = (t.small && UpcSmallFont) ? smallFont : font;
        const double width = QFontMetricsF(f).horizontalAdvance(text);
        double x = t.x * module;
        if (t.align == BarcodeSymbol::Align::Centre)
            x -= width / 2;
        else if (t.align == BarcodeSymbol::Align::Right)
            x -= width;
        painter->setFont(f);
        painter->drawText(QPointF(x, baseline), text);
    }
    painter->restore();
    return true;
}
