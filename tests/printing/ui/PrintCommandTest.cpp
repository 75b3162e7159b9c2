// The design window's print and preview commands end to end: a template design with its list,
// the print dialog driven as a person would, and the PDF checked against tavlo-print's plan.

#include "DesignStorage.h"
#include "DialogFixtures.h"
#include "RecentFiles.h"
#include "TestPaths.h"
#include "frmDesign.h"
#include "frmPreView.h"
#include "frmPrint.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

struct Window {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ScriptedInteraction ui;
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};
    Window() { w.StartUp(nullptr, false); }
};

TEST(PrintCommand, ATemplatePrintedToPdfFromTheDesignWindow) {
    Window t;
    const QString design = t.folder.file(U("Template/주소용-기본.ald"));
    ASSERT_TRUE(t.w.Storage().OpenDesign(design, false));
    ASSERT_TRUE(t.doc.DataUsed);
    EXPECT_TRUE(t.w.mnu_Print->isEnabled());
    EXPECT_TRUE(t.w.mnu_PreView->isEnabled());

    const QString pdf = t.folder.file(U("Data/주소.pdf"));
    t.ui.files = {pdf};
    WhenShown<frmPrint>([](frmPrint& d) {
        d.cboPrinter->setCurrentText(frmPrint::PdfEntry());
        d.sstPrint->setCurrentIndex(1);
        d.Text1[6]->selectAll();
        QTest::keyClicks(d.Text1[6], QStringLiteral("5"));
        d.sstPrint->setCurrentIndex(0);
        d.Text1[2]->setFocus();
        d.Text1[2]->selectAll();
        QTest::keyClicks(d.Text1[2], QStringLiteral("2"));
        QTest::mouseClick(d.cmdPrint[0], Qt::LeftButton);
    });
    t.w.mnu_Print->trigger();
    ASSERT_EQ(t.ui.dialogs.size(), 1u) << "the PDF file was not asked for";

    const auto plan = RunTavloPrint({QStringLiteral("--plan"), QStringLiteral("--start"),
                                     QStringLiteral("5"), QStringLiteral("--copies"),
                                     QStringLiteral("2"), QStringLiteral("--auto-margin"), design});
    ASSERT_TRUE(plan);
    const std::vector<PlannedLabel> labels = ParsePlan(*plan);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().column, 2);
    EXPECT_EQ(labels.front().row, 2);
    const int pages = PlannedPages(labels);
    ASSERT_EQ(PdfPageCount(pdf), pages);
    const SheetSettings& s = t.doc.SheetSettings;
    for (int page = 1; page <= pages; ++page) {
        const QImage image = RenderPdfPage(pdf, page, 50);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(CellsWithInk(image, s, 50), PlannedCells(labels, page, s)) << page;
    }

    // The preview of the same design: its defaults (one copy a record) and its page count.
    const auto onePerRecord = RunTavloPrint({QStringLiteral("--plan"), design});
    ASSERT_TRUE(onePerRecord);
    const int previewPages = PlannedPages(ParsePlan(*onePerRecord));
    qint64 shownPages = -1;
    WhenShown<frmPreView>([&](frmPreView& v) {
        shownPages = v.PageCount();
        v.cmdClose->click();
    });
    t.w.mnu_PreView->trigger();
    EXPECT_EQ(shownPages, previewPages);

    // From the preview to the print dialog and back is one command.
    int dialogs = 0;
    WhenShown<frmPreView>([&](frmPreView& v) {
        ++dialogs;
        WhenShown<frmPrint>([&](frmPrint& d) {
            ++dialogs;
            d.cmdPrint[4]->click();
        });
        v.cmdPrint->click();
    });
    t.w.mnu_PreView->trigger();
    EXPECT_EQ(dialogs, 2);
}

}  // namespace
