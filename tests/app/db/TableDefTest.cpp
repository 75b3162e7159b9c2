/*
 * Checks that table definitions survive a round trip and can be changed in place. A TableDef
 * holding every field type is written to a file and read back with its names, types, reported
 * sizes, defaults, flags and indexes. On an in-memory database, fields and indexes are then
 * appended, renamed and deleted under the name rules. The size table in ReadBackAsCreated follows
 * the field order of everyType.
 */
#include "db/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace db;

namespace {

// Every type code with the size the engine reports for it.
TableDef everyType() {
    TableDef t(QStringLiteral("모든형식"));
    FieldDef& id = t.CreateField(QStringLiteral("wlIndex"), FieldType::Long);
    id.attributes = dbAutoIncrField;
    // The Boolean default is stored as the text True and must read back as that same text.
    t.CreateField(QStringLiteral("예"), FieldType::Boolean).defaultValue = QStringLiteral("True");
    t.CreateField(QStringLiteral("b"), FieldType::Byte);
    t.CreateField(QStringLiteral("i"), FieldType::Integer);
    // required is set on the field CreateField returns, and the default through fields.back();
    // both refer to the same new field l.
    t.CreateField(QStringLiteral("l"), FieldType::Long).required = true;
    t.fields.back().defaultValue = QStringLiteral("7");
    t.CreateField(QStringLiteral("c"), FieldType::Currency);
    t.CreateField(QStringLiteral("s"), FieldType::Single);
    t.CreateField(QStringLiteral("d"), FieldType::Double);
    t.CreateField(QStringLiteral("dt"), FieldType::Date);
    t.CreateField(QStringLiteral("이름"), FieldType::Text, 50).allowZeroLength = false;
    // A Text field is created with size 0, and its default keeps its double quotes.
    t.CreateField(QStringLiteral("기본"), FieldType::Text, 0).defaultValue =
        QStringLiteral("\"서울\"");
    t.CreateField(QStringLiteral("그림"), FieldType::LongBinary);
    t.CreateField(QStringLiteral("메모"), FieldType::Memo);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    t.CreateIndex(QStringLiteral("이름순"), {QStringLiteral("이름"), QStringLiteral("i")});
    return t;
}

}  // namespace

TEST(TableDef, ReadBackAsCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.adb"));
    const TableDef def = everyType();
    {
        // The creating database goes out of scope at the closing brace, before the file is opened
        // again.
        DbError e;
        auto db = Database::Create(path, kLangGeneral, 0, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_TRUE(db->AppendTableDef(def).ok());
    }
    DbError e;
    auto db = Database::Open(path, false, false, {}, &e);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->TableNames(), QStringList{QStringLiteral("모든형식")});
    auto back = db->GetTableDef(QStringLiteral("모든형식"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->fields.size(), def.fields.size());
    // Sizes follow the field order: wlIndex 4, 예 1, b 1, i 2, l 4, c 8, s 4, d 8, dt 8 and 이름 50.
    // 기본, created with size 0, reads back as 255, and 그림 and 메모 report 0.
    const int sizes[] = {4, 1, 1, 2, 4, 8, 4, 8, 8, 50, 255, 0, 0};
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = back->fields[i];
        EXPECT_EQ(f.name, def.fields[i].name);
        EXPECT_EQ(f.type, def.fields[i].type) << i;
        EXPECT_EQ(f.size, sizes[i]) << i;
        EXPECT_EQ(f.allowZeroLength, def.fields[i].allowZeroLength) << i;
    }
    EXPECT_TRUE(back->fields[0].autoIncrement());
    EXPECT_EQ(back->fields[1].defaultValue, QStringLiteral("True"));
    EXPECT_EQ(back->fields[4].defaultValue, QStringLiteral("7"));
    EXPECT_TRUE(back->fields[4].required);
    // Index 10 is 기본, whose quoted default must come back as written.
    EXPECT_EQ(back->fields[10].defaultValue, QStringLiteral("\"서울\""));

    // Both indexes come back in creation order, and only wlIndex is primary.
    ASSERT_EQ(back->indexes.size(), 2u);
    EXPECT_EQ(back->indexes[0].name, QStringLiteral("wlIndex"));
    EXPECT_TRUE(back->indexes[0].primary);
    EXPECT_EQ(back->indexes[1].name, QStringLiteral("이름순"));
    EXPECT_EQ(back->indexes[1].fields, (QStringList{"이름", "i"}));
    EXPECT_FALSE(back->indexes[1].primary);
}

