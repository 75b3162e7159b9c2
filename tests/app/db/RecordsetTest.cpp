/*
 * Exercises Recordset over in-memory list tables: positions, bookmarks and Bof/Eof, dynasets built
 * from SELECT with parameters and aliases, Find and Seek in recordset and index order, AddNew,
 * Edit and Delete with clones, long binary chunks, forward-only and computed results, type
 * conversions, and clamping of out-of-range stored reals. makeList fills a predictable table, so
 * each expected value can be worked out from the row number. names walks a recordset from first to
 * last to capture its order.
 */
#include "app/db/Database.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

using namespace db;

namespace {

// Row i takes surname kSurnames[i % 5], so rows 5, 10, 15 get 김 and rows 2, 7, 12 get 박.
const QStringList kSurnames = {QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("박"),
                               QStringLiteral("최"), QStringLiteral("정")};

// A list table: rows 1..n with name 성+number, city cycling, wlPrnSel on even rows.
std::unique_ptr<Database> makeList(int n) {
    auto db = Database::CreateInMemory();
    TableDef t(QStringLiteral("DATA1"));
    // wlIndex counts up from 1 in insert order, so it equals the row number i used to build the
    // names and cities.
    t.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
    // The True default applies to rows added through a recordset; the inserts below set wlPrnSel
    // explicitly.
    t.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), FieldType::Integer);
    t.CreateField(QStringLiteral("이름"), FieldType::Text, 255);
    t.CreateField(QStringLiteral("도시"), FieldType::Text, 255);
    t.CreateField(QStringLiteral("메모"), FieldType::Memo);
    t.CreateField(QStringLiteral("사진"), FieldType::LongBinary);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    t.CreateIndex(QStringLiteral("도시이름"), {QStringLiteral("도시"), QStringLiteral("이름")});
    EXPECT_TRUE(db->AppendTableDef(t).ok());
    // A single transaction wraps all the inserts, so large lists such as 3000 rows are written in
    // one commit.
    db->BeginTrans();
    const QStringList cities = {QStringLiteral("서울"), QStringLiteral("부산"),
                                QStringLiteral("대구")};
    // Row i gets wlPrnSel true for even i and wlPrnCount i % 3, a city chosen by i % 3 (i = 1
    // gives 부산), and 메모 holds the text 007.
    for (int i = 1; i <= n; ++i)
        db->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, wlPrnCount, 이름, 도시, 메모) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    QVariantList{QVariant(i % 2 == 0), QVariant(i % 3),
                                 QVariant(kSurnames[i % 5] + QString::number(i)),
                                 QVariant(cities[i % 3]), QVariant(QStringLiteral("007"))});
    db->CommitTrans();
    return db;
}

QStringList names(Recordset& rs) {
    QStringList out;
    // An empty recordset returns at once, because MoveFirst on it would fail with no current
    // record.
    if (rs.RecordCount() == 0) return out;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Value(QStringLiteral("이름")).toString();
    return out;
}

}  // namespace

TEST(Recordset, MovesPositionsAndBookmarks) {
    auto db = makeList(10);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    ASSERT_TRUE(rs);
    // A newly opened recordset sits on its first record at position 0, not at Bof.
    EXPECT_EQ(rs->RecordCount(), 10);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 1);
    // The Memo value 007 must keep its leading zeros, and the Boolean column must come back as a
    // bool rather than a number.
    EXPECT_EQ(rs->Value(QStringLiteral("메모")).toString(),
              QStringLiteral("007"));  // text stays text
    EXPECT_EQ(rs->Value(QStringLiteral("wlPrnSel")).typeId(), QMetaType::Bool);

    // MovePrevious from the first record succeeds once and lands on Bof with no current record; a
    // second MovePrevious fails.
    ASSERT_TRUE(rs->MovePrevious().ok());
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->MovePrevious().number, kNoCurrentRecord);
    ASSERT_TRUE(rs->MoveNext().ok());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    ASSERT_TRUE(rs->MoveLast().ok());
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), QStringLiteral("김10"));
    ASSERT_TRUE(rs->MoveNext().ok());
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(rs->MoveNext().number, kNoCurrentRecord);

    // Positions are zero-based: position 4 is wlIndex 5, Move(3) reaches 8 and Move(-2) goes back
    // to 6, and the bookmark saved at 5 returns there.
    ASSERT_TRUE(rs->SetAbsolutePosition(4).ok());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 5);
    const QByteArray mark = rs->Bookmark();
    ASSERT_TRUE(rs->Move(3).ok());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 8);
    ASSERT_TRUE(rs->Move(-2).ok());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 6);
    ASSERT_TRUE(rs->SetBookmark(mark).ok());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 5);
    // Eight bytes that match no row are refused as a bookmark. Position 10 is past the last of the
    // ten rows, which run from 0 to 9.
    EXPECT_EQ(rs->SetBookmark(QByteArray(8, '\x7f')).number, kInvalidBookmark);
    EXPECT_EQ(rs->SetAbsolutePosition(10).number, kInvalidArgument);
}

