#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "app/Cp949.h"
#include "document/LabelDocument.h"
#include "lists/ContainedReader.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QFile>

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <cstring>

using namespace db;

namespace {

struct Column {
    const char* name;
    char type;
    int length;
};

// A Paradox table written by pxlib itself, its texts in CP949 (code page 949).
void WriteParadox(const QString& path, const std::vector<Column>& columns,
                  const std::function<void(pxdoc_t*, char*, const std::vector<int>&, int)>& fill,
                  int records, const QString& blobs = {}, const char* password = nullptr) {
    pxdoc_t* px = PX_new();
    ASSERT_NE(px, nullptr);
    auto* fields =
        static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * columns.size(), "test fields"));
    std::vector<int> offsets;
    int size = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QByteArray name = EncodeCp949(QString::fromUtf8(columns[i].name)).value();
        fields[i].px_fname = static_cast<char*>(px->malloc(px, size_t(name.size()) + 1, "name"));
        std::memcpy(fields[i].px_fname, name.constData(), size_t(name.size()) + 1);
        fields[i].px_ftype = columns[i].type;
        fields[i].px_flen = columns[i].length;
        fields[i].px_fdc = 0;
        offsets.push_back(size);
        size += columns[i].length;
    }
    ASSERT_EQ(PX_create_file(px, fields, int(columns.size()), QFile::encodeName(path).constData(),
                             pxfFileTypNonIndexDB),
              0);
    PX_set_value(px, "codepage", 949);
    if (password) {
        ASSERT_EQ(PX_set_parameter(px, "password", password), 0);
    }
    if (!blobs.isEmpty()) {
        ASSERT_GE(PX_set_blob_file(px, QFile::encodeName(blobs).constData()), 0);
    }
    std::vector<char> record(size_t(size), 0);
    for (int r = 0; r < records; ++r) {
        std::fill(record.begin(), record.end(), 0);
        fill(px, record.data(), offsets, r);
        ASSERT_GE(PX_put_record(px, record.data()), 0);
    }
    PX_close(px);
    PX_delete(px);
}

void PutAlpha(pxdoc_t* px, char* at, int length, const char* utf8) {
    QByteArray bytes = EncodeCp949(QString::fromUtf8(utf8)).value();
    PX_put_data_alpha(px, at, length, bytes.data());
}

}  // namespace

