/*
 * Paints barcodes with PaintBarcode and BarcodeControl onto white images and reads them back. zbar
 * decodes most symbologies, while Industrial 2 of 5 and POSTNET are checked by measuring bar
 * widths and heights against their patterns. paint() turns a Frame sized in twips into a
 * BarcodePaintRequest for a given dpi, printer or screen mode, and zoom. The helpers then measure
 * runs, bounds and the text lying beside the bars. The tests cover decoding of every row upright
 * and turned, Code 128 start characters, module-width snapping, refused data, GS1 errors, text
 * placement, rotation and zoom.
 */
#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "render/barcode/BarcodeControl.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/BarcodeValueSource.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// Twips are 1/1440 inch; frame sizes are converted to pixels through this.
constexpr double kTwipsPerInch = 1440;

// A white page with one barcode frame painted at (1/4 inch, 1/4 inch), frame size in twips.
struct Painted {
    QImage image;
    bool drawn = false;
    QRect box;  // the frame's box in pixels
};

struct Frame {
    int symbology = 0;
    QString data;
    // As the tests use them, index 0 shows the text, 1 moves add-on text or shrinks UPC outer
    // digits or adds Code 39 stars, 2 appends the Code 39 check character, and 3 puts text above.
    std::array<bool, 4> options{true, false, false, false};
    int orientation = 0;
    double widthTwips = 5760;  // 4 inches
    double heightTwips = 1440;
    QString fontName = QStringLiteral("Liberation Sans");  // installed by the set-up
    double fontSize = 10;
};

Painted paint(const Frame& f, double dpi, bool printer, double zoom = 1,
              const BarcodeValueSource* source = nullptr) {
    // Printer mode ignores zoom. On screen at 96 dpi and zoom 1 a twip is 1/15 px, so the default
    // frame is 384×96 px with a 24 px margin. At 300 dpi on a printer the same frame is 1200×300
    // px with a 75 px margin.
    const double pxPerTwip = dpi / kTwipsPerInch * (printer ? 1 : zoom);
    const double margin = dpi / 4 * (printer ? 1 : zoom);
    BarcodePaintRequest r;
    r.boxPx = QRectF(margin, margin, f.widthTwips * pxPerTwip, f.heightTwips * pxPerTwip);
    r.dpiX = r.dpiY = dpi;
    r.printerMode = printer;
    r.zoom = printer ? 1 : zoom;
    r.data = f.data;
    r.symbology = f.symbology;
    r.options = f.options;
    r.orientation = f.orientation;
    r.fontName = f.fontName;
    r.fontSize = f.fontSize;
    Painted p;
    p.box = r.boxPx.toAlignedRect();
    // The page extends one margin past the box on the right and bottom, plus a pixel so the
    // truncated size still covers the box.
    p.image = QImage(int(r.boxPx.right() + margin) + 1, int(r.boxPx.bottom() + margin) + 1,
                     QImage::Format_RGB32);
    p.image.fill(Qt::white);
    QPainter painter(&p.image);
    p.drawn = PaintBarcode(painter, r, source);
    return p;
}

// Each zbar symbol becomes "TYPE:data", with " (GS1)" for GS1 Code 128, joined by '|'. One string
// comparison therefore also catches extra or missing symbols.
std::string decodedText(const QImage& image) {
    QStringList parts;
    for (const auto& d : DecodeBarcodes(image))
        parts << d.type + QLatin1Char(':') + d.data +
                     (d.gs1 ? QStringLiteral(" (GS1)") : QString());
    return parts.join(QLatin1Char('|')).toStdString();
}

// Bars of a line read as narrow (n) and wide (w) elements: bars only, or bars and spaces.
QString narrowWide(const std::vector<int>& runs, bool barsOnly) {
    if (runs.empty()) {
        ADD_FAILURE() << "no bars on the line";
        return {};
    }
    // The narrowest run is taken as narrow, and anything over twice it as wide: runs {3, 3, 9, 3}
    // read "nnwn".
    int narrow = *std::min_element(runs.begin(), runs.end());
    QString out;
    for (size_t i = 0; i < runs.size(); ++i)
        if (!barsOnly || i % 2 == 0)
            out += runs[i] > narrow * 2 ? QLatin1Char('w') : QLatin1Char('n');
    return out;
}

