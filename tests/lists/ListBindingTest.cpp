/*
 * Exercises ListBinding against real list files written into a temporary folder: creating and
 * binding a list, connecting by path and by source type, reopening the list a design records, and
 * the checks on record conditions and table names. Each test builds a Bound, whose LabelDocument
 * the binding both reads and writes (DataDBPath, DataTblName, DBConnectStr, DBType, DataUsed,
 * DataFilter). Reopen takes everything from those document fields, so tests set them by hand
 * before calling it. Failing cases check the DbError number, and that the file, the document and
 * any list bound before are left as they were.
 */
#include "ListFixtures.h"
#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace db;

namespace {

// One test's state. Members are built in declaration order and destroyed in reverse, so doc exists
// before binding takes a reference to it, and binding is destroyed before the temporary directory
// holding its files is removed.
struct Bound {
    QTemporaryDir dir;
    LabelDocument doc;
    ListBinding binding{doc};

    QString path(const QString& name) const { return dir.filePath(name); }
    // A field the list lacks and a Null value both give an empty string here, because value_or
    // substitutes an invalid QVariant whose text is empty.
    QString current(const QString& field) const {
        return binding.FieldValue(field).value_or(QVariant()).toString();
    }
};

// Two user fields; a list also carries wlIndex, wlPrnSel and wlPrnCount ahead of them, which is
// why the first user field sits at index 3.
const QStringList kFields = {QStringLiteral("이름"), QStringLiteral("주소1")};
// Four records with 서울 twice (김일 and 박삼), so a condition [주소1] = '서울' selects 2 of the 4.
const std::vector<QVariantList> kPeople = {
    {QStringLiteral("김일"), QStringLiteral("서울")},
    {QStringLiteral("이이"), QStringLiteral("부산")},
    {QStringLiteral("박삼"), QStringLiteral("서울")},
    {QStringLiteral("최사"), QStringLiteral("대구")},
};

}  // namespace

TEST(ListBinding, CreatedListHoldsOneEmptySelectedRecord) {
    Bound t;
    const QString file = t.path(QStringLiteral("새목록.adb"));
    ASSERT_TRUE(
        t.binding.CreateAndBind(file, {{QStringLiteral("이름")}, {QStringLiteral("주소1")}}).ok());
    // CreateAndBind fills the document as a program list: the fixed table DATA1, an empty connect
    // string and type 0, while Connect records ';' instead.
    EXPECT_EQ(t.doc.DataDBPath, file);
    EXPECT_EQ(t.doc.DataTblName, QStringLiteral("DATA1"));
    EXPECT_TRUE(t.doc.DBConnectStr.isEmpty());
    EXPECT_EQ(t.doc.DBType, 0);
    EXPECT_TRUE(t.doc.DataUsed);
    Recordset* rs = t.binding.ListRecordset();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->FieldNames(), QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                                             QStringLiteral("wlPrnCount"), QStringLiteral("이름"),
                                             QStringLiteral("주소1")}));
    ASSERT_TRUE(t.binding.HasRecord());
    EXPECT_EQ(t.binding.FieldValue(QStringLiteral("wlPrnSel"))->toBool(), true);
    // Only a positive wlIndex is required, not a particular first value.
    EXPECT_GT(t.binding.FieldValue(QStringLiteral("wlIndex"))->toInt(), 0);
    // Printed once, as a record added later is.
    EXPECT_EQ(t.binding.FieldValue(QStringLiteral("wlPrnCount"))->toInt(), 1);
    EXPECT_TRUE(t.binding.FieldValue(QStringLiteral("이름"))->isNull());
    // The record is in the file, not only in the recordset.
    t.binding.Close();
    // Opened again only after Close, so the count reads what reached the file.
    auto database = Database::Open(file);
    EXPECT_EQ(
        database->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1 WHERE wlPrnSel = TRUE"))
            .toInt(),
        1);
}

