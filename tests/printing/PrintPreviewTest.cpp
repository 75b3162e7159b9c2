// The preview: its defaults, and that its page N is the printed page N (read back from the PDF).

#include "PrintFixtures.h"
#include "RenderFixtures.h"
#include "printing/PrintPreview.h"

#include <gtest/gtest.h>

namespace {

constexpr double kScreenDpi = 96;

// Page `page` of the preview at 100 % on a 96-dpi screen.
PreviewPicture Preview(PrintBench& b, int page) {
    b.options.PreviewPage = qint16(page);
    RenderState screen = RenderState::ForScreen(1.0, kScreenDpi, kScreenDpi);
    b.cells.clear();
    b.placed.clear();
    return PreparePreview(b.job, false, screen);
}

TEST(PrintPreview, LaterPagesStartAtTheFirstCell) {
    // 30 labels from cell 7: cells 7 to 24 of sheet 1, then cells 1 to 12 of sheet 2.
    PrintBench b;
    b.options.Copies = 30;
    b.doc.SheetSettings.StartCell = 7;
    const SheetSettings& s = b.doc.SheetSettings;

    const PreviewPicture page2 = Preview(b, 2);
    EXPECT_EQ(page2.result.outcome, PassOutcome::Done);
    KeepPng(page2.image, QStringLiteral("preview_page2"));
    EXPECT_EQ(CellsInked(page2.image, s, kScreenDpi),
              Expected(s, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The preview draws the label outlines in black.
    EXPECT_TRUE(IsDark(page2.image.pixel(0, RoundHalfEven(20 * kScreenDpi / 25.4))));

    const PreviewPicture page1 = Preview(b, 1);
    std::vector<int> fromSeven;
    for (int n = 7; n <= 24; ++n) fromSeven.push_back(n);
    std::vector<bool> expected(24, false);
    for (int n : fromSeven) expected[size_t(n - 1)] = true;
    EXPECT_EQ(CellsInked(page1.image, s, kScreenDpi), expected);

    // A page past the end of the run stays blank.
    const PreviewPicture page3 = Preview(b, 3);
    EXPECT_EQ(CellsInked(page3.image, s, kScreenDpi), std::vector<bool>(24, false));
}

TEST(PrintPreview, EveryPageIsThePrintedPage) {
    struct Case {
        const char* name;
        std::vector<TestRecord> records;  // empty: no list
        int copies;
        bool collate, newPage, recordCopies, fillDown;
        int startCell;
        qint16 kind;
    };
    const std::vector<Case> cases = {
        // Three records of 26 copies, each starting a new sheet: sheets of 24 and of 2 labels.
        {"new page per record", Lettered(3), 26, true, true, false, false, 3, 0},
        {"new page per run", Lettered(7), 5, false, true, false, true, 10, 0},
        {"record copies",
         {{true, 0, U("가")},
          {true, 30, U("나")},
          {false, 9, U("다")},
          {true, 2, U("라")},
          {true, 25, U("마")}},
         1,
         true,
         true,
         true,
         false,
         20,
         0},
        {"whole page", {}, 3, false, false, false, false, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintBench b;
        b.doc.SheetSettings.형식 = c.kind;
        if (!c.records.empty()) b.BindList(c.records);
        b.options.Copies = qint16(c.copies);
        b.options.CollateByRecord = c.collate;
        b.options.NewPagePerRepeat = c.newPage;
        b.options.UseRecordCopies = c.recordCopies;
        b.options.FillDown = c.fillDown;
        b.doc.SheetSettings.StartCell = qint16(c.startCell);
        PassResult printed;
        const QString pdf = b.PrintPdf(&printed);
        ASSERT_EQ(printed.outcome, PassOutcome::Done);
        const std::vector<Cell> printedCells = b.cells;
        ASSERT_EQ(PdfPageCount(pdf), printed.pages);

        for (int page = 1; page <= printed.pages; ++page) {
            SCOPED_TRACE(page);
            const PreviewPicture preview = Preview(b, page);
            std::vector<Cell> onPrinted, onPreview;
            for (const Cell& cell : printedCells)
                if (cell.page == page) onPrinted.push_back(cell);
            for (const Cell& cell : b.cells)
                if (cell.page == page) onPreview.push_back(cell);
            EXPECT_EQ(onPreview, onPrinted);
            if (c.kind != 0) continue;
            // What the PDF shows on that page, the preview shows.
            const QImage paper = RenderPdfPage(pdf, page, int(kScreenDpi));
            ASSERT_FALSE(paper.isNull());
            EXPECT_EQ(CellsInked(preview.image, b.doc.SheetSettings, kScreenDpi),
                      CellsInked(paper, b.doc.SheetSettings, kScreenDpi));
        }
    }
}

TEST(PrintPreview, ResetSetsTheDefaultsAndZoomOne) {
    struct Case {
        bool list;
        qint16 kind;
        qint16 copies;
        bool collate;
    };
    for (const Case& c :
         std::vector<Case>{{false, 0, 24, false}, {true, 0, 1, true}, {false, 7, 1, false}}) {
        PrintBench b;
        b.doc.SheetSettings.형식 = c.kind;
        if (c.list) b.BindList(Lettered(3));
        b.options.Copies = 9;
        b.options.CollateByRecord = !c.collate;
        b.options.NewPagePerRepeat = true;
        b.options.PreviewPage = -1;
        RenderState screen = RenderState::ForScreen(0.5, kScreenDpi, kScreenDpi);
        const PreviewPicture p = PreparePreview(b.job, true, screen);
        EXPECT_EQ(b.options.Copies, c.copies);
        EXPECT_EQ(b.options.CollateByRecord, c.collate);
        EXPECT_FALSE(b.options.NewPagePerRepeat);
        EXPECT_EQ(b.options.PreviewPage, 1);
        EXPECT_EQ(b.options.RecordsToPrint, c.list ? 3 : 0);
        EXPECT_EQ(screen.Zoom, 1.0);
        // The whole A4 page at 100 % on a 96-dpi screen.
        EXPECT_EQ(p.image.size(),
                  QSize(RoundHalfEven(210 / 25.4 * 96), RoundHalfEven(297 / 25.4 * 96)));
        EXPECT_EQ(p.result.outcome, PassOutcome::Done);
    }

    // Without reset the zoom stays: 50 % draws the page at half size.
    PrintBench b;
    b.options.PreviewPage = 1;
    RenderState half = RenderState::ForScreen(0.5, kScreenDpi, kScreenDpi);
    const PreviewPicture p = PreparePreview(b.job, false, half);
    EXPECT_EQ(p.image.width(), RoundHalfEven(210 / 25.4 * 48));
    EXPECT_EQ(CellsInked(p.image, b.doc.SheetSettings, 48), Expected(b.doc.SheetSettings, {1}));
}

}  // namespace
