/*
 * Checks ImportRoadTable and the tavlo-zip import-road and find commands. Sources are written from
 * the fixture rows in UTF-8 or CP949, or from a good line with one column replaced. Results are
 * checked through a RoadFinder opened on the produced database, its row count, and a SHA-256 hash
 * of the file, which must be unchanged after each refused or stopped import. The tool runs as a
 * child process and is judged by its exit code and output streams.
 */
#include "RoadFixtures.h"
#include "postal/RoadFinder.h"
#include "postal/RoadTableImport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A missing or unreadable file hashes as an empty array, so a vanished database fails the
// comparison.
QByteArray hashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Gives -1 when the file does not open as a road database.
qint64 rowsIn(const QString& database) {
    RoadFinder finder;
    return finder.Open(database) ? finder.RowCount() : -1;
}

// A good line of the layout with one column replaced.
QByteArray lineWith(int column, const QByteArray& value) {
    // chopped(1) drops the line feed before splitting on |; column indexes follow RoadHeaderLine.
    QList<QByteArray> f = RoadLine("04524", "서울특별시", "중구", "", "111402005001", "세종대로", 0,
                                   110, 0, "", "1114010300", "태평로1가", "", 0, 31, 0)
                              .chopped(1)
                              .split('|');
    f[column] = value;
    return f.join('|') + '\n';
}

TEST(RoadTableImport, ReadsUtf8AndCp949Alike) {
    QTemporaryDir dir;
    // The same rows in each encoding must load to 21 rows and the same canonical address, each
    // into its own database.
    for (bool cp949 : {false, true}) {
        const QString source =
            dir.filePath(cp949 ? QStringLiteral("cp949.txt") : QStringLiteral("utf8.txt"));
        const QByteArray text = InventedRoadRows();
        ASSERT_TRUE(WriteBytes(source, cp949 ? ToCp949(text) : text));
        const QString database =
            dir.filePath(cp949 ? QStringLiteral("a.db") : QStringLiteral("b.db"));
        const RoadImportResult r = ImportRoadTable({source}, database);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rows, 21);
        RoadFinder finder;
        ASSERT_TRUE(finder.Open(database));
        const RoadFinder::Result found = finder.Find(u("서울 중구 세종대로 110"));
        ASSERT_EQ(found.addresses.size(), 1u) << cp949;
        EXPECT_EQ(found.addresses[0].road, u("서울특별시 중구 세종대로 110 (태평로1가)"));
    }
}

// Each refused file is named with the line at fault, and the database loaded before stays as it
// was, byte for byte.
TEST(RoadTableImport, RefusesBadLinesAndKeepsTheOldTable) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    ASSERT_TRUE(WriteBytes(good, InventedRoadRows()));
    const QString database = dir.filePath(QStringLiteral("ROADZIP.DB"));
    // The good table whose bytes every refused import must leave alone.
    ASSERT_TRUE(ImportRoadTable({good}, database).ok);
    const QByteArray before = hashOf(database);
    const QByteArray head = RoadHeaderLine() + lineWith(0, "04524");

    // The columns case turns |0|110| into |0|110|0|, adding one field after the building main
    // number, 27 in all. The long line is 5000 bytes with no separator, and the encoding case puts
    // a CP949 row after UTF-8 lines. The empty case has only the header, so it names no line, and
    // its empty line text matches any message.
    const struct {
        const char* name;
        QByteArray text;
        const char* line;
        const char* why;
    } cases[] = {
        {"columns", head + lineWith(0, "04524").replace("|0|110|", "|0|110|0|"), "line 3",
         "expected 26 columns"},
        {"code", head + lineWith(0, "4524"), "line 3", "five-digit postal code"},
        {"code letters", head + lineWith(0, "0452A"), "line 3", "five-digit postal code"},
        {"road code", head + lineWith(7, "11140"), "line 3", "12-digit road code"},
        {"underground", head + lineWith(10, "2"), "line 3", "neither 0 nor 1"},
        {"building id", head + lineWith(13, "123"), "line 3", "25-digit building number"},
        {"control", head + lineWith(8, "세종\x01대로"), "line 3", "control character"},
        {"tab", head + lineWith(8, "세종\t대로"), "line 3", "control character"},
        {"unterminated", head + lineWith(0, "04524").chopped(1), "line 3", "no line end"},
        {"cut short", head + lineWith(0, "04524").left(40), "line 3", "no line end"},
        {"long line", head + QByteArray(5000, 'x') + '\n', "line 3", "longer than"},
        {"encoding", head + ToCp949(lineWith(8, "세종대로")), "line 3", "not UTF-8"},
        {"empty", RoadHeaderLine(), "", "holds no address rows"},
    };
    // Each case writes the same bad.txt again, replacing the previous case's text.
    for (const auto& c : cases) {
        const QString bad = dir.filePath(QStringLiteral("bad.txt"));
        ASSERT_TRUE(WriteBytes(bad, c.text));
        // The good file comes first, so refusing the bad one must drop its rows too: rows stays 0.
        const RoadImportResult r = ImportRoadTable({good, bad}, database);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.rows, 0) << c.name;
        EXPECT_TRUE(r.error.startsWith(bad)) << c.name << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(u(c.line))) << c.name << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(u(c.why))) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(hashOf(database), before) << c.name;
        // No file named after the database with .new added may be left behind.
        EXPECT_FALSE(QFile::exists(database + QStringLiteral(".new"))) << c.name;
    }
    EXPECT_EQ(rowsIn(database), 21);
}

