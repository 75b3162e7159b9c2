// A list printed as a table, read back from the PDF: headers and footers on every page, each
// record once on the page it belongs to, page ranges, marked records, and a value too wide for
// its column kept inside it.

#include "../lists/ListFixtures.h"
#include "PrintFixtures.h"
#include "RenderFixtures.h"
#include "printing/ListSheetPrint.h"
#include "printing/PdfOutput.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>

#include <map>

namespace {

using namespace ListSheetPrint;

// One-inch rows on A4 with the default margins: 272 mm hold 10 rows, 8 of them print (the
// header and 7 records).
constexpr int kInchRows = 1440;
constexpr int kPerPage = 7;

struct SheetBench {
    QTemporaryDir dir;
    QString list = dir.filePath(QStringLiteral("고객.adb"));
    std::unique_ptr<db::Database> database;
    Job job;

    // Records 이름01… with addresses 주소01…; `selected` marks them (all when empty).
    explicit SheetBench(int records, const std::vector<bool>& selected = {}) {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({U("이름%1").arg(i, 2, 10, QLatin1Char('0')),
                            U("주소%1").arg(i, 2, 10, QLatin1Char('0'))});
        WriteList(list, {U("이름"), U("주소")}, rows, selected);
        database = db::Database::Open(list);
        job.database = database.get();
        job.query = QStringLiteral("SELECT * FROM [DATA1] ORDER BY [wlIndex]");
        job.selectionColumn = QStringLiteral("wlPrnSel");
        job.columns = {{U("이름"), U("이름"), 1440}, {U("주소"), U("주소"), 2880}};
        job.font = QFont(QStringLiteral("NanumGothic"), 10);
        job.rowHeightTwips = kInchRows;
        job.footer = list + QStringLiteral(" | DATA1");
    }

    QString Print(Result* result = nullptr, bool landscape = false) {
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QPdfWriter writer(pdf);
        SetUpLabelPdf(writer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const Result r = ListSheetPrint::Print(writer, job);
        if (result) *result = r;
        return pdf;
    }
};

// The words of every page.
std::vector<std::vector<PdfWord>> Pages(const QString& pdf) {
    std::vector<std::vector<PdfWord>> pages;
    const int n = PdfPageCount(pdf);
    for (int p = 1; p <= n; ++p) pages.push_back(PdfWords(pdf, p));
    return pages;
}

const PdfWord* Find(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text) return &w;
    QStringList all;
    for (const PdfWord& w : words) all << w.text;
    ADD_FAILURE() << "no " << text.toStdString() << " in " << all.join(' ').toStdString();
    return nullptr;
}

// The footer's page number "- n -" (pdftotext gives the spaces of Qt's PDFs as control
// characters).
const PdfWord* PageNumber(const std::vector<PdfWord>& words, int n) {
    static const QRegularExpression number(QStringLiteral("^\\W+(\\d+)\\W+$"));
    for (const PdfWord& w : words)
        if (const auto m = number.match(w.text); m.hasMatch() && m.captured(1).toInt() == n)
            return &w;
    return nullptr;
}

// The record names on a page, in order from the top.
QStringList Names(const std::vector<PdfWord>& words) {
    QStringList names;
    for (const PdfWord& w : words)
        if (w.text.startsWith(U("이름")) && w.text != U("이름")) names << w.text;
    return names;
}

QStringList NameRange(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i) l << U("이름%1").arg(i, 2, 10, QLatin1Char('0'));
    return l;
}