// Published patterns of the symbologies zbar cannot read.
std::string industrial2of5Bars(const QString& digits) {
    static const char* const digit[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                          "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    // Each digit is five bar widths, framed by fixed start and stop bars; spaces are not encoded
    // here.
    QString out = QStringLiteral("wwn");
    for (QChar c : digits) out += QLatin1String(digit[c.digitValue()]);
    out += QStringLiteral("wnw");
    return out.toStdString();
}

std::string postnetBars(const QString& digits) {
    static const char* const digit[10] = {"TTsss", "sssTT", "ssTsT", "ssTTs", "sTssT",
                                          "sTsTs", "sTTss", "TsssT", "TssTs", "TsTss"};
    int sum = 0;
    QString out = QStringLiteral("T");
    for (QChar c : digits) {
        out += QLatin1String(digit[c.digitValue()]);
        sum += c.digitValue();
    }
    // The check digit brings the digit sum to a multiple of ten: "12345" sums to 15, so the check
    // is (10 - 5) % 10 = 5. A tall frame bar closes each end.
    out += QLatin1String(digit[(10 - sum % 10) % 10]);
    out += QLatin1Char('T');
    return out.toStdString();
}

// The first bar's top and bottom, found down the column through its middle.
std::pair<int, int> firstBarExtent(const QImage& image) {
    const QRect all = DarkBounds(image, image.rect());
    if (all.isNull()) {
        ADD_FAILURE() << "nothing was painted";
        return {0, 0};
    }
    // The column midway between the first bar's left edge and the end of its dark run to the
    // right; the bar's extent is then measured down that column.
    const int x = (all.left() + DarkRunEnd(image, all.left(), all.top(), 1, 0)) / 2;
    return {all.top(), DarkRunEnd(image, x, all.top(), 0, 1)};
}

// Industrial 2 of 5 as its bars' narrow and wide widths (spaces must all be narrow); POSTNET as
// tall (T) and short (s) bars: every bar crosses a line near the bars' foot, tall ones also one
// near the top.
std::string readBars(const QImage& upright, int symbology) {
    const auto [top, bottom] = firstBarExtent(upright);
    // Odd runs are spaces; any wide space returns a string that can never match a pattern, so the
    // failure says why.
    if (symbology == kTwoOfFive) {
        const auto runs = DarkLightRuns(upright, (top + bottom) / 2);
        const QString all = narrowWide(runs, false);
        for (qsizetype i = 1; i < all.size(); i += 2)
            if (all[i] != QLatin1Char('n')) return "wide space";
        return narrowWide(runs, true).toStdString();
    }
    // Two pixels inside the first bar's top and foot. POSTNET opens with a tall bar, so these rows
    // separate tall from short bars.
    const int foot = bottom - 2, head = top + 2;
    std::string pattern;
    bool inBar = false, tall = false;
    for (int x = 0; x < upright.width(); ++x) {
        const bool dark = qGray(upright.pixel(x, foot)) < 128;
        // A bar counts as tall if any of its columns is dark at the head row.
        if (dark) tall |= qGray(upright.pixel(x, head)) < 128;
        // A bar is recorded when the foot row turns from dark to light.
        if (inBar && !dark) {
            pattern += tall ? 'T' : 's';
            tall = false;
        }
        inBar = dark;
    }
    return pattern;
}

}  // namespace