TEST(RoadTableImport, AStopLeavesTheOldTable) {
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    ASSERT_TRUE(WriteBytes(small, InventedRoadRows()));
    const QString database = dir.filePath(QStringLiteral("ROADZIP.DB"));
    ASSERT_TRUE(ImportRoadTable({small}, database).ok);
    const QByteArray before = hashOf(database);
    // Enough rows for the importer to ask whether to stop.
    QByteArray many = RoadHeaderLine();
    // Varying the building main number from 1 to 25000 makes every row distinct.
    for (int i = 0; i < 25000; ++i) many += lineWith(11, QByteArray::number(i + 1));
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    ASSERT_TRUE(WriteBytes(big, many));
    // The stop callback always answers yes; the third argument is left at its default.
    const RoadImportResult r = ImportRoadTable({big}, database, {}, [] { return true; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.interrupted);
    EXPECT_EQ(hashOf(database), before);
    // Without a stop the same file loads, replacing the old rows.
    const RoadImportResult all = ImportRoadTable({big, small}, database);
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    // This is 25000 plus the small file's 21. The old 21 rows are not added again, which would
    // give 25042, so the load replaces rather than appends.
    EXPECT_EQ(rowsIn(database), 25021);
}

struct ToolRun {
    int code = -1;
    QString out, err;
};

// Runs the tool and allows it up to 60 seconds; an exit that is not normal is reported as code -1.
ToolRun tavloZip(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVLO_ZIP_EXE), args);
    p.waitForFinished(60000);
    ToolRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(RoadTableImport, TavloZipLoadsBesideZipMdbAndFindsRoadAddresses) {
    QTemporaryDir dir;
    // ZIP.MDB is never created; it only fixes the directory where ROADZIP.DB is written.
    const QString zip = dir.filePath(QStringLiteral("ZIP.MDB"));
    const QString source = dir.filePath(QStringLiteral("seoul.txt"));
    // The tool gets CP949 input here.
    ASSERT_TRUE(WriteBytes(source, ToCp949(InventedRoadRows())));
    ToolRun r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("import-road"), source});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ROADZIP.DB"))));
    EXPECT_FALSE(QFile::exists(zip));  // the six-digit database is not touched

    // The lookup is given as separate province, district, road and number arguments.
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"), QStringLiteral("--road"),
                  u("서울"), u("중구"), u("세종대로"), QStringLiteral("110-5")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // A found address prints as code, road-name address and lot address, separated by tabs and
    // ended by a line feed.
    EXPECT_EQ(r.out, u("04525\t서울특별시 중구 세종대로 110-5 (태평로1가)\t서울특별시 중구 "
                       "태평로1가 31-2\n"));

    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("find"), QStringLiteral("--road"),
                  u("없는로 1")});
    // An address that is not found exits 1, with nothing on standard output and a message on
    // standard error.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());

    // A refused file: exit 1, the file and line named, the loaded table kept.
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    ASSERT_TRUE(WriteBytes(bad, RoadHeaderLine() + lineWith(0, "1234")));
    r = tavloZip({QStringLiteral("--db"), zip, QStringLiteral("import-road"), bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(bad + QStringLiteral(", line 2"))) << r.err.toStdString();
    // The 21 rows from the first import remain.
    EXPECT_EQ(rowsIn(dir.filePath(QStringLiteral("ROADZIP.DB"))), 21);
}

}  // namespace
