#include "PostalFixtures.h"
#include "ScriptedInteraction.h"
#include "postal/WideDigits.h"
#include "postal/ZipWiz.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QStringList kFields = {QStringLiteral("이름"), QStringLiteral("주소"),
                             QStringLiteral("주소2"), QStringLiteral("우편번호")};

class BatchFill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("ZIP.MDB"));
        ASSERT_TRUE(MakeSampleZipDatabase(path));
        ASSERT_TRUE(finder.SetDBPath(path));
    }
    // Runs BatchFind over the list and returns the postal-code column afterwards.
    QStringList run(const std::vector<QStringList>& rows, bool replace = false, bool keep = true,
                    bool wide = false, const QString& notFound = QStringLiteral("000-000"),
                    const QString& second = {}) {
        list = MakeList({}, kFields, rows);
        auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
        result = finder.BatchFind(
            *rs, QStringLiteral("주소"), second, QStringLiteral("우편번호"), replace, notFound,
            keep, [this](const QString& t) { labels << t; }, wide);
        return ListColumn(*list, QStringLiteral("우편번호"));
    }
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ZipWiz finder{ui};
    std::unique_ptr<db::Database> list;
    ZipWiz::BatchResult result;
    QStringList labels;
};

TEST_F(BatchFill, ChoosesOneCodePerAddress) {
    const QStringList codes = run({
        {u("가"), u("서울 중구 신당1동 193"), {}, {}},  // a row whose last word is in the rest
        {u("나"), u("서울특별시 중구 신당1동 123"), {}, {}},      // the lot filter decides
        {u("다"), u("경기도 양평군 양평읍 양근리 100"), {}, {}},  // a ri named in the rest
        {u("라"), u("서울 중구 신당1동"), {}, {}},                // the dong's own row
        {u("마"), u("부산 동구 범일1동 1415-15"), {}, {}},        // a lot with a sub-number
        {u("바"), u("경기 고양시 일산동구 식사동 250"), {}, {}},  // depth 4
        {u("사"), u("중구 신당1동 193"), {}, {}},                 // no province: Find, one row
        {u("아"), u("서울 강남구 테헤란로 152"), {}, {}},         // no pattern: not found
        {u("자"), u("서울 중구 신당1동 100"), {}, {}},            // no lot range: the dong's row
    });
    EXPECT_EQ(codes,
              (QStringList{u("100-885"), u("100-819"), u("476-802"), u("100-451"), u("601-841"),
                           u("410-821"), u("100-885"), u("000-000"), u("100-451")}));
    EXPECT_EQ(result.found, 8);
    EXPECT_EQ(result.failed, 1);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(labels[0], u("1개의 우편번호를 찾았습니다. (0개 실패)"));
    EXPECT_EQ(labels[8], u("8개의 우편번호를 찾았습니다. (1개 실패)"));
    EXPECT_EQ(labels.last(), u("일괄 입력 끝 : 8개의 우편번호를 찾고, 1개 실패했습니다."));
    EXPECT_FALSE(finder.Quiet());
    EXPECT_EQ(finder.ListCount(), 0);
}

TEST_F(BatchFill, WritesWideDigitsWhenAsked) {
    const QStringList codes =
        run({{u("가"), u("서울 중구 신당1동 193"), {}, {}}}, false, true, true);
    EXPECT_EQ(codes, QStringList{u("１００－８８５")});
    EXPECT_EQ(FromWideDigits(codes[0]), u("100-885"));
}

TEST_F(BatchFill, LeavesExistingCodesUnlessReplacingAll) {
    const std::vector<QStringList> rows = {
        {u("가"),
         u("서울 중구 신당1동 193"),
         {},
         u("111-111")},  // has a code: skipped, not counted
        {u("나"), u("서울 중구 신당1동 193"), {}, {}},
        {u("다"), u("없는 주소"), {}, u("123-456")},  // not found: the old code stays
        {u("라"), {}, {}, {}},                        // no address: left alone, not counted
        {u("마"), u("   "), {}, u("222-222")},
    };
    QStringList codes = run(rows);
    EXPECT_EQ(codes,
              (QStringList{u("111-111"), u("100-885"), u("123-456"), QString(), u("222-222")}));
    EXPECT_EQ(result.found, 1);
    EXPECT_EQ(result.failed, 0);

    labels.clear();
    codes = run(rows, true);
    EXPECT_EQ(codes,
              (QStringList{u("100-885"), u("100-885"), u("123-456"), QString(), u("222-222")}));
    EXPECT_EQ(result.found, 2);
    EXPECT_EQ(result.failed, 1);  // kept, but counted as failed
    EXPECT_EQ(labels.last(), u("일괄 입력 끝 : 2개의 우편번호를 찾고, 1개 실패했습니다."));

    codes = run(rows, true, false, false, u("없음"));
    EXPECT_EQ(codes, (QStringList{u("100-885"), u("100-885"), u("없음"), QString(), u("222-222")}));
}

TEST_F(BatchFill, JoinsTheSecondAddressField) {
    const QStringList codes =
        run({{u("가"), u(" 서울 중구 "), u(" 신당1동 193 "), {}}, {u("나"), {}, u("신당1동"), {}}},
            false, true, false, QStringLiteral("000-000"), QStringLiteral("주소2"));
    // The second record's address is " 신당1동": not empty; the strict search hands it to Find.
    EXPECT_EQ(codes, (QStringList{u("100-885"), u("100-451")}));
}

