/*
 * Checks RoadFinder lookups over a road table imported once for the whole suite from the invented
 * rows. SetUpTestSuite imports the rows into ROADZIP.DB in a temporary directory and opens one
 * shared finder; each TEST_F reads through it, and TearDownTestSuite frees it. The cases cover
 * Find over many spellings of each address, the canonical road and lot forms, FindOne's refusal of
 * ambiguous input, and the province, district and road listings. They also cover province name
 * mapping, refusal of files that are not road databases, and reopening one finder on another file.
 */
#include "RoadFixtures.h"
#include "postal/RoadFinder.h"
#include "postal/RoadTableImport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Fixture state is static so the import runs once per suite rather than once per test.
class RoadFinderTest : public ::testing::Test {
protected:
    // ASSERT_TRUE in this void function returns from it at the first failure.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const QString source = dir->filePath(QStringLiteral("invented.txt"));
        ASSERT_TRUE(WriteBytes(source, InventedRoadRows()));
        database = dir->filePath(QStringLiteral("ROADZIP.DB"));
        const RoadImportResult r = ImportRoadTable({source}, database);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        finder = new RoadFinder;
        QString why;
        ASSERT_TRUE(finder->Open(database, &why)) << why.toStdString();
    }
    // The finder is deleted before the directory that holds its database.
    static void TearDownTestSuite() {
        delete finder;
        delete dir;
    }
    static QTemporaryDir* dir;
    static QString database;
    static RoadFinder* finder;
};
QTemporaryDir* RoadFinderTest::dir = nullptr;
QString RoadFinderTest::database;
RoadFinder* RoadFinderTest::finder = nullptr;

// One input and the codes Find should give for it. anyOrder marks inputs whose matches have no
// fixed ranking, so only the set of codes is compared.
struct Case {
    const char* input;
    const char* zips;  // expected codes, best first, separated by spaces; "" for none
    bool anyOrder = false;
};

// Both systems, short and renamed provinces, 지하, 산, sub-numbers, building names, missing and
// doubled spaces, ambiguous and unknown input.
const Case kCases[] = {
    {"세종대로 110", "04524"},
    {"중구 세종대로 110", "04524"},
    {"서울 중구 세종대로 110", "04524"},
    {"서울특별시 중구 세종대로 110", "04524"},
    {"서울시 중구 세종대로 110", "04524"},
    {"서울 중구 세종대로 110-5", "04525"},
    {"세종대로110-5", "04525"},
    {"서울중구세종대로110", "04524"},
    {"  서울   중구  세종대로   110 ", "04524"},
    {"세종대로 지하 12", "04526"},
    {"세종대로지하12", "04526"},
    {"세종대로23길 54", "04527"},
    {"중구 세종대로23길54", "04527"},
    {"강남대로94길 15", "06134"},
    {"서울 강남구 강남대로94길 15", "06134"},
    {"중구 태평로1가 31", "04524"},
    {"태평로1가 31-2", "04525"},
    {"서울 중구 태평로2가 70-1", "04527"},
    {"회현동1가 산 1-2", "04530"},
    {"회현동1가 산1-2", "04530"},
    {"신당동 432-1041", "04529"},
    {"다산로 32", "04529"},
    {"남산타운아파트", "04529"},
    {"서울 중구 남산타운아파트", "04529"},
    {"을지빌딩", "04528"},
    {"을지로 100", "04528"},
    {"판교센터", "13529"},
    {"봇들마을7단지아파트", "13530"},
    {"경기 성남시 분당구 판교역로 166", "13529"},
    {"분당구 판교역로 166", "13529"},
    {"성남시 판교역로 146", "13530"},
    {"경기도 성남시분당구 판교역로166", "13529"},
    {"중앙로 7", "04531 48940 61470 12750", true},
    {"중구 중앙로 7", "04531 48940", true},
    {"부산 중앙로 7", "48940"},
    {"부산광역시 중구 중앙로 7", "48940"},
    {"광주 중앙로 7", "61470 12750", true},
    {"광주광역시 중앙로 7", "61470"},
    {"경기 광주 중앙로 7", "12750"},
    {"경기도 광주시 중앙로 7", "12750"},
    {"강원 홍천군 홍천읍 홍천로 100", "25110"},
    {"강원도 홍천군 홍천로 100", "25110"},
    {"강원특별자치도 홍천 홍천로 100-2", "25111"},
    {"홍천군 홍천읍 희망리 100", "25110"},
    {"홍천읍 희망리 100-2", "25111"},
    {"서석면 풍암리 산 45-3", "25150"},
    {"홍천군 구룡령로 5000-3", "25150"},
    {"전북특별자치도 고창군 고창읍 중앙로 1", "56410"},
    {"전북 고창군 중앙로 1", "56410"},
    {"전라북도 고창군 고창읍 읍내리 200-1", "56410"},
    {"고창군 무장면 성내리 산 7", "56420"},
    {"무장면 성내리 산7번지", "56420"},
    {"세종 한누리대로 2130", "30100"},
    {"세종특별자치시 보람동 600", "30100"},
    {"세종시청", "30100"},
    {"서울특별시 중구 세종대로 110 (태평로1가)", "04524"},
    {"세종대로 １１０", "04524"},
    {"부산 세종대로 110", ""},
    {"종로구 세종대로 110", ""},
    {"경남 중앙로 7", ""},
    {"서울 중구 없는로 5", ""},
    {"세종대로 9999", ""},
    {"세종대로 110-9", ""},
    {"회현동1가 1-2", ""},
    {"아무말", ""},
    {"세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종"
     "대로"
     "세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로"
     "세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로"
     "세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로세종대로 110",
     ""},
    {"", ""},
};

