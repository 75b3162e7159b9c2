/*
 * Tests turning a postal text table into the Zip database that ZipWiz searches.
 * NormalizePostalRange rewrites range text, and PostalRowFromFields maps an eight-, seven- or
 * six-field line onto the six Zip columns. ImportPostalTable reads a UTF-8 or CP949 file, tab- or
 * comma-separated, into a target database. The Import fixture gives each test its own temporary
 * folder. readRows reads the Zip table back in insertion order so results compare field by field.
 * The failure cases check that a refused file leaves an existing database unchanged and creates no
 * new target.
 */
#include "PostalFixtures.h"
#include "PostalTableImport.h"
#include "ScriptedInteraction.h"
#include "ZipWiz.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <iconv.h>

namespace {

// Korean literals are UTF-8 in the source, so they are decoded as UTF-8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Lines in Korea Post's layout (ZIPCODE SIDO GUGUN DONG RI BLDG BUNJI SEQ), rows of the public
// list.
const char* kKoreaPost =
    "ZIPCODE\tSIDO\tGUGUN\tDONG\tRI\tBLDG\tBUNJI\tSEQ\n"
    "135-806\t서울\t강남구\t개포1동\t\t경남아파트\t\t1\n"
    "135-807\t서울\t강남구\t개포1동\t\t우성3차아파트\t(1∼6동)\t2\n"
    "135-810\t서울\t강남구\t개포1동\t\t\t660\t13\n"
    "135-241\t서울\t강남구\t개포1동\t\t\t\t14\n"
    "601-802\t부산\t동구\t범일1동\t\t\t62-(1∼3)\t8626\n"
    "601-841\t부산\t동구\t범일1동\t\t\t1415-(9)\t8635\n"
    "245-781\t강원\t삼척시\t도계읍\t도계리\t달전경동아파트\t(12∼22동)\t19655\n"
    "476-809\t경기\t양평군\t양평읍\t덕평리\t사서함\t91-(9)\t30014\n"
    "110-600\t서울\t종로구\t광화문우체국사서함\t\t\t1∼99\t7338\n";

// Encodes the sample as CP949 with iconv to make the second input file. CP949 needs at most two
// bytes per character and UTF-8 at least one, so the buffer of twice the UTF-8 size plus 16 holds
// the output.
QByteArray toCp949(const QString& text) {
    const QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("CP949", "UTF-8");
    QByteArray out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // iconv advances dst past every byte it writes, so dst minus the start is the encoded length.
    out.truncate(dst - out.data());
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Takes the first six columns of every row in rowid order. A database that won't open gives an
// empty vector. Null columns read as empty strings here, so the Null check needs its own SQL
// query.
std::vector<PostalRow> readRows(const QString& database) {
    std::vector<PostalRow> rows;
    auto db = db::Database::Open(database);
    if (!db) return rows;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [Zip] ORDER BY _rowid_"));
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        PostalRow r;
        for (int i = 0; i < 6; ++i) r[size_t(i)] = rs->Value(i).toString();
        rows.push_back(r);
    }
    return rows;
}

// Each pair is raw range text and its expected form. Outer parentheses and a trailing 동 go, and
// parentheses after a hyphen go. Other text stays and surrounding spaces are trimmed. For example,
// 62-(1∼3) becomes 62-1∼3.
TEST(PostalRange, TakesTheFindersForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"(1∼6동)", "1∼6"},
        {"(901∼902동)", "901∼902"},
        {"(101동)", "101"},
        {"(A동)", "A"},
        {"(A∼B동)", "A∼B"},
        {"62-(1∼3)", "62-1∼3"},
        {"1415-(9)", "1415-9"},
        {"828∼830-(100)", "828∼830-100"},
        {"산65-(1∼153)", "산65-1∼153"},
        {"1∼99", "1∼99"},
        {"산6", "산6"},
        {"", ""},
        {" 565 ", "565"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(NormalizePostalRange(u(in)), u(want)) << in;
}

TEST(PostalRow, ReadsBothLayouts) {
    QString error;
    // In the eight-field layout, RI and BLDG join with one space into the fifth column. BUNJI is
    // normalized into the sixth, and SEQ is dropped.
    auto kp = PostalRowFromFields(
        u("245-781\t강원\t삼척시\t도계읍\t도계리\t달전경동아파트\t(12∼22동)\t19655").split(u'\t'),
        &error);
    ASSERT_TRUE(kp) << error.toStdString();
    EXPECT_EQ(*kp, (PostalRow{u("245-781"), u("강원"), u("삼척시"), u("도계읍"),
                              u("도계리 달전경동아파트"), u("12∼22")}));
    // Seven fields are accepted too. Here empty RI, BLDG and BUNJI leave the last two columns
    // empty.
    auto seven =
        PostalRowFromFields(u("135-241\t서울\t강남구\t개포1동\t\t\t").split(u'\t'), &error);
    ASSERT_TRUE(seven);
    EXPECT_EQ(*seven, (PostalRow{u("135-241"), u("서울"), u("강남구"), u("개포1동"), {}, {}}));
    // Six fields are the table's own layout, and the last one is stored as it stands.
    auto own = PostalRowFromFields(
        u("110-600\t서울\t종로구\t광화문우체국사서함\t\t1∼99").split(u'\t'), &error);
    ASSERT_TRUE(own);
    EXPECT_EQ((*own)[5], u("1∼99"));

    // A code without its hyphen is refused, and the error quotes it.
    EXPECT_FALSE(PostalRowFromFields(u("135241\t서울\t강남구\t개포1동\t\t").split(u'\t'), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("135241")));
    // Three fields are too few, and the error states how many were found.
    EXPECT_FALSE(PostalRowFromFields(u("135-241\t서울\t강남구").split(u'\t'), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("found 3")));
    // An empty second field is refused as well.
    EXPECT_FALSE(PostalRowFromFields(u("135-241\t\t강남구\t개포1동\t\t").split(u'\t'), &error));
}

// Each test gets a fresh temporary folder, removed with the fixture. file() names a path inside
// it.
class Import : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(Import, CreatesTheDatabaseAndTheFinderUsesIt) {
    ASSERT_TRUE(writeFile(file("table.txt"), QByteArray(kKoreaPost)));
    qint64 reported = 0;
    // False asks for a replacement, not an append; the append test passes true. The callback
    // receives a row count, and its last value must equal the total of 9.
    const PostalImportResult r = ImportPostalTable(file("table.txt"), file("ZIP.MDB"), false,
                                                   [&](qint64 n) { reported = n; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 9);
    EXPECT_EQ(reported, 9);
    // No ZIP.MDB.tmp is left beside the target once the import succeeds.
    EXPECT_FALSE(QFileInfo::exists(file("ZIP.MDB.tmp")));

    const auto rows = readRows(file("ZIP.MDB"));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1], (PostalRow{u("135-807"), u("서울"), u("강남구"), u("개포1동"),
                                  u("우성3차아파트"), u("1∼6")}));
    EXPECT_EQ(rows[4][5], u("62-1∼3"));
    EXPECT_EQ(rows[7], (PostalRow{u("476-809"), u("경기"), u("양평군"), u("양평읍"),
                                  u("덕평리 사서함"), u("91-9")}));

