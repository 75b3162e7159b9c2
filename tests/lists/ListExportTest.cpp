#include "ListFixtures.h"
#include "app/Cp949.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace db;
using ListExport::Target;

namespace {

const QString kCsvHeader = QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True");

// A program list with a Memo field, an unselected record and values that need quoting.
struct Source {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("원본.adb"));
    std::unique_ptr<Database> db;

    Source() {
        ListFile::Create(path, {{QStringLiteral("이름"), FieldType::Text},
                                {QStringLiteral("우편번호"), FieldType::Text},
                                {QStringLiteral("메모"), FieldType::Memo}});
        db = Database::Open(path);
        const std::vector<QVariantList> rows = {
            {true, 2, QStringLiteral("홍길동"), QStringLiteral("06236"), QStringLiteral("a,b")},
            {false, 1, QStringLiteral("김 \"별명\""), QStringLiteral("01234"),
             QStringLiteral("첫 줄\r\n둘째 줄")},
            {true, 1, QStringLiteral("이순신"), QVariant(), QStringLiteral("평범")},
        };
        for (const QVariantList& r : rows)
            db->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, wlPrnCount, 이름, 우편번호, "
                                       "메모) VALUES (?, ?, ?, ?, ?)"),
                        r);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Rows of a table as texts (NULL as "").
std::vector<QStringList> rowsOf(Database& db, const QString& sql) {
    std::vector<QStringList> out;
    auto rs = db.OpenRecordset(sql, dbOpenForwardOnly);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i).toString();
        out.push_back(row);
    }
    return out;
}

const QString kSorted = QStringLiteral("SELECT * FROM [DATA1] ORDER BY [이름] DESC");
const std::vector<QStringList> kSortedRows = {{"홍길동", "06236", "a,b"},
                                              {"이순신", "", "평범"},
                                              {"김 \"별명\"", "01234", "첫 줄\r\n둘째 줄"}};

}  // namespace

TEST(ListExport, ProgramListAndDatabaseKeepOrderValuesAndMarks) {
    Source s;
    const auto out =
        ListExport::Write(*s.db, kSorted, 0, Target::ProgramList, s.file("사본.adb"), {});
    ASSERT_TRUE(out.error.ok()) << out.error.description.toStdString();
    EXPECT_EQ(out.records, 3);
    auto copy = Database::Open(s.file("사본.adb"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(rowsOf(*copy, "SELECT 이름, 우편번호, 메모 FROM DATA1 ORDER BY wlIndex"),
              kSortedRows);
    EXPECT_EQ(rowsOf(*copy, "SELECT wlPrnSel, wlPrnCount FROM DATA1 ORDER BY wlIndex"),
              (std::vector<QStringList>{{"true", "2"}, {"true", "1"}, {"false", "1"}}));
    EXPECT_EQ(copy->GetTableDef("DATA1")->field("메모")->type, FieldType::Memo);

    // The "database" target: a named table, only the selected records of a record condition.
    const auto db = ListExport::Write(*s.db, "SELECT * FROM [DATA1] WHERE (wlPrnSel = TRUE)", 0,
                                      Target::Database, s.file("사본.mdb"), "주소록");
    ASSERT_TRUE(db.error.ok());
    auto mdb = Database::Open(s.file("사본.mdb"));
    EXPECT_EQ(mdb->TableNames(), QStringList("주소록"));
    EXPECT_EQ(rowsOf(*mdb, "SELECT * FROM [주소록]"),
              (std::vector<QStringList>{{"홍길동", "06236", "a,b"}, {"이순신", "", "평범"}}));
}

TEST(ListExport, TextIsCp949WithQuotingAndReadsBackTheSameRecords) {
    Source s;
    s.db->Execute("UPDATE DATA1 SET 이름 = '똠방' WHERE 이름 = '이순신'");
    const QString csv = s.file("목록.csv");
    const auto out = ListExport::Write(*s.db, kSorted, 0, Target::Text, csv, {});
    ASSERT_TRUE(out.error.ok());
    EXPECT_EQ(out.replacedRecords, 0);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto text = DecodeCp949(f.readAll());
    ASSERT_TRUE(text) << "not CP949";
    EXPECT_EQ(*text, QStringLiteral("이름,우편번호,메모\r\n"
                                    "홍길동,06236,\"a,b\"\r\n"
                                    "똠방,,\"평범\"\r\n"
                                    "\"김 \"\"별명\"\"\",01234,\"첫 줄\r\n둘째 줄\"\r\n"));

    LabelDocument doc;
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Connect(csv, 17, kCsvHeader).ok());
    std::vector<QStringList> back;
    auto* rs = binding.ListRecordset();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        back.push_back({rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString()});
    std::vector<QStringList> expected = kSortedRows;
    expected[1][0] = QStringLiteral("똠방");
    EXPECT_EQ(back, expected);
}

TEST(ListExport, CharactersOutsideCp949BecomeQuestionMarksAndAreCounted) {
    Source s;
    s.db->Execute(QStringLiteral("UPDATE DATA1 SET 메모 = ? WHERE 이름 <> '홍길동'"),
                  {QStringLiteral("😀 and ∯")});
    const auto out = ListExport::Write(*s.db, kSorted, 0, Target::Text, s.file("q.txt"), {});
    ASSERT_TRUE(out.error.ok());
    EXPECT_EQ(out.records, 3);
    EXPECT_EQ(out.replacedRecords, 2);
    QFile f(s.file("q.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\"? and ?\""), 2);
}

TEST(ListExport, WorkbookHoldsTextsAsTextsInTheNamedSheet) {
    Source s;
    const QString xlsx = s.file("목록.xlsx");
    const auto out = ListExport::Write(*s.db, kSorted, 0, Target::Workbook, xlsx, "주소");
    ASSERT_TRUE(out.error.ok()) << out.error.description.toStdString();
    auto unzip = [&](const QString& member) {
        QProcess p;
        p.start("unzip", {"-p", xlsx, member});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(unzip("xl/workbook.xml").contains("name=\"주소\""));
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.count("<row "), 4);
    for (const char* text : {"이름", "06236", "홍길동", "a,b", "01234"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
    // No number cell: the zip codes stayed strings.
    EXPECT_FALSE(sheet.contains("<v>6236</v>"));
}

TEST(ListExport, FailuresAndStopsLeaveTheOldFile) {
    Source s;
    const QString target = s.file("있던파일.csv");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    struct Case {
        const char* name;
        Target target;
        QString table;
        bool stop;
        int error;
    };
    for (const Case& c : {Case{"empty table name", Target::Database, "", false, kInvalidName},
                          Case{"bad sheet name", Target::Workbook, "a/b", false, kInvalidName},
                          Case{"stopped text", Target::Text, "", true, 0},
                          Case{"stopped list", Target::ProgramList, "", true, 0},
                          Case{"stopped workbook", Target::Workbook, "S", true, 0}}) {
        SCOPED_TRACE(c.name);
        const auto out =
            ListExport::Write(*s.db, kSorted, 0, c.target, target, c.table,
                              [&](qint64 done, qint64) { return !(c.stop && done == 2); });
        EXPECT_EQ(out.error.number, c.error);
        EXPECT_EQ(out.stopped, c.stop);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old content"));
    }
    // Nothing half-built is left beside it.
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
