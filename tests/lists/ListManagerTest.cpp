/*
 * Tests ListManager over a list bound through ListBinding to a LabelDocument. ScriptedInteraction
 * stands in for the dialogs: queued answers, texts and choices are used in order, and every
 * message shown is recorded with its icon. Each test writes a list file, binds it (Connect, then
 * Open), runs commands, and checks both the manager's recordset and the file, which is reopened on
 * a separate Database connection. Covered are new, copied, saved and deleted records; record
 * conditions and sorting; finding; adding, renaming and deleting fields; duplicate removal; postal
 * code widening and lookup; and sources that may not be changed.
 */
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListManager.h"
#include "postal/RoadTableImport.h"
#include "postal/WideDigits.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

using namespace db;
using Answer = Interaction::Answer;

namespace {

const QString kName = QStringLiteral("이름");
const QString kCity = QStringLiteral("주소1");
const QString kZip = QStringLiteral("우편번호");

// A program folder, a list file bound as the design's list, and the manager opened on it.
struct Managed {
    // Members are built in declaration order, and env, settings, binding and manager are built
    // from earlier members, so the order must stay.
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    ListBinding binding{doc};
    ListManager manager{binding, settings, ui, env};
    QString file = folder.file(QStringLiteral("Data/목록.adb"));

    void open(const QStringList& fields, const std::vector<QVariantList>& records) {
        WriteList(file, fields, records);
        bind();
    }
    void bind() {
        // The 0 passed to Connect comes before the manager opens on the bound list.
        ASSERT_TRUE(binding.Connect(file, 0).ok());
        ASSERT_TRUE(manager.Open());
    }
    // Every value of a column through the list recordset, in its order.
    static QStringList column(Recordset& rs, const QString& field) {
        // Leaves the recordset at Eof; callers that read a value afterwards must move it first.
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Value(field).toString();
        return out;
    }
    QStringList fileColumn(const QString& sql) const {
        // A separate connection sees only what the manager has written to the file.
        QStringList out;
        auto database = Database::Open(file);
        auto rs = database->OpenRecordset(sql, dbOpenForwardOnly);
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
        return out;
    }
};

// Three records are in 서울. O'Neil has a quote, and 부산서구 also contains 서, which the Find test
// relies on.
const std::vector<QVariantList> kPeople = {
    {QStringLiteral("김"), QStringLiteral("서울")},
    {QStringLiteral("O'Neil"), QStringLiteral("부산서구")},
    {QStringLiteral("이"), QStringLiteral("서울")},
    {QStringLiteral("박"), QStringLiteral("대구")},
    {QStringLiteral("최"), QStringLiteral("서울")},
};

}  // namespace

TEST(ListManager, AnEmptyListOpensWithOneNewRecord) {
    Managed t;
    WriteList(t.file, {kName}, {});
    t.bind();
    // An empty list is shown as one blank new record, so the count is 1 and the caption reads
    // NEW/1.
    EXPECT_EQ(t.manager.RecordCount(), 1);
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("NEW/1"));
    // New record on a blank record adds nothing and still says NEW.
    t.manager.NewRecord(true);
    EXPECT_EQ(t.manager.RecordCount(), 1);
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("NEW/1"));
    // The blank record carries the wlPrnCount default of 1.
    EXPECT_EQ(t.manager.Value(ListFile::kCountColumn).toInt(), 1);
}

TEST(ListManager, ClosingAfterAnotherListWasBoundKeepsTheNewList) {
    Managed t;
    t.open({kName}, {{QStringLiteral("김")}});
    const QString other = t.folder.file(QStringLiteral("Data/새목록.adb"));
    // CreateAndBind binds a different list while the manager is open; Close must not bring back
    // the first one.
    ASSERT_TRUE(t.binding.CreateAndBind(other, {{QStringLiteral("회사")}}).ok());
    t.manager.Close();
    ASSERT_NE(t.binding.ListRecordset(), nullptr);
    EXPECT_TRUE(t.binding.ListRecordset()->IsOpen());
    EXPECT_GE(t.binding.ListRecordset()->FieldIndex(QStringLiteral("회사")), 0);
    EXPECT_EQ(t.binding.ListDatabase()->Name(), other);
}

