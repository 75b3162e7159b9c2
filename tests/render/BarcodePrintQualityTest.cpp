// Barcodes as they come out on paper: EAN/UPC digits between their guard bars and inside the
// frame, and module widths on whole printer pixels in every orientation, on a printer and in a PDF.

#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "app/Messages.h"
#include "render/FramePainter.h"
#include "render/barcode/BarcodeControl.h"
#include "render/barcode/BarcodeData.h"
#include "render/barcode/BarcodeEncoder.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numeric>

namespace {

constexpr double kMmPerInch = 25.4;

std::string decodedText(const QImage& image) {
    QStringList parts;
    for (const auto& d : DecodeBarcodes(image)) parts << d.type + QLatin1Char(':') + d.data;
    return parts.join(QLatin1Char('|')).toStdString();
}

// The ink box of a drawn text in device pixels.
QRectF glyphBox(const BarcodeLayout& layout, const BarcodeLayout::Text& t) {
    QPainterPath path;
    path.addText(t.baseline, t.font, t.text);
    return layout.toDevice.map(path).boundingRect();
}

struct EanCase {
    int symbology;
    const char* value;
    const char* decoded;
};

const EanCase kEanCases[] = {
    {kEan13, "801234567890", "EAN-13:8012345678907"},
    {kEan13Plus2, "80123456789012", "COMPOSITE:801234567890712"},
    {kEan13Plus5, "80123456789012345", "COMPOSITE:801234567890712345"},
    {kEan8, "1234567", "EAN-8:12345670"},
    {kEan8Plus2, "123456712", "COMPOSITE:1234567012"},
    {kEan8Plus5, "123456712345", "COMPOSITE:1234567012345"},
    {kUpcA, "01234567890", "UPC-A:012345678905"},
    {kUpcA2, "0123456789012", "COMPOSITE:01234567890512"},
    {kUpcA5, "0123456789012345", "COMPOSITE:01234567890512345"},
    {kUpcE, "123456", "UPC-E:01234565"},
    {kUpcE2, "12345612", "COMPOSITE:0123456512"},
    {kUpcE5, "12345612345", "COMPOSITE:0123456512345"},
};

}  // namespace

