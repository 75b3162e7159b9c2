/*
 * Exercises the xlsx reader through ExternalSource and ListBinding, the path a label document
 * takes to bind a sheet. Real workbooks come from libxlsxwriter in both its shared-string and its
 * inline-string mode. The other archives are built with minizip from XML members that Piece
 * generators stream out, so members of tens of megabytes are never held in one buffer. Damaged or
 * oversized archives must fail with the external-format error and a reason while the document
 * stays unbound. Further tests cover number formats, dates and shared strings, exported workbooks
 * matching exported databases, and deeply nested strings and huge style tables.
 */
#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "document/LabelDocument.h"
#include "lists/ExternalSource.h"
#include "lists/ListBinding.h"
#include "lists/ListExport.h"
#include "lists/XlsxSource.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <functional>

using namespace db;

namespace {

// A workbook written by libxlsxwriter: shared strings normally, inline strings in its
// constant-memory mode.
void WriteBook(const QString& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    // An ASSERT here returns only from WriteBook. The caller's later checks then find no valid
    // workbook and fail as well.
    ASSERT_NE(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy\"년\" mm\"월\" dd\"일\"");
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm");
    lxw_worksheet* people = workbook_add_worksheet(book, "고객");
    // The empty fourth name and the repeated "이름" test field naming: they are expected to read as
    // F4 and 이름_2.
    const char* header[] = {"이름", "우편번호", "금액", "", "가입일", "이름"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(people, 0, lxw_col_t(c), header[c], nullptr);
    worksheet_write_string(people, 1, 0, "홍길동", nullptr);
    worksheet_write_string(people, 1, 1, "06236", nullptr);
    worksheet_write_number(people, 1, 2, 12.5, nullptr);
    worksheet_write_number(people, 1, 3, 3, nullptr);
    // Written with a format full of Korean literals, the date must still read back as 2026-12-13.
    lxw_datetime joined = {2026, 12, 13, 0, 0, 0};
    worksheet_write_datetime(people, 1, 4, &joined, date);
    // Row 3 is left empty; row 4 reaches one column beyond the header.
    worksheet_write_string(people, 3, 0, "똠방각하", nullptr);
    lxw_datetime at = {1999, 1, 2, 13, 45, 0};
    worksheet_write_datetime(people, 3, 4, &at, stamp);
    // Column index 6 lies past the six header columns, so a seventh field, F7, appears.
    worksheet_write_number(people, 3, 6, 0.1, nullptr);
    // A chart sheet between the two worksheets, which TableNames must leave out.
    workbook_add_chartsheet(book, "그림");
    lxw_worksheet* notes = workbook_add_worksheet(book, "메모");
    worksheet_write_string(notes, 0, 0, "내용", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// An archive of the given members; a member's text comes from a generator called until it
// returns an empty piece, so big members need no big buffer.
using Piece = std::function<QByteArray()>;
// Returns its bytes on the first call and empty bytes after that. An empty `bytes` therefore gives
// an empty member.
Piece Once(QByteArray bytes) {
    return [bytes, done = false]() mutable {
        if (done) return QByteArray();
        done = true;
        return bytes;
    };
}
// Call 0 returns head, calls 1 to times return body, the next returns tail, and every later call
// returns empty bytes, so Repeat(h, b, 2, t) yields h, b, b, t. WriteZip stops at the first empty
// piece, so head and body must not be empty.
Piece Repeat(QByteArray head, QByteArray body, qint64 times, QByteArray tail) {
    return [=, i = qint64(-1)]() mutable {
        ++i;
        if (i == 0) return head;
        if (i <= times) return body;
        if (i == times + 1) return tail;
        return QByteArray();
    };
}

// Each member is deflated at level 9 with the zip64 flag set and written piece by piece until a
// piece comes back empty. A failed ASSERT returns only from this helper.
void WriteZip(const QString& path, std::vector<std::pair<const char*, Piece>> members) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (auto& [name, piece] : members) {
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, 9, 1),
                  ZIP_OK);
        for (QByteArray p = piece(); !p.isEmpty(); p = piece())
            ASSERT_EQ(zipWriteInFileInZip(zip, p.constData(), unsigned(p.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// One sheet, "S", reached through relationship rId1.
const QByteArray kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Here the shared strings target is absolute from the package root, while kStyledRels gives it
// relative to xl/, so both forms get read.
const QByteArray kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/></Relationships>)";
// Most rows written between these two parts have no r attribute, so the reader must number those
// rows and cells by their position.
const QByteArray kSheetHead = R"(<worksheet><sheetData>)";
const QByteArray kSheetTail = R"(</sheetData></worksheet>)";

}  // namespace

TEST(XlsxSource, RealWorkbooksBindWithTextZerosDatesAndTheirSheets) {
    // Both libxlsxwriter modes must read back to exactly the same rows and field names.
    for (bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory ? "inline strings" : "shared strings");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("고객.xlsx"));
        WriteBook(path, constantMemory);
        ASSERT_TRUE(XlsxSource::IsXlsx(path));

        DbError e;
        // Chart sheets hold no table.
        EXPECT_EQ(ExternalSource::TableNames(kListExcel97, path, &e),
                  (QStringList{"고객", "메모"}));
        EXPECT_TRUE(e.ok()) << e.description.toStdString();

        LabelDocument doc;
        ListBinding binding(doc);
        e = binding.Connect(path, kListExcel97, {}, QStringLiteral("고객"));
        ASSERT_TRUE(e.ok()) << e.description.toStdString();
        // Connecting stores the sheet name in DataTblName, which Reopen relies on below.
        EXPECT_EQ(doc.DataTblName, QStringLiteral("고객"));
        // In the header row, the empty fourth name becomes F4 and the second 이름 becomes 이름_2. The
        // value in column 7 of a later row adds F7.
        EXPECT_EQ(binding.FieldNames(true),
                  (QStringList{"이름", "우편번호", "금액", "F4", "가입일", "이름_2", "F7"}));
        // The empty row 3 gives no record and cells never written read as <null>. The date-time
        // shows 13:45:00, and 0.1 reads back as written.
        const std::vector<QStringList> expected = {
            {"홍길동", "06236", "12.5", "3", "2026-12-13", "<null>", "<null>"},
            {"똠방각하", "<null>", "<null>", "<null>", "1999-01-02 13:45:00", "<null>", "0.1"},
        };
        EXPECT_EQ(BoundRows(binding), expected);

        // Saved with a design, the sheet reopens by name; a sheet gone since fails as missing.
        ASSERT_TRUE(binding.Reopen().ok());
        EXPECT_EQ(BoundRows(binding), expected);
        // Pointing DataTblName at a sheet the file lacks makes Reopen fail as a missing table.
        doc.DataTblName = QStringLiteral("없는 시트");
        EXPECT_EQ(binding.Reopen().number, kTableNotFound);
    }
}

TEST(XlsxSource, DamagedAndOversizedWorkbooksFailWithoutExhaustingMemory) {
    QTemporaryDir dir;
    // One inline-string cell. 1024 of them per piece over 1024 pieces give a single row of 2^20
    // cells.
    const QByteArray manyCells = "<c t=\"inlineStr\"><is><t>x</t></is></c>";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Piece>> members;
        const char* reason;  // named in the error's description
    };
    std::vector<Case> cases;
    // Without xl/workbook.xml, the error must name that part.
    cases.push_back({"no workbook part", {{"xl/other.xml", Once("<a/>")}}, "xl/workbook.xml"});
    // The cell is never closed before </row>, so the XML parser's own message becomes the reason.
    cases.push_back({"damaged XML",
                     {{"xl/workbook.xml", Once(kWorkbook)},
                      {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
                      {"xl/worksheets/sheet1.xml", Once(kSheetHead + "<row><c><v>1</v></row>")}},
                     "Opening and ending tag mismatch"});
    // XFE is one column past XFD, the last column the format allows, so the error names the cell
    // reference.
    cases.push_back(
        {"a cell beyond the last column",
         {{"xl/workbook.xml", Once(kWorkbook)},
          {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
          {"xl/worksheets/sheet1.xml",
           Once(kSheetHead + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>" + kSheetTail)}},
         "XFE1"});
    // The reader must stop at its 255-column limit instead of holding 1,048,576 cells of one row.
    cases.push_back(
        {"a row of 2^20 cells",
         {{"xl/workbook.xml", Once(kWorkbook)},
          {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
          {"xl/worksheets/sheet1.xml",
           Repeat(kSheetHead + "<row>", manyCells.repeated(1024), 1024, "</row>" + kSheetTail)}},
         "more than 255 columns"});
    // Sixty-four pieces of 1 MiB form a single <t> text of 64 MiB.
    cases.push_back({"a shared string that unpacks to 64 MiB",
                     {{"xl/workbook.xml", Once(kWorkbook)},
                      {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
                      {"xl/sharedStrings.xml",
                       Repeat("<sst><si><t>", QByteArray(1 << 20, 'a'), 64, "</t></si></sst>")},
                      {"xl/worksheets/sheet1.xml", Once(kSheetHead + kSheetTail)}},
                     "too large"});
    // 80 pieces of 65,536 empty items make 5,242,880 strings. Each is tiny, so only a limit on the
    // count stops them.
    cases.push_back({"millions of empty shared strings",
                     {{"xl/workbook.xml", Once(kWorkbook)},
                      {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
                      {"xl/sharedStrings.xml",
                       Repeat("<sst>", QByteArray("<si/>").repeated(1 << 16), 80, "</sst>")},
                      {"xl/worksheets/sheet1.xml", Once(kSheetHead + kSheetTail)}},
                     "too many strings"});
    // Index 1 into a table holding one string, so the reason must name string 1.
    cases.push_back({"a string index beyond the table",
                     {{"xl/workbook.xml", Once(kWorkbook)},
                      {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
                      {"xl/sharedStrings.xml", Once("<sst><si><t>a</t></si></sst>")},
                      {"xl/worksheets/sheet1.xml",
                       Once(kSheetHead + "<row><c t=\"s\"><v>1</v></c></row>" + kSheetTail)}},
                     "string 1"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("bad.xlsx"));
        // The file is removed first so that each case's archive starts from no file.
        QFile::remove(path);
        WriteZip(path, std::move(c.members));
        LabelDocument doc;
        ListBinding binding(doc);
        DbError e;
        const QStringList sheets = ExternalSource::TableNames(kListExcel97, path, &e);
        // Listing sheets may already fail. Otherwise the first sheet is connected, or an empty
        // name if there is none.
        if (e.ok()) e = binding.Connect(path, kListExcel97, {}, sheets.value(0));
        EXPECT_EQ(e.number, kExternalFormat) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.reason)))
            << e.description.toStdString();
        // Whichever step failed, the document must not be left bound to data.
        EXPECT_FALSE(doc.DataUsed);
    }

    // The minimal valid workbook of these parts opens, its first row with a value (not the
    // formatted empty row above it) naming the column.
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    // Shared string 0 joins its two runs into 우편번호 and drops the phonetic run, and string 1 is
    // 06236. After the header, 5000 body rows repeat string 1.
    WriteZip(good, {{"xl/workbook.xml", Once(kWorkbook)},
                    {"xl/_rels/workbook.xml.rels", Once(kWorkbookRels)},
                    {"xl/sharedStrings.xml",
                     Once("<sst><si><r><t>우편</t></r><r><t>번호</t></r><rPh><t>x</t></rPh></si>"
                          "<si><t>06236</t></si></sst>")},
                    {"xl/worksheets/sheet1.xml",
                     Repeat(kSheetHead + "<row r=\"1\"><c r=\"A1\" s=\"0\"/></row>" +
                                "<row><c t=\"s\"><v>0</v></c></row>",
                            "<row><c t=\"s\"><v>1</v></c></row>", 5000, kSheetTail)}});
    LabelDocument doc;
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Connect(good, kListExcel97, {}, QStringLiteral("S")).ok());
    EXPECT_EQ(binding.FieldNames(true), QStringList{"우편번호"});
    // Far more than one read of the archive: the rows are all there.
    const auto rows = BoundRows(binding);
    // The header row is not counted, so the 5000 body rows give 5000 records.
    ASSERT_EQ(rows.size(), 5000u);
    EXPECT_EQ(rows.back(), QStringList{"06236"});
}

TEST(XlsxSource, ExportedWorkbooksAndDatabasesImportAsTheSameRecords) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("목록.adb"));
    // Values containing a comma, a CR-LF break and double quotes must come back unchanged from
    // both exports.
    const std::vector<QVariantList> records = {
        {QStringLiteral("홍길동"), QStringLiteral("06236"), QStringLiteral("a,b")},
        {QStringLiteral("똠방각하"), QStringLiteral("01234"),
         QStringLiteral("줄\r\n바꿈 \"따옴\"")},
    };
    WriteList(list, {QStringLiteral("이름"), QStringLiteral("우편번호"), QStringLiteral("메모")},
              records);
    auto source = Database::Open(list, false, true);
    ASSERT_TRUE(source);
    // Ordered by [wlIndex] so the exported rows come back in the same order as `records`.
    const QString query = QStringLiteral("SELECT * FROM [DATA1] ORDER BY [wlIndex]");
    std::vector<QStringList> expected;
    // The expected rows are the written values as text, in writing order.
    for (const QVariantList& r : records) {
        QStringList texts;
        for (const QVariant& v : r) texts << v.toString();
        expected.push_back(texts);
    }
    struct Case {
        ListExport::Target target;
        const char* file;
        int type;
    };
    // The same query is exported as an .xlsx, read back as kListExcel97, and as an .mdb, read back
    // as kListAccess. Each must list only the table 주소 and yield identical fields and rows.
    for (const Case& c : {Case{ListExport::Target::Workbook, "목록.xlsx", int(kListExcel97)},
                          Case{ListExport::Target::Database, "목록.mdb", int(kListAccess)}}) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        const auto out =
            ListExport::Write(*source, query, 0, c.target, path, QStringLiteral("주소"));
        ASSERT_TRUE(out.error.ok()) << out.error.description.toStdString();
        DbError e;
        EXPECT_EQ(ExternalSource::TableNames(c.type, path, &e), QStringList{"주소"});
        LabelDocument doc;
        ListBinding binding(doc);
        ASSERT_TRUE(binding.Connect(path, c.type, {}, QStringLiteral("주소")).ok());
        EXPECT_EQ(binding.FieldNames(true), (QStringList{"이름", "우편번호", "메모"}));
        EXPECT_EQ(BoundRows(binding), expected);
    }
}

namespace {

// Adds the styles part as rId3, which the format tests need, and gives the shared strings relative
// to xl/.
const QByteArray kStyledRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

// Binds sheet "S" and returns its records as text. When binding fails, it sets *e and returns no
// rows.
std::vector<QStringList> SheetRows(const QString& path, DbError* e) {
    LabelDocument doc;
    ListBinding binding(doc);
    *e = binding.Connect(path, kListExcel97, {}, QStringLiteral("S"));
    return e->ok() ? BoundRows(binding) : std::vector<QStringList>{};
}

}  // namespace

TEST(XlsxSource, CellsReadAsTheSheetShowsThem) {
    // Cell style i uses number format `formats[i]`: custom ones from 164, else built in.
    const struct {
        const char* code;  // custom format code, or nullptr for the built-in `id`
        int id;
        const char* t;  // cell type
        const char* v;
        const char* shown;
    } cases[] = {
        {"00000", 0, "", "6236", "06236"},
        {"000-000", 0, "", "12345", "12345"},  // text in the pattern: the general form
        {"0.00", 0, "", "1.5", "1.50"},
        {"0.0#", 0, "", "2.5", "2.5"},
        {"0.0#", 0, "", "2.125", "2.13"},
        {"#,##0.00", 0, "", "-1234.5", "-1,234.50"},
        {"#,##0", 0, "", "999.6", "1,000"},
        {"#.##", 0, "", "0.5", ".5"},
        {"0%", 0, "", "0.256", "26%"},
        {"\"₩\"#,##0", 0, "", "1234", "1234"},
        {"@", 0, "", "7", "7"},
        {"yyyy-mm-dd", 0, "", "45352", "2024-03-01"},
        {nullptr, 1, "", "2.5", "3"},
        {nullptr, 3, "", "1234567", "1,234,567"},
        {nullptr, 10, "", "0.125", "12.50%"},
        {nullptr, 14, "", "45352.5", "2024-03-01 12:00:00"},
        {nullptr, 0, "", "1.5e-7", "1.5e-07"},
        {nullptr, 0, "d", "2024-03-01T00:00:00.000Z", "2024-03-01"},
        {nullptr, 0, "d", "2024-03-01T13:45:10Z", "2024-03-01 13:45:10"},
        {nullptr, 0, "d", "2024-03-01", "2024-03-01"},
        {nullptr, 0, "d", "not a date", "not a date"},
    };
    QByteArray formats, xfs, header, values;
    int n = 0;
    for (const auto& c : cases) {
        // Custom codes get id 164 plus the case's position, so built-in cases leave gaps in the
        // ids: case 0 gets 164 and the yyyy-mm-dd case gets 175.
        const int id = c.code ? 164 + n : c.id;
        if (c.code)
            formats += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" +
                       QByteArray(c.code).replace("\"", "&quot;") + "\"/>";
        // Writes one cell style per case, in order, so style n uses case n's number format.
        xfs += "<xf numFmtId=\"" + QByteArray::number(id) + "\"/>";
        // Header names F0, F1 and so on give each value its own column.
        header += "<c t=\"inlineStr\"><is><t>F" + QByteArray::number(n) + "</t></is></c>";
        // Cell n uses style n. A t attribute is added only when the case names a type, as the d
        // cases with ISO dates do.
        values += "<c s=\"" + QByteArray::number(n) + "\"" +
                  (*c.t ? QByteArray(" t=\"") + c.t + "\"" : QByteArray()) + "><v>" + c.v +
                  "</v></c>";
        ++n;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shown.xlsx"));
    WriteZip(path,
             {{"xl/workbook.xml", Once(kWorkbook)},
              {"xl/_rels/workbook.xml.rels", Once(kStyledRels)},
              {"xl/styles.xml", Once("<styleSheet><numFmts>" + formats + "</numFmts><cellXfs>" +
                                     xfs + "</cellXfs></styleSheet>")},
              {"xl/worksheets/sheet1.xml", Once(kSheetHead + "<row>" + header + "</row><row>" +
                                                values + "</row>" + kSheetTail)}});
    DbError e;
    // The sheet gives a single record: the header row names F0 to F20, and the values row is read
    // through each cell's style.
    const auto rows = SheetRows(path, &e);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    // value(i) gives empty text past the row's end, so a short row fails the comparison instead of
    // reading out of range.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(rows[0].value(i), QString::fromUtf8(cases[i].shown))
            << cases[i].v << " in " << (cases[i].code ? cases[i].code : "built-in");
}

TEST(XlsxSource, WorkbooksBuiltToExhaustTheReaderOpen) {
    QTemporaryDir dir;
    // Strings nested in strings are one string; 200,000 number formats and 65,536 cell styles
    // are matched by number, not each with each.
    const QString path = dir.filePath(QStringLiteral("nested.xlsx"));
    // The third string opens 100,000 <si> elements and closes them all after its <t>b</t>. Read as
    // one string, this leaves four strings in the table: 이름, a, b and c.
    constexpr int kNested = 100000;
    WriteZip(
        path,
        {{"xl/workbook.xml", Once(kWorkbook)},
         {"xl/_rels/workbook.xml.rels", Once(kStyledRels)},
         {"xl/sharedStrings.xml",
          Repeat("<sst><si><t>이름</t></si><si><t>a</t></si>", "<si>", kNested,
                 "<t>b</t>" + QByteArray("</si>").repeated(kNested) + "<si><t>c</t></si></sst>")},
         {"xl/styles.xml",
          Repeat("<styleSheet><numFmts>", "<numFmt numFmtId=\"170\" formatCode=\"0\"/>", 200000,
                 "<numFmt numFmtId=\"171\" formatCode=\"00000\"/></numFmts><cellXfs>" +
                     QByteArray("<xf numFmtId=\"170\"/>").repeated(65535) +
                     "<xf numFmtId=\"171\"/></cellXfs></styleSheet>")},
         {"xl/worksheets/sheet1.xml",
          Once(kSheetHead + "<row><c t=\"s\"><v>0</v></c></row>" +
               "<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c><c t=\"s\"><v>3</v></c>" +
               "<c s=\"65535\"><v>6236</v></c><c s=\"1\"><v>7.5</v></c></row>" + kSheetTail)}});
    // The header row holds 이름 alone. The record reads strings 1 to 3, then cell style 65535, the
    // last of 65,536, whose format 171 (00000) shows 06236. Style 1 uses format 170 (0), which
    // rounds 7.5 to 8.
    DbError e;
    EXPECT_EQ(SheetRows(path, &e), (std::vector<QStringList>{{"a", "b", "c", "06236", "8"}}));
    EXPECT_TRUE(e.ok()) << e.description.toStdString();
}