TEST(ListManager, OlderListWithoutCopyCountsGetsTheColumn) {
    Managed t;
    {
        auto database = Database::Create(t.file);
        TableDef def(QStringLiteral("DATA1"));
        def.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
        def.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean);
        def.CreateField(kName, FieldType::Text, 255);
        def.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
        database->AppendTableDef(def);
        database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름) VALUES (1, '김')"));
    }
    // The file has no wlPrnCount; opening it must add the column to the file itself, not only to
    // the recordset.
    t.bind();
    EXPECT_GE(t.manager.Recordset()->FieldIndex(ListFile::kCountColumn), 0);
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("김"));
    EXPECT_TRUE(ListColumns(t.file).contains(ListFile::kCountColumn));
}

TEST(ListManager, CopyKeepsPicturesByteForByte) {
    Managed t;
    ListFile::Create(t.file, {{kName, FieldType::Text},
                              {QStringLiteral("사진"), FieldType::LongBinary},
                              {QStringLiteral("메모"), FieldType::Memo}});
    // The bytes include a NUL, 0xff and 0xfe; char(i * 7) wraps modulo 256, so the 300 added bytes
    // cover many values.
    QByteArray picture("\x89PNG\r\n\x1a\n\0\xff\xfe", 11);
    for (int i = 0; i < 300; ++i) picture.append(char(i * 7));
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, wlPrnCount, 이름, 사진, "
                                         "메모) VALUES (1, 3, ?, ?, ?)"),
                          {QStringLiteral("김"), picture, QStringLiteral("한 줄\n두 줄")});
    }
    t.bind();
    // An empty field list copies every user field, the copy count 3 included, into a pending new
    // record numbered 2, with a wlIndex of its own.
    ASSERT_TRUE(t.manager.CopyRecord({}));
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("NEW/2"));
    EXPECT_EQ(t.manager.Value(QStringLiteral("사진")).toByteArray(), picture);
    EXPECT_EQ(t.manager.Value(QStringLiteral("메모")).toString(), QStringLiteral("한 줄\n두 줄"));
    EXPECT_EQ(t.manager.Value(ListFile::kCountColumn).toInt(), 3);
    EXPECT_NE(t.manager.Value(ListFile::kIndexColumn), QVariant(1));
    // Only the chosen fields: the rest stay empty.
    t.manager.MoveFirstKey();
    ASSERT_TRUE(t.manager.CopyRecord({kName}));
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("김"));
    EXPECT_TRUE(t.manager.Value(QStringLiteral("사진")).isNull());
    // Three rows in the file: the original, the full copy with identical bytes, and the partial
    // copy, whose NULL picture hex() turns into an empty string.
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT hex(사진) FROM DATA1 ORDER BY wlIndex")),
              QStringList({QString::fromLatin1(picture.toHex().toUpper()),
                           QString::fromLatin1(picture.toHex().toUpper()), QString()}));
}

TEST(ListManager, RefusedSavesSayWhichFieldAndKeepTheRecord) {
    Managed t;
    ListFile::Create(t.file, {{kName, FieldType::Text}, {QStringLiteral("나이"), FieldType::Long}});
    {
        auto database = Database::Open(t.file);
        database->Execute(
            QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름, 나이) VALUES (1, '김', 30)"));
        database->Execute(
            QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름, 나이) VALUES (1, '이', 40)"));
    }
    t.bind();
    struct Case {
        QHash<QString, QVariant> values;
        QString message;
    };
    // Text in a Long field gives 2249. 3000000000 is above the 32-bit Long range, and 256
    // characters exceed the 255-character text size; both give 2250. Each message starts with a
    // quote and the field name.
    const Case cases[] = {
        {{{QStringLiteral("나이"), QStringLiteral("서른")}},
         QStringLiteral("'나이") + wlGetText(2249)},
        {{{QStringLiteral("나이"), QStringLiteral("3000000000")}},
         QStringLiteral("'나이") + wlGetText(2250)},
        {{{kName, QString(256, QLatin1Char('x'))}}, QStringLiteral("'이름") + wlGetText(2250)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(t.manager.SaveValues(c.values));
        EXPECT_EQ(t.ui.lastText(), c.message);
        // After a refusal the record stays the first one, with its old age of 30.
        EXPECT_EQ(t.manager.Recordset()->AbsolutePosition(), 0);
        EXPECT_EQ(t.manager.Value(QStringLiteral("나이")).toInt(), 30);
    }
    EXPECT_TRUE(t.manager.SaveValues(
        {{QStringLiteral("나이"), QStringLiteral("31")}, {kName, QStringLiteral("김씨")}}));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 나이 || 이름 FROM DATA1 ORDER BY wlIndex")),
              QStringList({QStringLiteral("31김씨"), QStringLiteral("40이")}));
    // A refusal no rule explains shows the engine's description: a unique index on 이름.
    {
        // Both the manager and the binding are closed before the file is changed on another
        // connection.
        t.manager.Close();
        t.binding.Close();
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral("CREATE UNIQUE INDEX u ON DATA1 (이름)"));
    }
    t.bind();
    t.ui.shown.clear();
    // 이 already belongs to the second record, so the new unique index refuses the save, and the
    // engine's duplicate-key description is shown with an error icon.
    EXPECT_FALSE(t.manager.SaveValues({{kName, QStringLiteral("이")}}));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_TRUE(t.ui.shown[0].text.startsWith(DbError::make(kDuplicateKey).description));
    EXPECT_EQ(t.ui.shown[0].icon, Interaction::Icon::Error);
}