    // Empty columns are Null, as the exact match and the box search expect.
    auto db = db::Database::Open(file("ZIP.MDB"));
    // Only 135-241 has both Zip4 and Zip5 empty in the sample, so a count of 1 shows that empty
    // fields were stored as Null.
    EXPECT_EQ(
        db->QueryValue(
              QStringLiteral("SELECT COUNT(*) FROM [Zip] WHERE [Zip4] IS NULL AND [Zip5] IS NULL"))
            .toInt(),
        1);
    // The import must create these eight indexes. Sorting the names makes the check independent of
    // the order GetTableDef reports them in.
    auto def = db->GetTableDef(QStringLiteral("Zip"));
    ASSERT_TRUE(def);
    QStringList names;
    for (const db::IndexDef& i : def->indexes) names << i.name;
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ZIP0"), QStringLiteral("ZIP123"),
                                  QStringLiteral("ZIP13"), QStringLiteral("ZIP14"),
                                  QStringLiteral("ZIP23"), QStringLiteral("ZIP24"),
                                  QStringLiteral("ZIP3"), QStringLiteral("ZIP4")}));
    // Closes this handle before the finder opens the same file.
    db.reset();

    ScriptedInteraction ui;
    ZipWiz finder(ui);
    ASSERT_TRUE(finder.SetDBPath(file("ZIP.MDB")));
    // Both searches land on rows whose Zip5 holds a normalized range: 2동 within 135-807's 1∼6, and
    // 5 within 110-600's 1∼99.
    finder.Find(u("강남구 개포1동 우성3차아파트 2동"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.ListZip(0), u("135-807"));
    finder.Find(u("광화문사서함 5"));
    EXPECT_EQ(finder.ListZip(0), u("110-600"));
}