// Small frames (40 × 18 mm) and frames of the nominal size (0.33 mm modules, 25.9 mm high), digits
// below and above, 9-point digits: no digit touches a bar or leaves the frame, and the barcode
// still reads.
TEST(BarcodePrintQuality, EanUpcDigitsStayBetweenGuardBarsAndInsideTheFrame) {
    constexpr double dpi = 600;
    for (const EanCase& c : kEanCases) {
        const auto prepared =
            PrepareBarcodeData(QLatin1String(c.value), c.symbology, false, nullptr);
        ASSERT_TRUE(prepared);
        const auto encoded = EncodeBarcode(c.symbology, prepared->main, prepared->addOn);
        ASSERT_TRUE(encoded.symbol);
        const QSizeF nominalMm(encoded.symbol->widthModules * 0.33, 25.9);
        for (const QSizeF sizeMm : {QSizeF(40, 18), nominalMm}) {
            for (bool above : {false, true}) {
                for (bool smallUpcDigits : {false, true}) {
                    const bool upc = c.symbology >= kUpcA && c.symbology <= kUpcE5;
                    if (smallUpcDigits && !upc) continue;
                    SCOPED_TRACE(QStringLiteral("%1 %2×%3 mm, text %4%5")
                                     .arg(SymbologyAt(c.symbology).name)
                                     .arg(sizeMm.width())
                                     .arg(sizeMm.height())
                                     .arg(above ? "above" : "below")
                                     .arg(smallUpcDigits ? ", small outer digits" : "")
                                     .toStdString());
                    BarcodePaintRequest r;
                    const double margin = dpi / 4;
                    r.boxPx =
                        QRectF(margin + 0.37, margin + 0.61, sizeMm.width() / kMmPerInch * dpi,
                               sizeMm.height() / kMmPerInch * dpi);
                    r.dpiX = r.dpiY = dpi;
                    r.printerMode = true;
                    r.data = QLatin1String(c.value);
                    r.symbology = c.symbology;
                    r.options = {true, smallUpcDigits, false, above};
                    r.fontName = QStringLiteral("굴림");
                    r.fontSize = 9;
                    BarcodeLayout layout;
                    r.layout = &layout;
                    QImage image =
                        Surface(int(r.boxPx.right() + margin), int(r.boxPx.bottom() + margin), dpi);
                    QPainter painter(&image);
                    ASSERT_TRUE(PaintBarcode(painter, r, nullptr));
                    painter.end();

                    // The barcode's corner goes to the nearest whole pixel, so it may move by half
                    // a pixel.
                    const QRectF frame = r.boxPx.adjusted(-0.5, -0.5, 0.5, 0.5);
                    ASSERT_FALSE(layout.texts.empty());
                    for (const QRectF& bar : layout.bars)
                        EXPECT_TRUE(frame.contains(bar)) << "bar outside";
                    for (const auto& t : layout.texts) {
                        const QRectF glyphs = glyphBox(layout, t);
                        EXPECT_TRUE(frame.contains(glyphs))
                            << t.text.toStdString() << " outside the frame";
                        for (const QRectF& bar : layout.bars)
                            EXPECT_FALSE(glyphs.intersects(bar))
                                << t.text.toStdString() << " on a bar";
                    }
                    // What was painted stays inside the frame too.
                    EXPECT_TRUE(QRectF(r.boxPx.toAlignedRect()).contains(QRectF(InkBounds(image))));
                    EXPECT_EQ(decodedText(image), c.decoded);
                    KeepPng(image, QStringLiteral("ean_fit_%1_%2x%3_%4%5")
                                       .arg(c.symbology)
                                       .arg(sizeMm.width())
                                       .arg(sizeMm.height())
                                       .arg(above ? "above" : "below")
                                       .arg(smallUpcDigits ? "_small" : ""));
                }
            }
        }
    }
}

// Where the digits have room the font keeps its size: fitting only ever shrinks.
TEST(BarcodePrintQuality, DigitsKeepTheirSizeWhereTheyFit) {
    BarcodeControl control;
    control.BarcodeType = kEan13;
    control.Data = QStringLiteral("801234567890");
    control.FontName = QStringLiteral("굴림");
    control.FontSize = 9;
    control.PixelAlign = true;
    const double dpi = 600;
    const auto pixelSizeIn = [&](double widthMm) {
        EXPECT_TRUE(
            control.Draw(nullptr, QRectF(0, 0, widthMm / kMmPerInch * dpi, 600), dpi, dpi, true));
        QImage image = Surface(2000, 700, dpi);
        QPainter p(&image);
        EXPECT_TRUE(
            control.Draw(&p, QRectF(0, 0, widthMm / kMmPerInch * dpi, 600), dpi, dpi, false));
        return control.LastLayout().texts.front().font.pixelSize();
    };
    EXPECT_EQ(pixelSizeIn(80), 75);  // 9 pt at 600 dpi
    EXPECT_LT(pixelSizeIn(25), 75);
}

namespace {

double along(const QRectF& r, bool vertical) {
    return vertical ? r.height() : r.width();
}

// Dark and light runs across the bars, through the middle of the area they cover.
std::vector<int> runsAcross(const QImage& image, const QRectF& bars, bool vertical) {
    const QPoint c = bars.center().toPoint();
    return vertical ? DarkLightRuns(image, c.x(), true) : DarkLightRuns(image, c.y());
}

// Every run is a whole number of modules of `modulePx` pixels, and the narrowest is one module.
void expectWholeModules(const std::vector<int>& runs, int modulePx) {
    ASSERT_GT(runs.size(), 10u);
    for (int r : runs) EXPECT_EQ(r % modulePx, 0) << "run of " << r << " px, module " << modulePx;
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), modulePx);
}

