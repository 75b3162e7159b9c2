/*
 * Tests the registered-mail file writer. Line lays out one record as a fixed-width CP949 line: a
 * right-aligned four-digit number, the postal code, the name and the address. Each column is cut
 * or padded by bytes, with two-space gaps between columns and CRLF at the end. Write walks a DATA1
 * recordset from MakeList and takes four fields by name. It reports progress after each record and
 * lists the records CP949 could not fully encode; Message turns the Result into text. Other tests
 * reread the file with an outside Python reader and run the built tool, including on a full disk
 * in a private tmpfs.
 */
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

// Expected CP949 bytes for a literal, taken from EncodeCp949's result.
QByteArray cp(const char* text) {
    return *EncodeCp949(QString::fromUtf8(text));
}

QByteArray spaces(int n) {
    return QByteArray(n, ' ');
}

// The line of the record-7 example; columns of every line start at these bytes.
const QByteArray kSeven = QByteArray("   7  123-456  ") + cp("홍길동") + spaces(24) + "  " +
                          cp("신당동 123") + spaces(60) + "\r\n";
// The columns are number 4, gap 2, code 7, gap 2, name 30, gap 2, address 70 and CRLF 2, which is
// 119 bytes.
static_assert(kLineBytes == 4 + 2 + 7 + 2 + 30 + 2 + 70 + 2);

