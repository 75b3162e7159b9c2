/*
 * Checks that each failure of the db layer reports its own DbError number: opening, creating and
 * connecting to files, looking up tables and fields, moving and editing with no current record,
 * value rules on SetValue and Update, refused conditions and multi-statement SQL, exclusive and
 * read-only opens, and recordsets left open after Close. Each test builds a small list file or an
 * in-memory database first. Most calls pass a DbError out-parameter that the next assertion reads.
 */
#include "db/Database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace db;

namespace {

// Builds a one-table file whose four fields each trip one rule: 이름 holds at most 5 characters, 필수
// is required with default "-", 빈값불가 refuses zero-length text, and 수 is an Integer.
QString makeList(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("list.adb"));
    auto db = Database::Create(path);
    TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("이름"), FieldType::Text, 5);
    t.CreateField(QStringLiteral("필수"), FieldType::Text, 10).required = true;
    t.fields.back().defaultValue = QStringLiteral("-");
    t.CreateField(QStringLiteral("빈값불가"), FieldType::Text, 10).allowZeroLength = false;
    t.CreateField(QStringLiteral("수"), FieldType::Integer);
    db->AppendTableDef(t);
    return path;
}

}  // namespace

TEST(DatabaseErrors, EachConditionHasItsOwnNumber) {
    QTemporaryDir dir;
    const QString list = makeList(dir);
    DbError e;

    EXPECT_FALSE(Database::Open(dir.filePath(QStringLiteral("none.adb")), false, false, {}, &e));
    EXPECT_EQ(e.number, kFileNotFound);
    // The description of a missing file must name that file.
    EXPECT_TRUE(e.description.contains(QStringLiteral("none.adb")));

    // A text file with the database extension gets past file lookup and fails format detection
    // instead.
    const QString text = dir.filePath(QStringLiteral("notes.adb"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("이것은 데이터베이스가 아닙니다\n");
    }
    EXPECT_FALSE(Database::Open(text, false, false, {}, &e));
    EXPECT_EQ(e.number, kUnrecognisedFormat);

    EXPECT_FALSE(Database::Create(list, kLangGeneral, 0, &e));
    EXPECT_EQ(e.number, kDatabaseExists);

    // The file exists, but a connect string naming a format with no installed handler is refused.
    EXPECT_FALSE(Database::Open(list, false, false, QStringLiteral("Paradox 5.x;"), &e));
    EXPECT_EQ(e.number, kNoInstallableFormat);

    auto db = Database::Open(list, false, false, {}, &e);
    ASSERT_TRUE(db);
    // The same missing name gives a different number depending on the call: OpenRecordset reports
    // a missing table, GetTableDef a missing item.
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("DATA2"), dbOpenDynaset, 0, &e));
    EXPECT_EQ(e.number, kTableNotFound);
    EXPECT_FALSE(db->GetTableDef(QStringLiteral("DATA2"), &e));
    EXPECT_EQ(e.number, kItemNotFound);

    auto rs = db->OpenRecordset(QStringLiteral("DATA1"), dbOpenDynaset, 0, &e);
    ASSERT_TRUE(rs);
    // The table is empty, so the fresh recordset is at both Bof and Eof, and every read, move or
    // edit that needs a current record fails.
    EXPECT_TRUE(rs->Eof() && rs->Bof());
    rs->Value(0, &e);
    EXPECT_EQ(e.number, kNoCurrentRecord);
    EXPECT_EQ(rs->MoveFirst().number, kNoCurrentRecord);
    EXPECT_EQ(rs->Edit().number, kNoCurrentRecord);
    rs->Value(QStringLiteral("없는필드"), &e);
    EXPECT_EQ(e.number, kItemNotFound);
    // Update with no pending Edit or AddNew has its own number.
    EXPECT_EQ(rs->Update().number, kUpdateWithoutEdit);

    ASSERT_TRUE(rs->AddNew().ok());
    // 여섯글자이름 has six characters, one more than the field size of 5.
    EXPECT_EQ(rs->SetValue(QStringLiteral("이름"), QStringLiteral("여섯글자이름")).number,
              kValueTooLong);
    EXPECT_EQ(rs->SetValue(QStringLiteral("수"), QStringLiteral("abc")).number, kWrongValueType);
    // 40000 is outside the range of an Integer field, which reads back with size 2 in the TableDef
    // tests; text that is not a number and a byte array are refused as well.
    EXPECT_EQ(rs->SetValue(QStringLiteral("수"), 40000).number, kWrongValueType);
    EXPECT_EQ(rs->SetValue(QStringLiteral("수"), QByteArray("x")).number, kWrongValueType);
    EXPECT_TRUE(rs->SetValue(QStringLiteral("수"), 2.5).ok());  // rounds half to even
    // SetValue accepts the empty string; the zero-length rule is checked at Update.
    EXPECT_TRUE(rs->SetValue(QStringLiteral("빈값불가"), QString()).ok());
    EXPECT_EQ(rs->Update().number, kZeroLengthNotAllowed);
    EXPECT_TRUE(rs->SetValue(QStringLiteral("빈값불가"), QStringLiteral("x")).ok());
    // Setting the required field to Null likewise passes SetValue and fails at Update.
    EXPECT_TRUE(rs->SetValue(QStringLiteral("필수"), QVariant()).ok());
    EXPECT_EQ(rs->Update().number, kNullNotAllowed);
    // CancelUpdate drops the failed new record, so the next AddNew starts again from the defaults.
    ASSERT_TRUE(rs->CancelUpdate().ok());
    ASSERT_TRUE(rs->AddNew().ok());
    EXPECT_EQ(rs->Value(QStringLiteral("필수")).toString(),
              QStringLiteral("-"));  // default shown before Update
    rs->SetValue(QStringLiteral("빈값불가"), QStringLiteral("x"));
    rs->SetValue(QStringLiteral("수"), 2.5);
    ASSERT_TRUE(rs->Update().ok());
    rs->MoveFirst();
    // Read back after Update, the 2.5 set on 수 gives 2.
    EXPECT_EQ(rs->Value(QStringLiteral("수")).toInt(), 2);

    // Conditions may only select rows of the recordset's table.
    EXPECT_EQ(rs->FindFirst(QStringLiteral("수 = 2) ; DROP TABLE DATA1; --")).number,
              kConditionSyntax);
    // These conditions close the expression early, read the schema table, call a function or name
    // an unknown field; FindFirst and CheckCondition report each of them as a condition syntax
    // error.
    EXPECT_EQ(rs->FindFirst(QStringLiteral("EXISTS (SELECT 1 FROM sqlite_master)")).number,
              kConditionSyntax);
    EXPECT_EQ(db->CheckCondition(QStringLiteral("DATA1"),
                                 QStringLiteral("1) UNION SELECT rowid FROM sqlite_master --"))
                  .number,
              kConditionSyntax);
    EXPECT_EQ(
        db->CheckCondition(QStringLiteral("DATA1"), QStringLiteral("load_extension('x') IS NULL"))
            .number,
        kConditionSyntax);
    EXPECT_EQ(db->CheckCondition(QStringLiteral("DATA1"), QStringLiteral("[없는필드] = 1")).number,
              kConditionSyntax);
    // Bracketed and bare field names, LIKE with wildcards and AND pass the check.
    EXPECT_TRUE(
        db->CheckCondition(QStringLiteral("DATA1"), QStringLiteral("[이름] LIKE '%김%' AND 수 > 1"))
            .ok());
    // HasTable is checked before and after the two-statement query, so a second statement that had
    // run would show up as the table being gone.
    EXPECT_TRUE(db->HasTable(QStringLiteral("DATA1")));
    // One statement per action query.
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE FROM DATA1; DROP TABLE DATA1")).number,
              kInvalidSql);
    EXPECT_TRUE(db->HasTable(QStringLiteral("DATA1")));
}

