#include "PostalFixtures.h"
#include "ScriptedInteraction.h"
#include "postal/ZipWiz.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The finder on the shipped sample of real rows, made in the test from its text sources.
class ShippedSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("ZIP.MDB"));
        ASSERT_TRUE(MakeSampleZipDatabase(path));
        ASSERT_TRUE(finder.SetDBPath(path));
    }
    QTemporaryDir dir;
    QString path;
    ScriptedInteraction ui;
    ZipWiz finder{ui};
};

struct FindCase {
    const char* address;
    int count;
    const char* zip;       // first entry's code
    const char* address2;  // first entry's address (ListAdd), exactly
};

class FindOnSample : public ShippedSample, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOnSample, FindsTheRowsOfAnAddress) {
    const FindCase& c = GetParam();
    finder.Find(u(c.address));
    ASSERT_EQ(finder.ListCount(), c.count)
        << c.address << "\nfirst: " << finder.List(0).toStdString();
    EXPECT_EQ(finder.ListZip(0), u(c.zip)) << c.address;
    EXPECT_EQ(finder.ListAdd(0), u(c.address2)) << c.address;
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FindOnSample,
    ::testing::Values(
        // The place word 신당1동 is stripped to 신당 because a lot number follows.
        FindCase{"서울특별시 중구 신당1동 123", 1, "100-819", "서울 중구 신당5동 123"},
        // A postal code: its row, with the (empty) detail appended after a space.
        FindCase{"100-451", 1, "100-451", "서울 중구 신당1동 "},
        // Post-office boxes: hundred blocks for a bare number, the number itself with 호 or 번지.
        FindCase{"광화문사서함 123", 1, "110-601", "서울 종로구 광화문우체국사서함 123호"},
        FindCase{"광화문 사서함 1234", 1, "110-612", "서울 종로구 광화문우체국사서함 1234호"},
        FindCase{"광화문우체국 사서함 42", 1, "110-600", "서울 종로구 광화문우체국사서함 42호"},
        FindCase{"무역센터사서함 150호", 1, "135-651", "서울 강남구 무역센터우체국사서함 150호"},
        FindCase{"무역센터사서함 99번지", 1, "135-650", "서울 강남구 무역센터우체국사서함 99호"},
        FindCase{"서울영동우체국사서함", 1, "135-660", "서울 강남구 서울영동우체국사서함 "},
        // Apartments: the building number is compared with the row's building range.
        FindCase{"강남구 개포1동 우성3차아파트 3동 201호", 1, "135-807",
                 "서울 강남구 개포1동 우성3차아파트 3동 201호"},
        FindCase{"강남구 개포1동 주공A.P.T. 30동", 1, "135-805",
                 "서울 강남구 개포1동 주공아파트 30동"},
        FindCase{"강남구 개포1동 주공a.p.t 30동", 1, "135-805",
                 "서울 강남구 개포1동 주공아파트 30동"},
        FindCase{"강남구 개포1동 주공apt 90동", 1, "135-807",
                 "서울 강남구 개포1동 주공아파트 90동"},
        FindCase{"강남구 개포1동 주공@ 110동", 1, "135-805",
                 "서울 강남구 개포1동 주공아파트 110동"},
        FindCase{"강남구 개포1동 주공(아) 50동", 1, "135-966",
                 "서울 강남구 개포1동 주공아파트 50동"},
        FindCase{"개포1동 우성3차apt 2동", 1, "135-807", "서울 강남구 개포1동 우성3차아파트 2동"},
        // Lots: mountain lots, lots with sub-numbers, plain ranges.
        // A word the single row already ends with is not appended again (the space stays).
        FindCase{"강남구 도곡1동 산6", 1, "135-857", "서울 강남구 도곡1동 산6 "},
        FindCase{"중구 을지로2가 내외빌딩", 1, "100-787", "서울 중구 을지로2가 내외빌딩 "},
        FindCase{"부산 남구 용호3동 산10", 1, "608-836", "부산 남구 용호3동 산10"},
        FindCase{"부산 동구 범일1동 1415-15", 1, "601-841", "부산 동구 범일1동 1415-15"},
        FindCase{"부산광역시 동구 범일1동 62-2", 1, "601-802", "부산 동구 범일1동 62-2"},
        FindCase{"강원도 동해시 천곡동 500", 1, "240-809", "강원 동해시 천곡동 500"},
        // A district written after its city («고양시 일산동구»).
        FindCase{"경기 고양시 일산동구 식사동 123", 1, "410-820",
                 "경기 고양시 일산동구 식사동 123"},
        // Three words naming a dong exactly: its own row (no building, no range).
        FindCase{"서울 중구 신당1동", 1, "100-451", "서울 중구 신당1동 "},
        // One word: every dong or building that contains it.
        FindCase{"을지로1가", 5, "100-782", "서울 중구 을지로1가 삼성화재빌딩"},
        FindCase{"신당", 73, "100-885", "서울 중구 신당1동 193"},
        // Ri rows: the ri itself and the building on it (several rows stay as they are).
        FindCase{"양평읍 양근리", 2, "476-802", "경기 양평군 양평읍 양근리"}));