TEST_F(RoadFinderTest, FindsTheCodesOfEveryKindOfInput) {
    // Keeps the case table from shrinking below fifty entries.
    ASSERT_GE(std::size(kCases), 50u);
    for (const Case& c : kCases) {
        const RoadFinder::Result r = finder->Find(u(c.input));
        // Even empty, unknown and overlong input must come back ok, only with no addresses.
        ASSERT_TRUE(r.ok) << c.input << ": " << r.error.toStdString();
        QStringList zips;
        for (const RoadAddress& a : r.addresses) zips << a.zip;
        // SkipEmptyParts makes an empty expected string an empty list.
        QStringList expected = u(c.zips).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (c.anyOrder) {
            zips.sort();
            expected.sort();
        }
        EXPECT_EQ(zips, expected) << c.input;
    }
}

// The canonical forms: 법정동 and an apartment's name in the parentheses of a 동 area, none in a
// 읍면 area; 지하, sub-numbers and 산 in both addresses.
TEST_F(RoadFinderTest, WritesAddressesAsThePostOfficeDoes) {
    // Each case is an input with the road-name and lot forms expected for its single match.
    const struct {
        const char* input;
        const char* road;
        const char* lot;
    } cases[] = {
        {"세종대로 110", "서울특별시 중구 세종대로 110 (태평로1가)",
         "서울특별시 중구 태평로1가 31"},
        {"세종대로 110-5", "서울특별시 중구 세종대로 110-5 (태평로1가)",
         "서울특별시 중구 태평로1가 31-2"},
        {"세종대로 지하 12", "서울특별시 중구 세종대로 지하 12 (태평로1가)",
         "서울특별시 중구 태평로1가 60"},
        {"다산로 32", "서울특별시 중구 다산로 32 (신당동, 남산타운아파트)",
         "서울특별시 중구 신당동 432-1041"},
        {"퇴계로 50", "서울특별시 중구 퇴계로 50 (회현동1가)", "서울특별시 중구 회현동1가 산 1-2"},
        {"홍천로 100", "강원특별자치도 홍천군 홍천읍 홍천로 100",
         "강원특별자치도 홍천군 홍천읍 희망리 100"},
        {"구룡령로 5000-3", "강원특별자치도 홍천군 서석면 구룡령로 5000-3",
         "강원특별자치도 홍천군 서석면 풍암리 산 45-3"},
        {"판교역로 146", "경기도 성남시 분당구 판교역로 146 (삼평동, 봇들마을7단지아파트)",
         "경기도 성남시 분당구 삼평동 625"},
        {"한누리대로 2130", "세종특별자치시 한누리대로 2130 (보람동)", "세종특별자치시 보람동 600"},
    };
    for (const auto& c : cases) {
        const RoadFinder::Result r = finder->Find(u(c.input));
        // Each input here names one address, so exactly one result is required before its forms
        // are compared.
        ASSERT_EQ(r.addresses.size(), 1u) << c.input;
        EXPECT_EQ(r.addresses[0].road, u(c.road)) << c.input;
        EXPECT_EQ(r.addresses[0].lot, u(c.lot)) << c.input;
    }
}

TEST_F(RoadFinderTest, FindOneRefusesAmbiguousInput) {
    bool ambiguous = false;
    // FindOne on a road found in four provinces sets ambiguous and returns no address rather than
    // picking one.
    RoadFinder::Result r = finder->FindOne(u("중앙로 7"), &ambiguous);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(ambiguous);
    EXPECT_TRUE(r.addresses.empty());
    // The flag is written again on each call: naming the province narrows the road to one row, and
    // ambiguous goes back to false.
    r = finder->FindOne(u("부산 중앙로 7"), &ambiguous);
    EXPECT_FALSE(ambiguous);
    ASSERT_EQ(r.addresses.size(), 1u);
    EXPECT_EQ(r.addresses[0].zip, QStringLiteral("48940"));
}