TEST(DatabaseErrors, ExclusiveAndReadOnlyOpens) {
    QTemporaryDir dir;
    const QString list = makeList(dir);
    DbError e;
    // A true second argument opens exclusively, so a further open of the same file fails until
    // Close.
    auto first = Database::Open(list, true, false, {}, &e);
    ASSERT_TRUE(first) << e.description.toStdString();
    EXPECT_FALSE(Database::Open(list, false, false, {}, &e));
    EXPECT_EQ(e.number, kCannotOpenFile);
    first->Close();

    // A true third argument opens read-only: action queries and AddNew both report kReadOnly.
    auto ro = Database::Open(list, false, true, {}, &e);
    ASSERT_TRUE(ro);
    EXPECT_TRUE(ro->IsReadOnly());
    EXPECT_EQ(ro->Execute(QStringLiteral("DELETE FROM DATA1")).number, kReadOnly);
    auto rs = ro->OpenRecordset(QStringLiteral("DATA1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->AddNew().number, kReadOnly);
}

TEST(DatabaseErrors, ClosedDatabaseInvalidatesItsRecordsets) {
    auto db = Database::CreateInMemory();
    TableDef t(QStringLiteral("T"));
    t.CreateField(QStringLiteral("a"), FieldType::Long);
    db->AppendTableDef(t);
    db->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    auto rs = db->OpenRecordset(QStringLiteral("T"));
    // The database counts its open recordsets. After Close the recordset object still exists, but
    // reads and moves on it report kObjectClosed.
    EXPECT_EQ(db->RecordsetCount(), 1);
    db->Close();
    DbError e;
    rs->Value(0, &e);
    EXPECT_EQ(e.number, kObjectClosed);
    EXPECT_EQ(rs->MoveNext().number, kObjectClosed);
}