TEST(ListManager, SortUnderAConditionIsHandedBackInItsOrder) {
    Managed t;
    t.open({kName, kCity}, kPeople);
    const QString condition = QStringLiteral("[주소1] LIKE '서울%' ");
    ASSERT_TRUE(t.manager.ApplyFilter(condition));
    EXPECT_TRUE(t.doc.DesignChanged);
    // The condition keeps 김, 이 and 최, and it is stored in the document, which marks the design
    // changed.
    EXPECT_EQ(t.manager.RecordCount(), 3);
    ASSERT_TRUE(t.manager.Sort(kName, true));
    // Descending by name: 최 (U+CD5C), 이 (U+C774), 김 (U+AE40).
    EXPECT_EQ(Managed::column(*t.manager.Recordset(), kName),
              QStringList({QStringLiteral("최"), QStringLiteral("이"), QStringLiteral("김")}));
    // Sorting by the wlGetText(2232) entry leaves the previous descending order as it was.
    ASSERT_TRUE(t.manager.Sort(wlGetText(2232), true));
    EXPECT_EQ(Managed::column(*t.manager.Recordset(), kName),
              QStringList({QStringLiteral("최"), QStringLiteral("이"), QStringLiteral("김")}));
    ASSERT_TRUE(t.manager.Sort(kName, false));
    t.manager.MoveLastKey();
    t.manager.Close();
    Recordset* list = t.binding.ListRecordset();
    ASSERT_NE(list, nullptr);
    // Close hands the ascending order back to the binding's list, positioned at the first record
    // (김), not at the last record the manager moved to.
    EXPECT_EQ(list->AbsolutePosition(), 0);
    EXPECT_EQ(t.binding.FieldValue(kName)->toString(), QStringLiteral("김"));
    EXPECT_EQ(Managed::column(*list, kName),
              QStringList({QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("최")}));
    // No entry chosen.
    ASSERT_TRUE(t.manager.Open());
    // Sorting with no field chosen is refused with 2233.
    EXPECT_FALSE(t.manager.Sort(QString(), false));
    EXPECT_EQ(t.ui.lastText(), wlGetText(2233));
}

TEST(ListManager, ClearingAllPrintMarksReachesRecordsOutsideTheCondition) {
    Managed t;
    t.open({kName, kCity}, kPeople);
    ASSERT_TRUE(t.manager.ApplyFilter(QStringLiteral("[주소1] = '대구' ")));
    // The condition shows one record, yet clearing the marks reaches all five in the file, as the
    // counts 0 and then 5 show.
    ASSERT_TRUE(t.manager.SetAllPrintMarks(false));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1 WHERE wlPrnSel")),
              QStringList({QStringLiteral("0")}));
    EXPECT_FALSE(t.manager.Value(ListFile::kSelectColumn).toBool());
    ASSERT_TRUE(t.manager.SetAllPrintMarks(true));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1 WHERE wlPrnSel")),
              QStringList({QStringLiteral("5")}));
}