TEST(Recordset, DynasetFollowsTheQuery) {
    auto db = makeList(30);
    // Of 30 rows, the 15 even ones have wlPrnSel true. The order must follow DESC, which the test
    // checks by sorting the same names descending.
    auto rs = db->OpenRecordset(QStringLiteral(
        "SELECT [이름], [도시] FROM [DATA1] WHERE wlPrnSel = TRUE ORDER BY [이름] DESC"));
    ASSERT_TRUE(rs);
    // A select of plain columns from one table stays updatable, and FieldNames lists only the
    // selected columns.
    EXPECT_TRUE(rs->Updatable());
    EXPECT_EQ(rs->FieldNames(), (QStringList{"이름", "도시"}));
    EXPECT_EQ(rs->RecordCount(), 15);
    QStringList got = names(*rs);
    QStringList sorted = got;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(got, sorted);

    // Bound parameters in the query; an alias keeps its source field.
    auto p = db->OpenRecordset(
        QStringLiteral("SELECT [이름] AS n, wlIndex * 2 AS twice FROM [DATA1] WHERE [도시] = ?"),
        dbOpenDynaset, 0, nullptr, {QStringLiteral("부산")});
    ASSERT_TRUE(p);
    // 부산 is picked by i % 3 == 1, so it holds rows 1, 4, …, 28, ten rows. The first is row 1, so
    // twice is 2.
    EXPECT_EQ(p->RecordCount(), 10);
    // The alias n still maps to 이름 and can be edited; twice has no source column, so SetValue on
    // it gives kFieldNotUpdatable.
    EXPECT_EQ(p->Field(0).sourceField, QStringLiteral("이름"));
    EXPECT_TRUE(p->Field(0).updatable);
    EXPECT_FALSE(p->Field(1).updatable);
    EXPECT_EQ(p->Value(1).toInt(), 2);
    p->Edit();
    EXPECT_EQ(p->SetValue(1, 5).number, kFieldNotUpdatable);
}

TEST(Recordset, FindInRecordsetOrder) {
    // The same search runs over table order and over an ORDER BY order, and the found rows must
    // come in the recordset's own order each time.
    auto db = makeList(200);
    for (const char* sql : {"SELECT * FROM DATA1", "SELECT * FROM DATA1 ORDER BY [도시], [이름]"}) {
        SCOPED_TRACE(sql);
        auto rs = db->OpenRecordset(QString::fromUtf8(sql));
        ASSERT_TRUE(rs);
        QStringList order = names(*rs);
        QStringList expected;
        // Matches are 박 names (i % 5 == 2) numbered over 100: rows 102, 107, …, 197, twenty rows,
        // kept in the order names saw them. wlIndex equals that number, so the bound parameters
        // pick the same rows.
        for (const QString& n : order)
            if (n.startsWith(QStringLiteral("박")) && n.mid(1).toInt() > 100) expected << n;

        const QString cond = QStringLiteral("[이름] LIKE ? AND wlIndex > ?");
        const QVariantList params = {QStringLiteral("박%"), 100};
        QStringList found;
        // FindFirst and FindNext return ok even when nothing matches; NoMatch reports the miss and
        // ends the loop.
        ASSERT_TRUE(rs->FindFirst(cond, params).ok());
        while (!rs->NoMatch()) {
            found << rs->Value(QStringLiteral("이름")).toString();
            ASSERT_TRUE(rs->FindNext(cond, params).ok());
        }
        EXPECT_EQ(found, expected);
        // A failed find keeps the current record.
        EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), expected.back());

        // FindLast and then FindPrevious walk backwards in the same order, reaching the last and
        // the second-to-last expected names.
        ASSERT_TRUE(rs->FindLast(cond, params).ok());
        EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), expected.back());
        ASSERT_TRUE(rs->FindPrevious(cond, params).ok());
        EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), expected[expected.size() - 2]);

        // A condition that matches no row only sets NoMatch; the call itself succeeds.
        ASSERT_TRUE(rs->FindFirst(QStringLiteral("wlPrnSel = TRUE AND [이름] = '없음'")).ok());
        EXPECT_TRUE(rs->NoMatch());
    }
}