// With no record selected the list opens on the first record; otherwise it opens on the first
// selected record in file order, so {false, true, true, false} opens on 이이, not 박삼.
TEST(ListBinding, ProgramListOpensOnTheFirstSelectedRecord) {
    struct Case {
        std::vector<bool> selected;
        const char* expected;
    } cases[] = {
        {{false, false, false, false}, "김일"},
        {{false, false, true, false}, "박삼"},
        {{true, true, true, true}, "김일"},
        {{false, true, true, false}, "이이"},
    };
    for (const Case& c : cases) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople, c.selected);
        ASSERT_TRUE(t.binding.Connect(file, 0).ok());
        EXPECT_EQ(t.current(QStringLiteral("이름")), QString::fromUtf8(c.expected));
        // Connecting a program list by path stores ';' as its connect string.
        EXPECT_EQ(t.doc.DBConnectStr, QStringLiteral(";"));
        EXPECT_EQ(t.doc.DataTblName, QStringLiteral("DATA1"));
        EXPECT_TRUE(t.doc.DataUsed);
    }
}

TEST(ListBinding, EmptyListHasNoCurrentRecord) {
    Bound t;
    const QString file = t.path(QStringLiteral("빈목록.adb"));
    // No records: the list has its fields but no rows.
    WriteList(file, kFields, {});
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    EXPECT_FALSE(t.binding.HasRecord());
    // The field exists, so it reads as Null; a field the list lacks reads as nothing.
    ASSERT_TRUE(t.binding.FieldValue(QStringLiteral("이름")).has_value());
    EXPECT_TRUE(t.binding.FieldValue(QStringLiteral("이름"))->isNull());
    EXPECT_FALSE(t.binding.FieldValue(QStringLiteral("직위")).has_value());
}

TEST(ListBinding, CurrentRecordValues) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    WriteList(file, kFields, kPeople, {false, true});
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    // Read through the CurrentRecord interface that ListBinding implements, not through
    // ListBinding's own members.
    const CurrentRecord& record = t.binding;
    EXPECT_TRUE(record.HasRecord());
    EXPECT_EQ(record.FieldValue(QStringLiteral("주소1"))->toString(), QStringLiteral("부산"));
    EXPECT_EQ(record.FieldValue(QStringLiteral("WLPRNSEL"))->toBool(),
              true);  // names without regard to case
    EXPECT_FALSE(record.FieldValue(QStringLiteral("직위")).has_value());
    // Index 3 is the first user field, after the three wl columns; with five fields, 5 and -1 are
    // both out of range and give nothing.
    EXPECT_EQ(record.FieldValueAt(3)->toString(), QStringLiteral("이이"));
    EXPECT_FALSE(record.FieldValueAt(5).has_value());
    EXPECT_FALSE(record.FieldValueAt(-1).has_value());
    // The values follow the shared recordset.
    t.binding.ListRecordset()->MoveNext();
    EXPECT_EQ(record.FieldValue(QStringLiteral("이름"))->toString(), QStringLiteral("박삼"));
    t.binding.Close();
    // After Close there is no recordset, so even an existing field name gives nothing, unlike an
    // empty list where it gives Null.
    EXPECT_FALSE(record.HasRecord());
    EXPECT_FALSE(record.FieldValue(QStringLiteral("이름")).has_value());
}

TEST(ListBinding, FailedConnectKeepsThePreviousList) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    WriteList(file, kFields, kPeople);
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    QFile junk(t.path(QStringLiteral("junk.adb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just text");
    junk.close();
    // An existing file that is not a database gives kUnrecognisedFormat, a missing one
    // kFileNotFound; neither replaces the list bound before.
    EXPECT_EQ(t.binding.Connect(junk.fileName(), 0).number, kUnrecognisedFormat);
    EXPECT_EQ(t.binding.Connect(t.path(QStringLiteral("없음.adb")), 0).number, kFileNotFound);
    EXPECT_EQ(t.doc.DataDBPath, file);
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("김일"));
}