TEST(ListManager, RecordConditionsAreCheckedAndSurviveTheDesignFile) {
    Managed t;
    t.open({kName, kCity}, kPeople);
    // Refused: another table; the old condition stays.
    const QString first = QStringLiteral("[주소1] LIKE '서울%' ");
    ASSERT_TRUE(t.manager.ApplyFilter(first));
    // A condition that reads another table is refused with an error icon, and the earlier
    // condition and its three records stay.
    EXPECT_FALSE(
        t.manager.ApplyFilter(QStringLiteral("[이름] IN (SELECT name FROM sqlite_master)")));
    EXPECT_EQ(t.ui.shown.back().icon, Interaction::Icon::Error);
    EXPECT_EQ(t.doc.DataFilter, first);
    EXPECT_EQ(t.manager.RecordCount(), 3);
    // This text is refused as well, and the first condition stays in DataFilter.
    EXPECT_FALSE(t.manager.ApplyFilter(QStringLiteral("1) OR (1")));
    EXPECT_EQ(t.doc.DataFilter, first);

    // A value with a quote, saved with the design and opened again.
    const QString quoted =
        ListConditions::FilterCondition(
            kName, FieldType::Text, ListConditions::FilterOperator::Like, QStringLiteral("O'Neil"))
            .value();
    ASSERT_TRUE(t.manager.ApplyFilter(quoted));
    EXPECT_EQ(t.manager.RecordCount(), 1);
    t.manager.Close();
    const QString design = t.folder.file(QStringLiteral("Data/주소.ald"));
    ASSERT_TRUE(DesignFile::Write(t.doc, design).ok());
    LabelDocument again;
    ASSERT_TRUE(DesignFile::Read(design, false, again).ok());
    EXPECT_EQ(again.DataFilter, quoted);
    ListBinding reopened(again);
    // Reopen uses only the document read from the design file, so the condition is applied from
    // the saved DataFilter.
    ASSERT_TRUE(reopened.Reopen().ok());
    EXPECT_EQ(reopened.ListRecordset()->RecordCount(), 1);
    EXPECT_EQ(reopened.FieldValue(kName)->toString(), QStringLiteral("O'Neil"));
    // An empty condition shows every record again.
    ASSERT_TRUE(t.manager.Open());
    // An empty condition clears DataFilter and shows all five records.
    ASSERT_TRUE(t.manager.ApplyFilter(QString()));
    EXPECT_EQ(t.manager.RecordCount(), 5);
    EXPECT_TRUE(t.doc.DataFilter.isEmpty());
}

TEST(ListManager, FindWalksMatchesAndOffersToStartAgain) {
    Managed t;
    ListFile::Create(t.file, {{kName, FieldType::Text},
                              {kCity, FieldType::Text},
                              {QStringLiteral("나이"), FieldType::Long}});
    {
        auto database = Database::Open(t.file);
        // Ages follow kPeople order: 김 20, O'Neil 21, 이 22, 박 23, 최 24.
        int age = 20;
        for (const auto& p : kPeople)
            database->Execute(
                QStringLiteral(
                    "INSERT INTO DATA1 (wlPrnSel, 이름, 주소1, 나이) VALUES (1, ?, ?, ?)"),
                {p[0], p[1], age++});
    }
    t.bind();
    using C = ListConditions::FindComparison;
    using R = ListManager::FindResult;
    // From the start, 김 (서울) is the first city containing 서; each later call continues from the
    // current record: O'Neil (부산서구), 이, 최.
    EXPECT_EQ(t.manager.Find(kCity, C::Contains, QStringLiteral("서"), true), R::Found);
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("김"));
    const QStringList expected = {QStringLiteral("O'Neil"), QStringLiteral("이"),
                                  QStringLiteral("최")};
    for (const QString& name : expected) {
        EXPECT_EQ(t.manager.Find(kCity, C::Contains, QStringLiteral("서"), false), R::Found);
        EXPECT_EQ(t.manager.Value(kName).toString(), name);
    }
    t.ui.answers = {Answer::Ok};
    // Past the last match the manager asks 2642/2643; answering Ok starts again from the top, at
    // 김, position 1/5.
    EXPECT_EQ(t.manager.Find(kCity, C::Contains, QStringLiteral("서"), false), R::Found);
    EXPECT_EQ(t.ui.lastText(), wlGetText(2642) + QStringLiteral("\r\n") + wlGetText(2643));
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("김"));
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("1/5"));

    EXPECT_EQ(t.manager.Find(kName, C::Equal, QStringLiteral("O'Neil"), true), R::Found);
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("2/5"));
    // The text is matched as a plain value: nothing is found, and the file still has five records.
    EXPECT_EQ(t.manager.Find(kName, C::Contains, QStringLiteral("'; DROP TABLE DATA1; --"), true),
              R::NotFound);
    EXPECT_EQ(t.ui.lastText(), wlGetText(2641));
    // Text on a number field: refused with a reason, not "not found".
    EXPECT_EQ(t.manager.Find(QStringLiteral("나이"), C::Equal, QStringLiteral("스물"), true),
              R::Refused);
    EXPECT_EQ(t.ui.lastText(), QStringLiteral("'나이") + wlGetText(2249));
    // From the start, 박 (23) is the first record in file order whose age is at least 23.
    EXPECT_EQ(t.manager.Find(QStringLiteral("나이"), C::AtLeast, QStringLiteral("23"), true),
              R::Found);
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("박"));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1")),
              QStringList({QStringLiteral("5")}));
}

