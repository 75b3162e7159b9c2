// Two-dimensional barcodes (QR Code, Micro QR, Data Matrix, GS1 Data Matrix, PDF417, Aztec)
// painted through the barcode painter and read back with ZXing's and zbar's readers.

#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "app/Messages.h"
#include "render/SerialNumber.h"
#include "render/barcode/BarcodeControl.h"
#include "render/barcode/BarcodeEncoder.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/BarcodeValueSource.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <zint.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

// One record's fields, and serial numbers formatted at counter 0.
class Values : public BarcodeValueSource {
public:
    explicit Values(QString field) : mField(std::move(field)) {}
    std::optional<QString> FieldText(const QString& name) const override {
        if (name != QStringLiteral("코드")) return std::nullopt;
        return mField;
    }
    std::optional<QString> SerialText(const QString& code) const override {
        return FormatSerialNumber(code, 0);
    }

private:
    QString mField;
};

struct Painted {
    QImage image;
    bool drawn = false;
    QRect box;  // the frame in pixels
    BarcodeLayout layout;
    QString error;
};

// A frame of `widthMm` × `heightMm` at 3 mm from the corner of a white image.
Painted paint(int symbology, const QString& data, double widthMm, double heightMm,
              int orientation = 0, std::array<bool, 4> options = {}, double dpi = 300,
              bool printer = true, const BarcodeValueSource* source = nullptr) {
    const double px = dpi / 25.4;
    BarcodePaintRequest r;
    r.boxPx = QRectF(3 * px, 3 * px, widthMm * px, heightMm * px);
    r.dpiX = r.dpiY = dpi;
    r.printerMode = printer;
    r.data = data;
    r.symbology = symbology;
    r.options = options;
    r.orientation = orientation;
    r.fontName = QStringLiteral("NanumGothic");
    r.fontSize = 8;
    Painted p;
    r.layout = &p.layout;
    r.error = &p.error;
    p.box = r.boxPx.toAlignedRect();
    p.image = QImage(int((widthMm + 6) * px), int((heightMm + 6) * px), QImage::Format_RGB32);
    p.image.fill(Qt::white);
    QPainter painter(&p.image);
    p.drawn = PaintBarcode(painter, r, source);
    return p;
}

QString zxingName(int symbology) {
    switch (symbology) {
        case kQrCode:
            return QStringLiteral("QRCode");
        case kMicroQr:
            return QStringLiteral("MicroQRCode");
        case kDataMatrix:
        case kGs1DataMatrix:
            return QStringLiteral("DataMatrix");
        case kPdf417:
            return QStringLiteral("PDF417");
        default:
            return QStringLiteral("Aztec");
    }
}

// GS1 data as readers give it: the application identifiers without their brackets.
QString expectedText(int symbology, const QString& value) {
    if (symbology != kGs1DataMatrix) return value;
    return QString(value).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// The module in pixels: the narrowest dark run in the layout.
double moduleOf(const BarcodeLayout& layout) {
    double module = 1e9;
    for (const QRectF& r : layout.bars) module = std::min({module, r.width(), r.height()});
    return module;
}

const int kMatrixRows[] = {kQrCode, kMicroQr, kDataMatrix, kGs1DataMatrix, kPdf417, kAztec};

}  // namespace