TEST(Recordset, AddEditDeleteAndClones) {
    auto db = makeList(5);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM DATA1"));
    rs->SetAbsolutePosition(1);
    ASSERT_TRUE(rs->AddNew().ok());
    // The True default of wlPrnSel shows on the new record before Update writes it.
    EXPECT_EQ(rs->Value(QStringLiteral("wlPrnSel")).toBool(), true);  // default before Update
    rs->SetValue(QStringLiteral("이름"), QStringLiteral("홍길동 똠방각하"));
    ASSERT_TRUE(rs->Update().ok());
    // The current record stays where it was; the new one is at the end and is LastModified.
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // After Update the recordset is still at position 1. The new row is appended at position 5
    // with wlIndex 6 and is reached through the LastModified bookmark.
    EXPECT_EQ(rs->RecordCount(), 6);
    ASSERT_TRUE(rs->SetBookmark(rs->LastModified()).ok());
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 6);
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), QStringLiteral("홍길동 똠방각하"));

    ASSERT_TRUE(rs->Edit().ok());
    rs->SetValue(QStringLiteral("wlPrnCount"), 3);
    ASSERT_TRUE(rs->Update().ok());
    // QueryValue reads the table directly, confirming that the edit was written and not just held
    // in the recordset.
    EXPECT_EQ(
        db->QueryValue(QStringLiteral("SELECT wlPrnCount FROM DATA1 WHERE wlIndex = 6")).toInt(),
        3);

    auto clone = rs->Clone();
    ASSERT_TRUE(clone);
    // A new clone has no current record until it is given a bookmark; here it takes the new row's
    // bookmark.
    EXPECT_EQ(clone->AbsolutePosition(), -1);
    ASSERT_TRUE(clone->SetBookmark(rs->Bookmark()).ok());

    rs->SetAbsolutePosition(2);
    const QByteArray third = rs->Bookmark();
    // Deleting wlIndex 3 at position 2 leaves the recordset on a deleted record: reads fail with
    // kRecordDeleted, MoveNext reaches wlIndex 4, and the old bookmark no longer resolves.
    ASSERT_TRUE(rs->Delete().ok());
    DbError e;
    rs->Value(0, &e);
    EXPECT_EQ(e.number, kRecordDeleted);
    EXPECT_EQ(rs->RecordCount(), 5);
    ASSERT_TRUE(rs->MoveNext().ok());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 4);
    EXPECT_EQ(rs->SetBookmark(third).number, kInvalidBookmark);
    // The clone shares the records and sees the deletion; its own record stays current.
    EXPECT_EQ(clone->RecordCount(), 5);
    // The clone's record, wlIndex 6, moves from position 5 to 4 because a row before it was
    // removed.
    EXPECT_EQ(clone->Value(QStringLiteral("wlIndex")).toInt(), 6);
    EXPECT_EQ(clone->AbsolutePosition(), 4);

    // Moving away drops an unfinished edit.
    rs->Edit();
    // MoveFirst discards the pending Edit, so 버림 never reaches the table.
    rs->SetValue(QStringLiteral("이름"), QStringLiteral("버림"));
    rs->MoveFirst();
    EXPECT_EQ(rs->GetEditMode(), dbEditNone);
    EXPECT_EQ(
        db->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1 WHERE [이름] = '버림'")).toInt(),
        0);
}