TEST(ListManager, FieldsAreAddedRenamedAndDeletedSafely) {
    Managed t;
    t.open({QStringLiteral("Name"), kCity}, {{QStringLiteral("Kim"), QStringLiteral("서울")}});
    // Names compare without letter case, as SQLite's do; the recordsets stay open.
    for (const QString& clash :
         {QStringLiteral("name"), QStringLiteral("WLINDEX"), QStringLiteral("주소1")}) {
        t.ui.shown.clear();
        EXPECT_FALSE(t.manager.AddFieldNamed(clash));
        ASSERT_EQ(t.ui.shown.size(), 1u);
        EXPECT_EQ(t.ui.shown[0].text, wlGetText(2243) + QStringLiteral("\r\n") + wlGetText(2244));
        ASSERT_NE(t.manager.Recordset(), nullptr);
        EXPECT_TRUE(t.manager.Recordset()->IsOpen());
        EXPECT_TRUE(t.binding.ListRecordset()->IsOpen());
        EXPECT_EQ(t.manager.Value(QStringLiteral("Name")).toString(), QStringLiteral("Kim"));
    }
    // A closing bracket cannot appear in a bracket-quoted name.
    EXPECT_FALSE(t.manager.AddFieldNamed(QStringLiteral("a]b")));
    t.ui.texts = {QStringLiteral("  전화  ")};
    // AddField takes the queued text and trims the spaces around it.
    ASSERT_TRUE(t.manager.AddField());
    EXPECT_EQ(ListColumns(t.file).last(), QStringLiteral("전화"));
    // Index 5 follows wlIndex, wlPrnSel, wlPrnCount, Name and 주소1.
    EXPECT_EQ(t.binding.ListRecordset()->FieldIndex(QStringLiteral("전화")), 5);
    EXPECT_TRUE(t.manager.SaveValues({{QStringLiteral("전화"), QStringLiteral("02-123")}}));

    t.ui.choices = {QStringLiteral("0")};
    t.ui.texts = {QStringLiteral("주소1")};
    // The chosen field would be renamed to an existing name, so only 2243 is shown.
    EXPECT_FALSE(t.manager.RenameField());
    EXPECT_EQ(t.ui.lastText(), wlGetText(2243));
    ASSERT_TRUE(t.manager.RenameFieldNamed(QStringLiteral("Name"), QStringLiteral("성명")));
    EXPECT_EQ(t.manager.Value(QStringLiteral("성명")).toString(), QStringLiteral("Kim"));

    t.ui.choices = {QStringLiteral("1")};
    t.ui.answers = {Answer::Ok};
    // The chooser lists only the user fields, so choice "1" is 주소1; the queued Ok confirms the
    // deletion, and the other fields keep their values.
    ASSERT_TRUE(t.manager.DeleteField());
    EXPECT_EQ(
        t.ui.choosers.back().items,
        QStringList({QStringLiteral("성명"), QStringLiteral("주소1"), QStringLiteral("전화")}));
    EXPECT_EQ(ListColumns(t.file),
              QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                           QStringLiteral("wlPrnCount"), QStringLiteral("성명"),
                           QStringLiteral("전화")}));
    EXPECT_EQ(t.manager.Value(QStringLiteral("전화")).toString(), QStringLiteral("02-123"));
}

TEST(ListManager, RenamingAFieldOfALargeListKeepsEveryValue) {
    Managed t;
    WriteList(t.file, {kName, kCity}, {});
    {
        auto database = Database::Open(t.file);
        // 100000 records are generated; every tenth 주소1 is NULL, and the names are scattered by i
        // * 7919 modulo 100003.
        database->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO DATA1 (wlPrnSel, 이름, 주소1) SELECT i % 3 = 0, '이름' || (i * 7919 % "
            "100003), "
            "CASE WHEN i % 10 = 0 THEN NULL ELSE '주소 ' || i END FROM n"));
    }
    // One digest line combines the count, the total length and every value in order, with ∅
    // marking NULLs, so a rename that drops, changes or reorders values shows a different line.
    const QString digest = QStringLiteral(
        "SELECT count(*) || ':' || sum(length(%1)) || ':' || group_concat(ifnull(%1, '∅'), '|') "
        "FROM DATA1");
    const QStringList before = t.fileColumn(digest.arg(QStringLiteral("주소1")));
    t.bind();
    ASSERT_TRUE(t.manager.RenameFieldNamed(kCity, QStringLiteral("주소")));
    EXPECT_EQ(t.manager.RecordCount(), 100000);
    t.manager.Close();
    t.binding.Close();
    EXPECT_EQ(t.fileColumn(digest.arg(QStringLiteral("주소"))), before);
}

