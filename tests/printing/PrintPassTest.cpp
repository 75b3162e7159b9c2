// The print pass: which cell, page, record and serial number every label gets, read through the
// engine's label callback; its questions, its messages and its ends.

#include "Messages.h"
#include "PrintFixtures.h"
#include "RecordsToPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using CR = std::pair<int, int>;  // column, row from 0

struct StartCase {
    const char* name;
    bool fillDown;
    int startCell;
    int copies;
    std::vector<CR> cells;  // of page 1, then page 2 …
    std::vector<int> pages;
};

class StartCells : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartCells, NoListLabelsFillFromTheStartCell) {
    const StartCase& c = GetParam();
    PrintBench b;
    b.options.Copies = qint16(c.copies);
    b.options.FillDown = c.fillDown;
    b.doc.SheetSettings.StartCell = qint16(c.startCell);
    const PassResult r = b.Plan();
    EXPECT_EQ(r.outcome, PassOutcome::Done);
    EXPECT_EQ(b.ColumnsAndRows(), c.cells);
    EXPECT_EQ(b.Pages(), c.pages);
    // Without a list every label counts one serial number on.
    std::vector<qint32> serials(c.cells.size());
    for (size_t i = 0; i < serials.size(); ++i) serials[i] = qint32(i);
    EXPECT_EQ(b.Serials(), serials);
    EXPECT_TRUE(b.ui.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sheet3x8, StartCells,
    ::testing::Values(
        // Cells 7 to 11: row 3, columns 1 to 3, and row 4, columns 1 and 2.
        StartCase{
            "AlongRows", false, 7, 5, {{0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}}, {1, 1, 1, 1, 1}},
        // Cell 7 is column 1, row 7: rows 7 and 8 of column 1, rows 1 to 3 of column 2.
        StartCase{
            "DownColumns", true, 7, 5, {{0, 6}, {0, 7}, {1, 0}, {1, 1}, {1, 2}}, {1, 1, 1, 1, 1}},
        // The last cell, then the next sheet from its first cell.
        StartCase{"LastCell", false, 24, 3, {{2, 7}, {0, 0}, {1, 0}}, {1, 2, 2}},
        StartCase{"LastCellDown", true, 24, 2, {{2, 7}, {0, 0}}, {1, 2}},
        // Start cells that do not exist on the sheet start at its first cell.
        StartCase{"BeyondTheSheet", false, 25, 2, {{0, 0}, {1, 0}}, {1, 1}},
        StartCase{"Zero", false, 0, 2, {{0, 0}, {1, 0}}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintPass, CopiesOfRecordsCollatedOrByRun) {
    struct Case {
        bool collate;
        bool newPage;
        std::vector<qint64> records;
        std::vector<qint32> serials;
        std::vector<int> pages;
        std::vector<CR> cells;
    };
    const std::vector<Case> cases = {
        // A, A, B, B, C, C, D, D: copies of a record share its serial number.
        {true,
         false,
         {0, 0, 1, 1, 2, 2, 3, 3},
         {0, 0, 1, 1, 2, 2, 3, 3},
         {1, 1, 1, 1, 1, 1, 1, 1},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
        // A, B, C, D, A, B, C, D: the serial counter restarts with the second run.
        {false,
         false,
         {0, 1, 2, 3, 0, 1, 2, 3},
         {0, 1, 2, 3, 0, 1, 2, 3},
         {1, 1, 1, 1, 1, 1, 1, 1},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
        // Every record starts a new sheet.
        {true,
         true,
         {0, 0, 1, 1, 2, 2, 3, 3},
         {0, 0, 1, 1, 2, 2, 3, 3},
         {1, 1, 2, 2, 3, 3, 4, 4},
         {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}}},
        // Every run starts a new sheet.
        {false,
         true,
         {0, 1, 2, 3, 0, 1, 2, 3},
         {0, 1, 2, 3, 0, 1, 2, 3},
         {1, 1, 1, 1, 2, 2, 2, 2},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "collate " << c.collate << " new page " << c.newPage);
        PrintBench b;
        b.BindList(Lettered(4));
        b.options.Copies = 2;
        b.options.CollateByRecord = c.collate;
        b.options.NewPagePerRepeat = c.newPage;
        EXPECT_EQ(b.Plan().outcome, PassOutcome::Done);
        EXPECT_EQ(b.Records(), c.records);
        EXPECT_EQ(b.Serials(), c.serials);
        EXPECT_EQ(b.Pages(), c.pages);
        EXPECT_EQ(b.ColumnsAndRows(), c.cells);
        EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 4);
        // The list is back on its first record.
        EXPECT_EQ(b.binding.ListRecordset()->AbsolutePosition(), 0);
    }
}

TEST(PrintPass, RecordCopiesComeFromTheList) {
    PrintBench b;
    b.BindList({{true, 3, U("가")},
                {true, 0, U("나")},
                {true, 2, U("다")},
                {false, 4, U("라")},
                {true, QVariant(), U("마")}});
    b.options.UseRecordCopies = true;
    b.options.CollateByRecord = false;
    b.options.Copies = 0;  // the copies come from the records, whatever this says
    EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 5);
    EXPECT_EQ(b.options.RecordsToPrint, 5);
    EXPECT_EQ(b.Plan().outcome, PassOutcome::Done);
    EXPECT_EQ(b.Records(), (std::vector<qint64>{0, 0, 0, 2, 2}));
    EXPECT_EQ(b.Serials(), (std::vector<qint32>{0, 0, 0, 2, 2}));
    EXPECT_TRUE(b.options.CollateByRecord);

    // Within a range the count is that of the records in it.
    b.options.RangeOn = true;
    b.options.RangeStart = 2;
    b.options.RangeEnd = 3;
    EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 2);
    b.Plan();
    EXPECT_EQ(b.Records(), (std::vector<qint64>{2, 2}));
}

TEST(PrintPass, AForcedNewPageNeverLeavesABlankSheet) {
    // The first record prints nothing; the next one still goes to the start cell of sheet 1.
    PrintBench b;
    b.BindList({{true, 0, U("가")}, {true, 2, U("나")}, {true, 1, U("다")}});
    b.options.UseRecordCopies = true;
    b.options.NewPagePerRepeat = true;
    b.doc.SheetSettings.StartCell = 5;
    PassResult r;
    const QString pdf = b.PrintPdf(&r);
    EXPECT_EQ(r.outcome, PassOutcome::Done);
    EXPECT_EQ(b.Pages(), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(b.ColumnsAndRows(), (std::vector<CR>{{1, 1}, {2, 1}, {0, 0}}));
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(PdfPageCount(pdf), 2);

    // A record that fills its sheet exactly: the forced new page adds no empty sheet.
    PrintBench full;
    full.BindList(Lettered(2));
    full.options.Copies = 24;
    full.options.NewPagePerRepeat = true;
    full.PrintPdf(&r);
    EXPECT_EQ(full.Pages().back(), 2);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(PdfPageCount(full.dir.filePath(QStringLiteral("out.pdf"))), 2);
}

TEST(PrintPass, RangeCountsTheRecordsMarkedForPrinting) {
    // Marked: the 2nd, 4th, 5th, 7th and 9th of ten records.
    const std::vector<bool> marks{false, true, false, true, true, false, true, false, true, false};
    struct Case {
        int from, to;
        std::vector<qint64> records;
    };
    for (const Case& c : std::vector<Case>{
             {3, 5, {4, 6, 8}},  // the 3rd to 5th marked: the 5th, 7th and 9th records
             {1, 2, {1, 3}},     //
             {4, 99, {6, 8}},    // an end past the last marked record
             {5, 3, {}},         // a range that ends before it starts
         }) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        PrintBench b;
        b.BindList(Lettered(10, marks));
        b.options.RangeOn = true;
        b.options.RangeStart = c.from;
        b.options.RangeEnd = c.to;
        const PassResult r = b.Plan();
        EXPECT_EQ(b.Records(), c.records);
        // The count agrees with what prints.
        EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), qint32(c.records.size()));
        EXPECT_EQ(r.outcome, c.records.empty() ? PassOutcome::NothingToPrint : PassOutcome::Done);
    }
    PrintBench b;
    b.BindList(Lettered(10, marks));
    b.options.RangeOn = false;
    EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 5);
}