TEST_F(ShippedSample, ListAccessorsFollowTheEntryForm) {
    finder.Find(u("100-451"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.List(0), u("100-451\t서울 중구 신당1동 "));
    EXPECT_EQ(finder.ListZip(0), finder.List(0).left(7));
    EXPECT_EQ(finder.ListAdd(0), finder.List(0).mid(8));
    QString zip, zip5 = QStringLiteral("untouched");
    finder.List2(0, zip, zip5);
    EXPECT_EQ(zip, finder.List(0));
    EXPECT_EQ(zip5, QStringLiteral("untouched"));
    // Past the end: empty texts.
    EXPECT_TRUE(finder.List(1).isEmpty());
    EXPECT_TRUE(finder.ListZip(5).isEmpty());
    EXPECT_TRUE(finder.ListAdd(-1).isEmpty());
    EXPECT_EQ(finder.WordCount(), 1);
    finder.Find(u("서울특별시  중구 신당1동   123"));  // double spaces collapse
    EXPECT_EQ(finder.WordCount(), 4);
    finder.Cls();
    EXPECT_EQ(finder.ListCount(), 0);
}

TEST_F(ShippedSample, TellsWhenNothingIsFound) {
    struct Case {
        const char* address;
        const char* message;
        Interaction::Icon icon;
    } cases[] = {
        {"123", "우편번호에 대한 주소를 찾을 수 없습니다.", Interaction::Icon::Warning},
        {"999-999", "우편번호에 대한 주소를 찾을 수 없습니다.", Interaction::Icon::Warning},
        {"가", "두 글자 이상을 입력하셔야 합니다.", Interaction::Icon::Error},
        {"  A  ", "두 글자 이상을 입력하셔야 합니다.", Interaction::Icon::Error},
        {"없는마을", "주소를 찾을 수 없습니다.", Interaction::Icon::Warning},
        {"광화문사서함 호", "주소를 찾을 수 없습니다.", Interaction::Icon::Warning},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        finder.Find(u(c.address));
        EXPECT_EQ(finder.ListCount(), 0) << c.address;
        ASSERT_EQ(ui.shown.size(), 1u) << c.address;  // one message, never two
        EXPECT_EQ(ui.shown[0].text, u(c.message)) << c.address;
        EXPECT_EQ(ui.shown[0].icon, c.icon) << c.address;
    }
    // An empty address returns at once.
    ui.shown.clear();
    finder.Find(QString());
    EXPECT_TRUE(ui.shown.empty());
    // While quiet, none of them is shown.
    finder.SetQuiet(true);
    for (const Case& c : cases) finder.Find(u(c.address));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(ZipWizDatabase, MissingDatabaseIsToldEvenWhenQuiet) {
    ScriptedInteraction ui;
    ZipWiz finder(ui);
    finder.SetQuiet(true);
    EXPECT_FALSE(finder.SetDBPath(QStringLiteral("/nonexistent/ZIP.MDB")));
    EXPECT_EQ(finder.DBPath(), QStringLiteral("/nonexistent/ZIP.MDB"));
    finder.Find(u("신당동"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, u("DBPath 속성이 지정되어 있지 않거나, 지정된 파일이 "
                                  "없습니다.\n먼저 우편번호 데이터베이스의 경로를 지정해 주세요."));
    EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Error);

    ZipWiz unset(ui);
    unset.Find(u("신당동"));
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(unset.ListCount(), 0);
}

TEST(ZipWizDatabase, ProvinceFormsBecomeCanonical) {
    const char* rows[][4] = {
        {"서울", "서울특별시", "서울시", "서울"},
        {"인천", "인천광역시", "인천시", "인천직할시"},
        {"부산", "부산광역시", "부산시", "부산직할시"},
        {"대구", "대구광역시", "대구시", "대구직할시"},
        {"광주", "광주광역시", "광주시", "광주직할시"},
        {"대전", "대전광역시", "대전시", "대전직할시"},
        {"강원", "강원도", "강원도", "강원도"},
        {"경기", "경기도", "경기도", "경기도"},
        {"경남", "경상남도", "경남도", "경남도"},
        {"경북", "경상북도", "경북도", "경북도"},
        {"전남", "전라남도", "전남도", "전남도"},
        {"전북", "전라북도", "전북도", "전북도"},
        {"제주", "제주도", "제주도", "제주도"},
        {"충남", "충청남도", "충남도", "충남도"},
        {"충북", "충청북도", "충북도", "충북도"},
        {"울산", "울산광역시", "울산시", "울산직할시"},
    };
    for (const auto& row : rows)
        for (const char* form : row)
            EXPECT_EQ(ZipWiz::CanonicalProvince(u(form)).value_or(QString()), u(row[0])) << form;
    EXPECT_FALSE(ZipWiz::CanonicalProvince(u("서울특별")));
    EXPECT_FALSE(ZipWiz::CanonicalProvince(u("중구")));
}

struct FindAllCase {
    const char* address;
    int count;
    const char* firstZip;
};

class FindAllOnSample : public ShippedSample, public ::testing::WithParamInterface<FindAllCase> {};

TEST_P(FindAllOnSample, MatchesThePatternsOfWordEndings) {
    finder.SetQuiet(true);
    finder.FindAll(u(GetParam().address));
    EXPECT_EQ(finder.ListCount(), GetParam().count) << GetParam().address;
    EXPECT_EQ(finder.ListZip(0), u(GetParam().firstZip)) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindAllOnSample,
    ::testing::Values(
        FindAllCase{"서울 중구 신당1동 193", 72, "100-885"},  // 시구동: 신당1동 → 신당
        FindAllCase{"서울특별시 중구 을지로1가 10", 13, "100-782"},  // 시구가: 을지로1가 → 을지로
        FindAllCase{"부산 동구 범일1동", 20, "601-751"},             // 시구동
        FindAllCase{"경기도 양평군 양평읍 양근리 5", 41, "476-801"},   // 도군읍
        FindAllCase{"경기 양평군 강상면 교평리", 13, "476-911"},       // 도군면
        FindAllCase{"강원 동해시 천곡동 1", 26, "240-702"},            // 도시동
        FindAllCase{"강원도 삼척시 도계읍 도계리", 29, "245-901"},     // 도시읍
        FindAllCase{"강원 삼척시 가곡면 오목리", 6, "245-811"},        // 도시면
        FindAllCase{"경기 고양시 일산동구 식사동 12", 15, "410-773"},  // 도시구동 (depth 4)
        FindAllCase{"서울 강남구", 0, ""},                             // no pattern
        FindAllCase{"서울 강남구 테헤란로 123", 0, ""},                // no pattern
        FindAllCase{"중구 신당1동 193", 1, "100-885"}));               // no province: Find

TEST_F(ShippedSample, ExactMatchCreatesItsIndexOnce) {
    {
        auto db = db::Database::Open(path);
        auto def = db->GetTableDef(QStringLiteral("Zip"));
        ASSERT_TRUE(def);
        for (const db::IndexDef& i : def->indexes) EXPECT_NE(i.name, QStringLiteral("ZIP12345"));
    }
    finder.Find(u("서울 중구 신당1동"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.ListZip(0), QStringLiteral("100-451"));
    finder.Find(u("서울 중구 신당2동"));
    EXPECT_EQ(finder.ListZip(0), QStringLiteral("100-452"));
    auto db = db::Database::Open(path);
    auto def = db->GetTableDef(QStringLiteral("Zip"));
    ASSERT_TRUE(def);
    bool found = false;
    for (const db::IndexDef& i : def->indexes)
        if (i.name == QStringLiteral("ZIP12345")) {
            found = true;
            EXPECT_EQ(i.fields, (QStringList{QStringLiteral("Zip1"), QStringLiteral("Zip2"),
                                             QStringLiteral("Zip3"), QStringLiteral("Zip4"),
                                             QStringLiteral("Zip5")}));
        }
    EXPECT_TRUE(found);
    // A second finder on the same file finds the index there and uses it.
    ZipWiz again(ui);
    ASSERT_TRUE(again.SetDBPath(path));
    again.Find(u("서울 중구 신당3동"));
    EXPECT_EQ(again.ListZip(0), QStringLiteral("100-453"));
}

TEST_F(ShippedSample, LookupsNeverScanTheTable) {
    // The exact-match index is made first: building it reads the whole table, once.
    finder.Find(u("서울 중구 신당1동"));
    ASSERT_EQ(finder.ListCount(), 1);
    auto probe = db::Database::CreateInMemory();
    const qint64 before = probe->FullScanSteps();
    {
        ZipWiz f(ui);
        ASSERT_TRUE(f.SetDBPath(path));
        for (const char* a :
             {"서울특별시 중구 신당1동 123", "100-451", "123", "광화문사서함 123",
              "서울영동우체국사서함", "강남구 개포1동 우성3차아파트 3동 201호",
              "강남구 도곡1동 산6", "부산 동구 범일1동 1415-15", "경기 고양시 일산동구 식사동 123",
              "서울 중구 신당1동", "신당", "없는마을", "수원시 팔달구 인계동 1",
              "경기 수원시 장안구 정자동", "서울 종로구 없는동 1"})
            f.Find(u(a));
        f.SetQuiet(true);
        for (const char* a : {"서울 중구 신당1동 193", "경기 고양시 일산동구 식사동 12",
                              "경기도 양평군 양평읍 양근리 5", "중구 신당1동 193"})
            f.FindAll(u(a));
    }  // the finder's statements are finished here and their counts added
    EXPECT_EQ(probe->FullScanSteps(), before);
    // The count does see a scan of the table.
    auto db = db::Database::Open(path);
    db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Zip] WHERE [Zip5] LIKE '%9%'"));
    EXPECT_GT(probe->FullScanSteps(), before + 300);
}

// Rows made for the lot filter's rules.
class LotFilter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("ZIP.MDB"));
        auto row = [](const char* code, const char* dong, const char* building, const char* range) {
            return PostalRow{u(code), u("서울"), u("시험구"), u(dong), u(building), u(range)};
        };
        ASSERT_TRUE(MakeZipDatabase(
            path, {row("111-001", "갑동", "", "12-3∼14"), row("111-002", "갑동", "", "900∼999"),
                   row("111-011", "을동", "", "1∼50"), row("111-012", "을동", "", "900∼999"),
                   row("111-021", "병동", "", "산1∼30"), row("111-022", "병동", "", "900∼999"),
                   row("111-031", "정동", "한빛아파트", "1∼10"),
                   row("111-032", "정동", "한빛아파트", "11∼20"),
                   row("111-033", "정동", "", "1∼50"), row("111-041", "무동", "", "5"),
                   row("111-042", "무동", "", "6"), row("111-051", "시험1가", "", "1"),
                   row("111-052", "시험1가", "", "5"), row("123-456", "기동", "", "")}));
        ASSERT_TRUE(finder.SetDBPath(path));
        finder.SetQuiet(true);
    }
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ZipWiz finder{ui};
};

