// The page count of the print dialog and the preview, checked against what the print pass itself
// does (a plan pass over the same design, list and options), and pages started from a saved page
// start checked against the same pages reached from the first label.

#include "PageCount.h"
#include "PrintFixtures.h"
#include "RecordsToPrint.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One scenario for both counters: the sheet's grid, an optional list of records and the print
// options, which Configure copies onto a PrintBench. The trailing fields have defaults, so most
// rows in the tables below leave them out.
struct PageCase {
    const char* name;
    int cols, rows;
    std::vector<TestRecord> records;  // empty: no list
    int copies;
    bool collate, newPage, recordCopies, fillDown;
    int startCell;
    qint16 kind = 0;
    bool rangeOn = false;
    int rangeStart = 1, rangeEnd = 10;
};

// Builds one marked record per entry, with that entry as its copy count and the letters A, B, C…
// as its text in order; {3, 0, 2} gives A three times, B never and C twice.
std::vector<TestRecord> WithCopies(std::initializer_list<int> copies) {
    std::vector<TestRecord> records;
    int i = 0;
    for (int c : copies) records.push_back({true, c, QString(QChar('A' + i++))});
    return records;
}

void Configure(PrintBench& b, const PageCase& c) {
    b.doc.SheetSettings.Cols = qint16(c.cols);
    b.doc.SheetSettings.Rows = qint16(c.rows);
    // Splits A4's 297 mm over the rows with 0.2 mm to spare on each row, so the rows stay inside
    // the paper; 8 rows are 36.925 mm each, 295.4 mm in all.
    b.doc.SheetSettings.Height = float(297.0 / c.rows - 0.2);
    b.doc.SheetSettings.형식 = c.kind;
    b.doc.SheetSettings.StartCell = qint16(c.startCell);
    if (!c.records.empty()) b.BindList(c.records);
    b.options.Copies = qint16(c.copies);
    b.options.CollateByRecord = c.collate;
    b.options.NewPagePerRepeat = c.newPage;
    b.options.UseRecordCopies = c.recordCopies;
    b.options.FillDown = c.fillDown;
    b.options.RangeOn = c.rangeOn;
    b.options.RangeStart = c.rangeStart;
    b.options.RangeEnd = c.rangeEnd;
}

TEST(PageCount, AgreesWithThePrintPass) {
    struct Row {
        PageCase c;
        qint64 pages;
    };
    // The expected counts can be worked by hand. A 3 × 8 sheet has 24 cells, so starting at cell 7
    // leaves 18 free on the first sheet: 5 labels fit on one sheet, while 30 labels put 18 on the
    // first sheet and 12 on a second.
    const std::vector<Row> rows = {
        {{"5 labels from cell 7", 3, 8, {}, 5, false, false, false, false, 7}, 1},
        {{"30 labels from cell 7", 3, 8, {}, 30, false, false, false, false, 7}, 2},
        {{"exactly one sheet", 3, 8, {}, 24, false, false, false, false, 1}, 1},
        {{"one sheet and one", 3, 8, {}, 25, false, false, false, false, 1}, 2},
        {{"24 records are one sheet", 3, 8, Lettered(24), 1, true, false, false, false, 1}, 1},
        {{"24 records by run, fill down", 3, 8, Lettered(24), 1, false, false, false, true, 1}, 1},
        // 5 copies a record, each record on a new sheet from cell 6: 10 sheets (not 11).
        {{"new page per record from cell 6", 3, 8, Lettered(10), 5, true, true, false, false, 6},
         10},
        // 30 records twice, each run on a new sheet from cell 20: 3 + 2 sheets (not 4).
        {{"new page per run from cell 20", 3, 8, Lettered(30), 2, false, true, false, false, 20},
         5},
        {{"new page per run, fill down", 3, 8, Lettered(20), 3, false, true, false, true, 10}, 4},
        {{"3 x 7, 50 records, 2 copies, new page", 3, 7, Lettered(20), 2, true, true, false, false,
          1},
         20},
        {{"3 x 7, 20 records, 2 copies from cell 5", 3, 7, Lettered(20), 2, true, false, false,
          false, 5},
         3},
        {{"26 copies a record on a new page", 3, 8, Lettered(3), 26, true, true, false, false, 3},
         6},
        {{"record copies 3, 0, 2", 3, 8, WithCopies({3, 0, 2}), 1, true, false, true, false, 1}, 1},
        {{"record copies from cell 20", 3, 8, WithCopies({3, 0, 2}), 1, true, false, true, false,
          20},
         1},
        {{"record copies from cell 21", 3, 8, WithCopies({3, 0, 2}), 1, true, false, true, false,
          21},
         2},
        {{"record copies, new page per record", 3, 8, WithCopies({30, 0, 2, 25, 0}), 1, true, true,
          true, false, 20},
         6},
        {{"range 3 to 5 of the marked", 3, 8,
          Lettered(9, {false, true, false, true, true, false, true, false, true}), 9, true, true,
          false, false, 1, 0, true, 3, 5},
         3},
        {{"range past the marked", 3, 8, Lettered(4), 30, true, false, false, false, 1, 0, true, 3,
          50},
         3},
        {{"whole page, 3 copies", 3, 8, {}, 3, false, false, false, false, 1, 7}, 3},
        {{"whole page with a list", 3, 8, Lettered(4), 2, true, true, false, false, 1, 8}, 8},
        {{"no copies", 3, 8, Lettered(4), 0, true, true, false, false, 1}, 0},
        {{"no copies by run", 3, 8, Lettered(4), 0, false, true, false, false, 1}, 0},
        {{"nothing marked", 3, 8, Lettered(3, {false, false, false}), 2, true, true, false, false,
          1},
         0},
    };
    // Each row is counted three ways, and all three must agree: by the page counter, by the plan
    // pass, and against the number written in the table.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.c.name);
        PrintBench b;
        Configure(b, row.c);
        CountRecordsToPrint(b.doc, &b.binding, b.options);
        const qint64 counted = CountPagesToPrint(b.doc, &b.binding, b.options);
        // The plan pass starts with none of the bench's queued UI answers.
        b.ui.answers.clear();
        const PassResult printed = b.Plan();
        // The pass's page total must match the page of the last cell it placed, or be 0 when it
        // placed none.
        EXPECT_EQ(printed.pages, b.cells.empty() ? 0 : b.cells.back().page);
        EXPECT_EQ(counted, printed.pages);
        EXPECT_EQ(counted, row.pages);
    }
}