TEST(ListBinding, ConnectFailures) {
    Bound t;
    // A database without DATA1.
    const QString other = t.path(QStringLiteral("other.adb"));
    {
        auto database = Database::Create(other);
        TableDef def(QStringLiteral("T"));
        def.CreateField(QStringLiteral("a"), FieldType::Text, 10);
        database->AppendTableDef(def);
    }
    // The file opens but has no DATA1; a directory cannot be opened as a file. Neither failure
    // sets DataUsed, and no database is left held.
    EXPECT_EQ(t.binding.Connect(other, 0).number, kTableNotFound);
    EXPECT_EQ(t.binding.Connect(t.dir.path(), 0).number, kCannotOpenFile);
    EXPECT_FALSE(t.doc.DataUsed);
    EXPECT_EQ(t.binding.ListDatabase(), nullptr);
}

TEST(ListBinding, ReopenFindsTheListBesideTheDesign) {
    Bound t;
    // Saved in one folder, then both files copied to another.
    QDir(t.dir.path()).mkpath(QStringLiteral("new"));
    WriteList(t.path(QStringLiteral("new/주소록.adb")), kFields, kPeople);
    t.doc.FileName = t.path(QStringLiteral("new/라벨.ald"));
    t.doc.DataUsed = true;
    // The recorded folder does not exist, so only the file name is used: the list is looked up in
    // the design file's folder, new/, and DataDBPath is rewritten to the path found there.
    t.doc.DataDBPath = QStringLiteral("C:\\Labels\\Data\\주소록.adb");
    t.doc.DataTblName = QStringLiteral("DATA1");
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.doc.DataDBPath, t.path(QStringLiteral("new/주소록.adb")));
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("김일"));

    // The same with a path written with slashes.
    t.doc.DataDBPath = QStringLiteral("/old/place/주소록.adb");
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.doc.DataDBPath, t.path(QStringLiteral("new/주소록.adb")));
}

TEST(ListBinding, ReopenOfAMissingListFails) {
    Bound t;
    t.doc.FileName = t.path(QStringLiteral("라벨.ald"));
    t.doc.DataUsed = true;
    t.doc.DataDBPath = t.path(QStringLiteral("elsewhere/없는목록.adb"));
    t.doc.DataTblName = QStringLiteral("DATA1");
    // Neither the recorded path nor the design's folder holds the file, so Reopen fails without
    // touching the saved path.
    EXPECT_EQ(t.binding.Reopen().number, kFileNotFound);
    EXPECT_EQ(t.doc.DataDBPath,
              t.path(QStringLiteral("elsewhere/없는목록.adb")));  // the recorded path stays
    EXPECT_EQ(t.binding.ListRecordset(), nullptr);
}

TEST(ListBinding, ReopenAppliesTheRecordCondition) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    WriteList(file, kFields, kPeople, {true, true, false, true});
    t.doc.DataUsed = true;
    t.doc.DataDBPath = file;
    t.doc.DataTblName = QStringLiteral("DATA1");
    // The condition is applied on Reopen. Of the four rows only 김일 and 박삼 are in 서울, and 박삼 is
    // included although its selection flag is false, so the flags do not restrict the rows.
    t.doc.DataFilter = QStringLiteral("[주소1] = '서울'");
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.binding.ListRecordset()->RecordCount(), 2);
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("김일"));
    t.binding.ListRecordset()->MoveNext();
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("박삼"));
    EXPECT_EQ(t.doc.DataFilter,
              QStringLiteral("[주소1] = '서울'"));  // kept: it is saved with the design
}