TEST(Recordset, TableSeekOnIndex) {
    auto db = makeList(60);
    auto rs = db->OpenRecordset(QStringLiteral("DATA1"), dbOpenTable);
    ASSERT_TRUE(rs);
    // Seek needs an index chosen with SetIndex first.
    EXPECT_EQ(rs->Seek(QStringLiteral("="), {1}).number, kInvalidOperation);
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("도시이름")).ok());
    // 도시이름 orders by city and then by name. 대구 sorts before 부산, so >= 부산 lands on the 부산 row with
    // the lowest name.
    ASSERT_TRUE(rs->Seek(QStringLiteral(">="), {QStringLiteral("부산")}).ok());
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("도시")).toString(), QStringLiteral("부산"));
    // Moving on goes in index order.
    QString previous = rs->Value(QStringLiteral("이름")).toString();
    int busan = 1;
    // The 20 부산 rows are those with i % 3 == 1 among the 60. MoveNext follows the index, so names
    // must rise strictly until the city changes.
    for (rs->MoveNext();
         !rs->Eof() && rs->Value(QStringLiteral("도시")).toString() == QStringLiteral("부산");
         rs->MoveNext()) {
        EXPECT_LT(previous, rs->Value(QStringLiteral("이름")).toString());
        previous = rs->Value(QStringLiteral("이름")).toString();
        ++busan;
    }
    EXPECT_EQ(busan, 20);

    // 서울 holds every third row; of those, 박 names rows 12, 27, 42 and 57.
    ASSERT_TRUE(
        rs->Seek(QStringLiteral("="), {QStringLiteral("서울"), QStringLiteral("박42")}).ok());
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("wlIndex")).toInt(), 42);
    ASSERT_TRUE(
        rs->Seek(QStringLiteral("="), {QStringLiteral("서울"), QStringLiteral("박43")}).ok());
    // 박43 does not exist: 43 % 5 gives 최, and 43 % 3 puts row 43 in 부산, so the = seek finds
    // nothing.
    EXPECT_TRUE(rs->NoMatch());
    ASSERT_TRUE(
        rs->Seek(QStringLiteral(">="), {QStringLiteral("서울"), QStringLiteral("박3")}).ok());
    // Names compare as text, so 서울's 박 rows sort as 박12, 박27, 박42, 박57, and 박3 falls between 박27
    // and 박42. So >= lands on 박42 and < lands on 박27.
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), QStringLiteral("박42"));
    ASSERT_TRUE(
        rs->Seek(QStringLiteral("<"), {QStringLiteral("서울"), QStringLiteral("박3")}).ok());
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), QStringLiteral("박27"));
    // 힣 sorts after every stored city, so >= finds no row.
    ASSERT_TRUE(rs->Seek(QStringLiteral(">="), {QStringLiteral("힣")}).ok());
    EXPECT_TRUE(rs->NoMatch());

    // A row added through the table recordset takes its place in index order.
    rs->AddNew();
    // 광주 sorts before 대구, so the added row becomes the first in 도시이름 order, and the count rises to
    // 61.
    rs->SetValue(QStringLiteral("도시"), QStringLiteral("광주"));
    rs->SetValue(QStringLiteral("이름"), QStringLiteral("가나"));
    ASSERT_TRUE(rs->Update().ok());
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(QStringLiteral("도시")).toString(), QStringLiteral("광주"));
    EXPECT_EQ(rs->RecordCount(), 61);

    ASSERT_TRUE(rs->SetIndex(QStringLiteral("wlIndex")).ok());
    ASSERT_TRUE(
        rs->Seek(QStringLiteral("="), {QStringLiteral("17")}).ok());  // keys take the column's type
    // 17 % 5 is 2, so row 17 is named 박17.
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(),
              kSurnames[17 % 5] + QStringLiteral("17"));
}

