/*
 * Builds dBASE files by hand and with shapelib and checks how ListBinding::Connect treats them. A
 * valid nine-record file is made first. Each damaging edit is then applied to a fresh copy. Every
 * damaged copy must fail with kExternalFormat and name the file, while the untouched file and a
 * copy without its end mark must read all nine records. Two fuzzed samples from the source tree
 * must also fail, and a Visual FoxPro table with binary doubles must read them as numbers.
 */
#include "ImportFixtures.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstring>
#include <functional>

using namespace db;

namespace {

// Returns an empty array when the file cannot be opened, so a failed read shows up as a size
// mismatch and not as a crash.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Writes the low byte first: PutLittle(b, 8, 0xFFFF, 2) sets b[8] and b[9] to 0xFF. It never grows
// the array, so at + size must lie inside bytes.
void PutLittle(QByteArray& bytes, int at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// Nine records of one text field, written by shapelib.
QByteArray NineRecords(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("made.dbf"));
    // An empty result on failure makes the size assertion in the test fail at once.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/121");
    if (!h) return {};
    DBFAddField(h, "NAME", FTString, 12, 0);
    for (int r = 0; r < 9; ++r)
        DBFWriteStringAttribute(h, r, 0, QByteArray("person ").append(char('1' + r)).constData());
    DBFClose(h);
    return ReadAll(path);
}

}  // namespace

// Counts and lengths in the header are checked against the file before any record is read: a
// file shorter than its header says is damaged, never a list padded with blank records, and a
// count of 2^31 fails at once.
TEST(DbfSource, HeaderThatDoesNotFitTheFileIsDamaged) {
    QTemporaryDir dir;
    const QByteArray valid = NineRecords(dir);
    // 32 header bytes + one 32-byte field descriptor + 1 terminator + 9 records of 13 bytes + 1
    // end mark = 183 bytes.
    ASSERT_EQ(valid.size(), 32 + 32 + 1 + 9 * 13 + 1);
    // One deletion byte plus the 12-character NAME field.
    const int recordLength = 13;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> mutate;
    };
    // Offsets 4, 8 and 10 hold the record count, header length and record length, as the case
    // names show. "last record cut" drops 14 bytes, the end mark and all of record nine, so only 8
    // whole records stay behind a header that claims 9. "header only" keeps 40 bytes: the 32-byte
    // header and 8 bytes of the descriptor.
    const Case cases[] = {
        {"100 records claimed, 9 held", [](QByteArray& b) { PutLittle(b, 4, 100, 4); }},
        {"10 records claimed, 9 held", [](QByteArray& b) { PutLittle(b, 4, 10, 4); }},
        {"2^31-1 records", [](QByteArray& b) { PutLittle(b, 4, 0x7FFFFFFF, 4); }},
        {"2^32-1 records", [](QByteArray& b) { PutLittle(b, 4, 0xFFFFFFFF, 4); }},
        {"no header length", [](QByteArray& b) { PutLittle(b, 8, 0, 2); }},
        {"header past the end", [](QByteArray& b) { PutLittle(b, 8, 0xFFFF, 2); }},
        {"no record length", [](QByteArray& b) { PutLittle(b, 10, 0, 2); }},
        {"records longer than the file", [](QByteArray& b) { PutLittle(b, 10, 60000, 2); }},
        {"last record cut", [&](QByteArray& b) { b.chop(recordLength + 1); }},
        {"header only", [](QByteArray& b) { b.truncate(40); }},
    };
    // A Korean file name checks that the error description carries a non-ASCII path intact.
    const QString path = dir.filePath(QStringLiteral("목록.dbf"));
    for (const Case& c : cases) {
        // Each case damages its own copy of the valid bytes, so the cases cannot build on one
        // another.
        QByteArray bytes = valid;
        c.mutate(bytes);
        WriteAll(path, bytes);
        // A new document and binding for each case, so an earlier failure leaves nothing bound.
        LabelDocument doc;
        ListBinding binding(doc);
        const DbError e = binding.Connect(path, kListDBase4);
        EXPECT_EQ(e.number, kExternalFormat) << c.name;
        EXPECT_TRUE(e.description.contains(QStringLiteral("목록.dbf"))) << c.name;
    }
    // The file as written, and with its end-of-file mark gone, reads whole.
    for (const QByteArray& bytes : {valid, valid.left(valid.size() - 1)}) {
        WriteAll(path, bytes);
        LabelDocument doc;
        ListBinding binding(doc);
        ASSERT_TRUE(binding.Connect(path, kListDBase4).ok());
        // rows[8] is the ninth record, which proves the last record is read even when the 0x1A
        // mark is gone.
        const auto rows = BoundRows(binding);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[8], QStringList{"person 9"});
    }
}