TEST(ListBinding, RecordConditionsThatDoMoreThanSelectAreRefused) {
    const char* refused[] = {
        "[주소1] = '서울'; DROP TABLE DATA1",
        "[주소1] = '서울'); DELETE FROM DATA1; --",
        "[이름] IN (SELECT name FROM sqlite_master)",
        "(SELECT count(*) FROM Secret) > 0",
        "1) UNION SELECT * FROM Secret WHERE (1",
        "load_extension('/tmp/evil.so') = 1",
        "[이름] = ?",
        "[없는필드] = 1",
        "[이름] = '",
    };
    // Each condition gets a fresh list with an extra table Secret. The list covers a second
    // statement, subqueries on other tables or on sqlite_master, a UNION that leaves the program's
    // parentheses, an extension call, a bound parameter, an unknown field and an unterminated
    // string; every one must give kConditionSyntax and no recordset.
    for (const char* condition : refused) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople);
        {
            auto database = Database::Open(file);
            database->Execute(QStringLiteral("CREATE TABLE Secret (x TEXT)"));
            database->Execute(QStringLiteral("INSERT INTO Secret VALUES ('s')"));
        }
        t.doc.DataUsed = true;
        t.doc.DataDBPath = file;
        t.doc.DataTblName = QStringLiteral("DATA1");
        t.doc.DataFilter = QString::fromUtf8(condition);
        EXPECT_EQ(t.binding.Reopen().number, kConditionSyntax) << condition;
        EXPECT_EQ(t.binding.ListRecordset(), nullptr) << condition;
        // Opened after the refusal: DATA1 still has its four rows and Secret still exists.
        auto database = Database::Open(file);
        EXPECT_EQ(database->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1")).toInt(), 4)
            << condition;
        EXPECT_TRUE(database->HasTable(QStringLiteral("Secret"))) << condition;
    }
}

TEST(ListBinding, ReadOnlyConditionsOnTheListAreAccepted) {
    const char* accepted[] = {
        "[이름] LIKE '김%'",
        "[주소1] IN ('서울', '부산') AND wlPrnSel = TRUE",
        "length([이름]) = 2 -- a comment",
        "[이름] IN (SELECT [이름] FROM DATA1 WHERE [주소1] = '서울')",
    };
    // A subquery is accepted when it reads DATA1 itself, and so is a trailing -- comment; each
    // condition must still select at least one of the four rows.
    for (const char* condition : accepted) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople);
        t.doc.DataUsed = true;
        t.doc.DataDBPath = file;
        t.doc.DataTblName = QStringLiteral("DATA1");
        t.doc.DataFilter = QString::fromUtf8(condition);
        EXPECT_TRUE(t.binding.Reopen().ok()) << condition;
        EXPECT_GT(t.binding.ListRecordset()->RecordCount(), 0) << condition;
    }
}

TEST(ListBinding, ListQuery) {
    Bound t;
    t.doc.DataTblName = QStringLiteral("DATA1");
    EXPECT_EQ(t.binding.ListQuery(true), QStringLiteral("SELECT * FROM [DATA1]"));
    t.doc.DataFilter = QStringLiteral("[a] = 1");
    EXPECT_EQ(t.binding.ListQuery(false), QStringLiteral("SELECT * FROM [DATA1]"));
    // The condition is wrapped in parentheses with a newline before the closing one, so a trailing
    // -- comment in it ends at the line and cannot swallow the ')'. ListQuery(false) leaves
    // DataFilter out.
    EXPECT_EQ(t.binding.ListQuery(true), QStringLiteral("SELECT * FROM [DATA1] WHERE ([a] = 1\n)"));
}

