/*
 * Tests HtmlSource: listing a page's tables and binding one of them as a list through ListBinding.
 * One sample page, saved as CP949 and as UTF-8, checks names, cell texts, colspans, nested tables,
 * selecting a table through the connect string, and the errors for missing tables, bad bytes and
 * missing files. FirstTableRows binds the first table of a generated page, to test row and column
 * spans cell by cell. Deeply nested pages must fail as damaged with "nested" in the message. A
 * long page whose elements are mostly left open must still read.
 */
#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "app/Cp949.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/HtmlSource.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace db;

namespace {

// The first table has a caption, an empty fourth header, a cell with <br> and a run of spaces, an
// entity, a two-column span, a nested table, a blank row and a row with a fifth cell. A one-column
// table follows the paragraph.
const QString kPage = QStringLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="euc-kr"><title>명단</title></head><body>
<table>
  <caption> 고객 </caption>
  <thead><tr><th>이름</th><th>우편번호</th><th>메모</th><th></th></tr></thead>
  <tbody>
    <tr><td>홍길동</td><td>06236</td><td>첫 줄<br>둘째   줄</td><td>a &amp; b</td></tr>
    <tr><td colspan="2">합친 칸</td><td><table><tr><td>안</td></tr></table></td></tr>
    <tr><td></td><td> </td></tr>
    <tr><td>똠방각하</td><td>01234</td><td>x</td><td>y</td><td>넘침</td></tr>
  </tbody>
</table>
<p>본문</p>
<table><tr><td>코드</td></tr><tr><td>A-1</td></tr></table>
</body></html>)");

// The open result is not checked; the path is returned either way.
QString WritePage(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST(HtmlSource, TablesOfAPageBindWithTheirCellTexts) {
    QTemporaryDir dir;
    // Both copies carry the euc-kr meta tag, yet the UTF-8 copy must read the same.
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("cp949.html"), EncodeCp949(kPage).value_or(QByteArray())},
          std::pair{QStringLiteral("utf8.htm"), kPage.toUtf8()}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = WritePage(dir, name, bytes);
        DbError e;
        // The nested table is a table of the page too.
        EXPECT_EQ(HtmlSource::TableNames(path, &e), (QStringList{"고객", "Table2", "Table3"}));
        EXPECT_TRUE(e.ok());

        LabelDocument doc;
        ListBinding binding(doc);
        // Without a connect string the first table is bound, the file name is the table and the
        // stored connect string stays empty.
        ASSERT_TRUE(binding.Connect(path, kListHtml).ok());
        EXPECT_EQ(doc.DataTblName, name);
        EXPECT_EQ(doc.DBConnectStr, QString());
        // The empty header becomes F4, and the fifth cell of the last row adds F5.
        EXPECT_EQ(binding.FieldNames(true), (QStringList{"이름", "우편번호", "메모", "F4", "F5"}));
        // Traces: <br> becomes CRLF, the spaces collapse to one and &amp; decodes. A missing cell
        // is "<null>", 합친 칸 fills both spanned fields and the nested table's text stays in its
        // cell. The row of blank cells is dropped.
        EXPECT_EQ(
            BoundRows(binding),
            (std::vector<QStringList>{{"홍길동", "06236", "첫 줄\r\n둘째 줄", "a & b", "<null>"},
                                      {"합친 칸", "합친 칸", "안", "<null>", "<null>"},
                                      {"똠방각하", "01234", "x", "y", "넘침"}}));

        // Another table of the page is named in the connect string and reopens with it.
        ASSERT_TRUE(binding.Connect(path, kListHtml, HtmlSource::ConnectString(2)).ok());
        EXPECT_EQ(doc.DBConnectStr, QStringLiteral("HTML Import;TABLE=3"));
        EXPECT_EQ(BoundRows(binding), (std::vector<QStringList>{{"A-1"}}));
        ASSERT_TRUE(binding.Reopen().ok());
        EXPECT_EQ(binding.FieldNames(true), QStringList{"코드"});
        // The page has three tables, so table 8 is not found.
        doc.DBConnectStr = HtmlSource::ConnectString(7);
        EXPECT_EQ(binding.Reopen().number, kTableNotFound);
    }

    // Pages without tables, in no known encoding, or missing.
    DbError e;
    EXPECT_TRUE(
        HtmlSource::TableNames(WritePage(dir, "empty.html", "<p>표 없음</p>"), &e).isEmpty());
    EXPECT_TRUE(e.ok());
    // Exactly 10 bytes: "<table>" and three bytes that decode in neither encoding.
    HtmlSource::TableNames(WritePage(dir, "bad.html", QByteArray("<table>\xff\xfe\x80", 10)), &e);
    EXPECT_EQ(e.number, kExternalFormat);
    HtmlSource::TableNames(dir.filePath("none.html"), &e);
    EXPECT_EQ(e.number, kFileNotFound);
}

namespace {

// The rows of the page's first table as the list shows them.
std::vector<QStringList> FirstTableRows(const QTemporaryDir& dir, const QString& name,
                                        const QByteArray& page, DbError* error) {
    const QString path = WritePage(dir, name, page);
    LabelDocument doc;
    ListBinding binding(doc);
    *error = binding.Connect(path, kListHtml);
    return error->ok() ? BoundRows(binding) : std::vector<QStringList>{};
}

QByteArray Repeat(const char* piece, int times) {
    return QByteArray(piece).repeated(times);
}

}  // namespace