TEST(ParadoxSource, TableWrittenByPxlibBindsWithKoreanTextTypesAndZeros) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("고객.db"));
    WriteParadox(
        path,
        {{"이름", pxfAlpha, 20},
         {"우편번호", pxfAlpha, 5},
         {"금액", pxfNumber, 8},
         {"수량", pxfShort, 2},
         {"가입일", pxfDate, 4},
         {"확인", pxfLogical, 1}},
        [](pxdoc_t* px, char* rec, const std::vector<int>& at, int r) {
            if (r == 0) {
                PutAlpha(px, rec + at[0], 20, "홍길동");
                PutAlpha(px, rec + at[1], 5, "06236");
                PX_put_data_double(px, rec + at[2], 8, 12.5);
                PX_put_data_short(px, rec + at[3], 2, 3);
                PX_put_data_long(px, rec + at[4], 4,
                                 int(PX_GregorianToSdn(2026, 12, 13) - 1721425));
                PX_put_data_byte(px, rec + at[5], 1, 1);
            } else {
                PutAlpha(px, rec + at[0], 20, "똠방각하");
            }
        },
        2);

    LabelDocument doc;
    ListBinding binding(doc);
    const DbError e = binding.Connect(path, kListParadox4);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    EXPECT_EQ(doc.DataTblName, QStringLiteral("고객.db"));
    EXPECT_EQ(doc.DBConnectStr, QStringLiteral("Paradox 4.x;"));
    EXPECT_EQ(binding.FieldNames(true),
              (QStringList{"이름", "우편번호", "금액", "수량", "가입일", "확인"}));
    EXPECT_EQ(BoundRows(binding),
              (std::vector<QStringList>{
                  {"홍길동", "06236", "12.5", "3", "2026-12-13T00:00:00.000", "true"},
                  {"똠방각하", "<null>", "<null>", "<null>", "<null>", "<null>"}}));
    ASSERT_TRUE(binding.Reopen().ok());
    EXPECT_EQ(binding.ListRecordset()->RecordCount(), 2);

    // A file that is no Paradox table fails as a wrong format and keeps the list bound.
    const QString junk = dir.filePath(QStringLiteral("가짜.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x7f'));
    f.close();
    EXPECT_EQ(binding.Connect(junk, kListParadox4).number, kExternalFormat);
    EXPECT_EQ(doc.DataTblName, QStringLiteral("고객.db"));
}

// Memos longer than the record's share live in the table's .MB file, in blocks of their own or
// shared: all are read whole, in Korean. A table whose memos need a missing or cut .MB file fails
// to open, naming it, and the bound list stays.
TEST(ParadoxSource, MemosComeFromTheRecordAndTheBlobFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("메모.db"));
    const QString blobs = dir.filePath(QStringLiteral("메모.MB"));
    const QString shared = QString(QStringLiteral("서울특별시 강남구 테헤란로 ")).repeated(20);
    const QString own = QString(QStringLiteral("부산광역시 해운대구 ")).repeated(400);
    const QStringList memos = {QStringLiteral("참고"), shared, own};
    WriteParadox(
        path, {{"이름", pxfAlpha, 10}, {"비고", pxfMemoBLOb, 20}},
        [&](pxdoc_t* px, char* rec, const std::vector<int>& at, int r) {
            PutAlpha(px, rec + at[0], 10, "고객");
            QByteArray memo = EncodeCp949(memos[r]).value();
            ASSERT_GE(PX_put_data_blob(px, rec + at[1], 20, memo.data(), int(memo.size())), 0);
        },
        3, blobs);

    LabelDocument doc;
    ListBinding binding(doc);
    DbError e = binding.Connect(path, kListParadox4);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    std::vector<QStringList> rows;
    for (const QString& m : memos) rows.push_back({QStringLiteral("고객"), m});
    EXPECT_EQ(BoundRows(binding), rows);

    QFile mb(blobs);
    ASSERT_TRUE(mb.open(QIODevice::ReadWrite));
    const QByteArray whole = mb.readAll();
    ASSERT_TRUE(mb.resize(whole.size() - 100));
    mb.close();
    e = binding.Connect(path, kListParadox4);
    EXPECT_EQ(e.number, kExternalFormat);
    ASSERT_TRUE(QFile::remove(blobs));
    e = binding.Connect(path, kListParadox4);
    EXPECT_EQ(e.number, kCannotOpenFile);
    EXPECT_TRUE(e.description.contains(QStringLiteral("메모.MB"))) << e.description.toStdString();
    EXPECT_EQ(BoundRows(binding), rows);
}

namespace {

void PutLittle(QByteArray& bytes, qsizetype at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * i) & 0xFF);
}

// The reader's own checks answer at once; a file they let through to a pxlib that never returns
// is stopped after a short wait and reported as stopped, which these tests tell apart.
struct ShortWait {
    ShortWait() { ContainedReader::SetHelperForTesting({}, 10000); }
    ~ShortWait() { ContainedReader::SetHelperForTesting({}, 0); }
};

}  // namespace