TEST(Recordset, LongBinaryInPieces) {
    auto db = makeList(1);
    auto rs = db->OpenRecordset(QStringLiteral("DATA1"));
    // 70000 bytes need three 32768-byte pieces: 32768, 32768 and 4464.
    QByteArray picture(70000, '\0');
    for (int i = 0; i < picture.size(); ++i) picture[i] = char(i * 31 % 251);
    ASSERT_TRUE(rs->Edit().ok());
    // Column 6 is 사진, the LongBinary field. A first edit stores a short value so that the next
    // edit can show it being replaced.
    ASSERT_TRUE(rs->AppendChunk(6, QByteArray("old")).ok());
    ASSERT_TRUE(rs->Update().ok());
    ASSERT_TRUE(rs->Edit().ok());
    // The first piece of an edit replaces the old value.
    for (int at = 0; at < picture.size(); at += 32768)
        ASSERT_TRUE(rs->AppendChunk(6, picture.mid(at, 32768)).ok());
    ASSERT_TRUE(rs->Update().ok());
    EXPECT_EQ(rs->FieldSize(6), 70000);
    // Reading 32768 bytes from offset 65536 returns only the 4464 bytes that remain.
    EXPECT_EQ(rs->GetChunk(6, 65536, 32768).size(), 4464);
    QByteArray back;
    for (qint64 at = 0; at < 70000; at += 32768) back += rs->GetChunk(6, at, 32768);
    EXPECT_EQ(back, picture);
    // Outside Edit or AddNew, AppendChunk fails the same way Update does.
    EXPECT_EQ(rs->AppendChunk(3, QByteArray("x")).number, kUpdateWithoutEdit);
}

TEST(Recordset, ForwardOnlyAndReadOnlyResults) {
    auto db = makeList(12);
    // A forward-only recordset is counted by walking it to Eof; it cannot step back or give
    // bookmarks.
    auto fwd = db->OpenRecordset(QStringLiteral("SELECT [이름] FROM DATA1 ORDER BY wlIndex"),
                                 dbOpenForwardOnly);
    ASSERT_TRUE(fwd);
    int n = 0;
    for (; !fwd->Eof(); fwd->MoveNext()) ++n;
    EXPECT_EQ(n, 12);
    EXPECT_EQ(fwd->MovePrevious().number, kNotSupported);
    EXPECT_FALSE(fwd->Bookmarkable());

    // DISTINCT over the cities gives the three names once each, in sorted order.
    auto kinds = db->OpenRecordset(
        QStringLiteral("SELECT DISTINCT [도시] FROM DATA1 ORDER BY [도시]"), dbOpenForwardOnly);
    QStringList cities;
    for (; !kinds->Eof(); kinds->MoveNext()) cities << kinds->Value(0).toString();
    EXPECT_EQ(cities, (QStringList{"대구", "부산", "서울"}));

    auto sum = db->OpenRecordset(
        QStringLiteral("SELECT SUM(wlPrnCount) AS total FROM DATA1 WHERE wlPrnSel = TRUE"));
    ASSERT_TRUE(sum);
    EXPECT_FALSE(sum->Updatable());
    EXPECT_EQ(sum->RecordCount(), 1);
    // Even rows 2 to 12 have wlPrnCount 2, 1, 0, 2, 1, 0, so the sum is 6. An aggregate result is
    // not updatable, and Edit is refused.
    int expected = 0;
    for (int i = 2; i <= 12; i += 2) expected += i % 3;
    EXPECT_EQ(sum->Value(0).toInt(), expected);
    EXPECT_EQ(sum->Edit().number, kNotSupported);

    auto table = db->OpenRecordset(QStringLiteral("DATA1"), dbOpenTable);
    // A table-type recordset takes only a table name; a SELECT with dbOpenTable gives no
    // recordset.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT * FROM DATA1"), dbOpenTable).get(), nullptr);
}

TEST(Recordset, DatesAndNumbersKeepTheirTypes) {
    auto db = Database::CreateInMemory();
    TableDef t(QStringLiteral("T"));
    t.CreateField(QStringLiteral("d"), FieldType::Date);
    t.CreateField(QStringLiteral("s"), FieldType::Single);
    t.CreateField(QStringLiteral("c"), FieldType::Currency);
    t.CreateField(QStringLiteral("b"), FieldType::Byte);
    db->AppendTableDef(t);
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    rs->AddNew();
    const QDateTime when(QDate(2008, 12, 1), QTime(9, 5));
    ASSERT_TRUE(rs->SetValue(0, when).ok());
    ASSERT_TRUE(rs->SetValue(1, 0.1).ok());
    // Currency keeps four decimal places, so 1234.56789 reads back as 1234.5679.
    ASSERT_TRUE(rs->SetValue(2, 1234.56789).ok());
    // 256 is past the Byte range, so SetValue refuses it and the field stays Null after Update.
    EXPECT_EQ(rs->SetValue(3, 256).number, kWrongValueType);
    ASSERT_TRUE(rs->Update().ok());
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toDateTime(), when);
    // The Single value must equal 0.1 as a float, not as the double 0.1.
    EXPECT_EQ(rs->Value(1).toFloat(), 0.1f);
    EXPECT_DOUBLE_EQ(rs->Value(2).toDouble(), 1234.5679);
    EXPECT_FALSE(rs->Value(3).isValid());  // Null
}