TEST(ListManager, DuplicateRemovalKeepsTheFirstOfEachGroup) {
    Managed t;
    t.open({kName, kCity}, {{QStringLiteral("김"), QStringLiteral("1")},
                            {QStringLiteral("이"), QStringLiteral("2")},
                            {QStringLiteral("김"), QStringLiteral("3")},
                            {QStringLiteral("박"), QStringLiteral("4")},
                            {QStringLiteral("박"), QStringLiteral("5")},
                            {QStringLiteral("박"), QStringLiteral("6")}});
    ASSERT_TRUE(t.manager.Sort(kCity, true));
    // An empty field list is refused with 2292.
    EXPECT_FALSE(t.manager.RemoveDuplicates({}));
    EXPECT_EQ(t.ui.lastText(), wlGetText(2292));
    // OK to start; then yes for the second 김, yes and no for the two later 박.
    t.ui.answers = {Answer::Ok, Answer::Yes, Answer::Yes, Answer::No};
    t.ui.shown.clear();
    ASSERT_TRUE(t.manager.RemoveDuplicates({kName}));
    // The start prompt and the three duplicate questions make four messages.
    EXPECT_EQ(t.ui.shown.size(), 4u);
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 || 주소1 FROM DATA1 ORDER BY wlIndex")),
              QStringList({QStringLiteral("김1"), QStringLiteral("이2"), QStringLiteral("박4"),
                           QStringLiteral("박6")}));
    // The manager's own order is back.
    EXPECT_EQ(Managed::column(*t.manager.Recordset(), kCity),
              QStringList({QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("2"),
                           QStringLiteral("1")}));
}

TEST(ListManager, FullWidthConversionIsOneTransactionOnATextPostalField) {
    Managed t;
    t.open({kName, kZip}, {{QStringLiteral("김"), QStringLiteral("100-819")},
                           {QStringLiteral("이"), QString()},
                           {QStringLiteral("박"), QStringLiteral("우편 135-080")}});
    // Probe records each lock change and each hint, so the test can see that commands are locked
    // only while the conversion runs.
    struct Probe : ListManagerView {
        std::vector<bool> locks;
        QStringList hints;
        void CommandsLocked(bool l) override { locks.push_back(l); }
        void HintChanged(const QString& h) override { hints << h; }
    } probe;
    t.manager.SetView(&probe);
    // MoveTo is zero-based, so the caption later reads 2/3, the position held before the
    // conversion.
    t.manager.MoveTo(1);
    t.ui.answers = {Answer::Ok};
    ASSERT_TRUE(t.manager.ConvertPostalToWide());
    // Only the digits are widened: the NULL stays NULL, and the text "우편 " before the code is
    // kept.
    EXPECT_EQ(
        t.fileColumn(QStringLiteral("SELECT ifnull(우편번호, '') FROM DATA1 ORDER BY wlIndex")),
        QStringList({ToWideDigits(QStringLiteral("100-819")), QString(),
                     QStringLiteral("우편 ") + ToWideDigits(QStringLiteral("135-080"))}));
    EXPECT_EQ(probe.locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe.hints.last(), QString());
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("2/3"));
    EXPECT_FALSE(t.manager.Locked());
    // probe is destroyed before t, so the manager's view is cleared before that happens.
    t.manager.SetView(nullptr);
}

TEST(ListManager, FullWidthConversionRefusesAPostalFieldThatIsNotText) {
    Managed t;
    ListFile::Create(t.file, {{kName, FieldType::Text}, {kZip, FieldType::Long}});
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral(
            "INSERT INTO DATA1 (wlPrnSel, 이름, 우편번호) VALUES (1, '김', 100819)"));
    }
    t.bind();
    // A Long postal field is refused with 2249, and the stored number stays as it was.
    EXPECT_FALSE(t.manager.ConvertPostalToWide(false));
    EXPECT_EQ(t.ui.lastText(), QStringLiteral("'우편번호") + wlGetText(2249));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 우편번호 FROM DATA1")),
              QStringList({QStringLiteral("100819")}));
    // Without a postal field, the designation is offered; declining ends with the failure.
    t.manager.SetPostalField(QStringLiteral("없는필드"));
    t.ui.shown.clear();
    EXPECT_FALSE(t.manager.ConvertPostalToWide(false));
    // No choice is queued, so the designation offer (2251) is declined, and the failure (2289)
    // follows; the chooser's title is 2254.
    ASSERT_EQ(t.ui.shown.size(), 2u);
    EXPECT_EQ(t.ui.shown[0].text, wlGetText(2251));
    EXPECT_EQ(t.ui.shown[1].text, wlGetText(2289));
    EXPECT_EQ(t.ui.choosers.back().title, wlGetText(2254));
}

