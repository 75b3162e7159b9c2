// Offsets and scales of the paper placement: the printer's own offsets, or the calibration.

#include "printing/PaperPlacement.h"

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

TEST(PaperPlacement, FromTheCalibration) {
    struct Case {
        const char* name;
        Settings::Calibration c;
        bool landscape;
        PaperPlacement expected;
    };
    const double a = 180.0 / (210 - 4 - 16);
    const double b = 250.0 / (297 - 6 - 31);
    for (const Case& t : std::vector<Case>{
             {"auto", {true, 4, 4, 0, 0}, false, {2.5, 3.5, 1, 1}},
             {"margins only", {false, 4, 4, 0, 0}, false, {4, 4, 1, 1}},
             // The calibration sheet's marks 180 and 250 mm from the origin, measured 26 and 41 mm
             // from the right and bottom edges: a printer that draws to scale.
             {"true to scale", {false, 6, 4, 41, 26}, false, {4, 6, 1, 1}},
             {"scaled", {false, 6, 4, 31, 16}, false, {4, 6, a, b}},
             {"landscape", {false, 6, 4, 31, 16}, true, {6, 4, b, a}},
             // Margins that leave no paper between them do not scale.
             {"impossible", {false, 150, 100, 150, 110}, false, {100, 150, 1, 1}},
         }) {
        SCOPED_TRACE(t.name);
        const PaperPlacement p = PaperPlacement::From(t.c, t.landscape, QPointF(2.5, 3.5));
        EXPECT_DOUBLE_EQ(p.offsetXMm, t.expected.offsetXMm);
        EXPECT_DOUBLE_EQ(p.offsetYMm, t.expected.offsetYMm);
        EXPECT_DOUBLE_EQ(p.scaleX, t.expected.scaleX);
        EXPECT_DOUBLE_EQ(p.scaleY, t.expected.scaleY);
    }
}

TEST(PaperPlacement, PhysicalOffsetsComeFromThePageLayout) {
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("x.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(5, 7, 5, 7), QPageLayout::Millimeter);
    QPointF offset = PaperPlacement::PhysicalOffsetMm(pdf);
    EXPECT_NEAR(offset.x(), 5, 0.01);
    EXPECT_NEAR(offset.y(), 7, 0.01);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(PaperPlacement::PhysicalOffsetMm(pdf), QPointF());
}

}  // namespace