// A damaged file can hold any real in an integer or single column; reading it never converts
// out of range (undefined behaviour, found by fuzzing design files).
TEST(Recordset, RealsBeyondTheColumnsRangeAreHeldAtItsEnds) {
    auto db = Database::CreateInMemory();
    TableDef t(QStringLiteral("T"));
    t.CreateField(QStringLiteral("i"), FieldType::Integer);
    t.CreateField(QStringLiteral("s"), FieldType::Single);
    ASSERT_TRUE(db->AppendTableDef(t).ok());
    // Each case pairs a stored literal with the int and float that reading must give: values past
    // either end are held at the int minimum or maximum and at ±float max, and -12.5 reads as -12
    // and -12.5f.
    struct Case {
        const char* stored;  // SQL literal written behind the column types' back
        int i;
        float s;
    };
    const float fmax = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"2.31964e+251", std::numeric_limits<int>::max(), fmax},
        {"-1e300", std::numeric_limits<int>::min(), -fmax},
        {"2147483647.4", std::numeric_limits<int>::max(), 2147483647.4f},
        {"-12.5", -12, -12.5f},
    };
    for (const Case& c : cases) {
        db->Execute(QStringLiteral("DELETE FROM T"));
        // %1 appears twice, so the same literal goes into both columns through plain SQL, with no
        // check against the column types.
        db->Execute(QStringLiteral("INSERT INTO T (i, s) VALUES (%1, %1)").arg(c.stored));
        auto rs = db->OpenRecordset(QStringLiteral("T"));
        ASSERT_FALSE(rs->Eof()) << c.stored;
        EXPECT_EQ(rs->Value(0).toInt(), c.i) << c.stored;
        EXPECT_EQ(rs->Value(1).toFloat(), c.s) << c.stored;
    }
}

TEST(Recordset, TableRecordsetSeeksWithoutScanning) {
    auto db = makeList(3000);
    // Every 50th of the 3000 rows, 60 in all, gets a Null city.
    db->Execute(QStringLiteral(
        "UPDATE DATA1 SET [도시] = NULL WHERE wlIndex % 50 = 0"));  // Nulls sort first
    auto rs = db->OpenRecordset(QStringLiteral("DATA1"), dbOpenTable);
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("도시이름")).ok());
    // FullScanSteps is read before the seek and must not grow while the seek and the moves run.
    const qint64 before = db->FullScanSteps();
    ASSERT_TRUE(
        rs->Seek(QStringLiteral(">="), {QStringLiteral("부산"), QStringLiteral("박")}).ok());
    ASSERT_FALSE(rs->NoMatch());
    QString last;
    // The first 100 rows after the seek must be in nondecreasing city|name order; the empty
    // starting key sorts below any key.
    for (int i = 0; i < 100 && !rs->Eof(); ++i, rs->MoveNext()) {
        const QString key = rs->Value(QStringLiteral("도시")).toString() + QLatin1Char('|') +
                            rs->Value(QStringLiteral("이름")).toString();
        EXPECT_LE(last, key);
        last = key;
    }
    // The index puts Null cities first, so MoveFirst lands on one, and 70 moves carry past all 60
    // of them.
    rs->MoveFirst();
    EXPECT_FALSE(rs->Value(QStringLiteral("도시")).isValid());  // a Null city comes first
    for (int i = 0; i < 70; ++i) rs->MoveNext();                // across the Null rows
    EXPECT_TRUE(rs->Value(QStringLiteral("도시")).isValid());
    rs->MovePrevious();
    EXPECT_EQ(db->FullScanSteps(), before);  // every move was an index seek

    // Walking the whole table visits every row once, in both directions.
    int n = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) ++n;
    EXPECT_EQ(n, 3000);
    n = 0;
    for (rs->MoveLast(); !rs->Bof(); rs->MovePrevious()) ++n;
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(rs->RecordCount(), 3000);
}