TEST(RegisteredMailLine, MatchesTheFixedLayoutByteForByte) {
    // Full-width digits and dash become the ASCII 123-456. The address loses its first two words,
    // leaving 신당동 123 in every call below.
    const QString wide = u("１２３－４５６");
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("서울 종로구 신당동 123"), {}), kSeven);
    // The second address field continues the first.
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("서울 종로구"), u("신당동 123")), kSeven);
    // An empty first address leaves the second whole: its first two words are still dropped.
    EXPECT_EQ(Line(7, wide, u("홍길동"), {}, u("서울 종로구 신당동 123")), kSeven);
    // A blank first address counts as empty, and extra spaces around the dropped words do not
    // shift the kept text.
    EXPECT_EQ(Line(7, wide, u("홍길동"), u("  "), u(" 서울  종로구   신당동 123 ")), kSeven);

    // The running number is right-aligned in four bytes. 1234 and 9999 fill it exactly and leave
    // the rest of the line unchanged.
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
    // 35 syllables at two CP949 bytes each fill the 70-byte address column exactly.
    const QString a70 = QString(35, QChar(u'가'));  // exactly 70 bytes
    // Name cut, worked example: A plus 14 syllables is 29 bytes. The 15th syllable would end at
    // byte 31, so it is dropped and one space pads to 30. Without the A, 15 syllables fill exactly
    // 30.
    const ColumnCase cases[] = {
        // Postal codes: empty, short, long: the name column stays at byte 16.
        {"", "홍길동", "서울 종로구 신당동", spaces(7), cp("홍길동") + spaces(24),
         cp("신당동") + spaces(64)},
        {"12345", "홍길동", "", "12345  ", cp("홍길동") + spaces(24), spaces(70)},
        // A five-digit code, also in full-width digits, stands left-aligned.
        {"０４５２４", "홍길동", "", "04524  ", cp("홍길동") + spaces(24), spaces(70)},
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
        // Offsets 13–14 and 45–46 are the gaps after the code and the name, and they must be
        // spaces in every case.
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
    // The emoji has no CP949 code, so it becomes a single ?. The name column is then 2+1+2 bytes
    // plus 25 spaces, and lossy is set.
    const QByteArray line = Line(1, u("123-456"), u("홍😀동"), u("서울 종로구 신당동"), {}, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_EQ(line.size(), kLineBytes);
    EXPECT_EQ(line.mid(15, 30), cp("홍") + "?" + cp("동") + spaces(25));
    // PadToWidth counts bytes, not characters: four syllables are 8 bytes, plus two spaces make
    // 10.
    EXPECT_EQ(PadToWidth(u("똠방각하"), 10), cp("똠방각하") + spaces(2));
}

// Line breaks and tabs in a value (quoted CSV fields and memo fields hold them) become one space
// each: one record stays one line, and the columns keep their bytes.
TEST(RegisteredMailLine, LineBreaksAndTabsBecomeSpaces) {
    const struct {
        const char *zip, *name, *address1, *address2;
        QByteArray zipColumn, nameColumn, addressColumn;
    } cases[] = {
        {"123-456", "홍길동\r\n과장", "서울 종로구 신당동\r\n123", "", "123-456",
         cp("홍길동 과장") + spaces(19), cp("신당동 123") + spaces(60)},
        {"123-456", "홍\n길동", "서울\n종로구\n신당동\n123", "", "123-456",
         cp("홍 길동") + spaces(23), cp("신당동 123") + spaces(60)},
        {"123\t456", "\t홍길동\r", "서울\t종로구", "신당동\r\r123\n", "123 456",
         cp("홍길동") + spaces(24), cp("신당동  123") + spaces(59)},
        {"\r\n123-456", "홍길동\u2028님", "서울 종로구 신당동\v1\f2", "\u2029", "123-456",
         cp("홍길동 님") + spaces(21), cp("신당동 1 2") + spaces(60)},
        // A line break where the column is cut: the cut still falls on a character boundary.
        {"123-456", "가나다라마바사아자차카타파하\r\n거", "", "", "123-456",
         cp("가나다라마바사아자차카타파하 ") + spaces(1), spaces(70)},
    };
    // Each break or tab becomes one space before the address words are split, so a break between
    // words acts as a separator. \r\r gives two spaces, and a leading CRLF in the code is trimmed
    // away.
    for (const auto& c : cases) {
        const QByteArray line = Line(1, u(c.zip), u(c.name), u(c.address1), u(c.address2));
        SCOPED_TRACE(c.name);
        ASSERT_EQ(line.size(), kLineBytes);
        // CR and LF appear only as the last two bytes, so each record stays one line.
        EXPECT_EQ(line.indexOf('\r'), kLineBytes - 2);
        EXPECT_EQ(line.indexOf('\n'), kLineBytes - 1);
        EXPECT_EQ(line.indexOf('\t'), -1);
        EXPECT_EQ(line.mid(6, 7), c.zipColumn);
        EXPECT_EQ(line.mid(15, 30), c.nameColumn);
        EXPECT_EQ(line.mid(47, 70), c.addressColumn);
    }
    // CRLF counts as one break, so two CRLFs give two spaces. U+0085 and DEL each become one space
    // too, while ordinary text passes through unchanged.
    EXPECT_EQ(OneLine(u("a\r\n\r\nb\u0085c\x7f")), u("a  b c "));
    EXPECT_EQ(OneLine(u("그대로 둡니다")), u("그대로 둡니다"));
}

class RegisteredMailWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Each call builds a new in-memory list and opens it in wlIndex order. Write receives the
    // field names in a different order from the table's columns, and progress is reset so it holds
    // only this call's reports.
    Result write(const std::vector<QStringList>& rows, const QString& path) {
        list = MakeList({}, {u("이름"), u("주소"), u("상세주소"), u("우편번호")}, rows);
        auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY [wlIndex]"));
        EXPECT_TRUE(rs);
        progress.clear();
        return Write(*rs, {u("우편번호"), u("이름"), u("주소"), u("상세주소")}, path,
                     [this](qint64 n) { progress << n; });
    }
    // A file that will not open reads as <missing>, which no expected content equals.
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
    // Row 3 has an emoji in its name and a different code.
    rows[2] = {u("김😀"), u("서울 중구 신당동"), {}, u("100-451")};
    const Result r = write(rows, path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.records, 7);
    // Progress is reported once per record, with the number written so far.
    EXPECT_EQ(progress, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    const QByteArray bytes = read(path);
    ASSERT_EQ(bytes.size(), 7 * kLineBytes);
    EXPECT_EQ(bytes.right(kLineBytes), kSeven);
    EXPECT_EQ(bytes.mid(2 * kLineBytes, 15), "   3  100-451  ");
    // Only record 3 lost characters, and the message names it by its record number.
    EXPECT_EQ(r.lossyRecords, QList<qint64>{3});
    EXPECT_TRUE(Message(r).contains(QStringLiteral("레코드 번호: 3")));

    // An empty list gives an empty file.
    const Result none = write({}, path);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.records, 0);
    EXPECT_EQ(read(path), QByteArray());
    EXPECT_TRUE(Message(none).isEmpty());
}

// 52 records, some with line breaks in their values, read back by an independent reader of the
// fixed-width lines (Python's own CP949 codec): 52 lines, each field where the layout puts it.
TEST_F(RegisteredMailWrite, ValuesWithLineBreaksKeepOneLinePerRecord) {
    const QString path = dir.filePath(QStringLiteral("darang.sam"));
    std::vector<QStringList> rows;
    // Every tenth row from 1 has CRLF in its name. Every seventh has CRLF in its address, and
    // every fifth a detail address wrapped in a tab and an LF.
    for (int i = 1; i <= 52; ++i)
        rows.push_back(
            {i % 10 == 1 ? u("홍길동\r\n대리") : u("김철수"),
             i % 7 == 0 ? u("서울 중구\r\n신당동 %1").arg(i) : u("서울 중구 신당동 %1").arg(i),
             i % 5 == 0 ? u("\t101호\n") : QString(), u("100-451")});
    const Result r = write(rows, path);
    ASSERT_TRUE(r.ok()) << Message(r).toStdString();
    EXPECT_EQ(r.records, 52);

    // Splits on CRLF, checks each line's 117 bytes and its gaps, and prints the four columns
    // decoded from CP949, stripped and joined by |.
    const char* reader = R"py(
import sys
data = open(sys.argv[1], 'rb').read()
assert data.endswith(b'\r\n')
lines = data[:-2].split(b'\r\n')
for line in lines:
    assert len(line) == 117, len(line)
    assert b'\n' not in line and b'\r' not in line and b'\t' not in line
    cols = [line[0:4], line[6:13], line[15:45], line[47:117]]
    assert line[4:6] == line[13:15] == line[45:47] == b'  '
    print('|'.join(c.decode('cp949').strip() for c in cols))
)py";
    QProcess py;
    // Needs python3 on the path. The script runs via -c, and the output file is its first
    // argument.
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(reader), path});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 52);
    // Row 7's address break still leaves 신당동 7 after two words are dropped. Rows 10 and 35 gain
    // 101호 as a trailing word, with its tab and LF gone.
    EXPECT_EQ(lines[0], u("1|100-451|홍길동 대리|신당동 1"));
    EXPECT_EQ(lines[6], u("7|100-451|김철수|신당동 7"));
    EXPECT_EQ(lines[9], u("10|100-451|김철수|신당동 10 101호"));
    EXPECT_EQ(lines[34], u("35|100-451|김철수|신당동 35 101호"));
    EXPECT_EQ(lines[51], u("52|100-451|김철수|신당동 52"));
}