TEST(PrintPass, NothingMarkedOrARangePastTheMarkedRecordsEndsWithMessage17032) {
    struct Case {
        std::vector<TestRecord> records;
        bool rangeOn;
        int from;
    };
    for (const Case& c : std::vector<Case>{
             {Lettered(3, {false, false, false}), false, 1},
             {{}, false, 1},
             // Only three marked records: a search for the sixth ends.
             {Lettered(5, {true, false, true, true, false}), true, 6},
         }) {
        PrintBench b;
        b.BindList(c.records);
        b.options.RangeOn = c.rangeOn;
        b.options.RangeStart = c.from;
        b.options.RangeEnd = c.from + 2;
        PassResult r;
        const QString pdf = b.PrintPdf(&r);
        EXPECT_EQ(r.outcome, PassOutcome::NothingToPrint);
        EXPECT_TRUE(b.cells.empty());
        ASSERT_EQ(b.ui.shown.size(), 1u);
        EXPECT_EQ(b.ui.shown[0].text, wlGetText(7032));
        EXPECT_EQ(b.ui.shown[0].icon, Interaction::Icon::Error);
        EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 0);
    }
}

TEST(PrintPass, WholePageDesignsPrintOnePagePerCopy) {
    for (qint16 kind : {7, 8}) {
        PrintBench b;
        b.doc.SheetSettings.형식 = kind;
        b.doc.SheetSettings.StartCell = 5;  // means nothing on a whole page
        b.options.Copies = 3;
        const PassResult r = b.Plan();
        EXPECT_EQ(r.outcome, PassOutcome::Done);
        EXPECT_EQ(b.Pages(), (std::vector<int>{1, 2, 3}));
        for (const PlacedLabel& l : b.placed) {
            EXPECT_EQ(l.xTwips, 0);
            EXPECT_EQ(l.yTwips, 0);
        }
        EXPECT_EQ(r.pages, 3);
    }
}

