/*
 * Checks RoadBatchFill and the tavlo-zip fill command against a road table imported from the
 * invented rows. Each test builds a Fixture: the rows are imported into ROADZIP.DB and opened in a
 * RoadFinder, and a list whose 주소 column cycles through kLots is written beside it. The fill runs
 * inside a transaction on the list, through a recordset over DATA1. The filled columns are then
 * read back and compared with kLots, whose final two entries are the rows expected to fail.
 */
#include "PostalFixtures.h"
#include "RoadFixtures.h"
#include "postal/RoadBatchFill.h"
#include "postal/RoadFinder.h"
#include "postal/RoadTableImport.h"
#include "postal/WideDigits.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Turns a UTF-8 literal into a QString; the Korean literals in these tests rely on the source
// being UTF-8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Column names of the test list, in the order Fixture::make gives each row's values.
const QStringList kFields{u("이름"), u("주소"), u("우편번호"), u("도로명주소")};

// Lot addresses of the invented rows with the road-name addresses they convert to; the last
// two are ambiguous and unknown.
const char* kLots[][3] = {
    {"서울 중구 태평로1가 31", "04524", "서울특별시 중구 세종대로 110 (태평로1가)"},
    {"중구 신당동 432-1041 101동 202호", "04529",
     "서울특별시 중구 다산로 32 (신당동, 남산타운아파트)"},
    {"홍천군 서석면 풍암리 산 45-3", "25150", "강원특별자치도 홍천군 서석면 구룡령로 5000-3"},
    {"전북 고창군 고창읍 읍내리 200-1", "56410", "전라북도 고창군 고창읍 중앙로 1"},
    {"세종대로 지하 12", "04526", "서울특별시 중구 세종대로 지하 12 (태평로1가)"},
    {"중앙로 7", "00000", ""},
    {"서울 중구 없는동 1", "00000", ""},
};
// Seven lots; row i uses lot i modulo this count.
constexpr int kLotCount = int(std::size(kLots));

// Members are destroyed in reverse order, so the finder closes its database before the temporary
// directory is removed.
struct Fixture {
    QTemporaryDir dir;
    RoadFinder finder;
    QString listPath;
    // Returns false at the first step that fails, and each test asserts on it. Row i gets its
    // index as the name, lot kLots[i % kLotCount] as the address, and empty code and road-name
    // fields for the fill to write.
    bool make(int records) {
        const QString source = dir.filePath(QStringLiteral("invented.txt"));
        const QString database = dir.filePath(QStringLiteral("ROADZIP.DB"));
        if (!WriteBytes(source, InventedRoadRows()) || !ImportRoadTable({source}, database).ok)
            return false;
        if (!finder.Open(database)) return false;
        std::vector<QStringList> rows;
        for (int i = 0; i < records; ++i)
            rows.push_back({QString::number(i), u(kLots[i % kLotCount][0]), QString(), QString()});
        listPath = dir.filePath(QStringLiteral("list.adb"));
        return MakeList(listPath, kFields, rows) != nullptr;
    }
};

TEST(RoadBatchFill, ConvertsAThousandLotAddressesToRoadNameAddresses) {
    Fixture f;
    ASSERT_TRUE(f.make(1000));
    auto list = db::Database::Open(f.listPath);
    ASSERT_TRUE(list);
    // The transaction is begun before the recordset is opened, and the recordset is closed before
    // the commit.
    ASSERT_TRUE(list->BeginTrans().ok());
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    ASSERT_TRUE(rs);
    RoadFillOptions o;
    o.addressField = u("주소");
    o.zipField = u("우편번호");
    o.roadField = u("도로명주소");
    const RoadFillResult r = RoadBatchFill(f.finder, *rs, o);
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    rs->Close();
    ASSERT_TRUE(list->CommitTrans().ok());
    const QStringList zips = ListColumn(*list, u("우편번호"));
    const QStringList roads = ListColumn(*list, u("도로명주소"));
    ASSERT_EQ(zips.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        // Unfound rows are expected to hold 00000 and an empty road-name address.
        EXPECT_EQ(zips[i], u(kLots[i % kLotCount][1])) << i;
        EXPECT_EQ(roads[i], u(kLots[i % kLotCount][2])) << i;
    }
    // Worked: 1000 / 7 = 142 whole cycles with two misses each, 284. The remaining 6 rows are
    // indices 0 to 5, which reach the ambiguous lot at index 5 once more, so max(0, 6 - 5) = 1.
    // That makes misses 285 and found 715.
    const qint64 misses = 2 * (1000 / kLotCount) + std::max(0, 1000 % kLotCount - 5);
    EXPECT_EQ(r.failed, misses);
    EXPECT_EQ(r.found, 1000 - misses);
}