TEST(MatrixBarcode, EveryRowDecodesFromAFieldAndASerialAtTwoSizesInFourTurns) {
    struct Data {
        const char* field;   // the record's value of field "코드"
        const char* serial;  // a serial code
        const char* serialValue;
    };
    // ASCII and Korean values; GS1 takes application identifiers and no Korean.
    const Data ascii = {"TAVLO-0042", "2,SN-,42,,1,5", "SN-00042"};
    const Data korean = {"홍길동 님", "2,서울-,7,,1,4", "서울-0007"};
    const Data gs1 = {"[01]08801234567893[10]AB12", "2,[01]08801234567893[21],7,,1,6",
                      "[01]08801234567893[21]000007"};
    struct Size {
        double widthMm, heightMm;
    } sizes[] = {{16, 16}, {45, 30}};

    struct Case {
        int symbology;
        QString data;      // the frame's data
        QString expected;  // its value
        std::unique_ptr<Values> source;
        Size size;
        int orientation;
    };
    std::vector<Case> cases;
    for (int row : kMatrixRows)
        for (const Data* d : {row == kGs1DataMatrix ? &gs1 : &ascii, &korean}) {
            if (row == kGs1DataMatrix && d == &korean) continue;  // refused: see below
            for (const Size& size : sizes)
                for (int turn = 0; turn < 4; ++turn) {
                    const QString field = QString::fromUtf8(d->field);
                    cases.push_back({row, QStringLiteral("{#코드}"), field,
                                     std::make_unique<Values>(field), size, turn});
                    cases.push_back({row, QStringLiteral("{$%1}").arg(QString::fromUtf8(d->serial)),
                                     QString::fromUtf8(d->serialValue),
                                     std::make_unique<Values>(QString()), size, turn});
                }
        }

    std::vector<QImage> images;
    for (const Case& c : cases) {
        const Painted p = paint(c.symbology, c.data, c.size.widthMm, c.size.heightMm, c.orientation,
                                {}, 300, true, c.source.get());
        EXPECT_TRUE(p.drawn) << c.symbology << " " << c.expected.toStdString() << " "
                             << p.error.toStdString();
        images.push_back(AroundInk(p.image));
    }
    const auto read = ZxingRead(images);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message()
                     << SymbologyAt(c.symbology).name.toStdString() << " " << c.size.widthMm
                     << " mm, turn " << c.orientation << ", " << c.data.toStdString());
        ASSERT_EQ(read[i].size(), 1u);
        EXPECT_EQ(read[i][0].format, zxingName(c.symbology));
        EXPECT_EQ(read[i][0].text, expectedText(c.symbology, c.expected));
        if (c.symbology == kGs1DataMatrix) {
            EXPECT_EQ(read[i][0].content, QStringLiteral("GS1"));
        }
        // Hangul goes as UTF-8 announced by ECI 26, except in Micro QR, which has no ECIs.
        const bool hangul =
            c.expected.contains(QChar(0xD64D)) || c.expected.contains(QChar(0xC11C));
        EXPECT_EQ(read[i][0].hasEci, hangul && c.symbology != kMicroQr);
        // zbar, the other reader, reads QR codes.
        if (c.symbology == kQrCode) {
            const auto z = DecodeBarcodes(images[i]);
            ASSERT_EQ(z.size(), 1u);
            EXPECT_EQ(z[0].type, QStringLiteral("QR-Code"));
            EXPECT_EQ(z[0].data, c.expected);
        }
    }
}