// The module width in pixels of a barcode read from a rendered PDF, or 0 when its bars are off the
// pixel grid. Renderers fill every pixel a shape touches (Ghostscript and poppler alike), so each
// bar comes out a constant amount wider than it is; its left edges are exact. Those edges all lie
// a whole number of modules apart, and every bar is a whole number of modules plus that constant.
int moduleOnGrid(const std::vector<int>& runs) {
    std::vector<int> starts;
    int at = 0;
    for (size_t i = 0; i < runs.size(); at += runs[i], ++i)
        if (i % 2 == 0) starts.push_back(at);
    int module = 0;
    for (int s : starts) module = std::gcd(module, s - starts.front());
    if (module <= 1) return 0;
    for (size_t i = 0; i < runs.size(); i += 2)
        if (runs[i] % module != runs[0] % module) return 0;
    return module;
}

}  // namespace

// A printer at 300 and 600 dpi, the frame starting between pixels: module widths and every bar edge
// on whole pixels, in all four orientations.
TEST(BarcodePrintQuality, BarEdgesOnWholePrinterPixelsInEveryOrientation) {
    for (double dpi : {300.0, 600.0}) {
        for (int symbology : {kCode128B, kEan13}) {
            for (int orientation = 0; orientation < 4; ++orientation) {
                SCOPED_TRACE(QStringLiteral("%1 dpi, %2, %3°")
                                 .arg(dpi)
                                 .arg(SymbologyAt(symbology).name)
                                 .arg(orientation * 90)
                                 .toStdString());
                const bool vertical = orientation % 2 == 1;
                QSizeF sizeMm(41.3, 13.7);
                if (vertical) sizeMm.transpose();
                BarcodePaintRequest r;
                r.boxPx = QRectF(100.37, 57.71, sizeMm.width() / kMmPerInch * dpi,
                                 sizeMm.height() / kMmPerInch * dpi);
                r.dpiX = r.dpiY = dpi;
                r.printerMode = true;
                r.symbology = symbology;
                r.data = symbology == kEan13 ? QStringLiteral("801234567890")
                                             : QStringLiteral("TV00012345");
                r.options = {true, false, false, false};
                r.orientation = orientation;
                r.fontName = QStringLiteral("굴림");
                r.fontSize = 8;
                BarcodeLayout layout;
                r.layout = &layout;
                QImage image =
                    Surface(int(r.boxPx.right()) + 100, int(r.boxPx.bottom()) + 100, dpi);
                QPainter painter(&image);
                ASSERT_TRUE(PaintBarcode(painter, r, nullptr));
                painter.end();

                QRectF zone;
                double module = 1e9;
                for (const QRectF& b : layout.bars) {
                    zone |= b;
                    module = std::min(module, along(b, vertical));
                    const double edges[] = {vertical ? b.top() : b.left(),
                                            vertical ? b.bottom() : b.right()};
                    for (double e : edges) EXPECT_EQ(e, std::round(e)) << "bar edge between pixels";
                }
                ASSERT_EQ(module, std::round(module));
                expectWholeModules(runsAcross(image, zone, vertical), int(module));
            }
        }
    }
}

namespace {

FrameRecord barcodeFrame(int orientation, float leftTwips, float topTwips) {
    FrameRecord f;
    f.Type = kFrameBarcode;
    f.Left = leftTwips;
    f.Top = topTwips;
    f.Width = 2341;  // 41.3 × 13.7 mm, turned for 90° and 270°
    f.Height = 777;
    if (orientation % 2) std::swap(f.Width, f.Height);
    f.Tag = kCode128B;
    f.Tag2 = 1;
    f.Tag3 = float(orientation);
    f.Cont = QStringLiteral("굴림,8,TV00012345");
    return f;
}

}  // namespace