// Every symbology, with and without text, upright and turned, on screen and on a printer.
TEST(PaintBarcode, EverySymbologyDecodesToItsPreparedData) {
    // Every row is painted 2 × 2 × 2 times: screen or printer, upright or turned, with or without
    // text.
    struct Row {
        int symbology;
        const char* value;
        bool bit2;
        const char* decoded;  // zbar's type and data; empty for bar-pattern checks
    } rows[] = {
        {kCode39, "CODE39", true, "CODE-39:CODE39W"},
        {kTwoOfFive, "12345", false, ""},
        {kInterleaved2of5, "12345", false, "I2/5:012345"},
        {kCodabar, "12345", false, "Codabar:A12345A"},
        {kCode93, "12345", false, "CODE-93:12345"},
        {kUpcA, "123", false, "UPC-A:123000000006"},
        {kUpcA2, "1234567890112", false, "COMPOSITE:12345678901212"},
        {kUpcA5, "1234567890112345", false, "COMPOSITE:12345678901212345"},
        {kUpcE, "123456", false, "UPC-E:01234565"},
        {kUpcE2, "12345612", false, "COMPOSITE:0123456512"},
        {kUpcE5, "12345612345", false, "COMPOSITE:0123456512345"},
        {kEan13, "123456789012", false, "EAN-13:1234567890128"},
        {kEan13Plus2, "12345678901212", false, "COMPOSITE:123456789012812"},
        {kEan13Plus5, "12345678901212345", false, "COMPOSITE:123456789012812345"},
        {kEan8, "1234567", false, "EAN-8:12345670"},
        {kEan8Plus2, "123456712", false, "COMPOSITE:1234567012"},
        {kEan8Plus5, "123456712345", false, "COMPOSITE:1234567012345"},
        {kGs1128A, "0112345678901231", false, "CODE-128:0112345678901231 (GS1)"},
        {kGs1128B, "0112345678901231", false, "CODE-128:0112345678901231 (GS1)"},
        {kGs1128C, "0112345678901231", false, "CODE-128:0112345678901231 (GS1)"},
        {kPostnet, "12345", false, ""},
        {kCode128A, "CODE-128 A", false, "CODE-128:CODE-128 A"},
        {kCode128B, "Code-128 b", false, "CODE-128:Code-128 b"},
        {kCode128C, "123456789", false, "CODE-128:123456789"},
    };
    for (const Row& row : rows) {
        for (bool printer : {false, true}) {
            for (int orientation : {0, 1}) {
                for (bool text : {true, false}) {
                    Frame f;
                    f.symbology = row.symbology;
                    f.data = QLatin1String(row.value);
                    f.options = {text, false, row.bit2, false};
                    f.orientation = orientation;
                    // A turned frame is swapped to stand tall, so the bars still fit.
                    if (orientation == 1) std::swap(f.widthTwips, f.heightTwips);
                    const double dpi = printer ? 300 : 96;
                    SCOPED_TRACE(QStringLiteral("%1 %2 dpi, %3°, text %4")
                                     .arg(SymbologyAt(row.symbology).name)
                                     .arg(dpi)
                                     .arg(orientation * 90)
                                     .arg(text ? "on" : "off")
                                     .toStdString());
                    const Painted p = paint(f, dpi, printer);
                    ASSERT_TRUE(p.drawn);
                    KeepPng(p.image, QStringLiteral("barcode_%1_%2dpi_%3_%4")
                                         .arg(row.symbology)
                                         .arg(dpi)
                                         .arg(orientation * 90)
                                         .arg(text ? "text" : "bars"));
                    // A non-empty expectation is checked by zbar; an empty one is checked by bar
                    // patterns below.
                    if (*row.decoded) {
                        EXPECT_EQ(decodedText(p.image), row.decoded);
                        continue;
                    }
                    // Bar patterns of the upright barcode.
                    const QImage upright =
                        orientation == 1 ? p.image.transformed(QTransform().rotate(90)) : p.image;
                    EXPECT_EQ(readBars(upright, row.symbology), row.symbology == kTwoOfFive
                                                                    ? industrial2of5Bars(f.data)
                                                                    : postnetBars(f.data));
                }
            }
        }
    }
}