TEST(ListBinding, FieldNamesLeaveOutInternalAndUnprintableColumns) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    // Made with ListFile::Create instead of WriteList, to get fields of text, memo, long and
    // binary types.
    ListFile::Create(file, {{QStringLiteral("이름")},
                            {QStringLiteral("메모"), FieldType::Memo},
                            {QStringLiteral("번호"), FieldType::Long},
                            {QStringLiteral("사진"), FieldType::LongBinary}});
    EXPECT_TRUE(t.binding.FieldNames(false).isEmpty());  // nothing bound
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    {
        auto database = Database::Open(file);
        // 확인 is added after Connect and still appears in the lists below, so FieldNames reads the
        // table as it is at call time.
        database->AppendField(QStringLiteral("DATA1"),
                              FieldDef::make(QStringLiteral("확인"), FieldType::Boolean));
    }
    // Without all types only 이름 and 번호 remain: memo, binary and boolean fields are dropped, and
    // the wl columns appear in neither list.
    EXPECT_EQ(t.binding.FieldNames(false),
              QStringList({QStringLiteral("이름"), QStringLiteral("번호")}));
    EXPECT_EQ(t.binding.FieldNames(true),
              QStringList({QStringLiteral("이름"), QStringLiteral("메모"), QStringLiteral("번호"),
                           QStringLiteral("사진"), QStringLiteral("확인")}));
}

TEST(ListBinding, StatusName) {
    Bound t;
    // With nothing bound the status is a fixed text, not an empty string.
    EXPECT_EQ(t.binding.StatusName(), QStringLiteral("데이터 연동 안함"));
    const QString file = t.path(QStringLiteral("주소록.adb"));
    WriteList(file, kFields, kPeople);
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    EXPECT_EQ(t.binding.StatusName(), QStringLiteral("주소록.adb"));
    // A source that is not one file (a folder of single-file tables) shows its table.
    t.doc.DataDBPath = t.dir.path();
    t.doc.DataTblName = QStringLiteral("고객.dbf");
    EXPECT_EQ(t.binding.StatusName(), QStringLiteral("고객.dbf"));
}

TEST(ListBinding, AdoptedRecordsetIsOnItsFirstRecord) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    WriteList(file, kFields, kPeople, {false, false, true});
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("박삼"));
    auto sorted = t.binding.ListDatabase()->OpenRecordset(
        QStringLiteral("SELECT * FROM [DATA1] ORDER BY [이름] DESC"));
    ASSERT_TRUE(sorted);
    sorted->MoveLast();
    // The adopted recordset was left on its last row, yet the binding shows its first. Sorted
    // descending by code point, 최 comes before 이, 박 and 김, so the first row is 최사, not 박삼 that
    // Connect opened on.
    t.binding.AdoptRecordset(std::move(sorted));
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("최사"));
}

TEST(ListBinding, SourceTypesWithoutADriverFailAndOthersCheckTheirFormat) {
    Bound t;
    const QString file = t.path(QStringLiteral("목록.adb"));
    WriteList(file, kFields, kPeople);
    // The codes no command uses.
    for (int type : {20, 24})
        EXPECT_EQ(t.binding.Connect(file, type).number, kNoInstallableFormat) << type;
    // The memo and company databases of other programs need their table named, as a name.
    for (int type : {21, 22, 23, 25}) {
        // Without a table name these types fail with kTableNotFound; a name containing ']' is
        // refused as kInvalidName.
        EXPECT_EQ(t.binding.Connect(file, type).number, kTableNotFound) << type;
        EXPECT_EQ(t.binding.Connect(file, type, {}, QStringLiteral("DATA1]")).number, kInvalidName);
    }
    // A program list is no Paradox table.
    EXPECT_EQ(t.binding.Connect(file, kListParadox3).number, kExternalFormat);
    // None of the failed connects above left the document bound.
    EXPECT_FALSE(t.doc.DataUsed);
    // Any SQLite file is such a database, opened in place without a password.
    ASSERT_TRUE(t.binding.Connect(file, kListCompanyInfo, {}, QStringLiteral("DATA1")).ok());
    EXPECT_EQ(t.doc.DBConnectStr, QStringLiteral(";"));
    // The absolute path is recorded, with the same ';' connect string a program list gets.
    EXPECT_EQ(t.doc.DataDBPath, QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(t.binding.ListDatabase()->Name(), QFileInfo(file).absoluteFilePath());
}

TEST(ListBinding, OlderListOpensWithTheCurrentColumnNames) {
    Bound t;
    const QString file = t.path(QStringLiteral("옛목록.adb"));
    // Of the two records only the second (나) is selected, so opening on 나 shows the selection
    // column was read under its new name.
    WriteOlderList(file, {{false, QStringLiteral("가")}, {true, QStringLiteral("나")}});
    ASSERT_TRUE(t.binding.Connect(file, 0).ok());
    EXPECT_EQ(t.binding.ListRecordset()->FieldNames().mid(0, 3),
              QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                           QStringLiteral("wlPrnCount")}));
    EXPECT_EQ(t.current(QStringLiteral("이름")),
              QStringLiteral("나"));  // positioned by the renamed column
    t.binding.Close();
    // After Close the file itself carries the new names, so the rename was written to it and not
    // only applied in the query.
    EXPECT_EQ(ListColumns(file).mid(0, 3),
              QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                           QStringLiteral("wlPrnCount")}));
}

