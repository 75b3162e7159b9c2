// The print dialog driven headless: its counts against the print pass, its corrections and
// refusals, the calibration kept in the settings, and printing to a PDF file.

#include "DialogFixtures.h"
#include "RenderFixtures.h"
#include "app/Messages.h"
#include "document/ui/SheetPreviewBox.h"
#include "printing/ui/frmPrint.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

void Type(QLineEdit* box, const QString& text) {
    // Selecting all first makes the typed keys replace the whole text. Keystrokes pass through the
    // box's key handling and validation, which setText would bypass.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

TEST(frmPrint, CountsFollowTheBoxesAsThePrintPassPrints) {
    struct Case {
        const char* name;
        int cols, rows, records;
        QString copies;
        int option;  // Option1 2, 3 or 4
        bool newPage;
        int start;
        QString shown;
    };
    // Case 2 as an example: 50 records at 2 copies is 100 labels. With 4 cells skipped before cell
    // 5, that is 104 cells on sheets of 3 × 7 = 21, so 5 pages. In the last case, 24 records at 1
    // copy exactly fill one 3 × 8 sheet.
    const std::vector<Case> cases = {
        {"3 x 7, 50 records x 2, new page", 3, 7, 50, "2", 2, true, 1, U("50 개 / 50매 (50장)")},
        {"3 x 7, 50 records x 2 from cell 5", 3, 7, 50, "2", 2, false, 5, U("50 개 / 50매 (5장)")},
        {"5 a record, new page, from cell 6", 3, 8, 10, "5", 2, true, 6, U("10 개 / 10매 (10장)")},
        {"by run, new page, from cell 20", 3, 8, 30, "2", 3, true, 20, U("30 개 / 30매 (5장)")},
        {"24 records, one sheet", 3, 8, 24, "1", 2, false, 1, U("24 개 / 24매 (1장)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogBench b;
        b.doc.SheetSettings.Cols = qint16(c.cols);
        b.doc.SheetSettings.Rows = qint16(c.rows);
        b.doc.SheetSettings.Height = 34;  // eight rows still fit A4
        b.BindList(Lettered(c.records));
        frmPrint d(b.session);
        Type(d.Text1[2], c.copies);
        d.Option1[size_t(c.option)]->setChecked(true);
        d.Check1->setChecked(c.newPage);
        d.UpDown1->setValue(c.start);
        EXPECT_EQ(d.Label2->text(), c.shown);
        // The sheet drawing's start cell follows the spin box.
        EXPECT_EQ(d.picLabel->StartCell(), c.start);

        // The pass prints as many pages as the dialog says.
        ASSERT_TRUE(d.StoreOptions());
        const qint32 shown = b.options.PagesToPrint;
        b.Plan();
        ASSERT_FALSE(b.cells.empty());
        EXPECT_EQ(b.cells.back().page, shown);
    }
}

TEST(frmPrint, RecordCopiesAndRangeCorrections) {
    DialogBench b;
    // Per-record copies of 3, 0 and 2 give 5 labels, and the record with 0 adds none; Option1[4]
    // is the one that uses these counts.
    b.BindList({{true, 3, U("가")}, {true, 0, U("나")}, {true, 2, U("다")}});
    {
        frmPrint d(b.session);
        d.Option1[4]->setChecked(true);
        EXPECT_EQ(d.Label2->text(), U("5 개 / 5매 (1장)"));
        ASSERT_TRUE(d.StoreOptions());
        EXPECT_TRUE(b.options.UseRecordCopies);
        b.Plan();
        EXPECT_EQ(b.cells.size(), 5u);
    }

    // 120 records: a range "0 to 999" becomes 1 to 120; "from" after "to" swaps.
    DialogBench r;
    r.BindList(Lettered(120));
    frmPrint d(r.session);
    // The range end box starts at the record count, and the start box stays disabled until Check2
    // turns the range on.
    EXPECT_EQ(d.Text1[7]->text(), QStringLiteral("120"));
    EXPECT_FALSE(d.Text1[5]->isEnabled());
    d.Check2->setChecked(true);
    EXPECT_TRUE(d.Text1[5]->isEnabled());
    Type(d.Text1[5], QStringLiteral("0"));
    Type(d.Text1[7], QStringLiteral("999"));
    // Moving the focus away ends editing, which is when the dialog clamps the range. Here 0 rises
    // to 1 and 999 falls to 120, the record count.
    d.Check1->setFocus();
    EXPECT_EQ(d.Text1[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(d.Text1[7]->text(), QStringLiteral("120"));
    // 120 labels at 24 a page make 5 pages.
    EXPECT_EQ(d.Label2->text(), U("120 개 / 120매 (5장)"));
    Type(d.Text1[5], QStringLiteral("30"));
    Type(d.Text1[7], QStringLiteral("7"));
    // Again the focus move ends editing. A start of 30 after an end of 7 is swapped to 7 to 30,
    // which is 24 records, one page.
    d.Check1->setFocus();
    EXPECT_EQ(d.Text1[5]->text(), QStringLiteral("7"));
    EXPECT_EQ(d.Text1[7]->text(), QStringLiteral("30"));
    EXPECT_EQ(d.Label2->text(), U("120 개 / 24매 (1장)"));
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        d.grab().save(dir + QStringLiteral("/frmPrint_list.png"));
    ASSERT_TRUE(d.StoreOptions());
    EXPECT_TRUE(r.options.RangeOn);
    EXPECT_EQ(r.options.RangeStart, 7);
    EXPECT_EQ(r.options.RangeEnd, 30);
    r.Plan();
    ASSERT_EQ(r.cells.size(), 24u);
    // Records are counted from zero in the plan, so records 7 to 30 appear as 6 to 29.
    EXPECT_EQ(r.cells.front().record, 6);
    EXPECT_EQ(r.cells.back().record, 29);
}

TEST(frmPrint, RefusedNumbersChangeNothing) {
    struct Case {
        const char* name;
        int box;
        QString text;
        int message;
    };
    // Without a list, 2 × 24 labels a page; 1,366 pages would be 32,784 labels.
    const std::vector<Case> cases = {
        {"pages past the copy count", 1, "1366", 2120}, {"pages not a number", 1, "x", 2107},
        {"top margin above 100 mm", 3, "150", 2120},    {"left margin negative", 4, "-1", 2118},
        {"right margin not a number", 9, "1,5", 2107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogBench b;
        // A stored top margin of 6.5 lets the end of each case check that closing did not
        // overwrite it.
        b.settings.Write(Settings::Print, QStringLiteral("topmargin"), 6.5);
        frmPrint d(b.session);
        Type(d.Text1[size_t(c.box)], c.text);
        // Set after the dialog is built, so a refusal must leave 77 untouched. This shows
        // PrintLabels checks the boxes before it stores anything.
        b.options.Copies = 77;
        const qint16 before = b.options.Copies;
        EXPECT_FALSE(d.PrintLabels());
        ASSERT_EQ(b.ui.shown.size(), 1u);
        // The first line names the refused box's message, and the line after CRLF is message 2108.
        EXPECT_EQ(b.ui.shown[0].text, wlGetText(c.message) + U("\r\n") + wlGetText(2108));
        EXPECT_EQ(b.ui.shown[0].title, wlGetText(2128));
        EXPECT_TRUE(b.ui.dialogs.empty());  // no file asked for, nothing printed
        EXPECT_EQ(b.options.Copies, before);
        // Closing keeps the stored margins when one is refused.
        d.cmdPrint[4]->click();
        EXPECT_EQ(b.settings.ReadDouble(Settings::Print, QStringLiteral("topmargin"), 0), 6.5);
    }
}

TEST(frmPrint, CloseSavesEveryCalibrationSetting) {
    DialogBench b;
    b.settings.Write(Settings::Print, QStringLiteral("AutoMargin"), QStringLiteral("1"));
    b.settings.Write(Settings::Print, QStringLiteral("leftmargin"), 3.5);
    // With these settings stored first, the dialog reads them when it is built. No top margin is
    // stored, so box 3 shows 4.
    b.settings.Write(Settings::Print, QStringLiteral("PrinterErr"), QStringLiteral("False"));
    frmPrint d(b.session);
    EXPECT_TRUE(d.chkAutoMargin->isChecked());
    EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("3.5"));
    EXPECT_EQ(d.Text1[3]->text(), QStringLiteral("4"));
    EXPECT_FALSE(d.Check3->isChecked());
    EXPECT_FALSE(d.Check4->isVisible());
    d.chkAutoMargin->setChecked(false);
    // Boxes 3, 4, 8 and 9 hold the top, left, bottom and right margins, as the loaded calibration
    // below shows.
    Type(d.Text1[3], QStringLiteral("5.25"));
    Type(d.Text1[4], QStringLiteral("6"));
    Type(d.Text1[8], QStringLiteral("40"));
    Type(d.Text1[9], QStringLiteral("25"));
    d.Check3->setChecked(true);
    // The close button writes every calibration value. Calibration::Load reads them back from the
    // settings.
    d.cmdPrint[4]->click();
    const Settings::Calibration c = Settings::Calibration::Load(b.settings);
    EXPECT_FALSE(c.autoMargin);
    EXPECT_EQ(c.topMm, 5.25);
    EXPECT_EQ(c.leftMm, 6);
    EXPECT_EQ(c.bottomMm, 40);
    EXPECT_EQ(c.rightMm, 25);
    EXPECT_TRUE(c.keepPrinterSettings);
}

TEST(frmPrint, WithoutASheetNothingCanBePrinted) {
    DialogBench b;
    // With the sheet's name empty, building the dialog shows exactly one error, and the print tab
    // and buttons 0 and 2 stay disabled.
    b.doc.SheetSettings.이름.clear();
    frmPrint d(b.session);
    ASSERT_EQ(b.ui.shown.size(), 1u);
    EXPECT_EQ(b.ui.shown[0].text, wlGetText(2342));
    EXPECT_EQ(b.ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_FALSE(d.sstPrint->isEnabled());
    EXPECT_FALSE(d.cmdPrint[0]->isEnabled());
    EXPECT_FALSE(d.cmdPrint[2]->isEnabled());
}

TEST(frmPrint, PaperContactLineComesOnlyFromTheSettings) {
    DialogBench b;
    {
        // This dialog is built and destroyed before the contact line is stored, so each dialog
        // reads the setting only when it is built.
        frmPrint d(b.session);
        EXPECT_TRUE(d.Label5->text().isEmpty());
        EXPECT_TRUE(d.Label5->isHidden());
    }
    b.settings.Write(Settings::Print, QStringLiteral("PaperContact"), U("용지 문의 : 본사"));
    frmPrint d(b.session);
    EXPECT_EQ(d.Label5->text(), U("용지 문의 : 본사"));
    EXPECT_FALSE(d.Label5->isHidden());
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty()) {
        d.show();
        d.grab().save(dir + QStringLiteral("/print-contact.png"));
    }
}

TEST(frmPrint, PrintsToAPdfFileFromTheStartCell) {
    DialogBench b;
    frmPrint d(b.session);
    // Works without any printer: the PDF entry is always there.
    EXPECT_EQ(d.cboPrinter->itemText(d.cboPrinter->count() - 1), frmPrint::PdfEntry());
    d.cboPrinter->setCurrentIndex(d.cboPrinter->count() - 1);
    d.sstPrint->setCurrentIndex(1);
    // A click on the fifth cell of the sheet drawing (column 2, row 2) chooses it.
    const SheetSettings& s = b.doc.SheetSettings;
    d.UpDown1->setValue(5);
    // Box 0 asks for 4 labels starting at cell 5, so cells 5 to 8 are expected inked on a single
    // page.
    Type(d.Text1[0], QStringLiteral("4"));
    d.Option1[0]->setChecked(true);
    const QString pdf = b.dir.filePath(U("라벨.pdf"));
    b.ui.files = {pdf};
    QString said;
    b.session.printed = [&said](const QString& text) { said = text; };
    EXPECT_TRUE(d.PrintLabels());
    // Exactly one file dialog is answered, by the path queued in `files`.
    EXPECT_EQ(b.ui.dialogs.size(), 1u);
    // The design window is told how many labels and pages went into which file.
    EXPECT_EQ(said, wlGetText(4453, QStringLiteral("4"), QStringLiteral("1"),
                              QDir::toNativeSeparators(pdf)));
    // No file with the .part suffix may be left beside the finished PDF.
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
    ASSERT_EQ(PdfPageCount(pdf), 1);
    const QImage page = RenderPdfPage(pdf, 1, 50);
    EXPECT_EQ(CellsInked(page, s, 50), Expected(s, {5, 6, 7, 8}));
    EXPECT_EQ(s.StartCell, 5);
}

TEST(frmPrint, AWholePageDesignPrintsPages) {
    DialogBench b;
    // With this form of design, the single-label option is disabled, and the copies in box 1 count
    // whole pages: 3 copies plan 3 cells ending on page 3.
    b.doc.SheetSettings.형식 = 7;
    frmPrint d(b.session);
    EXPECT_FALSE(d.Option1[0]->isEnabled());
    Type(d.Text1[1], QStringLiteral("3"));
    ASSERT_TRUE(d.StoreOptions());
    EXPECT_EQ(b.options.Copies, 3);
    EXPECT_EQ(b.options.PagesToPrint, 3);
    b.Plan();
    EXPECT_EQ(b.cells.size(), 3u);
    EXPECT_EQ(b.cells.back().page, 3);
}

TEST(frmPrint, TheStartCellIsPickedOnTheSheetDrawing) {
    DialogBench b;
    frmPrint d(b.session);
    d.show();
    d.sstPrint->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage before = d.picLabel->Render();
    // Click into the lower right cell: the last of 24.
    const QPoint lowerRight(d.picLabel->width() / 2 + d.picLabel->width() / 5,
                            d.picLabel->height() / 2 + d.picLabel->height() / 3);
    QTest::mouseClick(d.picLabel, Qt::LeftButton, {}, lowerRight);
    EXPECT_GT(d.UpDown1->value(), 18);
    // Box 6 shows the same start cell as the spin box.
    EXPECT_EQ(d.Text1[6]->text().toInt(), d.UpDown1->value());
    // Fill order down the columns renumbers the drawing.
    d.chkVerticalWay->setChecked(true);
    // Checking the box sets FillDown in the options at once, and the redrawn sheet differs from
    // the one rendered before.
    EXPECT_TRUE(b.options.FillDown);
    EXPECT_NE(d.picLabel->Render(), before);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty()) {
        for (int tab = 0; tab < 3; ++tab) {
            d.sstPrint->setCurrentIndex(tab);
            QTest::qWait(20);
            d.grab().save(dir + QStringLiteral("/frmPrint_tab%1.png").arg(tab));
        }
    }
}

TEST(frmPrint, APdfFileHasNoPrinterProperties) {
    DialogBench b;
    frmPrint d(b.session);
    d.cboPrinter->setCurrentText(frmPrint::PdfEntry());
    // The printer properties button is disabled for the PDF entry, and Printer() returns a printer
    // whose output format is PDF.
    EXPECT_FALSE(d.cmdPrint[1]->isEnabled());
    ASSERT_NE(d.Printer(), nullptr);
    EXPECT_EQ(d.Printer()->outputFormat(), QPrinter::PdfFormat);
}

TEST(frmPrint, CalibrationSheetToPdf) {
    DialogBench b;
    frmPrint d(b.session);
    d.cboPrinter->setCurrentIndex(d.cboPrinter->count() - 1);
    const QPageLayout labels = d.Printer()->pageLayout();
    const QString pdf = b.dir.filePath(QStringLiteral("calibration.pdf"));
    b.ui.files = {pdf};
    EXPECT_TRUE(d.PrintCalibration());
    ASSERT_EQ(PdfPageCount(pdf), 1);
    // At 254 dpi a page has 10 px per mm, so 250 mm down is row 2500 and 180 mm across is column
    // 1800. The probes below span a few pixels around those marks, and rows 2400 to 2489 in column
    // 1650 must stay blank above the lower mark.
    const QImage page = RenderPdfPage(pdf, 1, 254);
    KeepPng(page, QStringLiteral("calibration_sheet"));
    // The lower mark 250 mm down, the right mark 180 mm across.
    EXPECT_GT(CountPixels(page, IsDark, QRect(1650, 2497, 1, 7)), 0);
    EXPECT_GT(CountPixels(page, IsDark, QRect(1797, 2350, 7, 1)), 0);
    EXPECT_EQ(CountPixels(page, IsDark, QRect(1650, 2400, 1, 90)), 0);
    // The labels' page is kept for printing labels.
    EXPECT_TRUE(d.Printer()->pageLayout().isEquivalentTo(labels));
}

}  // namespace
