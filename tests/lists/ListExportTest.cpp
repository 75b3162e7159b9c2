/*
 * Tests ListExport::Write for four targets: a program list copy, a named database table, CP949
 * delimited text and an .xlsx workbook. Each test builds a temporary source database (Source or
 * OtherSource), exports a query, then reads the result back through the engine, a CP949 decode, a
 * ListBinding, or the external unzip and python3 programs. Write returns record counts (records,
 * replacedRecords, cutRecords), a stopped flag and an error, and the tests check these along with
 * the file contents. The optional progress callback, the last argument, can end a write early, and
 * the failure test shows that neither a failure nor a stop changes a file that was already there.
 */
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

// Settings for ListBinding::Connect when the exported text is read back; ColNameHeader=True makes
// the first line supply the field names, which matches the header row that Write puts first.
const QString kCsvHeader = QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True");

// A program list with a Memo field, an unselected record and values that need quoting.
struct Source {
    // dir must stay declared before path, because members are built in declaration order and path
    // calls dir.filePath.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("원본.adb"));
    std::unique_ptr<Database> db;

    Source() {
        // Create puts the internal columns wlIndex, wlPrnSel and wlPrnCount before these user
        // fields, so the INSERT below can set the print mark and copy count directly.
        ListFile::Create(path, {{QStringLiteral("이름"), FieldType::Text},
                                {QStringLiteral("우편번호"), FieldType::Text},
                                {QStringLiteral("메모"), FieldType::Memo}});
        db = Database::Open(path);
        // The first record is selected with count 2 and has a comma in its memo; the second is
        // unselected, has quotes in its name and a CRLF in its memo; the third has a NULL zip
        // code.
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
    // Output files go into the same temporary folder, so they are removed with it and the failure
    // test can count its files.
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Rows of a table as texts (NULL as "").
std::vector<QStringList> rowsOf(Database& db, const QString& sql) {
    // A null QVariant converts to an empty QString, which is how NULL reads as "".
    std::vector<QStringList> out;
    auto rs = db.OpenRecordset(sql, dbOpenForwardOnly);
    // A null recordset gives an empty result instead of a crash.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i).toString();
        out.push_back(row);
    }
    return out;
}

// Descending by code point gives 홍 (U+D64D), then 이 (U+C774), then 김 (U+AE40), so the unselected
// record comes last.
const QString kSorted = QStringLiteral("SELECT * FROM [DATA1] ORDER BY [이름] DESC");
const std::vector<QStringList> kSortedRows = {{"홍길동", "06236", "a,b"},
                                              {"이순신", "", "평범"},
                                              {"김 \"별명\"", "01234", "첫 줄\r\n둘째 줄"}};

}  // namespace

// The copy must store the records in query order as wlIndex order and keep each record's marks:
// 홍길동 true/2, 이순신 true/1, 김 false/1.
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
    // The Memo type of the source field carries over and does not become Text.
    EXPECT_EQ(copy->GetTableDef("DATA1")->field("메모")->type, FieldType::Memo);

    // The "database" target: a named table, only the selected records of a record condition.
    const auto db = ListExport::Write(*s.db, "SELECT * FROM [DATA1] WHERE (wlPrnSel = TRUE)", 0,
                                      Target::Database, s.file("사본.mdb"), "주소록");
    ASSERT_TRUE(db.error.ok());
    auto mdb = Database::Open(s.file("사본.mdb"));
    // Only the named table is created, and SELECT * on it yields three values per row, so the wl
    // columns are not written to a database target; the WHERE on wlPrnSel drops 김.
    EXPECT_EQ(mdb->TableNames(), QStringList("주소록"));
    EXPECT_EQ(rowsOf(*mdb, "SELECT * FROM [주소록]"),
              (std::vector<QStringList>{{"홍길동", "06236", "a,b"}, {"이순신", "", "평범"}}));
}

