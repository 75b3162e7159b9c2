#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "app/Cp949.h"
#include "document/LabelDocument.h"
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
                  int records, const QString& blobs = {}) {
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
    if (!blobs.isEmpty()) ASSERT_GE(PX_set_blob_file(px, QFile::encodeName(blobs).constData()), 0);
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