TEST(ListSheetLayout, RowsPagesAndRefusedMargins) {
    const QSizeF a4(210, 297);
    const QPointF dpi(600, 600);
    const auto l = ComputeLayout(a4, {}, dpi, false, Margins{}, kInchRows);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->rowsPerPage, kPerPage + 1);
    // Pages hold the records they really print.
    for (const auto& [records, pages] :
         std::vector<std::pair<qint64, qint64>>{{0, 1}, {1, 1}, {7, 1}, {8, 2}, {21, 3}, {22, 4}})
        EXPECT_EQ(l->PageCount(records), pages) << records;
    EXPECT_NEAR(l->topPx, 15 / 25.4 * 600, 0.01);
    EXPECT_NEAR(l->rightLimitPx, 195 / 25.4 * 600, 0.01);

    // The device's origin 4 mm into the paper moves the table back by as much.
    const auto shifted = ComputeLayout(a4, {4, 4}, dpi, false, Margins{}, kInchRows);
    EXPECT_NEAR(shifted->leftPx, 11 / 25.4 * 600, 0.01);

    // Landscape: the left box gives the top, the top box the left, the right box the bottom.
    const auto land = ComputeLayout(QSizeF(297, 210), {}, dpi, true, Margins{20, 10, 30, 5}, 1440);
    ASSERT_TRUE(land);
    EXPECT_NEAR(land->topPx, 30 / 25.4 * 600, 0.01);
    EXPECT_NEAR(land->leftPx, 20 / 25.4 * 600, 0.01);
    EXPECT_NEAR(land->rightLimitPx, (297 - 10) / 25.4 * 600, 0.01);
    EXPECT_EQ(land->rowsPerPage, int((210 - 30 - 5) / 25.4) - 2);

    // Margins that are negative or leave fewer than two rows.
    for (const Margins& m :
         {Margins{-1, 10, 15, 15}, Margins{200, 40, 15, 15}, Margins{15, 10, 110, 100}})
        EXPECT_FALSE(ComputeLayout(a4, {}, dpi, false, m, kInchRows));
    EXPECT_FALSE(ComputeLayout(a4, {}, dpi, false, Margins{}, 0));
}

TEST(ListSheetLayout, ColumnsWiderThanThePaperAreCutAtTheRightMargin) {
    const auto l = ComputeLayout(QSizeF(210, 297), {}, QPointF(600, 600), false, Margins{}, 1440);
    ASSERT_TRUE(l);
    bool cut = true;
    const std::vector<Column> fits{{"a", "a", 1440}, {"b", "b", 1440}};
    EXPECT_EQ(PlaceColumns(*l, fits, &cut).size(), 2u);
    EXPECT_FALSE(cut);
    // 180 mm of paper: 3 inches fit, the third column is cut at 7.09 inches, the fourth dropped.
    const std::vector<Column> wide{
        {"a", "a", 2880}, {"b", "b", 1440}, {"c", "c", 6000}, {"d", "d", 1440}};
    const auto placed = PlaceColumns(*l, wide, &cut);
    EXPECT_TRUE(cut);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NEAR(placed[1].leftPx, l->leftPx + 2 * 600, 0.01);
    EXPECT_DOUBLE_EQ(placed[2].rightPx, l->rightLimitPx);
}

TEST(ListSheetPrint, EveryRecordOnceUnderTheHeaderWithFooters) {
    SheetBench b(20);
    Result r;
    const QString pdf = b.Print(&r);
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    EXPECT_FALSE(r.deviceFailed);
    EXPECT_EQ(r.records, 20);
    EXPECT_EQ(r.pages, 3);
    KeepPng(RenderPdfPage(pdf, 1, 60), QStringLiteral("listsheet_page1"));
    const auto pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);

    const QStringList expected[] = {NameRange(1, 7), NameRange(8, 14), NameRange(15, 20)};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const auto& words = pages[size_t(p)];
        EXPECT_EQ(Names(words), expected[p]);
        // The header row's captions sit in the first row, column by column.
        const PdfWord* name = Find(words, U("이름"));
        const PdfWord* address = Find(words, U("주소"));
        ASSERT_TRUE(name && address);
        EXPECT_NEAR(name->box.left(), MmToPoints(15), 2);
        EXPECT_NEAR(address->box.left(), MmToPoints(15 + 25.4), 2);
        EXPECT_GT(name->box.top(), MmToPoints(15));
        EXPECT_LT(name->box.bottom(), MmToPoints(15 + 25.4));
        // The footer: the page number at the table's right edge, the list on the left.
        const PdfWord* number = PageNumber(words, p + 1);
        ASSERT_TRUE(number);
        EXPECT_NEAR(number->box.right(), MmToPoints(15 + 3 * 25.4), 6);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [](const PdfWord& w) { return w.text.contains(U(".adb")); }));
    }
    // The first record in the second row of page 1, the last one in the seventh row of page 3.
    const PdfWord* first = Find(pages[0], U("이름01"));
    EXPECT_GT(first->box.top(), MmToPoints(15 + 25.4));
    EXPECT_LT(first->box.bottom(), MmToPoints(15 + 2 * 25.4));
    const PdfWord* last = Find(pages[2], U("이름20"));
    EXPECT_GT(last->box.top(), MmToPoints(15 + 6 * 25.4));
    EXPECT_LT(last->box.bottom(), MmToPoints(15 + 7 * 25.4));
    EXPECT_TRUE(Find(pages[2], U("주소20")));
}

