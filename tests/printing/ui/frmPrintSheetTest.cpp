// The list printing window, opened from the list manager's list view and driven as a person
// would: the PDF it writes read back, and every refusal told before anything is written.

#include "../../lists/ListFixtures.h"
#include "PrintFixtures.h"
#include "RenderFixtures.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "lists/ListBinding.h"
#include "lists/ui/frmDataInput.h"
#include "printing/ui/frmPrintSheet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The list manager in list view on a list of `records` names, and its list printing window
// writing a PDF file.
struct Bench {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    ListBinding binding{doc};
    QString list = folder.file(QStringLiteral("Data/명단.adb"));
    QString pdf = folder.file(QStringLiteral("명단.pdf"));
    std::unique_ptr<frmDataInput> w;
    frmPrintSheet* sheet = nullptr;

    // Each record is named with its number padded to two digits by arg(i, 2, 10, '0'), so record 7
    // ends in 07 and text order matches record order up to 99 records. The optional `selected`
    // flags go to WriteList as the records' print marks.
    explicit Bench(int records, const std::vector<bool>& selected = {}) {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({U("이름%1").arg(i, 2, 10, QLatin1Char('0')), U("서울")});
        WriteList(list, {U("이름"), U("주소")}, rows, selected);
        // Written before the window is built and loaded, so the setting is already in place when
        // Load runs.
        settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"), QStringLiteral("2"));
        EXPECT_TRUE(binding.Connect(list, 0).ok());
        w = std::make_unique<frmDataInput>(binding, env, settings, ui);
        EXPECT_TRUE(w->Load());
        w->show();
        // The callback must be set before the menu is triggered, or the new window is never
        // recorded. processEvents then lets queued work finish, so the window exists by the check
        // below.
        w->onPrintSheet = [this](frmPrintSheet* s) { sheet = s; };
        w->mnuListPrint->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(sheet);
        // If no window was opened, the constructor stops here with `sheet` still null, and each
        // test's ASSERT on it ends the test.
        if (!sheet) return;
        const int index = sheet->cboPrinter->findText(frmPrintSheet::PdfEntry());
        sheet->cboPrinter->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's pick, so it is
        // emitted by hand to run whatever reacts to a printer being chosen.
        Q_EMIT sheet->cboPrinter->activated(index);
    }
    ~Bench() {
        if (w) w->close();
    }

    // "인쇄(&P)" with the PDF file chosen in its save dialog.
    bool print() {
        // The queued file answers the save dialog. The result is whether the PDF exists, so a
        // refusal that writes nothing reads as false.
        ui.files.push_back(pdf);
        QTest::mouseClick(sheet->cmdPrint, Qt::LeftButton);
        return QFileInfo::exists(pdf);
    }
    void shot(const QString& name) const {
        const QString dir = qEnvironmentVariable("TAVLO_SHOTS");
        // Screenshots are saved only when TAVLO_SHOTS names a folder; otherwise nothing is
        // written.
        if (!dir.isEmpty()) sheet->grab().save(dir + QLatin1Char('/') + name + ".png");
    }
};

// Keeps the words that start with the name prefix but are not exactly the header word, so only
// record names remain, in the order PdfWords gives them.
QStringList Names(const QString& pdf, int page) {
    QStringList names;
    for (const PdfWord& w : PdfWords(pdf, page))
        if (w.text.startsWith(U("이름")) && w.text != U("이름")) names << w.text;
    return names;
}

QStringList NameRange(int from, int to) {
    QStringList l;
    // Uses the same two-digit padding as Bench, so NameRange(1, 3) matches the first three
    // records' names.
    for (int i = from; i <= to; ++i) l << U("이름%1").arg(i, 2, 10, QLatin1Char('0'));
    return l;
}

TEST(frmPrintSheet, PrintsTheGridAsATableIntoAPdf) {
    Bench b(25);
    ASSERT_TRUE(b.sheet);
    EXPECT_EQ(b.sheet->windowTitle(), U("리스트 인쇄"));
    EXPECT_FALSE(b.sheet->isModal());
    EXPECT_TRUE(b.sheet->optPortrait->isChecked());
    EXPECT_TRUE(b.sheet->optAll->isChecked());
    EXPECT_FALSE(b.sheet->txtFrom->isEnabled());
    EXPECT_TRUE(b.sheet->optSelected->isEnabled());  // a program list keeps print marks
    EXPECT_FALSE(b.sheet->cmdPreview->isVisible());
    b.shot(QStringLiteral("frmPrintSheet"));

    // A deep top margin leaves a few rows a page, so the list spans pages; the end-page box
    // follows the layout.
    b.sheet->txtTop->setText(QStringLiteral("220"));
    // Switching the orientation away and back again lets the window lay itself out anew with the
    // 220 mm top margin before the end-page box is read.
    b.sheet->optLandscape->setChecked(true);
    b.sheet->optPortrait->setChecked(true);
    // One row a page is held by the header, which the loop below finds on every page, so `per`
    // counts records a page. If RowsPerPage gave 11, per would be 10 and pages (25 + 9) / 10 = 3.
    const int per = b.sheet->RowsPerPage() - 1;
    ASSERT_GT(per, 1);
    const int pages = (25 + per - 1) / per;
    ASSERT_GT(pages, 1);
    EXPECT_EQ(b.sheet->txtTo->text(), QString::number(pages));

    ASSERT_TRUE(b.print());
    EXPECT_EQ(PdfPageCount(b.pdf), pages);
    KeepPng(RenderPdfPage(b.pdf, 1, 60), QStringLiteral("frmPrintSheet_page1"));
    QStringList all;
    // The names from all pages, joined, must equal records 1 to 25 exactly, so no record is lost
    // or repeated at a page break.
    for (int p = 1; p <= pages; ++p) {
        const std::vector<PdfWord> words = PdfWords(b.pdf, p);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) {
            return w.text == U("주소");
        })) << p;
        all += Names(b.pdf, p);
    }
    EXPECT_EQ(all, NameRange(1, 25));
    EXPECT_EQ(Names(b.pdf, 1).first(), U("이름01"));
    EXPECT_EQ(Names(b.pdf, pages).last(), U("이름25"));

    // Pages 2 to 2 of the same layout.
    QFile::remove(b.pdf);
    b.sheet->optPages->setChecked(true);
    b.sheet->txtFrom->setText(QStringLiteral("2"));
    b.sheet->txtTo->setText(QStringLiteral("2"));
    ASSERT_TRUE(b.print());
    EXPECT_EQ(PdfPageCount(b.pdf), 1);
    // Page 2 holds the second block of records: with per = 10, records 11 to 20.
    EXPECT_EQ(Names(b.pdf, 1), NameRange(per + 1, 2 * per));
}

