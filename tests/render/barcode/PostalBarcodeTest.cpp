#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "render/FramePainter.h"
#include "render/barcode/PostalBarcodePainter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr double kMmPerInch = 25.4;

// Bar positions (1 to 6 in a cell) of each digit, as published.
const std::map<std::set<int>, int> kPatternDigits = {
    {{1, 2, 3, 6}, 0}, {{3, 4, 5, 6}, 1}, {{2, 4, 5, 6}, 2}, {{1, 4, 5, 6}, 3}, {{2, 3, 5, 6}, 4},
    {{1, 3, 5, 6}, 5}, {{1, 2, 5, 6}, 6}, {{2, 3, 4, 6}, 7}, {{1, 3, 4, 6}, 8}, {{1, 2, 4, 6}, 9},
};

struct Drawn {
    QImage image;
    std::vector<int> cells;  // digits read back from the bars, left to right
    int barWidth = 0;
    int barHeight = 0;
};

// Reads the cells back from the bars' centres (the barcode's left edge at `origin` pixels):
// cell = offset ÷ 10 mm, position = rest ÷ 1.66 mm.
Drawn readBars(const QImage& image, double pxPerMm, double origin) {
    Drawn d;
    d.image = image;
    const QRect bounds = DarkBounds(d.image, d.image.rect());
    if (bounds.isNull()) return d;
    d.barHeight = bounds.height();
    const int y = bounds.center().y();
    std::map<int, std::set<int>> positions;
    for (int x = 0; x < d.image.width();) {
        if (qGray(d.image.pixel(x, y)) >= 128) {
            ++x;
            continue;
        }
        const int end = DarkRunEnd(d.image, x, y, 1, 0) + 1;
        d.barWidth = end - x;
        const double centreMm = ((x + end - 1) / 2.0 - origin) / pxPerMm;
        const int cell = int(std::floor(centreMm / 10));
        positions[cell].insert(int(std::lround((centreMm - cell * 10) / 1.66)));
        x = end;
    }
    for (const auto& [cell, set] : positions) {
        auto it = kPatternDigits.find(set);
        d.cells.push_back(it == kPatternDigits.end() ? -1 : it->second);
    }
    return d;
}