TEST(ListExport, TextIsCp949WithQuotingAndReadsBackTheSameRecords) {
    Source s;
    // 똠 is outside EUC-KR but inside CP949, so replacedRecords staying 0 shows that the extended
    // range is encoded.
    s.db->Execute("UPDATE DATA1 SET 이름 = '똠방' WHERE 이름 = '이순신'");
    const QString csv = s.file("목록.csv");
    const auto out = ListExport::Write(*s.db, kSorted, 0, Target::Text, csv, {});
    ASSERT_TRUE(out.error.ok());
    EXPECT_EQ(out.replacedRecords, 0);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto text = DecodeCp949(f.readAll());
    ASSERT_TRUE(text) << "not CP949";
    // Header names and plain Text values are bare. Text values are quoted only when they hold a
    // comma, a quote or a line break, and inner quotes are doubled. Memo values are always quoted
    // ("평범"). The NULL zip is an empty field, and every record, including the one with an embedded
    // CRLF, ends in CRLF.
    EXPECT_EQ(*text, QStringLiteral("이름,우편번호,메모\r\n"
                                    "홍길동,06236,\"a,b\"\r\n"
                                    "똠방,,\"평범\"\r\n"
                                    "\"김 \"\"별명\"\"\",01234,\"첫 줄\r\n둘째 줄\"\r\n"));

    LabelDocument doc;
    ListBinding binding(doc);
    // Reading the file back with the same header setting must yield the sorted rows, with the
    // embedded CRLF kept inside one value.
    ASSERT_TRUE(binding.Connect(csv, 17, kCsvHeader).ok());
    std::vector<QStringList> back;
    auto* rs = binding.ListRecordset();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        back.push_back({rs->Value(0).toString(), rs->Value(1).toString(), rs->Value(2).toString()});
    std::vector<QStringList> expected = kSortedRows;
    // Only the renamed name differs from kSorted's rows; 똠 (U+B620) still sorts between 홍 and 김.
    expected[1][0] = QStringLiteral("똠방");
    EXPECT_EQ(back, expected);
}

// Records are counted, not characters: the two memos changed here each lose two characters, yet
// replacedRecords is 2, not 4.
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
    // The emoji is a surrogate pair, but it becomes a single '?', so each memo reads "? and ?".
    EXPECT_EQ(f.readAll().count("\"? and ?\""), 2);
}

TEST(ListExport, WorkbookHoldsTextsAsTextsInTheNamedSheet) {
    Source s;
    const QString xlsx = s.file("목록.xlsx");
    const auto out = ListExport::Write(*s.db, kSorted, 0, Target::Workbook, xlsx, "주소");
    ASSERT_TRUE(out.error.ok()) << out.error.description.toStdString();
    // unzip -p prints one archive member to standard output; the test needs unzip on PATH.
    auto unzip = [&](const QString& member) {
        QProcess p;
        p.start("unzip", {"-p", xlsx, member});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The table argument becomes the sheet name in workbook.xml.
    EXPECT_TRUE(unzip("xl/workbook.xml").contains("name=\"주소\""));
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    // Four rows: the header row and the three records.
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
    // Bad names fail with kInvalidName before anything is written. The stop cases have error 0 and
    // stopped set, and every target keeps the file that was there.
    for (const Case& c : {Case{"empty table name", Target::Database, "", false, kInvalidName},
                          Case{"bad sheet name", Target::Workbook, "a/b", false, kInvalidName},
                          Case{"stopped text", Target::Text, "", true, 0},
                          Case{"stopped list", Target::ProgramList, "", true, 0},
                          Case{"stopped workbook", Target::Workbook, "S", true, 0}}) {
        SCOPED_TRACE(c.name);
        // The callback returns false once two records are done, and only in the stop cases; the
        // other cases never stop.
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

namespace {

// A database of another program: a literal "_x0041_", a memo longer than a sheet cell, dates
// with and without a time, a small number.
struct OtherSource {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("other.mdb"));
    std::unique_ptr<Database> db;
    // 40000 characters is more than the 32767 an Excel cell holds, so the workbook export has to
    // cut it.
    const QString longMemo = QString(40000, QChar(u'가'));

    OtherSource() {
        db = Database::Create(path, kLangGeneral, dbVersion30);
        TableDef t(QStringLiteral("T"));
        t.fields = {FieldDef::make(QStringLiteral("이름"), FieldType::Text, 50),
                    FieldDef::make(QStringLiteral("메모"), FieldType::Memo),
                    FieldDef::make(QStringLiteral("날짜"), FieldType::Date),
                    FieldDef::make(QStringLiteral("값"), FieldType::Double)};
        EXPECT_TRUE(db->AppendTableDef(t).ok());
        // In OOXML a literal "_x0041_" must be written with its underscore escaped as _x005F_, or
        // readers would decode it as "A". The first date has no time, the second has 13:45, and
        // 1.5e-7 checks small-number formatting.
        const std::vector<QVariantList> rows = {
            {QStringLiteral("_x0041_ x"), longMemo, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
             1.5e-7},
            {QStringLiteral("b"), QStringLiteral("짧음"),
             QDateTime(QDate(2024, 3, 1), QTime(13, 45, 0)), 2.5},
        };
        for (const QVariantList& r : rows)
            EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"), r).ok());
    }
};

// The cells of an .xlsx sheet read by Python's zipfile and XML modules: "A2=text" for strings,
// "A2=date:serial:format" for numbers in a date format, "A2=n:value" for other numbers.
QStringList CellsByPython(const QString& xlsx) {
    // For each cell the script resolves shared or inline strings, or looks up the cell's number
    // format through its cellXfs style index. Formats containing "yy" count as dates, and any
    // output longer than 100 characters collapses to long:N so the 40000-character memo stays
    // readable.
    const char* script = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
codes = {f.get('numFmtId'): f.get('formatCode') for f in styles.iter('{%s}numFmt' % ns['m'])}
xfs = [x.get('numFmtId') for x in styles.find('m:cellXfs', ns)]
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
for c in sheet.iter('{%s}c' % ns['m']):
    t = c.get('t'); v = c.find('m:v', ns)
    if t == 's': out = shared[int(v.text)]
    elif t == 'inlineStr': out = ''.join(x.text or '' for x in c.iter('{%s}t' % ns['m']))
    else:
        code = codes.get(xfs[int(c.get('s', '0'))], '')
        out = ('date:%s:%s' % (v.text, code)) if 'yy' in code else 'n:' + v.text
    if len(out) > 100: out = 'long:%d' % len(out)
    sys.stdout.buffer.write(('%s=%s\n' % (c.get('r'), out)).encode())
)PY";
    QProcess p;
    // Needs python3 on PATH; the script goes in with -c and the workbook path is its first
    // argument.
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), xlsx});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