TEST_F(RegisteredMailWrite, RefusesWhatItCannotWriteWholeAndKeepsTheOldFile) {
    const QString path = dir.filePath(QStringLiteral("darang.sam"));
    {
        // An existing target, so the refusal can be seen to leave its old bytes alone.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // 10,000 records would need a five-column running number.
    const std::vector<QStringList> many(10000, {u("홍"), u("서울 중구 신당동"), {}, u("100-451")});
    const Result r = write(many, path);
    // The refusal comes before any writing: the result still counts 10,000 records, no progress is
    // reported, and the old file stays.
    EXPECT_EQ(r.status, Result::Status::TooManyRecords);
    EXPECT_EQ(r.records, 10000);
    EXPECT_TRUE(Message(r).contains(QStringLiteral("9,999"))) << Message(r).toStdString();
    EXPECT_EQ(read(path), "old");
    EXPECT_TRUE(progress.isEmpty());

    // 9,999 is the largest count that fits four digits, and it writes in full.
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
    // Runs the built tool with the darang command on a list file on disk. It expects exit 0 and a
    // message counting two records on stdout.
    p.start(QStringLiteral(TAVLO_ZIP_EXE),
            {QStringLiteral("darang"), listPath, QStringLiteral("-o"), out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              u("2개의 데이터를 기록했습니다."));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 2 * kLineBytes);
    // Record 2 matches the record-7 example apart from its number, so kSeven from byte 4 on
    // applies.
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

// A full disk is called that, not an unknown error, and the file there before stays as it was.
// The disk is a tmpfs of 8 KB mounted for the tool alone (a user and mount namespace).
TEST(RegisteredMailTool, FullDiskKeepsTheOldFileAndSaysSo) {
    QProcess probe;
    // Checks whether unshare -rm works here. Without it, the test is skipped rather than failed.
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no user and mount namespaces here for a small disk";
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("목록.adb"));
    // 200 records of 119 bytes make 23,800 bytes, well over the 8 KB disk.
    const std::vector<QStringList> rows(200,
                                        {u("홍길동"), u("서울 중구 신당동"), {}, u("100-451")});
    ASSERT_TRUE(MakeList(listPath, {u("이름"), u("주소"), u("주소2"), u("우편번호")}, rows));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // Inside the namespace, it mounts the 8 KB tmpfs, puts old in the target and runs the tool.
    // The tool's status is caught so set -e doesn't stop the script, and then the status, the
    // file's content and the folder listing are printed.
    const char* script = R"sh(set -e
mount -t tmpfs -o size=8k tmpfs "$1"
printf old > "$1/darang.sam"
status=0
"$2" darang "$3" -o "$1/darang.sam" || status=$?
echo "status=$status"
echo "kept=$(cat "$1/darang.sam")"
echo "files=$(ls "$1" | tr '\n' ' ')"
)sh";
    QProcess p;
    // unshare -rm maps the caller to root in a new user namespace with its own mounts, so mount
    // needs no privileges and the disk ends with the process. sh becomes $0, and disk, tool and
    // list become $1 to $3.
    p.start(QStringLiteral("unshare"),
            {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
             QString::fromUtf8(script), QStringLiteral("sh"), disk, QStringLiteral(TAVLO_ZIP_EXE),
             listPath});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    // The tool exits 1, the old content stays, and darang.sam is the only file listed, so nothing
    // else is left on the full disk.
    EXPECT_TRUE(out.contains(QStringLiteral("status=1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("kept=old\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("files=darang.sam \n"))) << out.toStdString();
    EXPECT_TRUE(err.contains(u("디스크 공간이 부족합니다"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Unknown"))) << err.toStdString();
}

}  // namespace
