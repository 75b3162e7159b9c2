// Printing through a QPrinter: a printer chosen by name, its job settings, and labels placed on
// paper by the printer's own offsets (its page layout's margins), read back from its PDF output.

#include "PrintFixtures.h"
#include "printing/ui/PrinterSetup.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace {

TEST(PrinterSetup, AnUnknownPrinterIsToldAndChangesNothing) {
    EXPECT_EQ(OpenNamedPrinter(QStringLiteral("tavlo-no-such-printer"), QStringLiteral("Tavlo")),
              nullptr);
    EXPECT_FALSE(InstalledPrinterNames().contains(QStringLiteral("tavlo-no-such-printer")));

    ScriptedInteraction ui;
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    EXPECT_FALSE(SetPrinterOrientation(QStringLiteral("tavlo-no-such-printer"), printer, 2, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Error changing Page settings. Error Code: 1801"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Print Error"));
    EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Warning);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(PrinterSetup, InstalledPrintersTakeTheJobSettings) {
    const QStringList names = InstalledPrinterNames();
    if (names.isEmpty()) GTEST_SKIP() << "no printer installed";
    auto printer = OpenNamedPrinter(names.first(), QStringLiteral("Tavlo"));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->docName(), QStringLiteral("Tavlo"));
    ScriptedInteraction ui;
    EXPECT_TRUE(SetPrinterOrientation(names.first(), *printer, 2, ui));
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->colorMode(), QPrinter::Color);
    EXPECT_TRUE(ui.shown.empty());
}

TEST(PrinterSetup, LabelsLandOnPaperWhateverThePrintersMargins) {
    // A printer whose printable area starts 5 mm in and 7 mm down: the painter's origin is there.
    struct Case {
        Settings::Calibration calibration;
        double dxMm, dyMm;  // from the label's place on the sheet
    };
    for (const Case& c : std::vector<Case>{
             {{true, 4, 4, 0, 0}, 0, 0},   // the printer's own offsets: exactly on the sheet
             {{false, 4, 4, 0, 0}, 1, 3},  // measured 4 and 4 mm: 1 and 3 mm off on this printer
         }) {
        PrintBench b;
        b.doc.Frames = {TextFrame(U("0{&굴림,12,bius,0}프린터"), 10, 10, 40, 8)};
        b.doc.SheetSettings.StartCell = 5;  // column 2, row 2
        b.options.Copies = 1;
        b.job.calibration = c.calibration;
        const QString pdf = b.dir.filePath(QStringLiteral("printer.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(5, 7, 5, 7), QPageLayout::Millimeter);
            PrintSurface surface;
            surface.paper = &printer;
            EXPECT_EQ(RunPrintPass(b.job, surface, true).outcome, PassOutcome::Done);
        }
        const std::vector<PdfWord> words = PdfWords(pdf, 1);
        ASSERT_EQ(words.size(), 1u);
        const SheetSettings& s = b.doc.SheetSettings;
        EXPECT_NEAR(words[0].box.left(), MmToPoints(s.LeftMargin + s.Width + 10 + c.dxMm), 1.5);
        EXPECT_NEAR(words[0].box.top(), MmToPoints(s.TopMargin + s.Height + 10 + c.dyMm), 3);
    }
}

}  // namespace