// The grid covers start cells past the first cell, label counts of 0, and counts exactly at or one
// past a sheet, both with and without a new page after each group.
TEST(PageCount, TallyOfGroupsEqualsOneGroupAtATime) {
    // The closed form for equal groups against adding them one by one.
    for (qint64 cells : {1, 5, 24})
        for (qint64 start : {0, 3, 23})
            for (qint64 labels : {0, 1, 4, 24, 25, 49})
                for (qint64 groups : {1, 2, 7})
                    for (bool newPage : {false, true}) {
                        // Both tallies start from the same cells per sheet and the same start
                        // cell.
                        PageTally closed(cells, start), stepwise(cells, start);
                        closed.AddGroups(labels, groups, newPage);
                        for (qint64 g = 0; g < groups; ++g) {
                            stepwise.Add(labels);
                            if (newPage) stepwise.ForceNewPage();
                        }
                        // One more label shows where each left its cursor.
                        closed.Add(1);
                        // Two tallies that agree on pages can still differ in where their cursor
                        // sits. The extra label starts a new page in one and not in the other, so
                        // the difference shows in Pages().
                        stepwise.Add(1);
                        EXPECT_EQ(closed.Pages(), stepwise.Pages())
                            << cells << ' ' << start << ' ' << labels << ' ' << groups << ' '
                            << newPage;
                    }
}

// The whole design is planned once while recording the PageStart reported as each page begins. The
// pass is then rerun from each saved start, and the rerun's cells must equal that page's cells
// from the full run.
TEST(PageCount, APassStartedAtASavedPageStartPlacesThatPageAlike) {
    const std::vector<PageCase> cases = {
        {"by record from cell 6", 3, 8, Lettered(10), 5, true, true, false, false, 6},
        {"by run, fill down", 3, 8, Lettered(30), 2, false, true, false, true, 20},
        {"record copies", 3, 8, WithCopies({30, 0, 2, 25, 0, 40}), 1, true, false, true, false, 7},
        {"range", 3, 8, Lettered(9, {false, true, false, true, true, false, true, false, true}), 20,
         true, false, false, false, 1, 0, true, 3, 5},
        {"no list", 3, 8, {}, 100, false, false, false, false, 9},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintBench b;
        Configure(b, c);
        std::map<int, PageStart> starts;
        b.job.pageBegun = [&](const PageStart& s) { starts.emplace(s.page, s); };
        b.Plan();
        const std::vector<Cell> whole = b.cells;
        const int pages = whole.back().page;
        ASSERT_GT(pages, 2);
        // Only pages after the first report a start, so the map holds pages − 1 entries. Requiring
        // more than 2 pages means at least two starts get resumed.
        ASSERT_EQ(int(starts.size()), pages - 1);
        // Cleared so that the reruns report nothing into the map whose entries they are reading.
        b.job.pageBegun = nullptr;
        for (int page = 2; page <= pages; ++page) {
            SCOPED_TRACE(page);
            // Points into the map, which stays unchanged while this loop runs.
            b.job.startAt = &starts[page];
            b.options.PreviewPage = page;
            // Emptied so that only the cells of this one rerun are compared.
            b.cells.clear();
            RunPrintPass(b.job, PrintSurface{}, false);
            std::vector<Cell> expected;
            for (const Cell& cell : whole)
                if (cell.page == page) expected.push_back(cell);
            EXPECT_EQ(b.cells, expected);
        }
        // Dropped because starts, declared after b, is destroyed before b at the end of each case.
        b.job.startAt = nullptr;
    }
}

}  // namespace