TEST(frmPrintSheet, MarkedRecordsOnly) {
    Bench b(6, {true, false, true, false, false, true});
    ASSERT_TRUE(b.sheet);
    b.sheet->optSelected->setChecked(true);
    ASSERT_TRUE(b.print());
    // Records 1, 3 and 6 are the marked ones in the flags passed to Bench.
    EXPECT_EQ(Names(b.pdf, 1), (QStringList{U("이름01"), U("이름03"), U("이름06")}));
}

TEST(frmPrintSheet, RefusalsAreToldAndWriteNothing) {
    struct Case {
        const char* name;
        QString top, from, to;
        int message;  // the first line told
    };
    const Case cases[] = {
        {"margin not a number", QStringLiteral("1O"), {}, {}, 2721},
        {"margins leave no room", QStringLiteral("285"), {}, {}, 2721},
        {"start page 0", QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("1"), 2729},
        {"start page not a number", QStringLiteral("15"), QStringLiteral("x"), {}, 2729},
        {"start beyond the pages", QStringLiteral("15"), QStringLiteral("3"), {}, 2727},
        {"end before start", QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("1"), 2727},
    };
    // A fresh Bench for each case, so no margin or range setting carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b(20);
        ASSERT_TRUE(b.sheet);
        // Cleared so that back() is the refusal, not a message from setup.
        b.ui.shown.clear();
        b.sheet->txtTop->setText(c.top);
        // Cases without a start page keep the "all" option and test only the margin.
        if (!c.from.isEmpty()) {
            b.sheet->optPages->setChecked(true);
            b.sheet->txtFrom->setText(c.from);
            b.sheet->txtTo->setText(c.to);
        }
        EXPECT_FALSE(b.print());
        ASSERT_FALSE(b.ui.shown.empty());
        EXPECT_TRUE(b.ui.shown.back().text.startsWith(wlGetText(c.message)))
            << b.ui.shown.back().text.toStdString();
        // Every refusal, whatever its first line, shares the title 2720 and the error icon.
        EXPECT_EQ(b.ui.shown.back().title, wlGetText(2720));
        EXPECT_EQ(b.ui.shown.back().icon, Interaction::Icon::Error);
    }
}

TEST(frmPrintSheet, AGridWiderThanThePaperAsksFirst) {
    // Each answer gets its own Bench, because the first run may leave a file behind.
    for (const auto answer : {Interaction::Answer::Yes, Interaction::Answer::No}) {
        Bench b(3);
        ASSERT_TRUE(b.sheet);
        // The address column reaches far beyond the right margin.
        b.w->grdData->horizontalHeader()->resizeSection(3, 2000);  // after the mark and copies
        // The queued answer is used by the Yes/No question about the grid's width.
        b.ui.answers.push_back(answer);
        const bool printed = b.print();
        ASSERT_FALSE(b.ui.shown.empty());
        EXPECT_EQ(b.ui.shown.back().title, wlGetText(2726));
        EXPECT_EQ(b.ui.shown.back().buttons, Interaction::Buttons::YesNo);
        // A file is expected only after No. After Yes nothing is written, and the loop moves on.
        EXPECT_EQ(printed, answer == Interaction::Answer::No);
        if (!printed) continue;
        // The address column ends at the right margin, 195 mm across.
        const QImage page = RenderPdfPage(b.pdf, 1, 100);
        KeepPng(page, QStringLiteral("frmPrintSheet_cut"));
        const QRect ink = InkBounds(page.convertToFormat(QImage::Format_RGB32), IsDark);
        // At 100 dpi, 195 mm is 195 / 25.4 * 100 ≈ 767.7 px, and the test allows 3 px either way.
        EXPECT_NEAR(ink.right(), 195 / 25.4 * 100, 3);
        EXPECT_EQ(Names(b.pdf, 1), NameRange(1, 3));
    }
}

}  // namespace