// A PDF, whatever resolution it is written at, keeps its bars to the 300-dpi grid: rendered at 300
// and at 600 dpi (as the printers it goes to print it) every bar is a whole number of pixels and
// all modules are equal, in all four orientations.
TEST(BarcodePrintQuality, PdfBarsOnTheGridOfItsPrinters) {
    QTemporaryDir dir;
    for (int writerDpi : {600, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("bars_%1.pdf").arg(writerDpi));
        std::vector<QRectF> framesMm;
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A5));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(writerDpi);
            RenderState state = RenderState::ForPrinter(writer);
            state.MergeMode = true;
            QPainter painter(&writer);
            const SheetSettings sheet;
            const FieldReader fields(nullptr);
            // Origins off every grid: 1/1440 inch steps that 300 dpi does not divide.
            const QPointF origins[] = {{577, 583}, {577, 1901}, {3601, 583}, {4801, 583}};
            const int orientations[] = {0, 2, 1, 3};
            for (int i = 0; i < 4; ++i) {
                const FrameRecord f = barcodeFrame(orientations[i], origins[i].x(), origins[i].y());
                PaintFrame(painter, f, PaintContext{state, sheet, fields}, 0, 0);
                framesMm.push_back(QRectF(f.Left, f.Top, f.Width, f.Height));
            }
        }
        int modules[2] = {};
        int k = 0;
        for (int renderDpi : {300, 600}) {
            SCOPED_TRACE(QStringLiteral("PDF at %1 dpi read at %2 dpi")
                             .arg(writerDpi)
                             .arg(renderDpi)
                             .toStdString());
            const QString prefix =
                dir.filePath(QStringLiteral("page_%1_%2").arg(writerDpi).arg(renderDpi));
            ASSERT_EQ(QProcess::execute(
                          QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(renderDpi), QStringLiteral("-aa"),
                           QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                           QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix}),
                      0);
            const QImage page(prefix + QStringLiteral(".png"));
            ASSERT_FALSE(page.isNull());
            KeepPng(page, QStringLiteral("pdf_bars_%1_read_%2").arg(writerDpi).arg(renderDpi));
            int module = 0;
            const int orientations[] = {0, 2, 1, 3};
            for (int i = 0; i < 4; ++i) {
                const QRectF& t = framesMm[size_t(i)];
                const double s = renderDpi / 1440.0;
                const QRect box(QPointF(t.left() * s, t.top() * s).toPoint(),
                                QPointF(t.right() * s, t.bottom() * s).toPoint());
                // A little room around the frame: the barcode may start half a pixel outside it.
                const QImage frame = page.copy(box.adjusted(-8, -8, 8, 8));
                const QRect ink = InkBounds(frame, IsDark);
                ASSERT_FALSE(ink.isNull());
                const bool vertical = orientations[i] % 2 == 1;
                // Through the bars, clear of the text band.
                const std::vector<int> runs =
                    vertical ? DarkLightRuns(frame, ink.left() + ink.width() / 3, true)
                             : DarkLightRuns(frame, ink.top() + ink.height() / 3);
                ASSERT_FALSE(runs.empty());

                const int m = moduleOnGrid(runs);
                EXPECT_GT(m, 0) << "bars off the grid, orientation " << orientations[i];
                if (module == 0) module = m;
                EXPECT_EQ(m, module) << "orientation " << orientations[i];
                EXPECT_EQ(decodedText(frame), "CODE-128:TV00012345");
            }
            modules[k++] = module;
        }
        EXPECT_EQ(modules[1], 2 * modules[0]);
    }
}