namespace {

// The module width in pixels of a barcode painted in printer mode: its narrowest run.
int narrowest(const std::vector<int>& runs) {
    // At printer resolution the module width is a whole number of pixels, so the narrowest bar or
    // space measures one module exactly.
    if (runs.empty()) {
        ADD_FAILURE() << "no bars on the line";
        return 0;
    }
    return *std::min_element(runs.begin(), runs.end());
}

// Whether anything dark lies above (or below) the bars that cross row `y` inside `area`: rows on
// from `y` that still look like the bars belong to them; anything after them is text.
QRect textBeside(const QImage& image, const QRect& area, int y, bool below) {
    // Each row inside the area is read as a string of '1' for ink and '0' for paper, so rows can
    // be compared whole.
    auto rowOf = [&](int r) {
        QString bits;
        for (int x = area.left(); x <= area.right(); ++x)
            bits += qGray(image.pixel(x, r)) < 128 ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    };
    const QString bars = rowOf(y);
    const int step = below ? 1 : -1;
    int r = y;
    // Rows identical to row y belong to the bars; the walk stops at the first row that differs or
    // at the area's edge.
    while (r + step >= area.top() && r + step <= area.bottom() && rowOf(r + step) == bars)
        r += step;
    // What remains beyond the bars, on the chosen side, is where text would be: below it runs from
    // r+1 to the area's bottom, above it from the top up to r-1.
    const QRect rest = below ? QRect(area.left(), r + 1, area.width(), area.bottom() - r)
                             : QRect(area.left(), area.top(), area.width(), r - area.top());
    return DarkBounds(image, rest);
}

bool hasTextBeside(const QImage& image, const QRect& area, int y, bool below) {
    return !textBeside(image, area, y, below).isNull();
}

// Returns -1 when the row has no ink.
int firstDarkColumn(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

}  // namespace

TEST(PaintBarcode, Code128RowsStartInTheirCodeSet) {
    struct Case {
        int symbology;
        const char* start;
    } cases[] = {{kGs1128A, "211412"},  {kGs1128B, "211214"},  {kGs1128C, "211232"},
                 {kCode128A, "211412"}, {kCode128B, "211214"}, {kCode128C, "211232"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbology);
        Frame f;
        f.symbology = c.symbology;
        f.data = QStringLiteral("0112345678");
        const Painted p = paint(f, 300, true);
        // Ten pixels below the box top lies inside the bars, since text goes below by default.
        const auto runs = DarkLightRuns(p.image, p.box.top() + 10);
        const int module = narrowest(runs);
        std::string start;
        // Run width over module width gives modules: a 10 px run with 5 px modules reads '2'.
        for (size_t i = 0; i < 6; ++i) start += char('0' + runs[i] / module);
        EXPECT_EQ(start, c.start);
        const auto decoded = DecodeBarcodes(p.image);
        ASSERT_EQ(decoded.size(), 1u);
        // Only the three GS1 rows, numbered at or below kGs1128C here, must start with FNC1.
        EXPECT_EQ(decoded[0].gs1, c.symbology <= kGs1128C);
    }
}

// The size pass fixes the module width (whole printer pixels); the drawing keeps it rather than
// stretching the barcode to the frame, and starts on a whole pixel.
TEST(PaintBarcode, KeepsTheSizeOfTheSizePassAndStartsOnAWholePixel) {
    BarcodeControl control;
    control.BarcodeType = kCode128B;
    control.Data = QStringLiteral("Tavlo");  // 7 symbols and the stop: 90 modules
    control.PixelAlign = true;
    // A null painter runs only the size pass. 500 px over 90 modules is 5.55, snapped down to 5 px
    // a module, so the actual width is 450.
    ASSERT_TRUE(control.Draw(nullptr, QRectF(0, 0, 500, 100), 300, 300, true));
    EXPECT_EQ(control.GetActualRect(), QRectF(0, 0, 450, 100));  // 5 pixels a module
    control.Orientation = 1;
    // When turned, the module count runs along the height, so the 450 px lands there.
    ASSERT_TRUE(control.Draw(nullptr, QRectF(10, 20, 100, 500), 300, 300, true));
    EXPECT_EQ(control.GetActualRect(), QRectF(10, 20, 100, 450));

    BarcodePaintRequest r;
    // The box starts at x = 100.4; the first bar must start at column 100. With no text the ink
    // fills exactly 450×150.
    r.boxPx = QRectF(100.4, 50, 500, 150);
    r.dpiX = r.dpiY = 300;
    r.printerMode = true;
    r.symbology = kCode128B;
    r.data = QStringLiteral("Tavlo");
    r.options = {false, false, false, false};
    QImage image(700, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASSERT_TRUE(PaintBarcode(painter, r, nullptr));
    painter.end();
    const auto runs = DarkLightRuns(image, 100);
    EXPECT_EQ(narrowest(runs), 5);
    EXPECT_EQ(firstDarkColumn(image, 100), 100);
    EXPECT_EQ(DarkBounds(image, image.rect()), QRect(100, 50, 450, 150));
}

// Data the symbology refuses draws nothing, on screen and on the printer, and does not bring
// back an earlier barcode.
TEST(PaintBarcode, DrawsNothingForDataItCannotHave) {
    struct Case {
        int symbology;
        const char* data;
    } cases[] = {
        {kUpcA, "12A45678901"},  // letters in a digits-only code
        {kCode128B, "바코드"},   // outside Latin-1
        {kCode39, "a~b"},        // outside Code 39's set
        {kPostnet, "12-45"},
        {kCode128B, ""},
        {kEan13, "{#상품코드}"},      // no record to read from
        {kCode128B, "{$2,,1,,1,3}"},  // no serial source
    };
    for (bool printer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.data);
            // A good barcode is painted before each bad one, so state carried over from the
            // earlier drawing would show up as ink on the bad image.
            Frame good;
            good.symbology = kCode128B;
            good.data = QStringLiteral("earlier");
            ASSERT_TRUE(paint(good, 96, printer).drawn);
            Frame bad;
            bad.symbology = c.symbology;
            bad.data = QString::fromUtf8(c.data);
            const Painted p = paint(bad, 96, printer);
            EXPECT_FALSE(p.drawn);
            EXPECT_TRUE(DarkBounds(p.image, p.image.rect()).isNull());
        }
    }
    // A frame without extent has no room for a barcode.
    Frame flat;
    flat.symbology = kCode128B;
    flat.data = QStringLiteral("flat");
    // Zero height leaves no room even though the data is valid.
    flat.heightTwips = 0;
    EXPECT_FALSE(paint(flat, 300, true).drawn);
}

