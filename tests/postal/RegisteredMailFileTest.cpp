#include "PostalFixtures.h"
#include "app/Cp949.h"
#include "postal/RegisteredMailFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace RegisteredMail;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray cp(const char* text) {
    return *EncodeCp949(QString::fromUtf8(text));
}

QByteArray spaces(int n) {
    return QByteArray(n, ' ');
}

// The line of the record-7 example; columns of every line start at these bytes.
const QByteArray kSeven = QByteArray("   7  123-456  ") + cp("홍길동") + spaces(24) + "  " +
                          cp("신당동 123") + spaces(60) + "\r\n";
constexpr int kLineBytes = 4 + 2 + 7 + 2 + 30 + 2 + 70 + 2;

TEST(RegisteredMailLine, MatchesTheFixedLayoutByteForByte) {
    const QString wide = u("１２３－４５６");
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("서울 종로구 신당동 123"), {}), kSeven);
    // The second address field continues the first.
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("서울 종로구"), u("신당동 123")), kSeven);
    // An empty first address leaves the second whole: its first two words are still dropped.
    EXPECT_EQ(Line(7, wide, u("홍길동"), {}, u("서울 종로구 신당동 123")), kSeven);
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("  "), u(" 서울  종로구   신당동 123 ")), kSeven);

    const QByteArray tail = kSeven.mid(4);
    EXPECT_EQ(Line(1234, u("123-456"), u("홍길동"), u("서울 종로구 신당동 123"), {}),
              "1234" + tail);
    EXPECT_EQ(Line(9999, u("123-456"), u("홍길동"), u("서울 종로구 신당동 123"), {}),
              "9999" + tail);
}

struct ColumnCase {
    const char* zip;
    const char* name;
    const char* address;
    QByteArray zipColumn, nameColumn, addressColumn;
};

TEST(RegisteredMailLine, EveryValueIsCutOrPaddedToItsColumn) {
    const QString a70 = QString(35, QChar(u'가'));  // exactly 70 bytes
    const ColumnCase cases[] = {
        // Postal codes: empty, short, long: the name column stays at byte 16.
        {"", "홍길동", "서울 종로구 신당동", spaces(7), cp("홍길동") + spaces(24),
         cp("신당동") + spaces(64)},
        {"12345", "홍길동", "", "12345  ", cp("홍길동") + spaces(24), spaces(70)},
        {"123-4567", "홍길동", "", "123-456", cp("홍길동") + spaces(24), spaces(70)},
        // A 31-byte name is cut at the character that crosses byte 30.
        {"123-456", "A가나다라마바사아자차카타파하거", "", "123-456",
         "A" + cp("가나다라마바사아자차카타파하") + " ", spaces(70)},
        {"123-456", "가나다라마바사아자차카타파하거A", "", "123-456",
         cp("가나다라마바사아자차카타파하거"), spaces(70)},
        // Fewer than three words: the address whole.
        {"123-456", "", "서울 종로구", "123-456", spaces(30), cp("서울 종로구") + spaces(59)},
    };
    for (const ColumnCase& c : cases) {
        const QByteArray line = Line(1, u(c.zip), u(c.name), u(c.address), {});
        ASSERT_EQ(line.size(), kLineBytes) << c.zip << c.name;
        EXPECT_EQ(line.mid(6, 7), c.zipColumn) << c.zip;
        EXPECT_EQ(line.mid(15, 30), c.nameColumn) << c.name;
        EXPECT_EQ(line.mid(47, 70), c.addressColumn) << c.address;
        EXPECT_EQ(line.mid(13, 2) + line.mid(45, 2), "    ");
    }
    // An over-long address: cut before the character crossing byte 70.
    const QByteArray line = Line(1, u("123-456"), u("이"), u("서울 종로구 A") + a70, {});
    EXPECT_EQ(line.size(), kLineBytes);
    EXPECT_EQ(line.mid(47, 70), "A" + *EncodeCp949(QString(34, QChar(u'가'))) + " ");
}