TEST_F(BatchFill, TellsAboutAnEmptyList) {
    const QStringList codes = run({});
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_FALSE(result.ran);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, u("주어진 데이터베이스에 자료가 없습니다."));
    EXPECT_EQ(ui.shown[0].title, u("변환오류"));
    EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_TRUE(labels.isEmpty());
}

// Stops the running batch from the event loop, as the window's Stop button does.
class StoppingInteraction : public ScriptedInteraction {
public:
    ZipWiz* finder = nullptr;
    int eventsBeforeStop = 2;
    void ProcessEvents() override {
        if (--eventsBeforeStop == 0) finder->BatchFindStop();
    }
};

TEST(BatchFillStop, EndsAfterTheCurrentRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZIP.MDB"));
    ASSERT_TRUE(MakeSampleZipDatabase(path));
    StoppingInteraction ui;
    ZipWiz finder(ui);
    ui.finder = &finder;
    ASSERT_TRUE(finder.SetDBPath(path));
    std::vector<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({QString::number(i), u("서울 중구 신당1동 193"), {}, {}});
    auto list = MakeList({}, kFields, rows);
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    QStringList labels;
    const auto result = finder.BatchFind(
        *rs, QStringLiteral("주소"), {}, QStringLiteral("우편번호"), false,
        QStringLiteral("000-000"), true, [&](const QString& t) { labels << t; }, false);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.found, 2);
    EXPECT_EQ(ListColumn(*list, QStringLiteral("우편번호")),
              (QStringList{u("100-885"), u("100-885"), {}, {}, {}}));
    EXPECT_EQ(labels.last(), u("일괄 입력 끝 : 2개의 우편번호를 찾고, 0개 실패했습니다."));
}

}  // namespace

// A full disk in the middle of a run ends it at once with the engine's error; rolled back, the
// list is as it was (no record written one by one after the transaction ended).
TEST(BatchFillDiskFull, StopsAtTheFirstErrorThatEndsTheTransaction) {
    QTemporaryDir dir;
    ASSERT_TRUE(MakeSampleZipDatabase(dir.filePath(QStringLiteral("ZIP.MDB"))));
    ScriptedInteraction ui;
    ZipWiz finder(ui);
    ASSERT_TRUE(finder.SetDBPath(dir.filePath(QStringLiteral("ZIP.MDB"))));
    std::vector<QStringList> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({u("이름"), u("없는 주소 %1").arg(i), {}, {}});
    const QString path = dir.filePath(QStringLiteral("list.adb"));
    auto list = MakeList(path, kFields, rows);
    ASSERT_TRUE(list);
    const QStringList before = ListColumn(*list, QStringLiteral("우편번호"));
    // Room for a few more pages only: the long "not found" value fills them within a few records.
    const int pages = list->QueryValue(QStringLiteral("PRAGMA page_count")).toInt();
    list->QueryValue(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 3));
    ASSERT_TRUE(list->BeginTrans().ok());
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    ASSERT_TRUE(rs);
    int shown = 0;
    const ZipWiz::BatchResult r = finder.BatchFind(
        *rs, QStringLiteral("주소"), {}, QStringLiteral("우편번호"), false,
        QString(200, QLatin1Char('x')), false, [&](const QString&) { ++shown; }, false);
    EXPECT_EQ(r.error.number, db::kDiskFull) << r.error.description.toStdString();
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.found, 0);
    EXPECT_LT(r.failed, 200);  // it did not go on record by record
    rs->Close();
    list->Rollback();
    EXPECT_EQ(ListColumn(*list, QStringLiteral("우편번호")), before);
}

// A value the field refuses fails that record only, and is not counted as found.
TEST(BatchFillRefusedValue, CountsOnlyWrittenCodes) {
    QTemporaryDir dir;
    ASSERT_TRUE(MakeSampleZipDatabase(dir.filePath(QStringLiteral("ZIP.MDB"))));
    ScriptedInteraction ui;
    ZipWiz finder(ui);
    ASSERT_TRUE(finder.SetDBPath(dir.filePath(QStringLiteral("ZIP.MDB"))));
    auto list = db::Database::CreateInMemory();
    db::TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("wlIndex"), db::FieldType::Long).attributes = db::dbAutoIncrField;
    t.CreateField(QStringLiteral("주소"), db::FieldType::Text, 255);
    t.CreateField(QStringLiteral("우편번호"), db::FieldType::Long);  // a number field
    ASSERT_FALSE(list->AppendTableDef(t));
    ASSERT_TRUE(list->Execute(QStringLiteral("INSERT INTO DATA1 ([주소]) VALUES (?)"),
                              {u("서울 중구 신당1동")})
                    .ok());
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    ASSERT_TRUE(rs);
    const ZipWiz::BatchResult r =
        finder.BatchFind(*rs, QStringLiteral("주소"), {}, QStringLiteral("우편번호"), true,
                         QStringLiteral("000-000"), false, {}, false);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.failed, 1);
}