// GS1-128 data whose elements break GS1's rules (a wrong check digit, a month 13) is refused with
// libzint's reason; sound data and data whose elements it cannot tell apart still print.
TEST(PaintBarcode, Gs1128RefusesBrokenElementsWithTheLibrarysReason) {
    struct Case {
        const char* data;
        const char* reason;  // part of the reason; empty: drawn
    } cases[] = {
        {"0108801234567890", "(01) position 14: Bad checksum '0', expected '3'"},
        {"00088012345678901230", "(00) position 18: Bad checksum '0', expected '9'"},  // SSCC
        {"01088012345678931713131310AB", "(17) position 3: Invalid month '13'"},
        {"0108801234567893", ""},
        {"010880123456789317261231", ""},
        {"0112345678", ""},  // an element cut short: not checked
        {"9912345678", ""},  // an identifier of variable length: not checked
    };
    for (int row : {kGs1128A, kGs1128B, kGs1128C})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << row << " " << c.data);
            BarcodePaintRequest r;
            r.boxPx = QRectF(10, 10, 1200, 300);
            r.dpiX = r.dpiY = 300;
            r.printerMode = true;
            r.data = QString::fromLatin1(c.data);
            r.symbology = row;
            QString error;
            // The library's message is written through this pointer when drawing is refused.
            r.error = &error;
            QImage image(1220, 320, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const bool drawn = PaintBarcode(painter, r, nullptr);
            painter.end();
            if (!*c.reason) {
                EXPECT_TRUE(drawn) << error.toStdString();
                continue;
            }
            EXPECT_FALSE(drawn);
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
            // The reason must be an error, not one of the library's warnings.
            EXPECT_FALSE(error.startsWith(QLatin1String("Warning")));
            EXPECT_TRUE(DarkBounds(image, image.rect()).isNull());
        }
}

