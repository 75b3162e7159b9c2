/*
 * Checks that FillFieldNames replaces a combo's or list's items with the bound list's field names
 * and enables the widget only while a list is connected. The third argument decides whether the
 * LongBinary field 사진 is included.
 */
#include "ListFixtures.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ui/FillFieldNames.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>

TEST(FillFieldNames, FillsAndEnablesWithAList) {
    QTemporaryDir dir;
    LabelDocument doc;
    ListBinding binding(doc);
    QComboBox combo;
    QListWidget list;
    combo.addItem(QStringLiteral("옛것"));
    FillFieldNames(&combo, binding, false);
    // With no list connected, the old item is removed and the widget is disabled.
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEnabled());

    const QString file = dir.filePath(QStringLiteral("a.adb"));
    ListFile::Create(
        file, {{QStringLiteral("이름")}, {QStringLiteral("사진"), db::FieldType::LongBinary}});
    ASSERT_TRUE(binding.Connect(file, 0).ok());
    FillFieldNames(&combo, binding, false);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("이름"));
    EXPECT_TRUE(combo.isEnabled());
    FillFieldNames(&list, binding, true);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("사진"));
}