TEST(RegisteredMailLine, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    bool lossy = false;
    Line(1, u("123-456"), u("홍길동"), u("서울 종로구 신당동"), {}, &lossy);
    EXPECT_FALSE(lossy);
    const QByteArray line = Line(1, u("123-456"), u("홍😀동"), u("서울 종로구 신당동"), {}, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_EQ(line.size(), kLineBytes);
    EXPECT_EQ(line.mid(15, 30), cp("홍") + "?" + cp("동") + spaces(25));
    EXPECT_EQ(PadToWidth(u("똠방각하"), 10), cp("똠방각하") + spaces(2));
}

class RegisteredMailWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    Result write(const std::vector<QStringList>& rows, const QString& path) {
        list = MakeList({}, {u("이름"), u("주소"), u("상세주소"), u("우편번호")}, rows);
        auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY [wlIndex]"));
        EXPECT_TRUE(rs);
        progress.clear();
        return Write(*rs, {u("우편번호"), u("이름"), u("주소"), u("상세주소")}, path,
                     [this](qint64 n) { progress << n; });
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    std::unique_ptr<db::Database> list;
    QList<qint64> progress;
};

TEST_F(RegisteredMailWrite, WritesEveryRecordInOrder) {
    const QString path = dir.filePath(QStringLiteral("darang.sam"));
    std::vector<QStringList> rows(
        7, {u("홍길동"), u("서울 종로구"), u("신당동 123"), u("１２３－４５６")});
    rows[2] = {u("김😀"), u("서울 중구 신당동"), {}, u("100-451")};
    const Result r = write(rows, path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.records, 7);
    EXPECT_EQ(progress, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    const QByteArray bytes = read(path);
    ASSERT_EQ(bytes.size(), 7 * kLineBytes);
    EXPECT_EQ(bytes.right(kLineBytes), kSeven);
    EXPECT_EQ(bytes.mid(2 * kLineBytes, 15), "   3  100-451  ");
    EXPECT_EQ(r.lossyRecords, QList<qint64>{3});
    EXPECT_TRUE(Message(r).contains(QStringLiteral("레코드 번호: 3")));

    // An empty list gives an empty file.
    const Result none = write({}, path);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.records, 0);
    EXPECT_EQ(read(path), QByteArray());
    EXPECT_TRUE(Message(none).isEmpty());
}

TEST_F(RegisteredMailWrite, RefusesWhatItCannotWriteWholeAndKeepsTheOldFile) {
    const QString path = dir.filePath(QStringLiteral("darang.sam"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // 10,000 records would need a five-column running number.
    const std::vector<QStringList> many(10000, {u("홍"), u("서울 중구 신당동"), {}, u("100-451")});
    const Result r = write(many, path);
    EXPECT_EQ(r.status, Result::Status::TooManyRecords);
    EXPECT_EQ(r.records, 10000);
    EXPECT_TRUE(Message(r).contains(QStringLiteral("9,999"))) << Message(r).toStdString();
    EXPECT_EQ(read(path), "old");
    EXPECT_TRUE(progress.isEmpty());

    const std::vector<QStringList> limit(9999, {u("홍"), u("서울 중구 신당동"), {}, u("100-451")});
    const Result fits = write(limit, path);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(read(path).size(), 9999 * kLineBytes);

    // A folder that does not exist: the system's error, no file.
    const QString nowhere = dir.filePath(QStringLiteral("없는폴더/darang.sam"));
    const Result failed = write({{u("홍"), u("서울 중구 신당동"), {}, u("100-451")}}, nowhere);
    EXPECT_EQ(failed.status, Result::Status::WriteFailed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_TRUE(Message(failed).contains(failed.error));
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(RegisteredMailTool, WritesTheFileOfAListFile) {
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("목록.adb"));
    const QString out = dir.filePath(QStringLiteral("darang.sam"));
    ASSERT_TRUE(MakeList(listPath, {u("이름"), u("주소"), u("주소2"), u("우편번호")},
                         {{u("가"), u("서울 중구"), u("신당동 1"), u("100-451")},
                          {u("홍길동"), u("서울 종로구"), u("신당동 123"), u("１２３－４５６")}}));
    QProcess p;
    p.start(QStringLiteral(TAVLO_ZIP_EXE),
            {QStringLiteral("darang"), listPath, QStringLiteral("-o"), out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              u("2개의 데이타를 기록했습니다."));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 2 * kLineBytes);
    EXPECT_EQ(bytes.mid(kLineBytes), QByteArray("   2") + kSeven.mid(4));

    // Wrong usage and a missing field.
    p.start(QStringLiteral(TAVLO_ZIP_EXE), {QStringLiteral("darang"), listPath});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    p.start(QStringLiteral(TAVLO_ZIP_EXE),
            {QStringLiteral("darang"), listPath, QStringLiteral("-o"), out,
             QStringLiteral("--name"), u("성명")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(u("성명")));
}

}  // namespace