TEST(PaintBarcode, TextAboveBelowOrHidden) {
    Frame f;
    f.symbology = kCode128B;
    f.data = QStringLiteral("Tavlo-1");
    f.heightTwips = 1440;
    struct Case {
        std::array<bool, 4> options;
        bool above, below;
    } cases[] = {
        {{false, false, false, false}, false, false},
        {{false, false, false, true}, false, false},  // "above" without text shows nothing
        {{true, false, false, false}, false, true},
        {{true, false, false, true}, true, false},
    };
    for (const Case& c : cases) {
        // The trace number 0, 1, 8 or 9 encodes options 0 and 3.
        SCOPED_TRACE(c.options[0] * 1 + c.options[3] * 8);
        f.options = c.options;
        const Painted p = paint(f, 300, true);
        const int left = firstDarkColumn(p.image, p.box.center().y());
        ASSERT_GE(left, 0) << "no bar across the box's middle";
        // The bars: the first bar's vertical extent.
        const int top = DarkRunEnd(p.image, left, p.box.center().y(), 0, -1);
        const int bottom = DarkRunEnd(p.image, left, p.box.center().y(), 0, 1);
        const bool textAbove =
            !DarkBounds(p.image, QRect(0, p.box.top(), p.image.width(), top - p.box.top()))
                 .isNull();
        const bool textBelow =
            !DarkBounds(p.image, QRect(0, bottom + 1, p.image.width(), p.box.bottom() - bottom))
                 .isNull();
        EXPECT_EQ(textAbove, c.above);
        EXPECT_EQ(textBelow, c.below);
        // On the side without text the bars reach the frame's edge.
        EXPECT_EQ(top == p.box.top(), !c.above);
        EXPECT_EQ(bottom == p.box.bottom(), !c.below);
        EXPECT_EQ(DecodeBarcodes(p.image).size(), 1u);
    }
}

// Row 13 places its add-on text by option 1, even when the main text is hidden.
TEST(PaintBarcode, Ean13Plus5AddOnTextFollowsOption1) {
    struct Case {
        bool showText, option1;
        bool mainBelow, addOnAbove, addOnBelow;
    } cases[] = {
        {false, false, false, true, false},
        {false, true, false, false, true},
        {true, false, true, true, false},
        {true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showText * 1 + c.option1 * 2);
        Frame f;
        f.symbology = kEan13Plus5;
        f.data = QStringLiteral("12345678901212345");
        f.options = {c.showText, c.option1, false, false};
        const Painted p = paint(f, 300, true);
        KeepPng(p.image,
                QStringLiteral("barcode_ean13_addon_%1_%2").arg(c.showText).arg(c.option1));
        // The add-on starts after the widest space of a line through the bars.
        const int y = p.box.top() + p.box.height() * 3 / 5;
        const auto runs = DarkLightRuns(p.image, y);
        const int first = firstDarkColumn(p.image, y);
        // The widest space after the first one separates the main code from the add-on.
        size_t gap = 1;
        for (size_t i = 3; i < runs.size(); i += 2)
            if (runs[i] > runs[gap]) gap = i;
        int addOnLeft = first;
        // The add-on's left edge is the first bar plus every run up to and including that gap.
        for (size_t i = 0; i <= gap; ++i) addOnLeft += runs[i];
        const int module = narrowest(runs);
        // Between the guard bars of the left half, and across the add-on.
        const QRect mainDigits(first + 4 * module, p.box.top(), 40 * module, p.box.height());
        const QRect addOn(addOnLeft, p.box.top(), p.image.width() - addOnLeft, p.box.height());
        EXPECT_EQ(hasTextBeside(p.image, mainDigits, y, false), false);
        EXPECT_EQ(hasTextBeside(p.image, mainDigits, y, true), c.mainBelow);
        EXPECT_EQ(hasTextBeside(p.image, addOn, y, false), c.addOnAbove);
        EXPECT_EQ(hasTextBeside(p.image, addOn, y, true), c.addOnBelow);
        EXPECT_EQ(decodedText(p.image), "COMPOSITE:123456789012812345");
    }
}

TEST(PaintBarcode, Code39StartStopCharactersInTheText) {
    Frame f;
    f.symbology = kCode39;
    f.data = QStringLiteral("CODE39");
    f.fontSize = 12;
    auto textWidth = [&](bool option1) {
        f.options = {true, option1, false, false};
        const Painted p = paint(f, 300, true);
        // A 12-point font at 300 dpi is 50 px tall; the text is taken as the ink from two rows
        // below that line downward.
        const int barsBottom = p.box.bottom() - int(12 * 300 / 72.0);
        return DarkBounds(p.image, QRect(0, barsBottom + 2, p.image.width(), p.image.height()))
            .width();
    };
    QFont font(f.fontName);
    font.setPixelSize(50);  // 12 points at 300 dpi
    const double stars = QFontMetricsF(font).horizontalAdvance(QStringLiteral("**"));
    // Option 1 adds the start and stop "*" to the text, so the text widens by about the advance of
    // "**".
    EXPECT_NEAR(textWidth(true) - textWidth(false), stars, 4);
}

