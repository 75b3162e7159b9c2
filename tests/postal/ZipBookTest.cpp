/*
 * Tests ZipBook on a six-row postal table that SetUp writes with MakeZipDatabase and then opens.
 * The tests cover listing provinces, districts and a district's rows in sorted order, exact lookup
 * with Find, deleting by row id, adding validated six-field rows, and passing on the engine's
 * message when a write is refused. Some tests also open the same file through their own
 * db::Database handle.
 */
#include "PostalFixtures.h"
#include "postal/ZipBook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Fields in PostalRow order: code, province, district, dong, building, lot. Building and lot
// default to empty.
PostalRow row(const char* code, const char* province, const char* district, const char* dong,
              const char* building = "", const char* lot = "") {
    return {u(code), u(province), u(district), u(dong), u(building), u(lot)};
}

class Book : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("ZIP.MDB"));
        ASSERT_TRUE(MakeZipDatabase(path, {row("100-451", "서울", "중구", "신당1동"),
                                           row("100-815", "서울", "중구", "신당6동", "", "41∼44"),
                                           row("100-815", "서울", "중구", "신당6동", "", "832∼838"),
                                           row("100-450", "서울", "중구", "신당동"),
                                           row("110-061", "서울", "종로구", "신문로1가"),
                                           row("600-011", "부산", "중구", "중앙동1가")}));
        ASSERT_TRUE(book.Open(path));
    }
    // Maps each row to RowText, for example "신당6동 41∼44\t100-815". A row with no building or lot
    // gives just the dong.
    QStringList codes(const QString& province, const QString& district) {
        QStringList out;
        for (const ZipBook::Row& r : book.Rows(province, district)) out << ZipBook::RowText(r.zip);
        return out;
    }
    QTemporaryDir dir;
    QString path;
    ZipBook book;
};

TEST_F(Book, ListsProvincesDistrictsAndRows) {
    // The rows were inserted with 서울 first, so this order shows the results are sorted.
    EXPECT_EQ(book.Provinces(), (QStringList{u("부산"), u("서울")}));
    EXPECT_EQ(book.Districts(u("서울")), (QStringList{u("종로구"), u("중구")}));
    EXPECT_EQ(codes(u("서울"), u("중구")),
              (QStringList{u("신당1동\t100-451"), u("신당6동 41∼44\t100-815"),
                           u("신당6동 832∼838\t100-815"), u("신당동\t100-450")}));
    // A quote in a value is a value, not SQL.
    EXPECT_TRUE(book.Districts(u("서울' OR '1'='1")).isEmpty());

    const auto found = book.Find(u("신당동"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->zip[0], u("100-450"));
    // Find needs a whole value: "신당" is only a prefix of several dongs.
    EXPECT_FALSE(book.Find(u("신당")));
}

TEST_F(Book, DeletesExactlyTheRowOfItsId) {
    const auto rows = book.Rows(u("서울"), u("중구"));
    // rows[1] and rows[2] share their code and dong, so only the id tells them apart.
    ASSERT_EQ(rows.size(), 4u);
    bool deleted = false;
    // Delete returns an error value that is false on success and reports through the flag whether
    // a row went away.
    EXPECT_FALSE(book.Delete(rows[2].id, &deleted));  // the second row of 100-815
    EXPECT_TRUE(deleted);
    EXPECT_EQ(
        codes(u("서울"), u("중구")),
        (QStringList{u("신당1동\t100-451"), u("신당6동 41∼44\t100-815"), u("신당동\t100-450")}));
    EXPECT_FALSE(book.Delete(rows[2].id, &deleted));
    EXPECT_FALSE(deleted);  // nothing left to delete: the caller says so
}

TEST_F(Book, AddsAValidRowAsSixFields) {
    QString why;
    // A comma in a building name is part of the value.
    EXPECT_EQ(book.Add(row("100-999", "서울", "중구", "신당동", "A,B동", "1∼5"), &why),
              ZipBook::AddResult::Added);
    const auto found = book.Find(u("A,B동"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->zip, row("100-999", "서울", "중구", "신당동", "A,B동", "1∼5"));

    struct Refusal {
        PostalRow row;
        ZipBook::AddResult result;
    };
    const Refusal refusals[] = {
        {row("100-451", "서울", "종로구", "다른동"), ZipBook::AddResult::Duplicate},
        {row("100451", "서울", "중구", "신당동"), ZipBook::AddResult::Invalid},
        {row("100-45a", "서울", "중구", "신당동"), ZipBook::AddResult::Invalid},
        {row("", "서울", "중구", "신당동"), ZipBook::AddResult::Invalid},
        {row("100-452", "서울", "", "신당동"), ZipBook::AddResult::Invalid},
        {row("100-452", "서울", "중구", " "), ZipBook::AddResult::Invalid},
        {row("100-452", "", "중구", "신당동"), ZipBook::AddResult::Invalid},
    };
    for (const Refusal& r : refusals) {
        why.clear();
        EXPECT_EQ(book.Add(r.row, &why), r.result) << r.row[0].toStdString();
        // A reason is written only for Invalid results.
        EXPECT_EQ(why.isEmpty(), r.result != ZipBook::AddResult::Invalid);
    }
    // Four rows plus the one added; none of the refused rows was stored.
    EXPECT_EQ(book.Rows(u("서울"), u("중구")).size(), 5u);
}

TEST_F(Book, ARefusedWriteCarriesTheEnginesMessage) {
    {
        auto database = db::Database::Open(path);
        // The triggers abort every insert and delete on Zip. Execute returns an error value that
        // is false on success.
        ASSERT_FALSE(database->Execute(QStringLiteral(
            "CREATE TRIGGER locked_insert BEFORE INSERT ON [Zip] BEGIN SELECT RAISE(ABORT, "
            "'read-only table'); END")));
        ASSERT_FALSE(database->Execute(QStringLiteral(
            "CREATE TRIGGER locked_delete BEFORE DELETE ON [Zip] BEGIN SELECT RAISE(ABORT, "
            "'read-only table'); END")));
    }
    db::DbError e;
    // Add reports Failed, and the engine's message from the trigger reaches the caller's error.
    EXPECT_EQ(book.Add(row("100-999", "서울", "중구", "신당동"), nullptr, &e),
              ZipBook::AddResult::Failed);
    EXPECT_TRUE(e.description.contains(QStringLiteral("read-only table")))
        << e.description.toStdString();
    bool deleted = true;
    // The refused delete returns an error, clears the flag and leaves all four rows.
    e = book.Delete(book.Rows(u("서울"), u("중구")).front().id, &deleted);
    EXPECT_TRUE(e);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(book.Rows(u("서울"), u("중구")).size(), 4u);
}

}  // namespace
