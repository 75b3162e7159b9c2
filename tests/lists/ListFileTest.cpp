/*
 * Tests ListFile: the column layout of a new list file, replacing an existing file, invalid names,
 * the internal-column and new-field name checks, and renaming the older Korean internal columns to
 * the wl names in place.
 */
#include "ListFixtures.h"
#include "lists/ListFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace db;

TEST(ListFile, NewFileHasInternalColumnsThenUserFields) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("주소록.adb"));
    ASSERT_TRUE(ListFile::Create(path, {{QStringLiteral("이름")}, {QStringLiteral("주소1")}}).ok());
    // The three internal columns always come first, followed by the user fields in the given
    // order.
    EXPECT_EQ(ListColumns(path), QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                                              QStringLiteral("wlPrnCount"), QStringLiteral("이름"),
                                              QStringLiteral("주소1")}));
    auto database = Database::Open(path);
    const auto def = database->GetTableDef(QStringLiteral("DATA1"));
    ASSERT_TRUE(def);
    // wlIndex is an auto-increment Long and the only, primary, index.
    EXPECT_TRUE(def->fields[0].autoIncrement());
    EXPECT_EQ(def->fields[0].type, FieldType::Long);
    EXPECT_EQ(def->fields[1].type, FieldType::Boolean);
    // The defaults are stored as text: wlPrnSel "True", wlPrnCount "1".
    EXPECT_EQ(def->fields[1].defaultValue, QStringLiteral("True"));
    EXPECT_EQ(def->fields[2].type, FieldType::Integer);
    EXPECT_EQ(def->fields[2].defaultValue, QStringLiteral("1"));
    EXPECT_EQ(def->fields[3].type, FieldType::Text);
    // User text fields default to size 255 and accept empty strings.
    EXPECT_EQ(def->fields[3].size, 255);
    EXPECT_TRUE(def->fields[3].allowZeroLength);
    ASSERT_EQ(def->indexes.size(), 1u);
    EXPECT_EQ(def->indexes[0].name, QStringLiteral("wlIndex"));
    EXPECT_TRUE(def->indexes[0].primary);
    EXPECT_EQ(database->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1")).toInt(), 0);
}

TEST(ListFile, ExistingFileIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.adb"));
    WriteList(path, {QStringLiteral("옛필드")}, {{QStringLiteral("x")}});
    ASSERT_TRUE(ListFile::Create(path, {{QStringLiteral("새필드")}}).ok());
    // The old field is gone, so the old file was replaced, not extended.
    EXPECT_EQ(ListColumns(path).last(), QStringLiteral("새필드"));
}

// A dot in a field name is rejected with the engine's invalid-name number.
TEST(ListFile, InvalidFieldNameIsEngineError3125) {
    QTemporaryDir dir;
    EXPECT_EQ(
        ListFile::Create(dir.filePath(QStringLiteral("a.adb")), {{QStringLiteral("a.b")}}).number,
        kInvalidName);
}

TEST(ListFile, InternalColumns) {
    struct Case {
        const char* name;
        bool internal;
    } cases[] = {{"wlIndex", true}, {"wlPrnSel", true}, {"wlPrnCount", true}, {"wlprnsel", false},
                 {"wlPrn", false},  {"이름", false},    {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ListFile::IsInternalColumn(QString::fromUtf8(c.name)), c.internal) << c.name;
}

TEST(ListFile, FieldNameCheck) {
    const QStringList listed = {QStringLiteral("이름"), QStringLiteral("주소1")};
    struct Case {
        const char* name;
        ListFile::NameCheck expected;
    } cases[] = {
        {"", ListFile::NameCheck::Empty},
        {"wlPrnSel", ListFile::NameCheck::Internal},
        {"wlIndex", ListFile::NameCheck::Internal},
        {"이름", ListFile::NameCheck::Duplicate},
        {"WLPRNSEL", ListFile::NameCheck::Accepted},
        {"주소2", ListFile::NameCheck::Accepted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListFile::CheckNewFieldName(listed, QString::fromUtf8(c.name)), c.expected)
            << c.name;
    EXPECT_EQ(ListFile::InternalNameMessage(QStringLiteral("wlPrnSel")),
              QStringLiteral(
                  "wlPrnSel는(은) 내부에서 사용하는 필드명입니다.\r\n다른 필드 이름을 입력하세요"));
}

TEST(ListFile, LegacyColumnsAreRenamedInTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.adb"));
    // The older layout names its internal columns 일련번호, 인쇄선택 and 인쇄매수.
    WriteOlderList(path, {{true, QStringLiteral("홍길동")}});
    {
        auto open = Database::Open(path);
        ListFile::RenameLegacyColumns(*open);
    }
    EXPECT_EQ(ListColumns(path),
              QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                           QStringLiteral("wlPrnCount"), QStringLiteral("이름")}));
    // A file that has the current names already is left alone.
    auto database = Database::Open(path);
    // A second call on a file that already uses the wl names changes nothing: the selected
    // record's name is still read through wlPrnSel.
    ListFile::RenameLegacyColumns(*database);
    EXPECT_EQ(database->QueryValue(QStringLiteral("SELECT [이름] FROM DATA1 WHERE wlPrnSel = TRUE"))
                  .toString(),
              QStringLiteral("홍길동"));
}
