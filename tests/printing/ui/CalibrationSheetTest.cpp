// The calibration sheet read back from its PDF: the marks where a ruler would find them, and the
// margins measured from them giving the print pass an exact placement.

#include "CalibrationSheet.h"
#include "PaperPlacement.h"
#include "PrintFixtures.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace {

constexpr int kDpi = 254;  // 10 pixels a millimetre

// The middle of the dark run crossing a line of pixels, in mm; -1 when nothing is dark.
double DarkAlongColumn(const QImage& page, int x, int fromY, int toY) {
    int first = -1, last = -1;
    for (int y = fromY; y <= toY; ++y)
        if (qGray(page.pixel(x, y)) < 128) {
            if (first < 0) first = y;
            last = y;
        }
    return first < 0 ? -1 : (first + last) / 2.0 / 10.0;
}
double DarkAlongRow(const QImage& page, int y, int fromX, int toX) {
    int first = -1, last = -1;
    for (int x = fromX; x <= toX; ++x)
        if (qGray(page.pixel(x, y)) < 128) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? -1 : (first + last) / 2.0 / 10.0;
}

TEST(CalibrationSheet, MarksMeasuredFromThePaperGiveAnExactPlacement) {
    // A printer whose printable area starts 5 mm in and 7 mm down, and one without margins.
    for (const QMarginsF margins : {QMarginsF(0, 0, 0, 0), QMarginsF(5, 7, 5, 7)}) {
        SCOPED_TRACE(margins.left());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("calibration.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageMargins(margins, QPageLayout::Millimeter);
            QString error;
            ASSERT_TRUE(PrintCalibrationSheet(printer, &error)) << error.toStdString();
        }
        ASSERT_EQ(PdfPageCount(pdf), 1);
        const QImage page = RenderPdfPage(pdf, 1, kDpi);
        ASSERT_EQ(page.width(), 2100);
        ASSERT_NEAR(page.height(), 2970, 1);
        const double dx = margins.left(), dy = margins.top();

        // The lower mark: across at 250 mm, from 150 to 180 mm; the right mark: down at 180 mm,
        // from 220 to 250 mm (from the printer's origin).
        const double lowerY = DarkAlongColumn(page, int((165 + dx) * 10), 2300, 2900);
        const double rightX = DarkAlongRow(page, int((235 + dy) * 10), 1600, 2000);
        EXPECT_NEAR(lowerY, 250 + dy, 0.2);
        EXPECT_NEAR(rightX, 180 + dx, 0.2);
        // The lower mark's left end.
        int leftEnd = -1;
        for (int x = 0; x < 2100 && leftEnd < 0; ++x)
            if (qGray(page.pixel(x, int(lowerY * 10))) < 128) leftEnd = x;
        EXPECT_NEAR(leftEnd / 10.0, 150 + dx, 0.2);
        // The origin lines along the top and down the left edge of the printable area.
        EXPECT_NEAR(DarkAlongColumn(page, int((15 + dx) * 10), 0, 200), dy, 0.2);
        EXPECT_NEAR(DarkAlongRow(page, int((15 + dy) * 10), 0, 200), dx, 0.2);

        // The margins a ruler gives: the offsets, and from the bottom and right paper edges.
        Settings::Calibration c;
        c.autoMargin = false;
        c.topMm = dy;
        c.leftMm = dx;
        c.bottomMm = 297 - lowerY;
        c.rightMm = 210 - rightX;
        if (dx == 0) {
            // No offset: the scales correct nothing.
            EXPECT_NEAR(c.bottomMm, 47, 0.2);
            EXPECT_NEAR(c.rightMm, 30, 0.2);
        }
        const PaperPlacement placement = PaperPlacement::From(c, false, {});
        EXPECT_NEAR(placement.scaleX, 1, 0.002);
        EXPECT_NEAR(placement.scaleY, 1, 0.002);
        EXPECT_EQ(placement.offsetXMm, dx);
        EXPECT_EQ(placement.offsetYMm, dy);

        // The instructions start 20 mm in and 30 mm down from the origin.
        const std::vector<PdfWord> words = PdfWords(pdf, 1);
        ASSERT_FALSE(words.empty());
        EXPECT_NEAR(words[0].box.left(), MmToPoints(20 + dx), 1.5);
        EXPECT_NEAR(words[0].box.top(), MmToPoints(30 + dy), 2);
    }
}

TEST(CalibrationSheet, AMarkDrawnShortIsCorrectedByTheScale) {
    // A printer that draws 180 mm as 178 mm across and 250 mm as 247 mm down: the marks are
    // measured 32 mm from the right and 50 mm from the bottom edge (4 mm margins); the scales
    // stretch every position back by exactly that.
    Settings::Calibration c{false, 0, 0, 50, 32};
    const PaperPlacement p = PaperPlacement::From(c, false, {});
    EXPECT_DOUBLE_EQ(p.scaleX, 180.0 / 178.0);
    EXPECT_DOUBLE_EQ(p.scaleY, 250.0 / 247.0);
    EXPECT_NEAR(178 * p.scaleX, 180, 1e-9);
}

}  // namespace