TEST(TableDef, AppendDeleteAndRenameFields) {
    auto db = Database::CreateInMemory();
    TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("a"), FieldType::Text, 20);
    t.CreateField(QStringLiteral("b"), FieldType::Long);
    ASSERT_TRUE(db->AppendTableDef(t).ok());
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO DATA1 (a, b) VALUES (?, ?)"),
                            {QStringLiteral("x"), 1})
                    .ok());

    EXPECT_TRUE(db->AppendField(QStringLiteral("DATA1"),
                                FieldDef::make(QStringLiteral("전화"), FieldType::Text, 30))
                    .ok());
    // Field names are compared without regard to case, so A clashes with the existing a.
    EXPECT_EQ(db->AppendField(QStringLiteral("DATA1"),
                              FieldDef::make(QStringLiteral("A"), FieldType::Long))
                  .number,
              kDuplicateFieldName);
    // A closing bracket is refused in a field name.
    EXPECT_EQ(db->AppendField(QStringLiteral("DATA1"),
                              FieldDef::make(QStringLiteral("a]b"), FieldType::Long))
                  .number,
              kInvalidName);
    EXPECT_TRUE(
        db->RenameField(QStringLiteral("DATA1"), QStringLiteral("a"), QStringLiteral("이름")).ok());
    EXPECT_EQ(db->RenameField(QStringLiteral("DATA1"), QStringLiteral("nope"), QStringLiteral("x"))
                  .number,
              kItemNotFound);
    EXPECT_TRUE(db->DeleteField(QStringLiteral("DATA1"), QStringLiteral("b")).ok());

    // Table names are looked up without regard to case, so data1 finds DATA1. After the changes
    // the fields are 이름 and then 전화, and the renamed column still holds x.
    auto def = db->GetTableDef(QStringLiteral("data1"));
    ASSERT_TRUE(def);
    QStringList names;
    for (auto& f : def->fields) names << f.name;
    EXPECT_EQ(names, (QStringList{"이름", "전화"}));
    EXPECT_EQ(def->fields[1].size, 30);
    auto rs = db->OpenRecordset(QStringLiteral("DATA1"));
    EXPECT_EQ(rs->Value(QStringLiteral("이름")).toString(), QStringLiteral("x"));

    EXPECT_TRUE(
        db->AppendIndex(QStringLiteral("DATA1"),
                        IndexDef{QStringLiteral("ZIP3"), {QStringLiteral("전화")}, false, false})
            .ok());
    // Index names clash regardless of case, even when the fields differ.
    EXPECT_EQ(
        db->AppendIndex(QStringLiteral("DATA1"),
                        IndexDef{QStringLiteral("zip3"), {QStringLiteral("이름")}, false, false})
            .number,
        kIndexExists);
    EXPECT_TRUE(db->DeleteIndex(QStringLiteral("DATA1"), QStringLiteral("ZIP3")).ok());
    EXPECT_TRUE(db->RenameTable(QStringLiteral("DATA1"), QStringLiteral("목록")).ok());
    EXPECT_TRUE(db->HasTable(QStringLiteral("목록")));
    // Deleting the same table a second time reports kItemNotFound.
    EXPECT_TRUE(db->DeleteTableDef(QStringLiteral("목록")).ok());
    EXPECT_EQ(db->DeleteTableDef(QStringLiteral("목록")).number, kItemNotFound);
}