TEST(PaintBarcode, UpcSmallDigitsOnOption1) {
    Frame f;
    f.symbology = kUpcA;
    f.data = QStringLiteral("12345678901");
    auto digitHeights = [&](bool option1) {
        f.options = {true, option1, false, false};
        const Painted p = paint(f, 300, true);
        KeepPng(p.image, QStringLiteral("barcode_upca_small_%1").arg(option1));
        const int y = p.box.top() + 10;
        const int first = firstDarkColumn(p.image, y);
        const int module = narrowest(DarkLightRuns(p.image, y));
        // Ink left of the first bar is the outer digit. The inner digits are measured below the
        // middle bars through textBeside.
        const int outer = DarkBounds(p.image, QRect(0, y, first, p.box.height())).height();
        const QRect middle(first + 15 * module, p.box.top(), 25 * module, p.box.height());
        const int inner = textBeside(p.image, middle, y, true).height();
        return std::pair(outer, inner);
    };
    const auto [smallOuter, smallInner] = digitHeights(true);
    // With option 1 the outer digit must be under 85% of the inner digits' height; without it the
    // two match within 2 px.
    EXPECT_LT(smallOuter, smallInner * 0.85);
    const auto [outer, inner] = digitHeights(false);
    EXPECT_NEAR(outer, inner, 2);
}

TEST(PaintBarcode, OrientationsTurnCounterClockwiseAndUnknownOnesDrawUpright) {
    Frame f;
    f.symbology = kCode128B;
    f.data = QStringLiteral("turn");
    f.widthTwips = f.heightTwips = 2880;
    const QImage upright = paint(f, 96, false).image;
    // Orientation 7 is unknown and must paint exactly what orientation 0 paints.
    f.orientation = 7;
    EXPECT_EQ(paint(f, 96, false).image, upright);
    for (int o : {1, 2, 3}) {
        SCOPED_TRACE(o);
        f.orientation = o;
        const Painted p = paint(f, 300, true);
        // Turned back by the same angle, the barcode reads left to right again.
        const QImage back = p.image.transformed(QTransform().rotate(90.0 * o));
        const auto decoded = DecodeBarcodes(back);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].data, QStringLiteral("turn"));
        const QRect bounds = DarkBounds(p.image, p.image.rect());
        // Turned barcodes must stay inside the frame box.
        EXPECT_TRUE(p.box.contains(bounds)) << bounds.x() << "," << bounds.y();
        // Text below the bars ends up on the right after a quarter turn counter-clockwise.
        const QRect text =
            DarkBounds(back, QRect(0, back.height() / 2, back.width(), back.height() / 2));
        // Text that stood below the bars is the lowest ink once the image is turned back.
        const int foot = DarkBounds(back, back.rect()).bottom();
        EXPECT_EQ(text.bottom(), foot);
    }
}

TEST(PaintBarcode, ScreenZoomScalesTheTextFont) {
    Frame f;
    f.symbology = kCode128B;
    f.data = QStringLiteral("Zoom");
    f.fontSize = 10;
    auto textHeight = [&](double zoom) {
        // Screen mode at 96 dpi, where zoom scales both the box and the font.
        const Painted p = paint(f, 96, false, zoom);
        const int left = firstDarkColumn(p.image, p.box.top() + 2);
        if (left < 0) {
            ADD_FAILURE() << "no bar below the box's top";
            return -1;
        }
        const int bottom = DarkRunEnd(p.image, left, p.box.top() + 2, 0, 1);
        return DarkBounds(p.image, QRect(0, bottom + 1, p.image.width(), p.image.height()))
            .height();
    };
    const int at100 = textHeight(1);
    const int at200 = textHeight(2);
    // Doubling the zoom must roughly double the text's height, within 0.25 of the ratio.
    EXPECT_NEAR(double(at200) / at100, 2.0, 0.25);
}