namespace {

// Whole file contents, or an empty array when the file cannot be opened; compared before and after
// to show nothing was written.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Conditions that read nothing but the row id or constants reach the authorizer as a read of
// column "" without a database name; they select exactly what SQLite selects, and Find takes
// them the same way.
TEST(ListBinding, ConditionsOnTheRowIdAndConstantsSelectWhatSqliteSelects) {
    const char* accepted[] = {
        "1=1",
        "1=0",
        "wlIndex > 0",
        "wlIndex > 2",
        "_rowid_ % 2 = 0",
        "wlIndex IN (SELECT wlIndex FROM DATA1 WHERE [주소1] = '서울')",
        "EXISTS (SELECT 1 FROM DATA1 AS d WHERE d.wlIndex = DATA1.wlIndex + 1)",
    };
    for (const char* condition : accepted) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople);
        // The expected count comes from SQLite itself on a separate connection, for example 4 for
        // 1=1 and 0 for 1=0, so the test needs no knowledge of the wlIndex values.
        int expected = -1;
        {
            auto direct = Database::Open(file);
            expected = direct
                           ->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1 WHERE (%1)")
                                            .arg(QString::fromUtf8(condition)))
                           .toInt();
        }
        t.doc.DataUsed = true;
        t.doc.DataDBPath = file;
        t.doc.DataTblName = QStringLiteral("DATA1");
        t.doc.DataFilter = QString::fromUtf8(condition);
        ASSERT_TRUE(t.binding.Reopen().ok()) << condition;
        EXPECT_EQ(t.binding.ListRecordset()->RecordCount(), expected) << condition;
        // Find runs the same guard.
        auto all = t.binding.ListDatabase()->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
        ASSERT_TRUE(all);
        // FindFirst on a fresh recordset must accept the condition, and NoMatch is true exactly
        // when SQLite counted no rows, as for 1=0.
        EXPECT_TRUE(all->FindFirst(QString::fromUtf8(condition)).ok()) << condition;
        EXPECT_EQ(all->NoMatch(), expected == 0) << condition;
    }
}