// Paints the code with its top-left corner at (origin, origin) pixels and reads it back.
Drawn drawAndRead(const QString& code, double pxPerMm, double origin = 20) {
    QImage image(int(origin * 2 + 72 * pxPerMm), int(origin * 2 + 5 * pxPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPostalBarcode(painter, code, QPointF(origin, origin), pxPerMm, pxPerMm);
    painter.end();
    KeepPng(image, QStringLiteral("postal_%1_%2").arg(code.size()).arg(int(pxPerMm * 25.4 + 0.5)));
    return readBars(image, pxPerMm, origin);
}

}  // namespace

TEST(PostalBarcode, DigitsRightToLeftWithCheckDigit) {
    struct Case {
        const char* code;
        std::vector<int> cells;  // empty: nothing drawn
    } cases[] = {
        {"135-792", {2, 9, 7, 5, 3, 1, 3}},
        {"135792", {2, 9, 7, 5, 3, 1, 3}},
        {"12345", {}},  // a five-digit code has no postal barcode
        {"04524", {}},
        {"０４５２４", {}},
        {"1234", {0, 0, 4, 3, 2, 1, 0}},
        {"1234567", {6, 5, 4, 3, 2, 1, 2}},  // the seventh digit only counts in the sum
        {"１３５－７９２",
         {2, 9, 7, 5, 3, 1, 3}},  // full-width digits, as the batch fill writes them
        {"000-000", {}},
        {"우편번호", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        const auto cells = PostalBarcodeCells(code);
        EXPECT_EQ(cells.has_value(), !c.cells.empty());
        if (cells) {
            EXPECT_EQ(std::vector<int>(cells->begin(), cells->end()), c.cells);
        }
        for (double dpi : {96.0, 300.0, 600.0}) {
            SCOPED_TRACE(dpi);
            const Drawn d = drawAndRead(code, dpi / kMmPerInch);
            EXPECT_EQ(d.cells, c.cells);
        }
    }
}

TEST(PostalBarcode, MeasuresInMillimetresOfTheDevice) {
    struct Case {
        double pxPerMm;
        int barWidth, barHeight;
    } cases[] = {
        {96 / kMmPerInch, 2, 15},      // 0.5 mm = 1.9 px, 4 mm = 15.1 px
        {2 * 96 / kMmPerInch, 4, 30},  // the screen at 200 %
        {600 / kMmPerInch, 12, 94},
        {1.0, 1, 4},  // a bar is never thinner than one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pxPerMm);
        const Drawn d = drawAndRead(QStringLiteral("135-792"), c.pxPerMm);
        EXPECT_EQ(d.barWidth, c.barWidth);
        EXPECT_EQ(d.barHeight, c.barHeight);
        const auto bars =
            PostalBarcodeBars(QStringLiteral("135-792"), QPointF(20, 20), c.pxPerMm, c.pxPerMm);
        ASSERT_EQ(bars.size(), 28u);
        // A bar stands on its position: the last one of the last cell at 60 + 6 × 1.66 mm.
        EXPECT_EQ(bars.back().left() + bars.back().width() / 2,
                  std::nearbyint(20 + 69.96 * c.pxPerMm));
    }
    // At twice the scale every distance from the corner doubles (scales where 1.66 mm is whole).
    const auto at1 = PostalBarcodeBars(QStringLiteral("123456"), QPointF(0, 0), 50, 50);
    const auto at2 = PostalBarcodeBars(QStringLiteral("123456"), QPointF(0, 0), 100, 100);
    ASSERT_EQ(at1.size(), at2.size());
    for (size_t i = 0; i < at1.size(); ++i) {
        EXPECT_EQ(at2[i].left() + at2[i].width() / 2, 2 * (at1[i].left() + at1[i].width() / 2));
        EXPECT_EQ(at2[i].width(), 2 * at1[i].width());
        EXPECT_EQ(at2[i].height(), 2 * at1[i].height());
    }
}

// Through the frame painter: a field-linked frame reads the current record, and the geometry
// follows the surface's millimetres and zoom.
TEST(PostalBarcode, FramesOnScreenAndPrinter) {
    FrameRecord f;
    f.Type = kFramePostCode;
    f.Left = 1440;
    f.Top = 720;
    f.Width = 3968;
    f.Height = 227;
    f.Cont = QStringLiteral("{#우편번호");
    MapRecord record{{QStringLiteral("우편번호"), QStringLiteral("１３５－７９２")}};
    const SheetSettings sheet;
    struct Case {
        const char* name;
        RenderState state;
        double dpi;
        const CurrentRecord* record;
        std::vector<int> cells;
    } cases[] = {
        {"screen 100 %", RenderState::ForScreen(1.0), 96, &record, {2, 9, 7, 5, 3, 1, 3}},
        {"screen 200 %", RenderState::ForScreen(2.0), 96, &record, {2, 9, 7, 5, 3, 1, 3}},
        {"printer",
         RenderState::ForPrinter(Surface(1, 1, 600)),
         600,
         &record,
         {2, 9, 7, 5, 3, 1, 3}},
        {"no list", RenderState::ForScreen(1.0), 96, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double pxPerMm = c.state.TwipsPerMmX / c.state.TwipsPerPixelX;
        QImage image = Surface(int(100 * pxPerMm), int(20 * pxPerMm), c.dpi);
        QPainter painter(&image);
        const FieldReader fields(c.record);
        PaintFrame(painter, f, PaintContext{c.state, sheet, fields}, 0, 0);
        painter.end();
        KeepPng(image, QStringLiteral("postal_frame_%1").arg(QLatin1String(c.name).left(6)));
        const Drawn d = readBars(image, pxPerMm, 1440 / c.state.TwipsPerPixelX);
        EXPECT_EQ(d.cells, c.cells);
        if (c.cells.empty()) continue;
        EXPECT_EQ(d.barHeight, std::max(1, int(std::nearbyint(4 * pxPerMm))));
        EXPECT_EQ(DarkBounds(image, image.rect()).top(),
                  int(std::nearbyint(720 / c.state.TwipsPerPixelY)));
    }
}
