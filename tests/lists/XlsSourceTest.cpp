/*
 * Tests that the BIFF workbook reader lists sheet names and copies a chosen sheet into a temporary
 * database table, and compares every row as text. The workbooks come from three places: stored
 * fixtures, a Python xlwt script run at test time, and workbooks assembled byte by byte. For the
 * hand-made ones, small record builders feed Book, which lays out a globals substream and one
 * worksheet "S", and Container wraps that stream in a compound file with a single allocation-table
 * sector. ReadSheet is the shared read path, and the first row it returns is always the field
 * names. The damaged-file test patches known offsets of that hand-made container and expects a
 * format error that carries a reason.
 */
#include "TestPaths.h"
#include "app/db/Database.h"
#include "lists/XlsSource.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

using namespace db;

namespace {

// Resolves a fixture name under tests/lists/xls/ against the source tree through SourcePath.
QString Fixture(const QString& name) {
    return SourcePath(QStringLiteral("tests/lists/xls/") + name);
}

// The sheet read into a fresh database: the field names, then every record as texts. The error
// when the read fails.
struct Table {
    DbError error;
    std::vector<QStringList> rows;
};

// Stops at the first failure and returns the error with whatever rows were read so far. A DbError
// tests true when it holds an error, so the assignment inside the condition returns on a failed
// read.
Table ReadSheet(const QString& file, const QString& sheet) {
    Table t;
    auto database = Database::CreateTemporary(&t.error);
    if (!database) return t;
    if ((t.error = XlsSource::Read(file, sheet, *database, QStringLiteral("T")))) return t;
    auto rs = database->OpenRecordset(QStringLiteral("T"), dbOpenDynaset, 0, &t.error);
    if (!rs) return t;
    // Field names go in first, so on success rows[0] is the header and rows.size() is the record
    // count plus one.
    t.rows.push_back(rs->FieldNames());
    // A table with no records returns only the names, so the loop below starts with MoveFirst only
    // when a record exists.
    if (rs->RecordCount() == 0) return t;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        // Each value becomes text through QVariant::toString, so a null value and empty text both
        // compare as "".
        for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i).toString();
        t.rows.push_back(row);
    }
    return t;
}

// --- Hand-made workbooks: BIFF8 records in a minimal compound file ---