// The header's sizes, counts and block numbers, and the chain of data blocks, are checked against
// the file before pxlib reads it (pxlib seeks past the end, or round a looping chain, forever):
// each damage fails at once as a damaged table, naming the file.
TEST(ParadoxSource, HeaderOrBlocksThatDoNotFitTheFileAreDamaged) {
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.db"));
    // Two data blocks: 1,000 four-byte records do not fit into one.
    WriteParadox(
        made, {{"NO", pxfLong, 4}},
        [](pxdoc_t* px, char* rec, const std::vector<int>&, int r) {
            PX_put_data_long(px, rec, 4, r + 1);
        },
        1000);
    QFile f(made);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray valid = f.readAll();
    f.close();
    const qsizetype headerSize = quint8(valid[2]) | quint8(valid[3]) << 8;
    const qsizetype blockSize = quint8(valid[5]) * 1024;
    ASSERT_EQ(quint8(valid[0x0C]), 2) << "data blocks";
    ASSERT_EQ(valid.size(), headerSize + 2 * blockSize);

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> mutate;
    };
    const Case cases[] = {
        {"header past the end", [](QByteArray& b) { PutLittle(b, 0x02, 0xF800, 2); }},
        {"no header", [](QByteArray& b) { PutLittle(b, 0x02, 0, 2); }},
        {"no record size", [](QByteArray& b) { PutLittle(b, 0x00, 0, 2); }},
        {"record larger than a block", [](QByteArray& b) { PutLittle(b, 0x00, 0xFFFF, 2); }},
        {"no block size", [](QByteArray& b) { b[0x05] = 0; }},
        {"64 KB blocks", [](QByteArray& b) { b[0x05] = 64; }},
        {"an index, not a table", [](QByteArray& b) { b[0x04] = pxfFileTypPrimIndex; }},
        {"blocks past the end", [](QByteArray& b) { PutLittle(b, 0x0C, 3, 2); }},
        {"65,535 blocks", [](QByteArray& b) { PutLittle(b, 0x0C, 0xFFFF, 2); }},
        {"first block past the last", [](QByteArray& b) { PutLittle(b, 0x0E, 7, 2); }},
        {"more records than the blocks hold", [](QByteArray& b) { PutLittle(b, 0x06, 1001, 4); }},
        {"2^31-1 records", [](QByteArray& b) { PutLittle(b, 0x06, 0x7FFFFFFF, 4); }},
        {"no fields", [](QByteArray& b) { PutLittle(b, 0x21, 0, 2); }},
        {"chain that loops", [&](QByteArray& b) { PutLittle(b, headerSize + blockSize, 1, 2); }},
        {"chain that ends early", [&](QByteArray& b) { PutLittle(b, headerSize, 0, 2); }},
        {"block with more records than it holds",
         [&](QByteArray& b) { PutLittle(b, headerSize + 4, 0x7FFF, 2); }},
        {"last block cut", [&](QByteArray& b) { b.chop(blockSize / 2); }},
    };
    const QString path = dir.filePath(QStringLiteral("손상.db"));
    const ShortWait wait;
    for (const Case& c : cases) {
        QByteArray bytes = valid;
        c.mutate(bytes);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        LabelDocument doc;
        ListBinding binding(doc);
        const DbError e = binding.Connect(path, kListParadox5);
        EXPECT_EQ(e.number, kExternalFormat) << c.name;
        EXPECT_EQ(e.description, DbError::make(kExternalFormat, path).description) << c.name;
    }
    LabelDocument doc;
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Connect(made, kListParadox5).ok());
    const auto rows = BoundRows(binding);
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows.back(), QStringList{"1000"});
}

// A table with a password: pxlib decrypts its blocks, the heads of the chain too, and the checks
// before it walk the chain it walks. Thousands of records in blocks past the first read whole.
TEST(ParadoxSource, TableWithPasswordIsReadThroughItsDecryptedChain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("암호.db"));
    WriteParadox(
        path, {{"NO", pxfLong, 4}},
        [](pxdoc_t* px, char* rec, const std::vector<int>&, int r) {
            PX_put_data_long(px, rec, 4, r + 1);
        },
        3000, {}, "tavlo");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_NE(bytes.mid(0x25, 4), QByteArray(4, '\0')) << "written with a password";
    const ShortWait wait;
    LabelDocument doc;
    ListBinding binding(doc);
    const DbError e = binding.Connect(path, kListParadox5);
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    const auto rows = BoundRows(binding);
    ASSERT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows.back(), QStringList{"3000"});
}

// Files found by fuzzing on which pxlib never returned (fuzzed-slow-4.db: a table marked as
// having a password whose plain block heads decrypt into a chain that never ends).
TEST(ParadoxSource, FuzzedSamplesFailAsDamaged) {
    const QDir samples(QStringLiteral(TAVLO_SOURCE_DIR "/tests/lists/damaged"));
    const QStringList files = samples.entryList({QStringLiteral("*.db")}, QDir::Files);
    ASSERT_EQ(files.size(), 5);
    const ShortWait wait;
    for (const QString& name : files) {
        LabelDocument doc;
        ListBinding binding(doc);
        const DbError e = binding.Connect(samples.filePath(name), kListParadox4);
        EXPECT_EQ(e.number, kExternalFormat) << name.toStdString();
        EXPECT_EQ(e.description, DbError::make(kExternalFormat, samples.filePath(name)).description)
            << name.toStdString();
    }
}