TEST(MatrixBarcode, SymbolIsAsLargeAsFitsWithItsQuietZoneOnWholePixels) {
    struct Case {
        int symbology;
        int quietModules;  // each side, as the symbology asks
        bool square;
    } cases[] = {
        {kQrCode, 4, true},        {kMicroQr, 2, true}, {kDataMatrix, 1, true},
        {kGs1DataMatrix, 1, true}, {kPdf417, 2, false}, {kAztec, 0, true},
    };
    const QString data = QStringLiteral("[01]08801234567893");
    for (const Case& c : cases) {
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(testing::Message() << c.symbology << " turn " << turn);
            const Painted p =
                paint(c.symbology, c.symbology == kGs1DataMatrix ? data : QStringLiteral("A1B2"),
                      40, 25, turn);
            ASSERT_TRUE(p.drawn) << p.error.toStdString();
            const double module = moduleOf(p.layout);
            EXPECT_EQ(module, std::round(module));
            ASSERT_GE(module, 2);
            for (const QRectF& r : p.layout.bars) {
                EXPECT_EQ(r.left(), std::round(r.left()));
                EXPECT_EQ(r.top(), std::round(r.top()));
            }
            const QRect ink = DarkBounds(p.image, p.image.rect());
            EXPECT_TRUE(p.box.contains(ink));
            // The quiet zone lies inside the frame, before the symbol's ink, at the frame's
            // top-left corner (turned with the symbol it keeps its place at the top left).
            EXPECT_GE(ink.left() - p.box.left(), c.quietModules * module - 1);
            EXPECT_GE(ink.top() - p.box.top(), c.quietModules * module - 1);
            EXPECT_LE(ink.left() - p.box.left(), c.quietModules * module + 1);
            if (c.square) {
                EXPECT_EQ(ink.width(), ink.height());
            }
            // As large as fits: the module is the whole number of pixels that the symbol and its
            // quiet zone take in both directions.
            const double along = turn % 2 ? p.box.height() : p.box.width();
            const double across = turn % 2 ? p.box.width() : p.box.height();
            // PDF417 with the columns chosen for the frame.
            const auto enc =
                c.symbology == kPdf417
                    ? EncodePdf417ForBox(QStringLiteral("A1B2"), along, across)
                    : EncodeBarcode(c.symbology,
                                    c.symbology == kGs1DataMatrix ? data : QStringLiteral("A1B2"),
                                    QString());
            ASSERT_TRUE(enc.symbol);
            EXPECT_EQ(module, std::floor(std::min(along / enc.symbol->widthModules,
                                                  across / enc.symbol->heightModules)));
        }
    }
}

TEST(MatrixBarcode, OptionsSetErrorCorrectionAndShape) {
    // QR Code and Micro QR: bits 1 and 2 are the error-correction level (Micro QR has no H).
    struct Level {
        int symbology;
        bool bit1, bit2;
        const char* level;
    } levels[] = {
        {kQrCode, false, false, "L"}, {kQrCode, true, false, "M"},   {kQrCode, false, true, "Q"},
        {kQrCode, true, true, "H"},   {kMicroQr, false, false, "L"}, {kMicroQr, true, false, "M"},
        {kMicroQr, false, true, "Q"}, {kMicroQr, true, true, "Q"},
    };
    std::vector<QImage> images;
    for (const Level& l : levels)
        images.push_back(AroundInk(
            paint(l.symbology, QStringLiteral("12345"), 20, 20, 0, {false, l.bit1, l.bit2, false})
                .image));
    const auto read = ZxingRead(images);
    for (size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(read[i].size(), 1u);
        EXPECT_EQ(read[i][0].ecLevel, QLatin1String(levels[i].level));
        EXPECT_EQ(read[i][0].text, QStringLiteral("12345"));
    }

    // Data Matrix: bit 1 asks for a rectangle, otherwise square; both read back.
    for (int row : {kDataMatrix, kGs1DataMatrix}) {
        const QString data =
            row == kDataMatrix ? QStringLiteral("TAVLO 2026") : QStringLiteral("[10]AB12");
        const Painted square = paint(row, data, 40, 40, 0, {});
        const Painted wide = paint(row, data, 40, 40, 0, {false, true, false, false});
        ASSERT_TRUE(square.drawn && wide.drawn);
        const QRect s = DarkBounds(square.image, square.image.rect());
        const QRect w = DarkBounds(wide.image, wide.image.rect());
        EXPECT_EQ(s.width(), s.height());
        EXPECT_GT(w.width(), 2 * w.height());
        const auto both = ZxingRead({AroundInk(square.image), AroundInk(wide.image)});
        for (const auto& symbols : both) {
            ASSERT_EQ(symbols.size(), 1u);
            EXPECT_EQ(symbols[0].text, expectedText(row, data));
        }
    }
}

