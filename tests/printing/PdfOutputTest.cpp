// Printing to PDF, read back as a person would see it: pages rendered with pdftoppm, and Korean
// text found with pdftotext -bbox where the label cells are.

#include "PrintFixtures.h"
#include "RenderFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 50;

TEST(PdfOutput, LabelsLandInTheirCells) {
    struct Case {
        bool fillDown;
        std::initializer_list<int> cells;  // from 1, row by row
    };
    for (const Case& c : {Case{false, {7, 8, 9, 10, 11}},
                          // Column 1, rows 7 and 8; column 2, rows 1 to 3.
                          Case{true, {19, 22, 2, 5, 8}}}) {
        PrintBench b;
        b.options.Copies = 5;
        b.options.FillDown = c.fillDown;
        b.doc.SheetSettings.StartCell = 7;
        PassResult r;
        const QString pdf = b.PrintPdf(&r);
        EXPECT_EQ(r.outcome, PassOutcome::Done);
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const QImage page = RenderPdfPage(pdf, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        KeepPng(page.convertToFormat(QImage::Format_RGB32),
                QStringLiteral("pdf_start7_%1").arg(c.fillDown ? "down" : "across"));
        EXPECT_EQ(CellsInked(page, b.doc.SheetSettings, kDpi),
                  Expected(b.doc.SheetSettings, c.cells));
    }
}

TEST(PdfOutput, KoreanNamesAreTextWhereTheirLabelsAre) {
    PrintBench b;
    b.doc.Frames = {TextFrame(U("0{&굴림,12,bius,0}{#이름}"), 8, 10, 55, 8)};
    b.BindList({{true, 1, U("김민준")},
                {true, 1, U("이서연")},
                {false, 1, U("박도윤")},
                {true, 1, U("최지우")}});
    b.options.Copies = 2;
    b.options.CollateByRecord = true;
    b.doc.SheetSettings.StartCell = 2;
    const QString pdf = b.PrintPdf();
    const std::vector<PdfWord> words = PdfWords(pdf, 1);

    // Each copy of a name sits 8 mm into its label and 10 mm below its top, cell after cell.
    const QStringList expected{U("김민준"), U("김민준"), U("이서연"),
                               U("이서연"), U("최지우"), U("최지우")};
    ASSERT_EQ(words.size(), size_t(expected.size()));
    const SheetSettings& s = b.doc.SheetSettings;
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const int cell = 1 + i;  // from 0: the start cell 2 is cell 1
        const double x = MmToPoints(s.LeftMargin + s.Width * (cell % 3) + 8);
        const double y = MmToPoints(s.TopMargin + s.Height * (cell / 3) + 10);
        // The word found in that place is the name.
        auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
            return std::abs(w.box.left() - x) < 2 && w.box.top() >= y - 1 && w.box.top() < y + 4;
        });
        ASSERT_NE(at, words.end());
        EXPECT_EQ(at->text, expected[i]);
    }
}

TEST(PdfOutput, WholePageDesignsPrintEachCopyOnItsOwnPage) {
    PrintBench b;
    b.doc.SheetSettings.형식 = 7;
    b.doc.Frames = {BlackBox(20, 30, 40, 40),
                    TextFrame(U("0{&굴림,14,bius,0}전체용지"), 20, 80, 80, 10)};
    b.options.Copies = 3;
    const QString pdf = b.PrintPdf();
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // The design at the page's origin: the box 20 mm in and 30 mm down, the text below it.
        const QImage image = RenderPdfPage(pdf, page, kDpi);
        const QRect ink = InkBounds(image.convertToFormat(QImage::Format_RGB32), IsDark,
                                    QRect(0, 0, image.width(), RoundHalfEven(70 * kDpi / 25.4)));
        EXPECT_NEAR(ink.left(), 20 * kDpi / 25.4, 1.5);
        EXPECT_NEAR(ink.top(), 30 * kDpi / 25.4, 1.5);
        const std::vector<PdfWord> words = PdfWords(pdf, page);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, U("전체용지"));
        EXPECT_NEAR(words[0].box.left(), MmToPoints(20), 2);
    }
}

TEST(PdfOutput, CalibrationShiftsTheLabelsOnPaperPortraitAndLandscape) {
    struct Case {
        bool landscape;
        Settings::Calibration calibration;
        double dxMm, dyMm;  // where the first label's text lands relative to its sheet position
    };
    for (const Case& c : std::vector<Case>{
             {false, {true, 4, 4, 0, 0}, 0, 0},
             {false, {false, 4, 4, 0, 0}, -4, -4},
             {true, {false, 3, 5, 0, 0}, -3, -5},  // landscape: top shifts across, left down
         }) {
        SCOPED_TRACE(c.landscape);
        PrintBench b;
        SheetSettings& s = b.doc.SheetSettings;
        if (c.landscape) {
            s.방향 = true;
            s.PageWidth = 297;
            s.PageHeight = 210;
            s.LeftMargin = 10;
            s.TopMargin = 10;
            s.Cols = 4;
            s.Rows = 5;
        }
        b.job.calibration = c.calibration;
        b.doc.Frames = {TextFrame(U("0{&굴림,12,bius,0}보정"), 20, 15, 40, 8)};
        b.options.Copies = 1;
        const QString pdf = b.PrintPdf();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished();
        EXPECT_TRUE(
            QString::fromUtf8(info.readAllStandardOutput())
                .contains(c.landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")));
        const std::vector<PdfWord> words = PdfWords(pdf, 1);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_NEAR(words[0].box.left(), MmToPoints(s.LeftMargin + 20 + c.dxMm), 1.5);
        EXPECT_NEAR(words[0].box.top(), MmToPoints(s.TopMargin + 15 + c.dyMm), 3);
    }
}

TEST(PdfOutput, CutLinesOutlineTheLabels) {
    PrintBench b;
    b.doc.Frames.clear();
    b.options.Copies = 2;
    b.options.CutLines = false;
    PassResult r;
    QString pdf = b.PrintPdf(&r);
    EXPECT_EQ(CountPixels(RenderPdfPage(pdf, 1, 100).convertToFormat(QImage::Format_RGB32)), 0);
    b.options.CutLines = true;
    pdf = b.PrintPdf(&r, QStringLiteral("cut.pdf"));
    const QImage page = RenderPdfPage(pdf, 1, 100).convertToFormat(QImage::Format_RGB32);
    KeepPng(page, QStringLiteral("pdf_cutlines"));
    // The outlines of the first two labels: 140 × 37 mm from (0, 0.5) mm.
    const QRect ink = InkBounds(page, [](QRgb c) { return qGray(c) < 200; });
    EXPECT_NEAR(ink.left(), 0, 2);
    EXPECT_NEAR(ink.top(), 0.5 * 100 / 25.4, 2);
    EXPECT_NEAR(ink.right(), 140 * 100 / 25.4, 2);
    EXPECT_NEAR(ink.bottom(), 37.5 * 100 / 25.4, 2);
}

}  // namespace