TEST(ListBinding, HostileConditionsStayRefusedAndLeaveTheFileAsItWas) {
    const char* refused[] = {
        "1=1; DROP TABLE DATA1",
        "1) UNION SELECT * FROM DATA1 WHERE (1",
        "(SELECT count(*) FROM sqlite_master) > 0",
        "(SELECT count(*) FROM main.sqlite_master) > 0",
        "wlIndex IN (SELECT rowid FROM Secret)",
        "ATTACH DATABASE '/tmp/x.db' AS x",
        "load_extension('x') IS NULL",
        "(SELECT count(*) FROM pragma_table_info('DATA1')) > 0",
        "wlIndex = ?1",
        "wlIndex = :n",
        "wlIndex IN (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
        "SELECT n FROM c LIMIT 3)",
        "wlIndex IN (SELECT _rowid_ FROM temp.sqlite_temp_master)",
        // Parentheses that close the program's own: the condition must stand on its own.
        "1) OR (1",
        "wlIndex < 0) OR (1",
        "(wlIndex > 0",
        "wlIndex > 0)",
    };
    for (const char* condition : refused) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople);
        {
            auto database = Database::Open(file);
            database->Execute(QStringLiteral("CREATE TABLE Secret (x TEXT)"));
            database->Execute(QStringLiteral("INSERT INTO Secret VALUES ('s')"));
        }
        // Bytes are taken after Secret is created, so any write by Reopen, FindFirst or Close
        // shows up as a difference.
        const QByteArray before = fileBytes(file);
        t.doc.DataUsed = true;
        t.doc.DataDBPath = file;
        t.doc.DataTblName = QStringLiteral("DATA1");
        t.doc.DataFilter = QString::fromUtf8(condition);
        EXPECT_EQ(t.binding.Reopen().number, kConditionSyntax) << condition;
        EXPECT_EQ(t.binding.ListRecordset(), nullptr) << condition;
        // Find refuses it as well.
        {
            auto database = Database::Open(file);
            auto rs = database->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
            ASSERT_TRUE(rs);
            EXPECT_FALSE(rs->FindFirst(QString::fromUtf8(condition)).ok()) << condition;
        }
        // Closed before comparing, so no connection of the binding still holds the file.
        t.binding.Close();
        EXPECT_EQ(fileBytes(file), before) << condition;
    }
}

// The table name of a design file is a name: quoted as one, and refused when it could not be one.
TEST(ListBinding, TableNamesFromADesignAreNamesNotSql) {
    const char* refused[] = {
        "DATA1] WHERE wlIndex<3 --",
        "DATA1]",
        "",
        "DATA1; DROP TABLE DATA1",
    };
    // An empty name and names containing ']' or ';' are all refused; kInvalidName or
    // kTableNotFound are both accepted, but the file must not change.
    for (const char* table : refused) {
        Bound t;
        const QString file = t.path(QStringLiteral("목록.adb"));
        WriteList(file, kFields, kPeople);
        const QByteArray before = fileBytes(file);
        t.doc.DataUsed = true;
        t.doc.DataDBPath = file;
        t.doc.DataTblName = QString::fromUtf8(table);
        const DbError e = t.binding.Reopen();
        EXPECT_TRUE(e.number == kInvalidName || e.number == kTableNotFound) << table;
        EXPECT_EQ(t.binding.ListRecordset(), nullptr) << table;
        t.binding.Close();
        EXPECT_EQ(fileBytes(file), before) << table;
    }
    // A name with "]" is still quoted as one identifier wherever it is used.
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a] x")), QStringLiteral("\"a] x\""));
    // A ']' in the name switches to double quotes, and an embedded '"' is doubled, so a]"b becomes
    // "a]""b"; a plain name keeps square brackets.
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a]\"b")), QStringLiteral("\"a]\"\"b\""));
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("DATA1")), QStringLiteral("[DATA1]"));
}

// A design re-opening an older list renames its columns as "목록 열기" does, so marks count.
TEST(ListBinding, ReopenRenamesTheOlderColumns) {
    Bound t;
    const QString file = t.path(QStringLiteral("옛목록.adb"));
    WriteOlderList(file, {{false, QStringLiteral("가")}, {true, QStringLiteral("나")}});
    t.doc.DataUsed = true;
    t.doc.DataDBPath = file;
    t.doc.DataTblName = QStringLiteral("DATA1");
    // DBType 0 marks a program list, the same type Connect(file, 0) records.
    t.doc.DBType = 0;
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.current(QStringLiteral("이름")), QStringLiteral("나"));
    EXPECT_EQ(t.binding.ListRecordset()->FieldNames().mid(0, 3),
              QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                           QStringLiteral("wlPrnCount")}));
}