TEST(MatrixBarcode, TextBelowWhereItFitsTheRowAndNeverOverTheSymbol) {
    for (int row : kMatrixRows) {
        SCOPED_TRACE(row);
        const QString data =
            row == kGs1DataMatrix ? QStringLiteral("[10]AB12") : QStringLiteral("문자 1234");
        const Painted p = paint(row, data, 30, 30, 0, {true, false, false, false});
        ASSERT_TRUE(p.drawn);
        // Long data under PDF417 and Aztec would make no sense: no text there.
        const bool shown = row != kPdf417 && row != kAztec;
        ASSERT_EQ(p.layout.texts.size(), shown ? 1u : 0u);
        if (!shown) continue;
        EXPECT_EQ(p.layout.texts[0].text,
                  row == kGs1DataMatrix ? QStringLiteral("(10)AB12") : data);
        double symbolBottom = 0;
        for (const QRectF& r : p.layout.bars) symbolBottom = std::max(symbolBottom, r.bottom());
        EXPECT_GT(p.layout.texts[0].baseline.y() + p.box.top(), symbolBottom);
        // The symbol still reads with its text below.
        const auto read = ZxingRead({AroundInk(p.image)});
        ASSERT_EQ(read[0].size(), 1u);
        EXPECT_EQ(read[0][0].text, expectedText(row, data));
    }
    // Text above: the symbol moves down below it, and still fits the frame.
    const Painted above =
        paint(kQrCode, QStringLiteral("문자 1234"), 30, 30, 0, {true, false, false, true});
    ASSERT_TRUE(above.drawn);
    ASSERT_EQ(above.layout.texts.size(), 1u);
    double symbolTop = 1e9;
    for (const QRectF& r : above.layout.bars) symbolTop = std::min(symbolTop, r.top());
    EXPECT_LT(above.layout.texts[0].baseline.y() + above.box.top(), symbolTop);
    EXPECT_TRUE(above.box.contains(DarkBounds(above.image, above.image.rect())));
    const auto read = ZxingRead({AroundInk(above.image)});
    ASSERT_EQ(read[0].size(), 1u);
    EXPECT_EQ(read[0][0].text, QStringLiteral("문자 1234"));

    // A frame lower than the text keeps the symbol and drops the text.
    const Painted low =
        paint(kQrCode, QStringLiteral("1234"), 30, 2.5, 0, {true, false, false, false});
    EXPECT_TRUE(low.drawn);
    EXPECT_TRUE(low.layout.texts.empty());
    EXPECT_FALSE(low.layout.bars.empty());
}

TEST(MatrixBarcode, ScreenReadsWithWholePixelModules) {
    // Off the printer too, modules are whole pixels: no grey seams between neighbouring rows, no
    // uneven modules that readers (a phone held to the screen) stumble over.
    std::vector<QImage> images;
    for (int row : kMatrixRows) {
        const QString data = row == kGs1DataMatrix ? QStringLiteral("[10]AB12")
                             : row == kMicroQr     ? QStringLiteral("tavlo.kr")
                                                   : QStringLiteral("https://tavlo.kr/a?b=1");
        const Painted p = paint(row, data, 100, 40, 2, {}, 96, false);
        ASSERT_TRUE(p.drawn) << row;
        const double module = moduleOf(p.layout);
        EXPECT_EQ(module, std::round(module)) << row;
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x) {
                const int g = qGray(p.image.pixel(x, y));
                ASSERT_TRUE(g == 0 || g == 255) << row << " at " << x << "," << y;
            }
        images.push_back(AroundInk(p.image));
    }
    const auto read = ZxingRead(images);
    for (size_t i = 0; i < images.size(); ++i) {
        ASSERT_EQ(read[i].size(), 1u) << kMatrixRows[i];
        EXPECT_EQ(read[i][0].format, zxingName(kMatrixRows[i]));
    }
}