QByteArray U8(int v) {
    // Values above 255 keep only their low byte.
    return QByteArray(1, char(v));
}
// Integers are written low byte first, as BIFF records and compound files store them, so
// U16(0x0204) gives the bytes 04 02.
QByteArray U16(uint32_t v) {
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}
// The low half comes first, so U32(0x3FF80000) gives the bytes 00 00 F8 3F.
QByteArray U32(uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
// Copies the IEEE bits and writes them low byte first, matching the eight-byte number fields of
// cell records.
QByteArray F64(double v) {
    QByteArray b(8, '\0');
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b[i] = char((bits >> (8 * i)) & 0xFF);
    return b;
}
// A record is its type, then its data length, then the data. The length is written in 16 bits, so
// the data must stay under 65,536 bytes.
QByteArray Rec(uint16_t type, const QByteArray& data) {
    return U16(type) + U16(data.size()) + data;
}
// Writes UTF-16 code units, two bytes each with the low byte first. A character outside the basic
// plane becomes two units.
QByteArray Wide(const QString& s) {
    QByteArray b;
    for (QChar c : s) b += U16(c.unicode());
    return b;
}
// A cell's position and format.
QByteArray At(int row, int column, int xf = 0) {
    return U16(row) + U16(column) + U16(xf);
}
QByteArray Label(int row, int column, const QString& text) {
    // The record holds the character count, then flag byte 1 for two-byte characters, then the
    // text. Label(0, 0, "가나") therefore stores the count 2 followed by four bytes of text.
    return Rec(0x0204, At(row, column) + U16(text.size()) + U8(1) + Wide(text));
}
QByteArray Number(int row, int column, double v, int xf = 0) {
    // The data is fourteen bytes: six from At and eight from F64. The "cell record cut short" case
    // keeps only the first eight.
    return Rec(0x0203, At(row, column, xf) + F64(v));
}
QByteArray LabelSst(int row, int column, uint32_t index) {
    // Points into the shared string table by zero-based index instead of carrying text.
    return Rec(0x00FD, At(row, column) + U32(index));
}
// A cell format (XF) with number format `format`.
QByteArray Xf(int format) {
    // XF records are numbered from 0 in the order they appear in the globals. A cell's `xf`
    // argument is that position, not the number format it uses.
    return Rec(0x00E0, U16(0) + U16(format) + QByteArray(16, '\0'));
}
QByteArray Bof(int type) {
    // Writes the version field 0x0600, then the substream type. Book uses 0x0005 for the globals
    // and 0x0010 for the worksheet, and one case nests 0x0020 for a chart.
    return Rec(0x0809, U16(0x0600) + U16(type) + QByteArray(12, '\0'));
}
QByteArray Eof() {
    // An empty four-byte record that ends the substream opened by the last BOF.
    return Rec(0x000A, {});
}

// A BIFF8 workbook stream: the globals (`globals` after the BOF), one worksheet "S" holding
// `cells`, and `sheetOffset` when the sheet list should point elsewhere.
QByteArray Book(const QByteArray& globals, const QByteArray& cells, int64_t sheetOffset = -1) {
    // The sheet entry holds the stream offset of the sheet's BOF, two zero bytes, name length 1, a
    // zero flag for one-byte characters, then "S". Its size never depends on the offset, which is
    // why sheetList(0) can be used to measure it.
    auto sheetList = [](uint32_t offset) {
        return Rec(0x0085, U32(offset) + U8(0) + U8(0) + U8(1) + U8(0) + "S");
    };
    const QByteArray head = Bof(0x0005) + globals;
    // Computes where the worksheet's BOF will sit. With no globals, 20 bytes of BOF, 13 of sheet
    // entry and 4 of EOF put it at offset 37.
    const uint32_t offset = uint32_t(head.size() + sheetList(0).size() + Eof().size());
    // A non-negative sheetOffset replaces the computed offset, so a case can point the sheet list
    // past the end of the stream.
    return head + sheetList(sheetOffset < 0 ? offset : uint32_t(sheetOffset)) + Eof() +
           Bof(0x0010) + cells + Eof();
}

// A version 3 compound file holding `stream` as "Workbook": header, allocation table, directory,
// then the stream (kept out of the mini stream by padding after its end).
QByteArray Container(QByteArray stream) {
    // The declared size is at least 4096 bytes, the cutoff written in the header below, so even a
    // tiny stream is read from regular sectors rather than from the mini stream.
    const int streamSize = std::max<int>(stream.size(), 4096);
    // Pads the stream to whole 512-byte sectors. A 5000-byte stream declares 5000 bytes and
    // occupies 5120, which is ten sectors.
    stream.resize(((streamSize + 511) / 512) * 512, '\0');
    const uint32_t n = uint32_t(stream.size() / 512);
    // The layout is fixed: sector 0 is the allocation table, sector 1 the directory, and the
    // stream starts at sector 2. Sector k sits at file offset 512 × (k + 1), after the header.
    const uint32_t fatSector = 0, dirSector = 1, first = 2;
    QByteArray fat;
    // Entries 0 and 1 mark the table's own sector and the end of the one-sector directory chain.
    fat += U32(0xFFFFFFFD) + U32(0xFFFFFFFE);
    // Chains the stream's sectors in order. For n = 8, entries 2 to 8 point to sectors 3 to 9, and
    // entry 9 ends the chain.
    for (uint32_t i = 0; i < n; ++i) fat += U32(i + 1 < n ? first + i + 1 : 0xFFFFFFFE);
    // Unused entries are filled with 0xFFFFFFFF. One table sector holds 128 entries, so this
    // layout fits streams of at most 126 sectors.
    fat.resize(512, char(0xFF));
    // Each directory entry is 128 bytes: a 64-byte UTF-16 name, the name's byte length including
    // the terminator, type, colour, left sibling at 0x44, right sibling, child, then 36 zero
    // bytes. The start sector follows at 0x74 and the size at 0x78.
    auto entry = [](const QString& name, int type, uint32_t child, uint32_t start, uint32_t size) {
        QByteArray e = Wide(name) + U16(0);
        e.resize(64, '\0');
        e += U16(name.isEmpty() ? 0 : (name.size() + 1) * 2) + U8(type) + U8(1);
        e += U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(child);
        e += QByteArray(16 + 4 + 16, '\0') + U32(start) + U32(size) + U32(0);
        return e;
    };
    // Four entries fill the 512-byte directory sector: the root, whose child 1 is the Workbook
    // entry, the Workbook stream itself, and two empty entries. The root has no mini stream, as
    // its end-of-chain start and zero size show.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                     entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, first, uint32_t(streamSize)) +
                     entry({}, 0, 0xFFFFFFFF, 0, 0) + entry({}, 0, 0xFFFFFFFF, 0, 0);
    // Builds the version 3 header. It holds sector shift 9 (512-byte sectors) at 0x1E, mini sector
    // shift 6, one table sector counted at 0x2C, the directory at sector 1, and the 4096-byte mini
    // stream cutoff. It declares no mini table and no extra table sectors, and lists the first
    // table sector at 0x4C.
    QByteArray header = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0') + U16(0x3E) +
                        U16(3) + U16(0xFFFE) + U16(9) + U16(6) + QByteArray(6, '\0') + U32(0) +
                        U32(1) + U32(dirSector) + U32(0) + U32(4096) + U32(0xFFFFFFFE) + U32(0) +
                        U32(0xFFFFFFFE) + U32(0) + U32(fatSector);
    // The trailing 0xFF bytes leave the header's remaining table-sector slots free.
    header.resize(512, char(0xFF));
    // Header, table and directory take 1536 bytes, so the stream begins at file offset 1536, which
    // is sector 2.
    return header + fat + dir + stream;
}

// Offsets of the hand-made container's parts, for damaging them.
constexpr int kFatAt = 512;
// The directory comes after the header and the single table sector, 512 + 512 bytes into the file.
constexpr int kDirAt = 1024;

// Overwrites bytes in place without changing the length, since exactly with.size() bytes are
// replaced.
QByteArray Patch(QByteArray bytes, int at, const QByteArray& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Writing to the same name again replaces that file, so one temporary directory serves all cases.
// A failed open is recorded as a test failure, but the path is still returned.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

}  // namespace

TEST(XlsSource, WorkbooksOfOtherProgramsReadAsTheyShow) {
    // Files written by SheetJS (tools/make-xls-fixtures.js) and, at test time, by xlwt.
    QTemporaryDir dir;
    const QString xlwt1900 = dir.filePath(QStringLiteral("xlwt-1900.xls"));
    const QString xlwt1904 = dir.filePath(QStringLiteral("xlwt-1904.xls"));
    // Needs /usr/bin/python3 with the xlwt module. The script writes the same sheet in the 1900
    // and the 1904 date system to the two paths passed as arguments.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, datetime, xlwt
for path, mode in ((sys.argv[1], False), (sys.argv[2], True)):
    book = xlwt.Workbook(encoding='utf-8')
    book.dates_1904 = mode
    s = book.add_sheet('값')
    for c, v in enumerate(['긴 글', '날짜', '시각', '일시', '참']):
        s.write(0, c, v)
    s.write(1, 0, 'a' * 5000 + '가' * 5000)
    s.write(1, 1, datetime.date(2024, 3, 1), xlwt.easyxf(num_format_str='YYYY-MM-DD'))
    s.write(1, 2, datetime.time(13, 45, 30), xlwt.easyxf(num_format_str='h:mm:ss'))
    s.write(1, 3, datetime.datetime(1999, 12, 31, 23, 59, 59),
            xlwt.easyxf(num_format_str='yyyy"년" m"월" d"일" hh:mm'))
    s.write(1, 4, True)
    s.write(2, 0, 'x' * 9000)
    s.write(2, 1, 0.1 + 0.2)
    s.write(2, 2, -1234567.125)
    book.save(path)
)"),
                                                      xlwt1900, xlwt1904});
    // Allows sixty seconds for both files. A timeout or a nonzero exit stops the test and prints
    // Python's error output.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    // Builds the same text as the script's 'a' * 5000 + '가' * 5000, so the reader must join
    // characters of both widths across the record splits.
    const QString longText = QString(5000, 'a') + QString(5000, QChar(0xAC00));
    // Both date systems must show the same calendar values. The boolean reads as "1", 0.1 + 0.2
    // reads back as "0.3", and the row 2 cells that were never written come back empty.
    const std::vector<QStringList> xlwtRows = {
        {"긴 글", "날짜", "시각", "일시", "참"},
        {longText, "2024-03-01", "13:45:30", "1999-12-31 23:59:59", "1"},
        {QString(9000, 'x'), "0.3", "-1234567.125", "", ""},
    };
    // Postal codes keep their leading zeros, a newline inside a memo survives, and empty cells
    // read as empty text.
    const std::vector<QStringList> people = {
        {"이름", "우편번호", "금액", "메모", "가입일"},
        {"홍길동", "06236", "12.5", "", "2024-03-01"},
        {"Kim", "01234", "-0.25", "x", "1999-12-31"},
        {"똠방각하", "", "1234567890123", "줄1\n줄2", ""},
    };
    struct Case {
        QString file;
        QStringList sheets;
        QString sheet;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        // Shared strings running on into CONTINUE records; an empty text cell.
        {Fixture("sheetjs-biff8.xls"), {"고객", "목록"}, "고객", people},
        {Fixture("sheetjs-biff8-labels.xls"), {"고객"}, "고객", people},
        // Small enough to live in the container's mini stream.
        {Fixture("sheetjs-tiny.xls"), {"S"}, "S", {{"a", "b"}, {"", "1"}}},
        // Excel 5.0/95 records, text in the code page.
        {Fixture("sheetjs-biff5.xls"),
         {"Sheet1"},
         "Sheet1",
         {{"Name", "Zip", "Amount", "Memo", "Joined"},
          {"Hong", "06236", "12.5", "", "2024-03-01"},
          {"Kim", "01234", "-0.25", "x", "1999-12-31"}}},
        {Fixture("sheetjs-biff5-cp949.xls"),
         {"고객"},
         "고객",
         {{"이름", "금액"}, {"홍길동", "12.5"}}},
        // Long strings split across CONTINUE records; dates, times, both; 1900 and 1904.
        {xlwt1900, {"값"}, "값", xlwtRows},
        {xlwt1904, {"값"}, "값", xlwtRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        DbError e;
        EXPECT_EQ(XlsSource::SheetNames(c.file, &e), c.sheets);
        EXPECT_TRUE(e.ok()) << e.description.toStdString();
        const Table t = ReadSheet(c.file, c.sheet);
        EXPECT_TRUE(t.error.ok()) << t.error.description.toStdString();
        EXPECT_EQ(t.rows, c.rows);
    }

    // The second sheet of the shared strings: 600 records, the last strings after the splits.
    const Table list = ReadSheet(Fixture("sheetjs-biff8.xls"), QStringLiteral("목록"));
    // 601 rows are the field-name row plus 600 records.
    ASSERT_EQ(list.rows.size(), 601u);
    EXPECT_EQ(list.rows[600], (QStringList{"600", "항목 600 가나다라마바사"}));
}