// A label printed at 300 dpi as a reader's camera sees it: each printed dot covers three of its
// pixels (a dot of the smallest module is one printer pixel, which ZXing does not take at one
// pixel of its own).
namespace {
QImage asScanned(const QImage& printed) {
    const QImage around = AroundInk(printed);
    return around.scaled(around.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
}  // namespace

// Two-dimensional symbols in a PDF (600 dpi, bars on the 300-dpi grid) and on a 300-dpi printer
// image, read back at 300 dpi by ZXing: every symbol either reads with its data, its module at
// least 1/300 inch, or is left out with the reason (data refused, or the frame too small for
// modules that print). Nothing comes out that no reader takes.
TEST(BarcodePrintQuality, TwoDimensionalSymbolsReadAt300DpiOrAreLeftOutWithTheReason) {
    const QString address = QStringLiteral(
        "서울특별시 종로구 세종대로 209 정부서울청사 본관 3층 민원실 홍길동 님 귀하");
    QString bytes390;
    for (int i = 0; bytes390.size() < 390; ++i)
        bytes390 += QStringLiteral("Tavlo-%1 label/box;").arg(i * 7919 % 10007);
    bytes390.truncate(390);
    const QString datas[] = {QStringLiteral("TAVLO-0042"), address, bytes390};
    const int symbologies[] = {kQrCode, kMicroQr, kDataMatrix, kPdf417, kAztec};
    const QSizeF sizesMm[] = {{10, 10}, {15, 15}, {20, 20}, {45, 20}};
    struct Case {
        int symbology;
        QString data;
        QSizeF mm;
        QRectF frameTwips;
        BarcodeMisses misses;
    };
    std::vector<Case> cases;
    constexpr double kCellMm = 50;
    for (int s : symbologies)
        for (const QString& d : datas)
            for (const QSizeF& mm : sizesMm) {
                const int i = int(cases.size());
                const QPointF at((5 + (i % 4) * kCellMm) * 1440 / kMmPerInch,
                                 (5 + (i / 4) * kCellMm) * 1440 / kMmPerInch);
                cases.push_back({s,
                                 d,
                                 mm,
                                 QRectF(at, QSizeF(mm.width(), mm.height()) * 1440 / kMmPerInch),
                                 {}});
            }
    const int rows = int(cases.size() + 3) / 4;

    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("TAVLO_RENDER_PNG_DIR");
    const QString pdf = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/matrix.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(
            QPageSize(QSizeF(4 * kCellMm + 10, rows * kCellMm + 10), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        const SheetSettings sheet;
        const FieldReader fields(nullptr);
        for (Case& c : cases) {
            RenderState state = RenderState::ForPrinter(writer);
            state.MergeMode = true;
            state.Misses = &c.misses;
            FrameRecord f;
            f.Type = kFrameBarcode;
            f.Left = float(c.frameTwips.left());
            f.Top = float(c.frameTwips.top());
            f.Width = float(c.frameTwips.width());
            f.Height = float(c.frameTwips.height());
            f.Tag = qint16(c.symbology);
            f.Cont = QStringLiteral("NanumGothic,8,") + c.data;
            PaintFrame(painter, f, PaintContext{state, sheet, fields}, 0, 0);
        }
    }
    const QString prefix = dir.filePath(QStringLiteral("matrix"));
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("300"),
                           QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix}),
        0);
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    KeepPng(page, QStringLiteral("matrix_sizes_pdf_300"));