TEST(HtmlSource, SpannedCellsFillEveryFieldTheyCover) {
    const struct {
        const char* name;
        const char* body;
        std::vector<QStringList> rows;
    } cases[] = {
        {"rowspan pushes the next row's cells right",
         "<tr><td rowspan=2>A</td><td>B</td><td>C</td></tr><tr><td>D</td><td>E</td></tr>",
         {{"A", "D", "E"}}},
        {"rowspan in a middle column",
         "<tr><td>a</td><td rowspan=3>M</td><td>c</td></tr><tr><td>d</td><td>f</td></tr>"
         "<tr><td>g</td><td>i</td></tr><tr><td>j</td><td>k</td><td>l</td></tr>",
         {{"d", "M", "f"}, {"g", "M", "i"}, {"j", "k", "l"}}},
        {"colspan and rowspan together",
         "<tr><th>1</th><th>2</th><th>3</th></tr><tr><td colspan=2 rowspan=2>X</td><td>y</td></tr>"
         "<tr><td>z</td></tr>",
         {{"X", "X", "y"}, {"X", "X", "z"}}},
        {"a span covering the row's end",
         "<tr><th>1</th><th>2</th></tr><tr><td>a</td><td rowspan=2>R</td></tr><tr></tr>"
         "<tr><td>b</td></tr>",
         {{"a", "R"}, {"", "R"}, {"b", "<null>"}}},
        {"a row span ends with its row group; 0 reaches the group's end",
         "<thead><tr><th rowspan=5>h</th><th>2</th></tr></thead>"
         "<tbody><tr><td rowspan=0>Z</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr>"
         "</tbody>",
         {{"Z", "b"}, {"Z", "c"}, {"Z", "d"}}},
        {"spans beyond the table's rows make none; odd values count as one",
         "<tr><th>1</th><th>2</th></tr><tr><td rowspan=99999999999>a</td>"
         "<td colspan=-3 rowspan=x>b</td></tr>",
         {{"a", "b"}}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbError e;
        const auto rows = FirstTableRows(dir, QStringLiteral("span%1.html").arg(++n),
                                         QByteArray("<table>") + c.body + "</table>", &e);
        ASSERT_TRUE(e.ok()) << e.description.toStdString();
        EXPECT_EQ(rows, c.rows);
    }

    // Column spans stop at the widest table the reader takes.
    DbError e;
    // A colspan of 1000 is wider than any table the reader takes, so the page fails as damaged.
    FirstTableRows(dir, QStringLiteral("wide.html"),
                   "<table><tr><td colspan=1000>x</td></tr><tr><td>y</td></tr></table>", &e);
    EXPECT_EQ(e.number, kExternalFormat);
}

TEST(HtmlSource, DeepNestingIsRefusedAsDamagedPageWithoutRecursion) {
    constexpr int kDeep = 1000000;
    const struct {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"spans in a cell",
         "<table><tr><td>a</td></tr><tr><td>" + Repeat("<span>", kDeep) + "x</td></tr></table>"},
        {"divs", "<table><tr><td>a</td></tr></table>" + Repeat("<div>", kDeep)},
        {"open tables", Repeat("<table><tr><td>", 200000)},
        {"divs written as closed", Repeat("<div/>", kDeep)},
    };
    QTemporaryDir dir;
    int n = 0;
    // Each page must fail as kExternalFormat with "nested" in its message: a million spans in a
    // cell, a million divs, 200,000 open tables, or a million divs written as <div/>.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WritePage(dir, QStringLiteral("deep%1.html").arg(++n), c.page);
        DbError e;
        HtmlSource::TableNames(path, &e);
        EXPECT_EQ(e.number, kExternalFormat);
        EXPECT_TRUE(e.description.contains(QStringLiteral("nested")))
            << e.description.toStdString();
    }

    // Nesting a page may well have reads; so do long tables and texts whose cells, rows,
    // paragraphs and bold runs are never closed, and pictures drawn in SVG.
    DbError e;
    // Nesting 1,000 deep is accepted, and so are 300 nested bold runs in a cell, 20,000 rows of
    // unclosed cells and paragraphs, and 20,000 SVG paths. In the first table, "k" names the
    // column and "v" is its only record; TableNames finds two tables.
    auto rows = FirstTableRows(dir, QStringLiteral("ok.html"),
                               Repeat("<div><span>", 1000) + "<table><tr><td>k<tr><td>" +
                                   Repeat("<b>", 300) + "v" + Repeat("</b>", 300) + "</table>" +
                                   Repeat("</span></div>", 1000) + "<table><tr><td>q" +
                                   Repeat("<tr><td><p>1<p>2<li>3<td><b>4<TD><font>5", 20000) +
                                   "</table>" + Repeat("<p><font>t<li><i>u", 20000) + "<svg>" +
                                   Repeat("<path d='M0 0'/>", 20000) + "</svg>",
                               &e);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_EQ(rows, (std::vector<QStringList>{{"v"}}));
    EXPECT_EQ(HtmlSource::TableNames(dir.filePath("ok.html"), &e).size(), 2);
}