TEST(PrintPass, AsksBeforePrintingFieldsTheListLacks) {
    struct Case {
        bool list;
        Interaction::Answer answer;
        PassOutcome outcome;
    };
    for (const Case& c :
         std::vector<Case>{{true, Interaction::Answer::No, PassOutcome::Declined},
                           {true, Interaction::Answer::Yes, PassOutcome::Done},
                           {false, Interaction::Answer::Cancel, PassOutcome::Declined},
                           {false, Interaction::Answer::Ok, PassOutcome::Done}}) {
        PrintBench b;
        b.doc.Frames.push_back(TextFrame(U("0{&굴림,9,bius,0}{#이름} {#직위}"), 5, 2, 60, 5));
        if (c.list) b.BindList(Lettered(2));
        b.ui.answers.push_back(c.answer);
        b.options.Copies = 1;
        const PassResult r = b.Plan();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(b.cells.empty(), c.outcome == PassOutcome::Declined);
        ASSERT_EQ(b.ui.shown.size(), 1u);
        const auto& q = b.ui.shown[0];
        if (c.list) {
            // "이름" is a field of the list; "직위" is not.
            EXPECT_EQ(q.text, wlGetText(7012, U("직위")) + U("\r\n") + wlGetText(7013) + U("\r\n") +
                                  wlGetText(7028));
            EXPECT_EQ(q.title, wlGetText(7014));
            EXPECT_EQ(q.icon, Interaction::Icon::Warning);
            EXPECT_EQ(q.buttons, Interaction::Buttons::YesNo);
        } else {
            EXPECT_EQ(q.text,
                      wlGetText(7029) + U("\r\n") + wlGetText(7030) + U("\r\n") + wlGetText(7031));
            EXPECT_EQ(q.buttons, Interaction::Buttons::OkCancel);
        }
    }
}