TEST(DbfSource, FuzzedSamplesFailAsDamaged) {
    // The count check makes the test fail instead of passing with an empty loop when the samples
    // are missing.
    const QDir samples(QStringLiteral(TAVLO_SOURCE_DIR "/tests/lists/damaged"));
    const QStringList files = samples.entryList({QStringLiteral("*.dbf")}, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    for (const QString& name : files) {
        LabelDocument doc;
        ListBinding binding(doc);
        EXPECT_EQ(binding.Connect(samples.filePath(name), kListDBase4).number, kExternalFormat)
            << name.toStdString();
    }
}

// Visual FoxPro writes doubles (type B) as eight little-endian bytes: they are numbers, zero
// included, beside the text fields.
TEST(DbfSource, VisualFoxProDoublesAreNumbers) {
    const double amounts[] = {1234.5678, -0.25, 0.0};
    QByteArray file(32, '\0');
    const int fields = 2;
    // 32 + 2 × 32 + 1 + 263 = 360; the 263 zero bytes appended after the terminator are inside the
    // header the length claims.
    const int headerLength = 32 + fields * 32 + 1 + 263;
    // 19 bytes: a deletion byte, the 8-byte double at offset 1 and the 10-character name at offset
    // 9.
    const int recordLength = 1 + 8 + 10;
    file[0] = char(0x30);
    file[1] = 126;
    file[2] = 12;
    file[3] = 13;
    PutLittle(file, 4, 3, 4);
    PutLittle(file, 8, headerLength, 2);
    PutLittle(file, 10, recordLength, 2);
    file[29] = char(0x03);
    // Builds one 32-byte descriptor: name from byte 0, type at 11, field offset at 12–15, width at
    // 16 and decimals at 17.
    auto field = [&](const char* name, char type, int offset, int width, int decimals) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        PutLittle(d, 12, quint32(offset), 4);
        d[16] = char(width);
        d[17] = char(decimals);
        file += d;
    };
    field("AMOUNT", 'B', 1, 8, 4);
    field("NAME", 'C', 9, 10, 0);
    file += '\x0D';
    file += QByteArray(263, '\0');
    // Each record starts as spaces, so its first byte is a space and the unused name bytes are
    // space padding.
    for (int r = 0; r < 3; ++r) {
        QByteArray record(recordLength, ' ');
        quint64 bits = 0;
        // memcpy takes the double's bit pattern, and the loop writes it low byte first, so the
        // file is little-endian whatever the host's byte order.
        std::memcpy(&bits, &amounts[r], 8);
        for (int i = 0; i < 8; ++i) record[1 + i] = char(bits >> (8 * i) & 0xFF);
        const QByteArray name = "row " + QByteArray::number(r + 1);
        record.replace(9, int(name.size()), name);
        file += record;
    }
    file += '\x1A';
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vfp.dbf"));
    WriteAll(path, file);

    LabelDocument doc;
    ListBinding binding(doc);
    const DbError e = binding.Connect(path, kListFoxPro26);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_EQ(binding.FieldNames(true), (QStringList{"AMOUNT", "NAME"}));
    // Zero must read as "0" and -0.25 must keep its sign.
    EXPECT_EQ(BoundRows(binding), (std::vector<QStringList>{
                                      {"1234.5678", "row 1"}, {"-0.25", "row 2"}, {"0", "row 3"}}));
    auto def = binding.ListDatabase()->GetTableDef(doc.DataTblName);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fields[0].type, FieldType::Double);
}