TEST(XlsSource, RecordsReadAsExcelMeansThem) {
    // Row 0 of every hand-made sheet names two fields, A and B, so records have two columns unless
    // a later cell reaches further right.
    const QByteArray head = Label(0, 0, QStringLiteral("A")) + Label(0, 1, QStringLiteral("B"));
    // Number formats: 164 a custom date; cell formats 0 general, 1 date, 2 built-in date and
    // time, 3 built-in time, 4 a number format with letters that are no date ("[Red]0.00").
    const QByteArray formats = Rec(0x041E, U16(164) + U16(10) + U8(0) + "yyyy-mm-dd") +
                               Rec(0x041E, U16(165) + U16(9) + U8(0) + "[Red]0.00") + Xf(0) +
                               Xf(164) + Xf(22) + Xf(20) + Xf(165);
    // In the RK case the low two bits of each value are flags. (5 << 2) | 2 is the integer 5,
    // (1234 << 2) | 3 is 1234 divided by 100, giving 12.34, and 0x3FF80000 with both bits clear is
    // the top half of a double, 1.5. Dates follow the cell's XF: serial 45352 is 2024-03-01,
    // 45352.5 adds 12:00:00, 0.75 is 18:00:00, and in the 1904 system serial 0 is 1904-01-01.
    struct Case {
        const char* name;
        QByteArray globals;
        QByteArray cells;
        std::vector<QStringList> rows;
    };
    // First case: the table's first string declares 5 characters but holds only the two-byte "가나".
    // The CONTINUE opens with flag 0, so "abc" is read one byte per character to finish it, and
    // "ok" follows. Second case: flags 0x0C announce 2 formatting runs (8 bytes) and 6 phonetic
    // bytes after "xy". Four run bytes fall before the split and four after, then come the six
    // phonetic bytes, so the next string read is "z". Formula cases: type bytes 0 to 3 under a
    // 0xFFFF top mark text, boolean, error or empty results.
    const Case cases[] = {
        {"a shared string switching from two bytes to one per character in a CONTINUE",
         Rec(0x00FC, U32(2) + U32(2) + U16(5) + U8(1) + Wide(QStringLiteral("가나"))) +
             Rec(0x003C, U8(0) + "abc" + U16(2) + U8(0) + "ok"),
         head + LabelSst(1, 0, 0) + LabelSst(2, 0, 1),
         {{"A", "B"}, {"가나abc", ""}, {"ok", ""}}},
        {"formatting runs and phonetic text skipped, split by a CONTINUE",
         Rec(0x00FC,
             U32(2) + U32(2) + U16(2) + U8(0x0C) + U16(2) + U32(6) + "xy" + QByteArray(4, '\x11')) +
             Rec(0x003C, QByteArray(4, '\x22') + QByteArray(6, '\x33') + U16(1) + U8(0) + "z"),
         head + LabelSst(1, 0, 0) + LabelSst(1, 1, 1),
         {{"A", "B"}, {"xy", "z"}}},
        {"formula results: text after a shared formula, true, an error, a number, empty text",
         {},
         head +
             Rec(0x0006, At(1, 0) + U8(0) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0)) +
             Rec(0x04BC, QByteArray(10, '\0')) +
             Rec(0x0207, U16(2) + U8(1) + Wide(QStringLiteral("결과"))) +
             Rec(0x0006, At(1, 1) + U8(1) + U8(0) + U8(1) + QByteArray(3, '\0') + U16(0xFFFF) +
                             U16(0) + U32(0)) +
             Rec(0x0006, At(2, 0) + U8(2) + U8(0) + U8(7) + QByteArray(3, '\0') + U16(0xFFFF) +
                             U16(0) + U32(0)) +
             Rec(0x0006, At(2, 1) + F64(2.5) + U16(0) + U32(0)) +
             Rec(0x0006, At(3, 0) + U8(3) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0)) +
             Number(3, 1, 1),
         {{"A", "B"}, {"결과", "1"}, {"#DIV/0!", "2.5"}, {"", "1"}}},
        {"RK numbers (integer, hundredths, double) in MULRK and RK, booleans and errors",
         {},
         head +
             Rec(0x00BD, U16(1) + U16(0) + U16(0) + U32((5u << 2) | 2) + U16(0) +
                             U32((1234u << 2) | 3) + U16(1)) +
             Rec(0x027E, At(2, 0) + U32(0x3FF80000)) +  // 1.5 as the high half of a double
             Rec(0x0205, At(2, 1) + U8(0x2A) + U8(1)),
         {{"A", "B"}, {"5", "12.34"}, {"1.5", "#N/A"}}},
        {"dates by number format, a cell written twice keeps its last value",
         formats,
         head + Number(1, 0, 45352, 1) + Number(1, 1, 45352.5, 2) + Number(2, 0, 0.75, 3) +
             Number(2, 1, 12.5, 4) + Number(3, 0, 60, 1) + Number(3, 0, 61, 1) +
             Label(3, 1, QStringLiteral("x")),
         {{"A", "B"},
          {"2024-03-01", "2024-03-01 12:00:00"},
          {"18:00:00", "12.5"},
          {"1900-03-01", "x"}}},
        {"rich text labels; formula text split by a CONTINUE; blank cells, a chart's records",
         {},
         head + Rec(0x00D6, At(1, 0) + U16(4) + U8(0) + "rich" + U16(1) + U32(0)) +
             Rec(0x0006, At(1, 1) + U8(0) + QByteArray(5, '\0') + U16(0xFFFF) + U16(0) + U32(0)) +
             Rec(0x0207, U16(6) + U8(0) + "abc") +
             Rec(0x003C, U8(1) + Wide(QStringLiteral("가나다"))) +
             Rec(0x00BE, U16(2) + U16(0) + U16(0) + U16(0) + U16(1)) + Rec(0x0201, At(3, 0)) +
             Label(3, 1, QStringLiteral("b")) + Bof(0x0020) + Number(4, 0, 9) + Eof(),
         {{"A", "B"}, {"rich", "abc가나다"}, {"", "b"}}},
        {"the 1904 date system",
         Rec(0x0022, U16(1)) + formats,
         head + Number(1, 0, 0, 1),
         {{"A", "B"}, {"1904-01-01", ""}}},
        {"a shared string table claiming more strings than it holds",
         Rec(0x00FC, U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U16(1) + U8(0) + "q"),
         head + LabelSst(1, 0, 0),
         {{"A", "B"}, {"q", ""}}},
        {"rows of empty text are no records; columns reach the last one used",
         {},
         head + Label(1, 0, {}) + Label(2, 255, QStringLiteral("끝")),
         {[] {
              // Unnamed columns are named by their one-based position, so column index 255 becomes
              // F256 and F3 is the first name past the header.
              QStringList names{"A", "B"};
              for (int c = 3; c <= 256; ++c) names << QStringLiteral("F%1").arg(c);
              return names;
          }(),
          [] {
              // Row 1 held only empty text and makes no record. The only record is therefore row
              // 2, 256 columns wide, with its text in the last column.
              QStringList row(256, QStringLiteral(""));
              row[255] = QStringLiteral("끝");
              return row;
          }()}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites made.xls with its own container before it is read.
        const QString file =
            Write(dir, QStringLiteral("made.xls"), Container(Book(c.globals, c.cells)));
        // Only the worksheet is read. The nested chart substream ends at its own EOF, so its
        // number in row 4 never reaches the table, and a row of blank cells alone yields no
        // record.
        const Table t = ReadSheet(file, QStringLiteral("S"));
        EXPECT_TRUE(t.error.ok()) << t.error.description.toStdString();
        EXPECT_EQ(t.rows, c.rows);
    }
}