TEST(ListSheetPrint, PageRangesAndMarkedRecords) {
    struct Case {
        const char* name;
        Range range;
        qint64 first, last;
        std::vector<bool> selected;
        std::vector<QStringList> pages;
    };
    std::vector<bool> odd;
    for (int i = 0; i < 20; ++i) odd.push_back(i % 2 == 0);
    const std::vector<Case> cases{
        {"pages 2 to 2", Range::Pages, 2, 2, {}, {NameRange(8, 14)}},
        {"pages 2 to the end", Range::Pages, 2, 0, {}, {NameRange(8, 14), NameRange(15, 20)}},
        {"pages 1 to 9",
         Range::Pages,
         1,
         9,
         {},
         {NameRange(1, 7), NameRange(8, 14), NameRange(15, 20)}},
        {"marked",
         Range::Selected,
         0,
         0,
         odd,
         {{U("이름01"), U("이름03"), U("이름05"), U("이름07"), U("이름09"), U("이름11"),
           U("이름13")},
          {U("이름15"), U("이름17"), U("이름19")}}},
        {"none marked", Range::Selected, 0, 0, std::vector<bool>(20, false), {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetBench b(20, c.selected);
        b.job.range = c.range;
        b.job.firstPage = c.first;
        b.job.lastPage = c.last;
        Result r;
        const auto pages = Pages(b.Print(&r));
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(Names(pages[p]), c.pages[p]);
            // Page numbers count the pages of this print.
            EXPECT_TRUE(PageNumber(pages[p], int(p) + 1));
            EXPECT_TRUE(Find(pages[p], U("주소")));
        }
    }
}

TEST(ListSheetPrint, AValueTooWideStaysInItsColumn) {
    SheetBench b(0);
    b.database->Execute(U("INSERT INTO DATA1 (이름, 주소) VALUES (?, NULL)"),
                        {U("가나다라마바사아자차카타파하가나다라마바사아자차카타파하")});
    b.database->Execute(U("INSERT INTO DATA1 (이름, 주소) VALUES ('짧은', '주소')"));
    Result r;
    const QString pdf = b.Print(&r);
    EXPECT_EQ(r.records, 2);
    constexpr int dpi = 100;
    const QImage page = RenderPdfPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    KeepPng(page, QStringLiteral("listsheet_wide"));
    const double px = dpi / 25.4;
    // The first record's row: its name column is inked, the address cell next to it is blank
    // inside its lines.
    const int top = int((15 + 25.4) * px) + 3, bottom = int((15 + 2 * 25.4) * px) - 3;
    const QRect nameCell(int(15 * px) + 3, top, int(25.4 * px) - 6, bottom - top);
    const QRect addressCell(int((15 + 25.4) * px) + 3, top, int(50.8 * px) - 6, bottom - top);
    EXPECT_GT(CountPixels(page, IsDark, nameCell), 50);
    EXPECT_EQ(CountPixels(page, IsDark, addressCell), 0);
}

}  // namespace