TEST(ListExport, WorkbookAndTextHoldValuesAsTheListShowsThem) {
    OtherSource s;
    const QString query = QStringLiteral("SELECT * FROM T ORDER BY 이름");
    const QString xlsx = s.dir.filePath(QStringLiteral("out.xlsx"));
    const auto book =
        ListExport::Write(*s.db, query, kListAccess, Target::Workbook, xlsx, QStringLiteral("S"));
    ASSERT_TRUE(book.error.ok()) << book.error.description.toStdString();
    EXPECT_EQ(book.records, 2);
    // Only the long memo is cut, so one record is counted.
    EXPECT_EQ(book.cutRecords, 1);  // the memo, cut to what a cell holds
    // Dates are serial day numbers with a format: 2024-03-01 is 45352, and 13:45 adds 13.75/24 =
    // 0.5729166…, giving 45352.57291666666. A date without a time gets yyyy-mm-dd, one with a time
    // gets yyyy-mm-dd hh:mm:ss.
    EXPECT_EQ(
        CellsByPython(xlsx),
        (QStringList{"A1=이름", "B1=메모", "C1=날짜", "D1=값", "A2=_x005F_x0041_ x",
                     "B2=long:32767", "C2=date:45352:yyyy-mm-dd", "D2=n:1.5E-07", "A3=b", "B3=짧음",
                     "C3=date:45352.57291666666:yyyy-mm-dd hh:mm:ss", "D3=n:2.5"}));

    const QString csv = s.dir.filePath(QStringLiteral("out.csv"));
    const auto text = ListExport::Write(*s.db, query, kListAccess, Target::Text, csv, {});
    ASSERT_TRUE(text.error.ok());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // If decoding fails, value_or gives an empty string, and the size check below fails instead of
    // dereferencing.
    const QStringList lines = DecodeCp949(f.readAll()).value_or(QString()).split("\r\n");
    // Header, two records, and the empty string after the final CRLF.
    ASSERT_EQ(lines.size(), 4);
    // Unlike the workbook, the text keeps "_x0041_" unescaped and the full 40000-character memo;
    // the date without a time prints as a date alone and the small number as 1.5e-7.
    EXPECT_EQ(lines[1], "_x0041_ x,\"" + s.longMemo + "\",2024-03-01,1.5e-7");
    EXPECT_EQ(lines[2], "b,\"짧음\",2024-03-01 13:45:00,2.5");
}