TEST(ListManager, PostalLookupGivesTheStandardAddressAndAWideCode) {
    Managed t;
    t.open({kName, kCity, kZip}, {{QStringLiteral("김"), QString(), QString()}});
    // The old six-digit table answers: the code comes back widened, and the address is given in
    // its short form, keeping the house number 123.
    const auto hit = t.manager.LookupPostal(QStringLiteral("서울특별시 중구 신당1동 123"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->code, ToWideDigits(QStringLiteral("100-819")));
    EXPECT_TRUE(hit->address.startsWith(QStringLiteral("서울 중구 신당")))
        << hit->address.toStdString();
    EXPECT_TRUE(hit->address.endsWith(QStringLiteral("123"))) << hit->address.toStdString();
    // Input made only of spaces finds nothing.
    EXPECT_FALSE(t.manager.LookupPostal(QStringLiteral("   ")));
}

// With the road-name table loaded, its results (five-digit codes) come first and a chosen one
// replaces the typed address whole; a six-digit lookup without road-name results is unchanged.
TEST(ListManager, PostalLookupOffersRoadNameResultsFirstWhenLoaded) {
    Managed t;
    t.open({kName, kCity, kZip}, {{QStringLiteral("김"), QString(), QString()}});
    // INVENTED row for the test (made-up code, numbers and lot), not an address.
    const QByteArray rows =
        "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|"
        "지하여부|건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|"
        "법정동명|리명|행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|"
        "우편번호일련번호\n"
        "04524|서울특별시|Seoul|중구|Jung-gu|||111402005001|세종대로|Sejong-daero|0|110|0|"
        "1114010300100310000000001|||1114010300|태평로1가||소공동|0|31|01|0|100101|001\n";
    const QString source = t.folder.path() + QStringLiteral("/road.txt");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rows);
    }
    ASSERT_TRUE(ImportRoadTable({source}, t.env.RoadZipPath()).ok);
    QStringList offered;
    // Returning 0 picks the first offered line.
    t.manager.choosePostalHit = [&](const QStringList& lines) {
        offered = lines;
        return 0;
    };
    int words = -1;
    auto hit = t.manager.LookupPostal(QStringLiteral("서울 중구 세종대로 110"), &words);
    ASSERT_TRUE(hit);
    ASSERT_FALSE(offered.isEmpty());
    // Both systems on the line: the road-name address and, after it, the lot address.
    EXPECT_EQ(offered.first(), QStringLiteral("04524   서울특별시 중구 세종대로 110 (태평로1가)   "
                                              "(지번: 서울특별시 중구 태평로1가 31)"));
    // plainCode keeps ASCII digits while code is widened; the address is the road address alone,
    // replacing the typed text.
    EXPECT_EQ(hit->plainCode, QStringLiteral("04524"));
    EXPECT_EQ(hit->code, ToWideDigits(QStringLiteral("04524")));
    EXPECT_EQ(hit->address, QStringLiteral("서울특별시 중구 세종대로 110 (태평로1가)"));
    EXPECT_EQ(words, 0);
    t.ui.shown.clear();
    // Without a road-name result, the six-digit lookup behaves as before and shows no message.
    hit = t.manager.LookupPostal(QStringLiteral("서울특별시 중구 신당1동 123"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->plainCode, QStringLiteral("100-819"));
    EXPECT_TRUE(offered.first().startsWith(QStringLiteral("100-819")));
    EXPECT_TRUE(t.ui.shown.empty());

    // A road-name table that cannot be read is told as such, not as an address not found.
    {
        QFile f(t.env.RoadZipPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 'x' bytes replace the table file, so it cannot be read.
        f.write(QByteArray(4096, 'x'));
    }
    // A separate manager does the lookup, and its single message names the table's path instead of
    // reporting an address not found.
    ListManager fresh{t.binding, t.settings, t.ui, t.env};
    EXPECT_FALSE(fresh.LookupPostal(QStringLiteral("서울 중구 세종대로 110")));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_TRUE(t.ui.shown[0].text.contains(t.env.RoadZipPath()))
        << t.ui.shown[0].text.toStdString();
}

TEST(ListManager, DeleteAsksAndMovesToTheNextOrTheNewLast) {
    Managed t;
    t.open({kName}, {{QStringLiteral("가")}, {QStringLiteral("나")}, {QStringLiteral("다")}});
    // MoveTo(1) selects 나.
    t.manager.MoveTo(1);
    t.ui.answers = {Answer::Cancel};
    EXPECT_FALSE(t.manager.DeleteRecord());
    EXPECT_EQ(t.ui.shown.back().text, wlGetText(2237));
    EXPECT_EQ(t.manager.RecordCount(), 3);
    t.ui.answers = {Answer::Ok};
    // After deleting 나 the next record, 다, is current at 2/2; deleting the last record moves to
    // the new last one, 가.
    ASSERT_TRUE(t.manager.DeleteRecord());
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("다"));
    EXPECT_EQ(t.manager.PositionCaption(), QStringLiteral("2/2"));
    t.ui.answers = {Answer::Ok};
    ASSERT_TRUE(t.manager.DeleteRecord());
    EXPECT_EQ(t.manager.Value(kName).toString(), QStringLiteral("가"));
    t.ui.answers = {Answer::Ok};
    ASSERT_TRUE(t.manager.DeleteRecord());
    EXPECT_EQ(t.manager.RecordCount(), 0);
    t.ui.shown.clear();
    // Deleting from an empty list is refused with 2236, and the file holds no records.
    EXPECT_FALSE(t.manager.DeleteRecord());
    EXPECT_EQ(t.ui.lastText(), wlGetText(2236));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1")),
              QStringList({QStringLiteral("0")}));
}