// A full disk stops the run at once; the list's transaction is rolled back and nothing of the
// run is left in the list.
TEST(RoadBatchFill, AFullDiskStopsTheRunAndLeavesTheListAsItWas) {
    Fixture f;
    ASSERT_TRUE(f.make(1000));
    auto list = db::Database::Open(f.listPath);
    ASSERT_TRUE(list);
    const QStringList before = ListColumn(*list, u("도로명주소"));
    const int pages = list->QueryValue(QStringLiteral("PRAGMA page_count")).toInt();
    // SQLite's max_page_count caps the file at three pages beyond its present size, so the fill's
    // writes soon run out of room and report disk full.
    list->QueryValue(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 3));
    ASSERT_TRUE(list->BeginTrans().ok());
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    ASSERT_TRUE(rs);
    RoadFillOptions o;
    o.addressField = u("주소");
    o.zipField = u("우편번호");
    o.roadField = u("도로명주소");
    o.wide = true;
    const RoadFillResult r = RoadBatchFill(f.finder, *rs, o);
    EXPECT_EQ(r.error.number, db::kDiskFull) << r.error.description.toStdString();
    // A count below 1000 shows the run stopped before the last row.
    EXPECT_LT(r.found + r.failed, 1000);
    rs->Close();
    list->Rollback();
    EXPECT_EQ(ListColumn(*list, u("도로명주소")), before);
    // The fixture wrote every code empty, so after the rollback all 1000 must still be empty.
    EXPECT_EQ(ListColumn(*list, u("우편번호")), QStringList(1000, QString()));
}

TEST(RoadBatchFill, TavloZipFillsFiveDigitCodesByDefaultOnceTheTableIsLoaded) {
    Fixture f;
    ASSERT_TRUE(f.make(kLotCount));
    // The road-name table beside ZIP.MDB makes the five-digit system the default.
    const QString zip = f.dir.filePath(QStringLiteral("ZIP.MDB"));
    // ZIP.MDB is what the tool gets with --db; ROADZIP.DB already sits in the same directory from
    // the fixture.
    ASSERT_TRUE(MakeSampleZipDatabase(zip));
    QProcess p;
    p.start(QStringLiteral(TAVLO_ZIP_EXE),
            {QStringLiteral("--db"), zip, QStringLiteral("fill"), f.listPath,
             QStringLiteral("--road-address"), u("도로명주소"), QStringLiteral("--wide")});
    // Waits up to 60 seconds for the tool to finish.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    auto list = db::Database::Open(f.listPath);
    const QStringList zips = ListColumn(*list, u("우편번호"));
    const QStringList roads = ListColumn(*list, u("도로명주소"));
    for (int i = 0; i < kLotCount; ++i) {
        // --wide makes the tool write the codes in wide digits, compared here through
        // ToWideDigits.
        EXPECT_EQ(zips[i], ToWideDigits(u(kLots[i][1]))) << i;
        EXPECT_EQ(roads[i], u(kLots[i][2])) << i;
    }
    // --system six takes the six-digit table: six-digit codes (or its not-found value).
    p.start(QStringLiteral(TAVLO_ZIP_EXE),
            {QStringLiteral("--db"), zip, QStringLiteral("fill"), f.listPath,
             QStringLiteral("--system"), QStringLiteral("six"), QStringLiteral("--replace")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // After --replace, every code, found or not, must have the form of three digits, a dash and
    // three digits; the list opened before this run is used to read it.
    for (const QString& code : ListColumn(*list, u("우편번호")))
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3}-\\d{3}$")).match(code).hasMatch())
            << code.toStdString();
}

}  // namespace