TEST(PrintPass, NoCopiesEndsBeforeAnythingAndAStopKeepsWhatWasPrinted) {
    PrintBench b;
    bool hintCleared = false;
    b.job.clearHint = [&] { hintCleared = true; };
    b.options.Copies = 0;
    EXPECT_EQ(b.Plan().outcome, PassOutcome::NoCopies);
    EXPECT_TRUE(hintCleared);
    EXPECT_TRUE(b.cells.empty());

    b.options.Copies = 100;
    b.stopAfter = 30;
    PassResult r;
    const QString pdf = b.PrintPdf(&r);
    EXPECT_EQ(r.outcome, PassOutcome::Stopped);
    EXPECT_EQ(r.labels, 30);
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

TEST(PrintPass, CalibrationMovesAndScalesTheCells) {
    // Cell positions in twips of column 2, row 3 (from 0: 1, 2) on the 3 × 8 sheet.
    const double cellXmm = 70.0, cellYmm = 0.5 + 2 * 37.0;
    struct Case {
        const char* name;
        bool autoMargin;
        double top, left, bottom, right;
        bool landscape;
        double xMm, yMm;  // where the cell lands, in millimetres from the device's origin
    };
    const double a = 180.0 / (210 - 4 - 16);  // right mark measured 16 mm from the edge
    const double bScale = 250.0 / (297 - 6 - 31);
    for (const Case& c : std::vector<Case>{
             {"auto", true, 4, 4, 0, 0, false, cellXmm, cellYmm},
             {"offsets", false, 4, 4, 0, 0, false, cellXmm - 4, cellYmm - 4},
             // A printer that draws to scale: the marks land 26 and 41 mm from the edges.
             {"true scale", false, 6, 4, 41, 26, false, cellXmm - 4, cellYmm - 6},
             {"scaled", false, 6, 4, 31, 16, false, (cellXmm - 4) * a, (cellYmm - 6) * bScale},
             {"landscape", false, 6, 4, 31, 16, true, (cellXmm - 6) * bScale, (cellYmm - 4) * a},
         }) {
        SCOPED_TRACE(c.name);
        PrintBench b;
        b.job.calibration = {c.autoMargin, c.top, c.left, c.bottom, c.right};
        b.doc.SheetSettings.방향 = c.landscape;
        b.doc.SheetSettings.StartCell = 8;  // column 2, row 3
        b.options.Copies = 1;
        b.Plan();
        ASSERT_EQ(b.placed.size(), 1u);
        EXPECT_EQ(b.placed[0].xTwips, RoundHalfEven(c.xMm * 1440 / 25.4));
        EXPECT_EQ(b.placed[0].yTwips, RoundHalfEven(c.yMm * 1440 / 25.4));
    }
}

}  // namespace

// Copy counts are a 16-bit field: a stored count beyond it prints its maximum, never billions;
// the count of labels agrees with what prints.
TEST(PrintPass, RecordCopiesAreHeldToTheSixteenBitCount) {
    PrintBench b;
    b.BindList({{true, 2147483647, U("가")}, {true, -7, U("나")}, {true, 40000, U("다")}});
    b.options.UseRecordCopies = true;
    EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 2 * 32767);
    b.options.RangeOn = true;  // the walk, not the SUM query
    b.options.RangeStart = 1;
    b.options.RangeEnd = 3;
    EXPECT_EQ(CountRecordsToPrint(b.doc, &b.binding, b.options), 2 * 32767);
    b.options.RangeOn = false;
    EXPECT_EQ(b.Plan().outcome, PassOutcome::Done);
    EXPECT_EQ(b.cells.size(), size_t(2 * 32767));
}

// A sheet whose cells cannot lie on the page prints nothing and says why, before any question.
TEST(PrintPass, AnUnprintableSheetIsRefused) {
    struct Case {
        const char* name;
        std::function<void(SheetSettings&)> damage;
        const char* column;
    } cases[] = {
        {"no rows", [](SheetSettings& s) { s.Rows = 0; }, "Rows"},
        {"30,000 columns", [](SheetSettings& s) { s.Cols = 30000; }, "Cols"},
        {"label width 0", [](SheetSettings& s) { s.Width = 0; }, "Width"},
        {"negative height", [](SheetSettings& s) { s.Height = -3; }, "Height"},
        {"huge height", [](SheetSettings& s) { s.Height = 1e30f; }, "Height"},
        {"infinite margin", [](SheetSettings& s) { s.LeftMargin = INFINITY; }, "LeftMargin"},
        {"page without size", [](SheetSettings& s) { s.PageHeight = 0; }, "PageHeight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintBench b;
        b.options.CutLines = true;
        c.damage(b.doc.SheetSettings);
        PassResult r;
        const QString pdf = b.PrintPdf(&r);
        EXPECT_EQ(r.outcome, PassOutcome::Failed);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.column))) << r.error.toStdString();
        EXPECT_TRUE(b.cells.empty());
        ASSERT_EQ(b.ui.shown.size(), 1u);
        EXPECT_EQ(b.ui.shown[0].text, r.error);
    }
    // The shipped sheets all print.
    PrintBench ok;
    EXPECT_TRUE(ok.doc.SheetSettings.PrintProblem().isEmpty());
}
