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
        ASSERT_TRUE(binding.Connect(path, kListHtml).ok());
        EXPECT_EQ(doc.DataTblName, name);
        EXPECT_EQ(doc.DBConnectStr, QString());
        EXPECT_EQ(binding.FieldNames(true), (QStringList{"이름", "우편번호", "메모", "F4", "F5"}));
        EXPECT_EQ(
            BoundRows(binding),
            (std::vector<QStringList>{{"홍길동", "06236", "첫 줄\r\n둘째 줄", "a & b", "<null>"},
                                      {"합친 칸", "", "안", "<null>", "<null>"},
                                      {"똠방각하", "01234", "x", "y", "넘침"}}));

        // Another table of the page is named in the connect string and reopens with it.
        ASSERT_TRUE(binding.Connect(path, kListHtml, HtmlSource::ConnectString(2)).ok());
        EXPECT_EQ(doc.DBConnectStr, QStringLiteral("HTML Import;TABLE=3"));
        EXPECT_EQ(BoundRows(binding), (std::vector<QStringList>{{"A-1"}}));
        ASSERT_TRUE(binding.Reopen().ok());
        EXPECT_EQ(binding.FieldNames(true), QStringList{"코드"});
        doc.DBConnectStr = HtmlSource::ConnectString(7);
        EXPECT_EQ(binding.Reopen().number, kTableNotFound);
    }

    // Pages without tables, in no known encoding, or missing.
    DbError e;
    EXPECT_TRUE(
        HtmlSource::TableNames(WritePage(dir, "empty.html", "<p>표 없음</p>"), &e).isEmpty());
    EXPECT_TRUE(e.ok());
    HtmlSource::TableNames(WritePage(dir, "bad.html", QByteArray("<table>\xff\xfe\x80", 10)), &e);
    EXPECT_EQ(e.number, kExternalFormat);
    HtmlSource::TableNames(dir.filePath("none.html"), &e);
    EXPECT_EQ(e.number, kFileNotFound);
}