    std::vector<QImage> images;
    std::vector<QString> printerErrors;
    std::vector<bool> printerDrawn;
    for (const Case& c : cases) {
        const double s = 300.0 / 1440;
        const QRect box(QPointF(c.frameTwips.left() * s, c.frameTwips.top() * s).toPoint(),
                        QPointF(c.frameTwips.right() * s, c.frameTwips.bottom() * s).toPoint());
        images.push_back(asScanned(page.copy(box.adjusted(-4, -4, 4, 4))));
        // The same frame on a 300-dpi printer.
        const double px = 300 / kMmPerInch;
        BarcodePaintRequest r;
        r.boxPx = QRectF(3 * px, 3 * px, c.mm.width() * px, c.mm.height() * px);
        r.dpiX = r.dpiY = 300;
        r.printerMode = true;
        r.data = c.data;
        r.symbology = c.symbology;
        QString error;
        r.error = &error;
        QImage image(int((c.mm.width() + 6) * px), int((c.mm.height() + 6) * px),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        BarcodeLayout layout;
        r.layout = &layout;
        printerDrawn.push_back(PaintBarcode(painter, r, nullptr));
        printerErrors.push_back(error);
        painter.end();
        if (printerDrawn.back()) {
            double module = 1e9;
            for (const QRectF& b : layout.bars) module = std::min({module, b.width(), b.height()});
            EXPECT_GE(module, 1) << c.symbology << " " << c.mm.width();
        }
        images.push_back(asScanned(image));
    }
    const auto read = ZxingRead(images);
    const QString tooSmall = wlGetText(4301).section(QLatin1Char('.'), 0, 0);
    int drawn = 0, leftOut = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message()
                     << SymbologyAt(c.symbology).name.toStdString() << " " << c.mm.width() << " x "
                     << c.mm.height() << " mm, " << c.data.toUtf8().size() << " bytes");
        const bool pdfDrawn = c.misses.count == 0;
        // The PDF and the printer agree on what is drawn.
        ASSERT_EQ(pdfDrawn, printerDrawn[i]) << printerErrors[i].toStdString();
        for (size_t k : {2 * i, 2 * i + 1}) {
            if (pdfDrawn) {
                EXPECT_EQ(read[k].size(), 1u) << (k % 2 ? "printer" : "PDF");
                if (read[k].size() != 1) KeepPng(images[k], QStringLiteral("unread_%1").arg(k));
                if (read[k].size() == 1) {
                    EXPECT_EQ(read[k][0].text, c.data);
                }
            } else {
                EXPECT_TRUE(read[k].empty());
            }
        }
        if (pdfDrawn) {
            ++drawn;
        } else {
            ++leftOut;
            EXPECT_EQ(c.misses.firstReason, printerErrors[i]);
            EXPECT_FALSE(printerErrors[i].isEmpty());
        }
    }
    EXPECT_GT(drawn, 20);
    EXPECT_GT(leftOut, 5);

    // A case that once printed unreadable: a Korean address in a 10 mm PDF417 frame. The frame is
    // too small, and the reason says so.
    for (const Case& c : cases) {
        if (c.symbology == kPdf417 && c.data == address && c.mm.width() == 10) {
            EXPECT_EQ(c.misses.count, 1);
            EXPECT_TRUE(c.misses.firstReason.startsWith(tooSmall))
                << c.misses.firstReason.toStdString();
        }
    }
}

// PDF417 takes the shape of its frame: its module is at least that of libzint's own column
// count, and in a 20 × 20 mm frame (where that count gave 10.8 × 4.6 mm) it fills most of it.
TEST(BarcodePrintQuality, Pdf417ColumnsFitTheFrame) {
    const double px = 300 / kMmPerInch;
    const QString data = QStringLiteral("TAVLO 2026 PDF417 column fitting test, 서울 종로구");
    const struct {
        QSizeF mm;
        double minShare;  // of the frame's area the symbol takes at least
    } cases[] = {{{20, 20}, 0.5}, {{60, 15}, 0.5}, {{25, 60}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm.width());
        BarcodePaintRequest r;
        r.boxPx = QRectF(3 * px, 3 * px, c.mm.width() * px, c.mm.height() * px);
        r.dpiX = r.dpiY = 300;
        r.printerMode = true;
        r.data = data;
        r.symbology = kPdf417;
        BarcodeLayout layout;
        r.layout = &layout;
        QImage image(int((c.mm.width() + 6) * px), int((c.mm.height() + 6) * px),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ASSERT_TRUE(PaintBarcode(painter, r, nullptr));
        painter.end();
        double module = 1e9;
        for (const QRectF& b : layout.bars) module = std::min(module, b.width());
        const auto own = EncodeBarcode(kPdf417, data, QString());
        ASSERT_TRUE(own.symbol);
        const double ownModule = std::floor(std::min(r.boxPx.width() / own.symbol->widthModules,
                                                     r.boxPx.height() / own.symbol->heightModules));
        EXPECT_GE(module, ownModule);
        const QRect ink = DarkBounds(image, image.rect());
        EXPECT_GE(double(ink.width()) * ink.height(),
                  c.minShare * r.boxPx.width() * r.boxPx.height())
            << ink.width() / px << " x " << ink.height() / px << " mm";
        if (c.mm == QSizeF(20, 20)) {
            EXPECT_GT(module, ownModule);
        }
        const auto read = ZxingRead({AroundInk(image)});
        ASSERT_EQ(read[0].size(), 1u);
        EXPECT_EQ(read[0][0].text, data);
    }
}
