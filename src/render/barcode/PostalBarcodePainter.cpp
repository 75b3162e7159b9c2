#include "render/barcode/PostalBarcodePainter.h"

#include "app/Units.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kCellWidthMm = 10;
constexpr double kBarStepMm = 1.66;
constexpr double kBarHeightMm = 4;
constexpr double kBarWidthMm = 0.5;

// Bar positions 1 to 5 that carry a bar for each digit; position 6 always does.
constexpr std::array<std::array<int, 3>, 10> kDigitBars = {{
    {1, 2, 3},
    {3, 4, 5},
    {2, 4, 5},
    {1, 4, 5},
    {2, 3, 5},
    {1, 3, 5},
    {1, 2, 5},
    {2, 3, 4},
    {1, 3, 4},
    {1, 2, 4},
}};

int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    // The batch fill writes postal codes in full-width digits.
    if (u >= 0xFF10 && u <= 0xFF19) return u - 0xFF10;
    return -1;
}

}  // namespace

std::optional<std::array<int, 7>> PostalBarcodeCells(const QString& codeText) {
    std::array<int, 7> cells{};
    int count = 0;
    int sum = 0;
    for (QChar c : codeText) {
        const int d = digitValue(c);
        if (d < 0) continue;
        if (count < 6) cells[size_t(5 - count)] = d;
        ++count;
        sum += d;
    }
    // Five digits are the code of the road-name system, for which this barcode is not defined.
    if (sum == 0 || count == 5) return std::nullopt;
    cells[6] = (10 - sum % 10) % 10;
    return cells;
}

std::vector<QRect> PostalBarcodeBars(const QString& codeText, QPointF topLeftPx, double pxPerMmX,
                                     double pxPerMmY) {
    std::vector<QRect> bars;
    const auto cells = PostalBarcodeCells(codeText);
    if (!cells) return bars;
    const int width = std::max(1, RoundHalfEven(kBarWidthMm * pxPerMmX));
    const int top = RoundHalfEven(topLeftPx.y());
    const int height = std::max(1, RoundHalfEven(kBarHeightMm * pxPerMmY));
    for (int j = 0; j < 7; ++j) {
        const double cellLeft = topLeftPx.x() + j * kCellWidthMm * pxPerMmX;
        std::array<int, 4> positions{};
        const auto& pattern = kDigitBars[size_t((*cells)[size_t(j)])];
        std::copy(pattern.begin(), pattern.end(), positions.begin());
        positions[3] = 6;
        for (int k : positions) {
            const int x = RoundHalfEven(cellLeft + k * kBarStepMm * pxPerMmX);
            bars.emplace_back(x - width / 2, top, width, height);
        }
    }
    return bars;
}

void PaintPostalBarcode(QPainter& painter, const QString& codeText, QPointF topLeftPx,
                        double pxPerMmX, double pxPerMmY) {
    const auto bars = PostalBarcodeBars(codeText, topLeftPx, pxPerMmX, pxPerMmY);
    if (bars.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One fill of all bars with one brush (a PDF gets no state change per bar).
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(bars.data(), int(bars.size()));
    painter.restore();
}
