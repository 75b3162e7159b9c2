// The design window's print and preview commands end to end: a template design with its list,
// the print dialog driven as a person would, and the PDF checked against tavlo-print's plan; the
// quick address label with records ticked in the side list.

#include "DialogFixtures.h"
#include "TestPaths.h"
#include "app/RecentFiles.h"
#include "document/DesignStorage.h"
#include "document/ui/frmSelLabel.h"
#include "editor/DataSideList.h"
#include "editor/DesignCanvas.h"
#include "editor/frmDesign.h"
#include "printing/ui/frmPreView.h"
#include "printing/ui/frmPrint.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <algorithm>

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

// As a user would: F7 and the address template, the data view, two records ticked in the side
// list with the mouse, Ctrl+P and the print dialog to a PDF file. The PDF holds exactly the two
// labels ticked, with their values.
TEST(PrintCommand, QuickAddressLabelWithTwoRecordsTickedInTheSideList) {
    Window t;
    t.w.resize(1100, 760);
    t.w.show();
    t.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.w));

    bool chosen = false;
    WhenShown<frmSelLabel>([&](frmSelLabel& d) {
        const QList<QListWidgetItem*> items =
            d.lstPset->findItems(U("주소용-기본"), Qt::MatchStartsWith);
        if (!items.isEmpty()) {
            d.lstPset->setCurrentItem(items.first());
            chosen = true;
        }
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    QTest::keyClick(&t.w, Qt::Key_F7);
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(t.doc.DataUsed);

    // The data view paints the first record's values in place of the field names.
    const QImage names = t.w.picWork->Image().copy();
    t.w.mnu_Data->trigger();
    EXPECT_TRUE(t.w.mnu_Data->isChecked());
    EXPECT_NE(t.w.picWork->Image(), names);

    t.w.mnu_Datalist->trigger();
    t.ui.choices.push_back(U("이름"));
    t.w.mnu_SelDatalistField->trigger();
    DataSideList* list = t.w.lstSelData;
    ASSERT_TRUE(list->isVisible());
    QAbstractItemModel& model = *list->model();
    ASSERT_EQ(model.rowCount(), 8);
    // Every record of the sample list is marked: a click on the check box unticks all but two.
    const QStringList keep{U("박도윤"), U("조현우")};
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (keep.contains(index.data().toString())) continue;
        list->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }
    QStringList ticked;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ticked << model.index(row, 0).data().toString();
    ASSERT_EQ(ticked, keep);

    const QString pdf = t.folder.file(U("Data/두 사람.pdf"));
    t.ui.files = {pdf};
    // Back in the design window (the list manager came in front with the list).
    t.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.w));
    WhenShown<frmPrint>([](frmPrint& d) {
        d.cboPrinter->setCurrentText(frmPrint::PdfEntry());
        QTest::mouseClick(d.cmdPrint[0], Qt::LeftButton);
    });
    QTest::keyClick(&t.w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(t.ui.dialogs.size(), 1u) << "the PDF file was not asked for";
    ASSERT_EQ(PdfPageCount(pdf), 1);
    QString text;
    for (const PdfWord& word : PdfWords(pdf, 1)) text += word.text + QLatin1Char(' ');
    for (const QString& name : keep) EXPECT_TRUE(text.contains(name)) << text.toStdString();
    for (const char* name : {"김민준", "이서연", "최지우", "정하은", "강시우", "윤지아"})
        EXPECT_FALSE(text.contains(U(name))) << name;
    EXPECT_TRUE(text.contains(U("대구광역시"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("700-422"))) << text.toStdString();
    // Exactly two labels: two cells of the sheet carry ink.
    const QImage page = RenderPdfPage(pdf, 1, 50);
    const std::vector<bool> cells = CellsWithInk(page, t.doc.SheetSettings, 50);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), true), 2);
}

}  // namespace