TEST(ListManager, ExternalSourcesAreNotChangedHere) {
    Managed t;
    WriteList(t.file, {kName, kZip}, {{QStringLiteral("김"), QStringLiteral("100-819")}});
    ASSERT_TRUE(t.binding.Connect(t.file, 0).ok());
    // A source read into a private copy (a spreadsheet, type 5): edits would never reach it.
    t.doc.DBType = 5;
    ASSERT_TRUE(t.manager.Open());
    EXPECT_TRUE(t.manager.ReadOnlySource());
    // Answers and a text are queued, so a command that asked first would still go on to its edit;
    // the single message per command shows the refusal comes before any question.
    t.ui.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    t.ui.texts = {QStringLiteral("새필드")};
    const std::function<bool()> commands[] = {
        [&] {
            return t.manager.SaveValues({{kName, QStringLiteral("이")}});
        },
        [&] { return t.manager.NewRecord(false); },
        [&] { return t.manager.CopyRecord({}); },
        [&] { return t.manager.DeleteRecord(); },
        [&] { return t.manager.AddFieldNamed(QStringLiteral("새필드")); },
        [&] { return t.manager.RemoveDuplicates({kName}); },
        [&] { return t.manager.ConvertPostalToWide(false); },
    };
    for (const auto& command : commands) {
        t.ui.shown.clear();
        EXPECT_FALSE(command());
        ASSERT_EQ(t.ui.shown.size(), 1u);
        EXPECT_EQ(t.ui.shown[0].text, ListManager::ReadOnlyMessage());
    }
    // The file still has one unchanged record and five columns.
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT count(*) || 이름 || 우편번호 FROM DATA1")),
              QStringList({QStringLiteral("1김100-819")}));
    EXPECT_EQ(ListColumns(t.file).size(), 5);
    // Reading, sorting and finding still work.
    EXPECT_TRUE(t.manager.Sort(kName, true));
    EXPECT_EQ(
        t.manager.Find(kName, ListConditions::FindComparison::Contains, QStringLiteral("김"), true),
        ListManager::FindResult::Found);

    // Databases opened where they are (the protected data file, another program's company
    // database) are edited in place.
    for (const int kind : {int(kListProtected), int(kListCompanyInfo)}) {
        t.manager.Close();
        t.doc.DBType = qint16(kind);
        ASSERT_TRUE(t.manager.Open());
        EXPECT_FALSE(t.manager.ReadOnlySource()) << kind;
        t.ui.shown.clear();
        const QString name = QStringLiteral("이%1").arg(kind);
        EXPECT_TRUE(t.manager.SaveValues({{kName, name}})) << kind;
        EXPECT_TRUE(t.ui.shown.empty()) << kind;
        EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 FROM DATA1")), QStringList({name}));
    }
}