TEST_F(LotFilter, KeepsTheRowsWhoseRangeHoldsTheLot) {
    struct Case {
        const char* address;
        int count;
        const char* zip;
    } cases[] = {
        {"시험구 갑동 12-10", 1, "111-001"},  // 12-3∼14 holds 12-10
        {"시험구 갑동 12-3", 1, "111-001"},
        {"시험구 갑동 12-20", 2, "111-001"},  // dropped: no row kept, the list stays
        {"시험구 갑동 13-5", 2, "111-001"},
        {"시험구 을동 12-4", 1, "111-011"},  // 1∼50 compares the part before "-"
        {"시험구 을동 50", 1, "111-011"},
        {"시험구 을동 51", 2, "111-011"},
        {"시험구 병동 산5", 1, "111-021"},  // 산1∼30 holds 산5 ...
        {"시험구 병동 5", 2, "111-021"},    // ... but not 5
        {"시험구 정동 한빛아파트 15동", 1, "111-032"},
        {"시험구 정동 한빛아파트 3-201", 1, "111-031"},
        {"시험구 정동 7", 1, "111-033"},  // apartments need 아파트 in the query
        {"시험구 무동 6", 1, "111-042"},  // a single value
        {"시험구 무동 5-1", 1, "111-041"},
    };
    for (const auto& c : cases) {
        finder.Find(u(c.address));
        EXPECT_EQ(finder.ListCount(), c.count)
            << c.address << " first: " << finder.List(0).toStdString();
        EXPECT_EQ(finder.ListZip(0), u(c.zip)) << c.address;
    }
    finder.Find(u("시험구 갑동 12-10"));
    EXPECT_EQ(finder.ListAdd(0), u("서울 시험구 갑동 12-10"));
    // Only the range word leaves a kept row, although «1» also occurs in «시험1가».
    finder.Find(u("시험구 시험1가 1"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.ListAdd(0), u("서울 시험구 시험1가 1"));
    finder.Find(u("시험구 정동 한빛아파트 15동"));
    EXPECT_EQ(finder.ListAdd(0), u("서울 시험구 정동 한빛아파트 15동"));
}

TEST_F(LotFilter, OneWordWithThreeDigitsIsAPostalCode) {
    finder.SetQuiet(false);
    finder.Find(u("123-456"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.ListZip(0), u("123-456"));
    EXPECT_EQ(finder.ListAdd(0), u("서울 시험구 기동 "));
    EXPECT_TRUE(ui.shown.empty());
    finder.Find(u("123"));
    EXPECT_EQ(finder.ListCount(), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, u("우편번호에 대한 주소를 찾을 수 없습니다."));
}

}  // namespace

namespace {

// Every answer of the finder for a set of addresses: the entries of Find and of FindAll.
QStringList answers(const QString& path, Interaction& ui) {
    ZipWiz f(ui);
    if (!f.SetDBPath(path)) return {QStringLiteral("(cannot open)")};
    QStringList out;
    for (const char* a : {"서울특별시 중구 신당1동 123", "100-451", "광화문사서함 123",
                          "강남구 개포1동 우성3차아파트 3동 201호", "강남구 도곡1동 산6",
                          "부산 동구 범일1동 1415-15", "경기 고양시 일산동구 식사동 123",
                          "서울 중구 신당1동", "신당", "양평읍 양근리", "없는마을"}) {
        f.Find(u(a));
        out << QStringLiteral("find %1: %2").arg(u(a)).arg(f.ListCount());
        for (int i = 0; i < f.ListCount(); ++i) out << f.List(i);
    }
    f.SetQuiet(true);
    for (const char* a : {"서울 중구 신당1동 193", "경기도 양평군 양평읍 양근리 5"}) {
        f.FindAll(u(a));
        out << QStringLiteral("findall %1: %2").arg(u(a)).arg(f.ListCount());
        for (int i = 0; i < f.ListCount(); ++i) out << f.List(i);
    }
    return out;
}

// Renames every index of table Zip with `rename` (empty: drops it).
void renameZipIndexes(const QString& path, const std::function<QString(QString)>& rename) {
    auto db = db::Database::Open(path);
    ASSERT_TRUE(db);
    std::vector<std::pair<QString, QString>> indexes;  // name, CREATE statement
    const QString listed =
        db->QueryValue(QStringLiteral("SELECT group_concat(name || char(1) || sql, char(2)) FROM "
                                      "sqlite_master WHERE type = 'index' AND tbl_name = 'Zip' "
                                      "AND sql IS NOT NULL"))
            .toString();
    for (const QString& entry : listed.split(QChar(2), Qt::SkipEmptyParts))
        indexes.emplace_back(entry.section(QChar(1), 0, 0), entry.section(QChar(1), 1));
    ASSERT_FALSE(indexes.empty());
    for (const auto& [name, sql] : indexes) {
        ASSERT_TRUE(db->Execute(QStringLiteral("DROP INDEX [%1]").arg(name)).ok());
        const QString to = rename(name);
        if (to.isEmpty()) continue;
        QString create = sql;
        create.replace(QStringLiteral("[%1]").arg(name), QStringLiteral("[%1]").arg(to));
        ASSERT_TRUE(db->Execute(create).ok()) << create.toStdString();
    }
}

}  // namespace

// The finder finds its indexes by their columns: plain names ("ZIP3", as the finder's own words
// call them) or no indexes at all give the same answers as the shipped names.
TEST_F(ShippedSample, IndexNamesDoNotChangeTheAnswers) {
    const QStringList shipped = answers(path, ui);
    ASSERT_GT(shipped.size(), 20);

    const QString plain = dir.filePath(QStringLiteral("plain.mdb"));
    ASSERT_TRUE(MakeSampleZipDatabase(plain));
    renameZipIndexes(plain, [](const QString& name) { return name.section(QLatin1Char('.'), 1); });
    EXPECT_EQ(answers(plain, ui), shipped);

    const QString none = dir.filePath(QStringLiteral("none.mdb"));
    ASSERT_TRUE(MakeSampleZipDatabase(none));
    renameZipIndexes(none, [](const QString&) { return QString(); });
    EXPECT_EQ(answers(none, ui), shipped);

    // Read-only and without indexes: nothing can be made, the answers stay the same.
    const QString readOnly = dir.filePath(QStringLiteral("readonly.mdb"));
    ASSERT_TRUE(QFile::copy(none, readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    // (As root the file stays writable and the indexes are made; the answers must agree either
    // way.)
    EXPECT_EQ(answers(readOnly, ui), shipped);
    // Nothing but the "not found" of the address that is not there was said.
    for (const auto& shown : ui.shown)
        EXPECT_EQ(shown.text, u("주소를 찾을 수 없습니다.")) << shown.text.toStdString();
}

TEST_F(ShippedSample, PlainIndexNamesAreSeekedNotScanned) {
    const QString plain = dir.filePath(QStringLiteral("plain.mdb"));
    ASSERT_TRUE(MakeSampleZipDatabase(plain));
    renameZipIndexes(plain, [](const QString& name) { return name.section(QLatin1Char('.'), 1); });
    {
        ZipWiz f(ui);
        ASSERT_TRUE(f.SetDBPath(plain));
        f.Find(u("서울 중구 신당1동"));  // makes the exact-match index, reading the table once
    }
    auto probe = db::Database::CreateInMemory();
    const qint64 before = probe->FullScanSteps();
    {
        ZipWiz f(ui);
        ASSERT_TRUE(f.SetDBPath(plain));
        for (const char* a : {"서울특별시 중구 신당1동 123", "100-451", "신당",
                              "강남구 도곡1동 산6", "서울 중구 신당1동"})
            f.Find(u(a));
    }
    EXPECT_EQ(probe->FullScanSteps(), before);
}

// A table that cannot be searched is a database error, told as one, never "not found".
TEST(ZipWizDatabase, ADatabaseErrorIsNotNotFound) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZIP.MDB"));
    {
        auto db = db::Database::Create(path);
        ASSERT_TRUE(db);
        // A table "Zip" without the address columns.
        ASSERT_TRUE(
            db->Execute(QStringLiteral("CREATE TABLE [Zip] ([Zip0] TEXT, [Zip1] TEXT)")).ok());
        ASSERT_TRUE(
            db->Execute(QStringLiteral("INSERT INTO [Zip] VALUES ('100-451', '서울')")).ok());
    }
    ScriptedInteraction ui;
    ZipWiz finder(ui);
    ASSERT_TRUE(finder.SetDBPath(path));
    for (const char* a : {"100-451", "서울 중구 신당1동", "신당"}) {
        ui.shown.clear();
        finder.Find(u(a));
        EXPECT_EQ(finder.ListCount(), 0) << a;
        EXPECT_TRUE(finder.LastError()) << a;
        ASSERT_EQ(ui.shown.size(), 1u) << a;
        EXPECT_FALSE(ui.shown[0].text.contains(u("찾을 수 없습니다")))
            << ui.shown[0].text.toStdString();
        EXPECT_EQ(ui.shown[0].text, finder.LastError().description) << a;
        EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Error) << a;
    }
    // A later search on a sound database starts without the old error.
    const QString sound = dir.filePath(QStringLiteral("sound.mdb"));
    ASSERT_TRUE(MakeSampleZipDatabase(sound));
    ASSERT_TRUE(finder.SetDBPath(sound));
    finder.Find(u("100-451"));
    EXPECT_FALSE(finder.LastError());
    EXPECT_EQ(finder.ListCount(), 1);
}

// Line breaks and tabs in an address are spaces: the words are found and no entry holds a break.
TEST_F(ShippedSample, BreaksInAnAddressAreSpaces) {
    finder.Find(u("서울특별시\n중구\t신당1동\r\n123"));
    ASSERT_EQ(finder.ListCount(), 1);
    EXPECT_EQ(finder.ListZip(0), QStringLiteral("100-819"));
    finder.Find(u("서울 중구 신당1동 123\n999-999\t가짜"));
    for (int i = 0; i < finder.ListCount(); ++i) {
        EXPECT_FALSE(finder.List(i).contains(QLatin1Char('\n')));
        EXPECT_EQ(finder.List(i).count(QLatin1Char('\t')), 1);
    }
}