TEST(MatrixBarcode, RefusedDataAndUnknownRowsDrawNothingAndSayWhy) {
    struct Case {
        int symbology;
        const char* data;
        const char* reason;  // part of the reason given; empty: the unknown-row message
    } cases[] = {
        {kGs1DataMatrix, "홍길동", "GS1"},           // GS1 has no Hangul
        {kGs1DataMatrix, "0108801234567893", "AI"},  // no application identifiers
        // Elements that break GS1's rules: libzint's reason, without its "Warning" prefix.
        {kGs1DataMatrix, "[01]08801234567890",
         "AI (01) position 14: Bad checksum '0', expected '3'"},
        {kGs1DataMatrix, "[01]08801234567893[17]991332", "Invalid month '13'"},
        {kMicroQr, "this text is far too long for any Micro QR symbol", "long"},
        {kQrCode, "", "no data"},
        {30, "12345", ""},  // a row of a later version
        {-1, "12345", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const Painted p = paint(c.symbology, QString::fromUtf8(c.data), 30, 30);
        EXPECT_FALSE(p.drawn);
        EXPECT_TRUE(DarkBounds(p.image, p.image.rect()).isNull());
        if (*c.reason)
            EXPECT_TRUE(p.error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
                << p.error.toStdString();
        else
            EXPECT_EQ(p.error, wlGetText(2545, QString::number(c.symbology)));
    }
}

TEST(MatrixBarcode, ModulesAreThoseOfTheLibrarysOwnVectorOutput) {
    // The encoder reads the module bits of symbols with square modules instead of asking for the
    // library's slower vector output: both must give the same dark modules and the same size,
    // quiet zone included.
    struct Case {
        int symbology;
        int zintSymbology;
        const char* data;
    } cases[] = {
        {kQrCode, BARCODE_QRCODE, "TAVLO-0042 https://tavlo.kr/a?b=1"},
        {kMicroQr, BARCODE_MICROQR, "TAVLO42"},
        {kDataMatrix, BARCODE_DATAMATRIX, "TAVLO-0042 https://tavlo.kr/a?b=1"},
        {kGs1DataMatrix, BARCODE_DATAMATRIX, "[01]08801234567893[10]AB12"},
        {kAztec, BARCODE_AZTEC, "TAVLO-0042 https://tavlo.kr/a?b=1"},
    };
    using Cells = std::set<std::pair<int, int>>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto ours = EncodeBarcode(c.symbology, QString::fromLatin1(c.data), QString());
        ASSERT_TRUE(ours.symbol);
        const BarcodeSymbol& sym = *ours.symbol;
        Cells fromBits;
        for (const auto& bar : sym.bars) {
            const int top = int(std::lround(bar.top * sym.heightModules));
            const int bottom = int(std::lround(bar.bottom * sym.heightModules));
            for (int y = top; y < bottom; ++y)
                for (int x = int(bar.x); x < int(bar.x + bar.width); ++x) fromBits.insert({x, y});
        }

        zint_symbol* z = ZBarcode_Create();
        z->symbology = c.zintSymbology;
        z->input_mode = c.symbology == kGs1DataMatrix ? GS1_MODE : UNICODE_MODE;
        z->scale = 0.5f;
        z->show_hrt = 0;
        z->output_options = BARCODE_QUIET_ZONES;
        if (c.symbology == kQrCode || c.symbology == kMicroQr) z->option_1 = 1;
        if (c.zintSymbology == BARCODE_DATAMATRIX) z->option_3 = DM_SQUARE;
        ASSERT_LT(ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(c.data),
                                  int(std::strlen(c.data))),
                  ZINT_ERROR);
        ASSERT_LT(ZBarcode_Buffer_Vector(z, 0), ZINT_ERROR);
        EXPECT_EQ(sym.widthModules, z->vector->width);
        EXPECT_EQ(sym.heightModules, z->vector->height);
        Cells fromVector;
        for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next)
            for (int y = int(r->y); y < int(r->y + r->height); ++y)
                for (int x = int(r->x); x < int(r->x + r->width); ++x) fromVector.insert({x, y});
        ZBarcode_Delete(z);
        EXPECT_FALSE(fromBits.empty());
        EXPECT_TRUE(fromBits == fromVector);
    }
}