TEST_F(Import, ReadsCp949AndTheTablesOwnLayout) {
    // The same nine rows are encoded as CP949. The import must detect the encoding itself, since
    // no encoding is passed.
    ASSERT_TRUE(writeFile(file("cp949.txt"), toCp949(u(kKoreaPost))));
    PostalImportResult r = ImportPostalTable(file("cp949.txt"), file("A.MDB"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Row 6, decoded from CP949, still joins RI and BLDG as the UTF-8 import does.
    EXPECT_EQ(readRows(file("A.MDB"))[6][4], u("도계리 달전경동아파트"));

    // Zip0..Zip5, CRLF line ends, a UTF-8 byte-order mark and no header.
    ASSERT_TRUE(
        writeFile(file("own.txt"), "\xEF\xBB\xBF" + u("100-451\t서울\t중구\t신당1동\t\t\r\n"
                                                      "100-885\t서울\t중구\t신당1동\t\t193\r\n\r\n")
                                                        .toUtf8()));
    r = ImportPostalTable(file("own.txt"), file("B.MDB"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The empty line after the last CRLF yields no row, so exactly two rows come back.
    auto rows = readRows(file("B.MDB"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PostalRow{u("100-451"), u("서울"), u("중구"), u("신당1동"), {}, {}}));
    EXPECT_EQ(rows[1][5], u("193"));

    // Comma-separated, with a quoted field that holds a comma.
    ASSERT_TRUE(writeFile(file("commas.csv"), u("Zip0,Zip1,Zip2,Zip3,Zip4,Zip5\n"
                                                "100-787,서울,중구,을지로2가,\"내외빌딩, 별관\",\n"
                                                "100-844,서울,중구,을지로2가,,1∼87\n")
                                                  .toUtf8()));
    r = ImportPostalTable(file("commas.csv"), file("D.MDB"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    rows = readRows(file("D.MDB"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][4], u("내외빌딩, 별관"));
    // The empty fifth field is stored as Null and reads back empty.
    EXPECT_EQ(rows[1],
              (PostalRow{u("100-844"), u("서울"), u("중구"), u("을지로2가"), {}, u("1∼87")}));
}

// Append, refusal, replace and the failures run in order on one ZIP.MDB. Each expected count
// depends on the step before it.
TEST_F(Import, ReplacesOrAppendsAndKeepsTheDatabaseOnFailure) {
    ASSERT_TRUE(MakeSampleZipDatabase(file("ZIP.MDB")));
    const size_t shipped = readRows(file("ZIP.MDB")).size();
    // The sample is far larger than nine rows, so a replace can be told apart from an append by
    // count alone.
    ASSERT_GT(shipped, 300u);

    ASSERT_TRUE(writeFile(file("table.txt"), QByteArray(kKoreaPost)));
    PostalImportResult r = ImportPostalTable(file("table.txt"), file("ZIP.MDB"), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readRows(file("ZIP.MDB")).size(), shipped + 9);

    // A bad line stops the import before anything is written.
    ASSERT_TRUE(
        writeFile(file("bad.txt"),
                  QByteArray(kKoreaPost) + u("1234-56\t서울\t중구\t신당동\t\t\t\t9\n").toUtf8()));
    r = ImportPostalTable(file("bad.txt"), file("ZIP.MDB"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("line 11"))) << r.error.toStdString();
    // The count is unchanged: nothing from the refused file reached the database.
    EXPECT_EQ(readRows(file("ZIP.MDB")).size(), shipped + 9);

    // With the default mode, the nine rows replace everything, including the shipped sample.
    r = ImportPostalTable(file("table.txt"), file("ZIP.MDB"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(readRows(file("ZIP.MDB")).size(), 9u);

    // A failed import into a new file leaves no file behind.
    r = ImportPostalTable(file("bad.txt"), file("NEW.MDB"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(file("NEW.MDB")));
    EXPECT_FALSE(QFileInfo::exists(file("NEW.MDB.tmp")));

    // Neither UTF-8 nor CP949; an empty file; a missing file.
    ASSERT_TRUE(writeFile(file("binary.txt"), QByteArray("\xFF\xFE\xFF\x00\x81", 5)));
    EXPECT_FALSE(ImportPostalTable(file("binary.txt"), file("C.MDB")).ok);
    ASSERT_TRUE(writeFile(file("empty.txt"), "ZIPCODE\tSIDO\n"));
    r = ImportPostalTable(file("empty.txt"), file("C.MDB"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("no postal rows")));
    EXPECT_FALSE(ImportPostalTable(file("missing.txt"), file("C.MDB")).ok);
    EXPECT_FALSE(QFileInfo::exists(file("C.MDB")));
}

// Damaged tables are refused with the line at fault, and nothing is written.
TEST_F(Import, RefusesMalformedTablesWithTheirLineNumber) {
    // Every case runs against the same sample database and must leave it exactly as shipped, row
    // for row.
    ASSERT_TRUE(MakeSampleZipDatabase(file("ZIP.MDB")));
    const std::vector<PostalRow> shipped = readRows(file("ZIP.MDB"));
    const QString sixColumns =
        u("100-451\t서울\t중구\t신당1동\t\t\n100-452\t서울\t중구\t신당2동\t\t\n");
    // Each case holds the file text, the line number the error must name, and a word the error
    // must contain.
    struct Case {
        QString text;
        int line;
        const char* why;
    } cases[] = {
        // A row of the published layout inside a file of the table's own six columns.
        {sixColumns + u("100-453\t서울\t중구\t신당3동\t\t\t1\n"), 3, "columns"},
        // The other way round.
        {QString::fromUtf8(kKoreaPost) + u("100-451\t서울\t중구\t신당1동\t\t\n"), 11, "columns"},
        // A value longer than its column.
        {sixColumns + u("100-453\t서울\t중구\t") + QString(51, u'가') + u("\t\t\n"), 3, "Zip3"},
        {sixColumns + u("100-453\t서울\t중구\t신당3동\t") + QString(1000000, u'x') + u("\t\n"), 3,
         "Zip4"},
        // Control characters.
        {sixColumns + u("100-453\t서\x01울\t중구\t신당3동\t\t\n"), 3, "control"},
        {sixColumns + u("100-453\t서울\t중구\t신당\x1b"
                        "3동\t\t\n"),
         3, "control"},
        // A quote that is never closed (comma-separated file).
        {u("100-451,서울,중구,신당1동,,\n100-452,\"서울,중구,신당2동,,\n100-453,서울,중구,신당3동,,"
           "\n"),
         2, "quoted"},
    };
    // bad.txt is rewritten for each case. The check compares whole rows, so a partial write would
    // show even if the count matched.
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFile(file("bad.txt"), c.text.toUtf8()));
        const PostalImportResult r = ImportPostalTable(file("bad.txt"), file("ZIP.MDB"));
        EXPECT_FALSE(r.ok) << c.why;
        EXPECT_TRUE(r.error.contains(QStringLiteral("line %1").arg(c.line)))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.why))) << r.error.toStdString();
        EXPECT_EQ(readRows(file("ZIP.MDB")), shipped) << c.why;
    }
    // A quoted comma stays in its field.
    ASSERT_TRUE(
        writeFile(file("ok.txt"), u("100-451,서울,중구,신당1동,\"가,나빌딩\",\n").toUtf8()));
    // Replaces the database with this one row. The comma inside quotes stays in the fifth field
    // rather than splitting it.
    const PostalImportResult r = ImportPostalTable(file("ok.txt"), file("ZIP.MDB"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readRows(file("ZIP.MDB"))[0][4], u("가,나빌딩"));
}

}  // namespace