TEST_F(RoadFinderTest, TreeListsProvincesDistrictsAndRoads) {
    EXPECT_TRUE(finder->Provinces().contains(u("서울특별시")));
    const QStringList districts = finder->Districts(u("강원특별자치도"));
    // Districts come back as 시군구 and 읍면 joined by a space, one entry per pair however many rows
    // share it, in code point order.
    EXPECT_EQ(districts, QStringList({u("홍천군 서석면"), u("홍천군 홍천읍")}));
    // These are the six roads of Seoul's 중구 in the invented rows; 세종대로 is listed once though three
    // rows carry it.
    EXPECT_EQ(finder->Roads(u("서울특별시"), u("중구")),
              QStringList({u("다산로"), u("세종대로"), u("세종대로23길"), u("을지로"), u("중앙로"),
                           u("퇴계로")}));
    // 21 is the number of RoadLine rows in InventedRoadRows.
    EXPECT_EQ(finder->RowCount(), 21);
}

TEST(RoadFinder, ProvinceNamesIncludeTheRenamedOnes) {
    const char* cases[][2] = {
        {"서울", "서울특별시"},     {"서울시", "서울특별시"},       {"강원도", "강원특별자치도"},
        {"강원", "강원특별자치도"}, {"전라북도", "전북특별자치도"}, {"전북", "전북특별자치도"},
        {"경기", "경기도"},         {"제주도", "제주특별자치도"},   {"나라", ""}};
    // ProvinceName is static and needs no open file. It maps short and former names to the current
    // full name, and an unknown name gives an empty string.
    for (const auto& c : cases) EXPECT_EQ(RoadFinder::ProvinceName(u(c[0])), u(c[1])) << c[0];
}

TEST(RoadFinder, OpenRefusesWhatIsNotARoadDatabase) {
    QTemporaryDir dir;
    RoadFinder finder;
    QString why;
    // A missing file fails and sets why.
    EXPECT_FALSE(finder.Open(dir.filePath(QStringLiteral("missing.db")), &why));
    EXPECT_FALSE(why.isEmpty());
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    ASSERT_TRUE(WriteBytes(junk, "not a database at all, just some text\n"));
    // A text file fails too, and the failed open leaves the finder closed.
    EXPECT_FALSE(finder.Open(junk, &why));
    EXPECT_FALSE(finder.IsOpen());
}

}  // namespace

// The names looked up are kept between lookups; opening another file answers from that file.
TEST_F(RoadFinderTest, AnswersFromTheFileItHasOpenAfterReopening) {
    // A second finder on the suite's database, so the shared one is not reopened.
    RoadFinder reused;
    ASSERT_TRUE(reused.Open(database));
    const char* inputs[] = {"서울 중구 세종대로 110", "중구 태평로1가 31"};
    for (const char* input : inputs) {
        const RoadFinder::Result r = reused.FindOne(u(input));
        ASSERT_EQ(r.addresses.size(), 1u) << input;
        EXPECT_EQ(r.addresses[0].zip, QStringLiteral("04524")) << input;
    }
    // INVENTED ROWS: the same road and place under other ids, districts and codes.
    const QString other = dir->filePath(QStringLiteral("OTHER.DB"));
    const QString source = dir->filePath(QStringLiteral("other.txt"));
    ASSERT_TRUE(WriteBytes(
        source, RoadHeaderLine() +
                    RoadLine("10001", "경기도", "가상시", "", "411112000001", "가상로", 0, 1, 0, "",
                             "4111110100", "가상동", "", 0, 1, 0) +
                    RoadLine("04999", "서울특별시", "중구", "", "111402005001", "세종대로", 0, 110,
                             0, "", "1114010300", "태평로1가", "", 0, 31, 0)));
    ASSERT_TRUE(ImportRoadTable({source}, other).ok);
    // After reopening, both inputs must resolve to 04999, so nothing kept from the first file may
    // supply the earlier code.
    ASSERT_TRUE(reused.Open(other));
    for (const char* input : inputs) {
        const RoadFinder::Result r = reused.FindOne(u(input));
        ASSERT_EQ(r.addresses.size(), 1u) << input;
        EXPECT_EQ(r.addresses[0].zip, QStringLiteral("04999")) << input;
        // The canonical form is built from the new file's row and equals the one the first file
        // gives.
        EXPECT_EQ(r.addresses[0].road, u("서울특별시 중구 세종대로 110 (태평로1가)")) << input;
    }
}