TEST(XlsSource, DamagedFilesFailAsDamagedWithAReason) {
    QTemporaryDir dir;
    // A one-cell workbook whose only value becomes the field name "1". The cases damage copies of
    // it at the offsets computed below.
    const QByteArray good = Container(Book({}, Number(0, 0, 1)));
    QByteArray sample;
    {
        QFile f(Fixture("sheetjs-biff8.xls"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sample = f.readAll();
    }
    // Where the stream's first sector's table entry and the directory's stream entry are.
    const int streamLink = kFatAt + 4 * 2;
    // The second directory entry, the Workbook stream, lies 128 bytes into the directory. Its left
    // sibling is at +0x44, its start sector at +0x74 and its size at +0x78.
    const int streamEntry = kDirAt + 128;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Writing 2 into entry 2 makes the stream's sector its own successor, and a left sibling of 1
    // makes the Workbook entry point back at itself. 0xFFFFFFFF at 0x2C and a shift of 30 at 0x1E
    // break the header. chopped(4) drops the sheet's final EOF. The NUMBER cut to 8 bytes lacks
    // its value, and the MULRK spans columns 255 to 256.
    std::vector<Case> cases = {
        {"no compound file", "이름,금액\n홍길동,1\n"},
        {"cut short", sample.left(1500)},
        {"cut in the stream", sample.left(sample.size() / 2)},
        {"a chain looping on itself", Patch(good, streamLink, U32(2))},
        {"a chain leaving the file", Patch(good, streamLink, U32(100000))},
        {"a stream starting outside the file", Patch(good, streamEntry + 0x74, U32(7777))},
        {"a stream longer than its chain", Patch(good, streamEntry + 0x78, U32(1u << 30))},
        {"a directory tree looping", Patch(good, streamEntry + 0x44, U32(1))},
        {"an allocation table larger than the file", Patch(good, 0x2C, U32(0xFFFFFFFF))},
        {"an unknown sector size", Patch(good, 0x1E, U16(30))},
        {"no workbook stream", Patch(good, streamEntry, Wide(QStringLiteral("Workbooz")))},
        {"an encrypted workbook", Container(Book(Rec(0x002F, U16(0)), {}))},
        {"no BIFF5/BIFF8 stream",
         Container(Rec(0x0409, U16(0) + U16(0x10)) + Number(0, 0, 1) + Eof())},
        {"a sheet outside the stream", Container(Book({}, {}, 1 << 20))},
        {"a sheet cut short", Container(Book({}, Number(0, 0, 1)).chopped(4))},
        {"a column past the 256th", Container(Book({}, Number(0, 256, 1)))},
        {"MULRK running past the 256th column",
         Container(Book(
             {}, Rec(0x00BD, U16(0) + U16(255) + U16(0) + U32(2) + U16(0) + U32(2) + U16(256))))},
        {"a shared string that is not there", Container(Book({}, LabelSst(0, 0, 3)))},
        {"a shared string cut short",
         Container(Book(Rec(0x00FC, U32(1) + U32(1) + U16(9) + U8(0) + "abc"), LabelSst(0, 0, 0)))},
        {"a cell record cut short", Container(Book({}, Rec(0x0203, At(0, 0) + U16(1))))},
    };
    // Inputs that made the earlier library overrun its stack.
    for (const char* name :
         {"crash-05204ffd073a0acae871114130d0c9bb1d02a798.xls",
          "crash-06b798c30bfb2c780a7cdb8a258b15b82370bb49.xls",
          "crash-06ba0f6730e7d05b3c4cdebfa9d6a0616a452859.xls", "min-freexl-stack-underflow.xls"}) {
        // Each stored fixture joins the list under its file name.
        QFile f(Fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        cases.push_back({name, f.readAll()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Write(dir, QStringLiteral("bad.xls"), c.bytes);
        DbError e;
        // A case may fail while its sheets are listed or only once the sheet is read. Either way
        // the error must be the external-format one.
        const QStringList sheets = XlsSource::SheetNames(file, &e);
        if (!e) {  // the damage is in the sheet itself
            ASSERT_EQ(sheets, QStringList{"S"});
            e = ReadSheet(file, sheets[0]).error;
        }
        EXPECT_EQ(e.number, kExternalFormat);
        // The reason follows the standard description and the file's name.
        EXPECT_TRUE(e.description.endsWith(QLatin1Char(')'))) << e.description.toStdString();
    }

    // The hand-made container itself is sound.
    const QString file = Write(dir, QStringLiteral("good.xls"), good);
    // Row 0 is the sheet's only row, so it becomes the field names and no record follows.
    EXPECT_EQ(ReadSheet(file, QStringLiteral("S")).rows, (std::vector<QStringList>{{"1"}}));
    // A sheet name that the workbook lacks reports a missing table, not a damaged file.
    EXPECT_EQ(ReadSheet(file, QStringLiteral("없음")).error.number, kTableNotFound);
    DbError e;
    // A path that does not exist reports file-not-found rather than a format error.
    XlsSource::SheetNames(dir.filePath(QStringLiteral("없는.xls")), &e);
    EXPECT_EQ(e.number, kFileNotFound);
}
