/*
 * Tests for the dialog that collects field names for a new list file: what its controls show, how
 * typed names are checked and added, how the list is reordered and filled from the frequently used
 * field chooser, and what CreateDB leaves behind after OK, Cancel or a refusal from the database.
 * Each test builds a Fixture, works the dialog's widgets directly, and checks the messages
 * recorded by the scripted interaction and the file that was written. Dialogs that run modally are
 * operated from a zero-delay timer, which must be set before the call that opens them.
 */
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListCommands.h"
#include "lists/ListHost.h"
#include "lists/ui/frmCreateData.h"
#include "lists/ui/frmCreateDataTemplate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Members are built in declaration order, and each later member takes references to earlier ones:
// the binding to doc, the commands to binding, env, settings, ui and host, and the dialog to the
// commands. Reordering them would hand over objects not yet constructed.
struct Fixture {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    ListHost host;
    LabelDocument doc;
    ListBinding binding{doc};
    ListCommands commands{binding, env, settings, ui, host};
    frmCreateData dialog{commands};

    // Path of a file under the temporary program folder's Data directory, used as the scripted
    // answer to the file dialog.
    QString data(const QString& name) const { return folder.file(QStringLiteral("Data/") + name); }
    // Field names in the order the dialog's list shows them, which is the order CreateDB is
    // expected to write as columns.
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < dialog.lstFields->count(); ++i)
            names << dialog.lstFields->item(i)->text();
        return names;
    }
    // Puts the name in the box and clicks Add, as a user typing and pressing Enter would, since
    // Add is the default button.
    void type(const QString& name) {
        dialog.txtName->setText(name);
        dialog.cmdAdd->click();
    }
};

// Runs `step` on the modal dialog of type T once it is shown.
template <typename T>
void WhenShown(std::function<void(T*)> step) {
    // The callback runs only when an event loop processes it; when the next call opens a modal
    // dialog, that is the dialog's own loop, so the step acts on the open dialog. step is captured
    // by value because WhenShown has returned by then. ASSERT_NE ends only the lambda: if no modal
    // widget of type T is active, the failure is recorded and step is skipped.
    QTimer::singleShot(0, [step] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        step(w);
    });
}

}  // namespace

TEST(frmCreateData, Controls) {
    Fixture f;
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("필드 만들기"));
    EXPECT_EQ(f.dialog.lblPathCaption->text(), QStringLiteral("DB 파일 위치 :"));
    EXPECT_EQ(f.dialog.cmdAdd->text(), QStringLiteral("추가(&A)"));
    EXPECT_TRUE(f.dialog.cmdAdd->isDefault());
    EXPECT_EQ(f.dialog.cmdDelete->text(), QStringLiteral("삭제(&D)"));
    EXPECT_EQ(f.dialog.fraOrder->title(), QStringLiteral("필드 순서 변경"));
    EXPECT_EQ(f.dialog.cmdUp->text(), QStringLiteral("위로  ▲"));
    EXPECT_EQ(f.dialog.cmdDown->text(), QStringLiteral("아래로▼"));
    EXPECT_EQ(f.dialog.cmdOftenFields->text(), QStringLiteral("자주 쓰는 필드들"));
    EXPECT_EQ(f.dialog.cmdOK->text(), QStringLiteral("확인"));
    EXPECT_EQ(f.dialog.cmdCancel->text(), QStringLiteral("취소"));
    EXPECT_EQ(f.dialog.lblHint->text(),
              QStringLiteral("필드 이름을 입력한 뒤 [추가] 단추나 [Enter]를 누르세요."));
    // The type combo is filled with four entries even though it is hidden; the value stored with
    // the second entry is checked separately from its caption.
    ASSERT_EQ(f.dialog.cboType->count(), 4);
    EXPECT_EQ(f.dialog.cboType->itemText(3), QStringLiteral("그림"));
    EXPECT_EQ(f.dialog.cboType->itemData(1).toInt(), 4);
    EXPECT_TRUE(f.dialog.cboType->isHidden());
}

TEST(frmCreateData, FieldNameCheck) {
    Fixture f;
    // Leading and trailing spaces are dropped before the name is listed, the box is cleared for
    // the next name, and the new item carries a type value in its UserRole data.
    f.type(QStringLiteral("  이름 "));
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("이름")}));
    EXPECT_TRUE(f.dialog.txtName->text().isEmpty());
    EXPECT_EQ(f.dialog.lstFields->item(0)->data(Qt::UserRole).toInt(), 10);

    // An internal name is refused with its message; the name stays in the box.
    f.type(QStringLiteral("wlPrnSel"));
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("이름")}));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral(
                  "wlPrnSel는(은) 내부에서 사용하는 필드명입니다.\r\n다른 필드 이름을 입력하세요"));
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_EQ(f.dialog.txtName->text(), QStringLiteral("wlPrnSel"));

    // A name already listed, or an empty one, adds nothing and shows nothing.
    f.type(QStringLiteral("이름"));
    // The message count staying at one shows that neither the duplicate nor the blank name raised
    // a message of its own.
    f.type(QStringLiteral("   "));
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("이름")}));
    EXPECT_EQ(f.ui.shown.size(), 1u);
    // Names compare exactly.
    f.type(QStringLiteral("WLPRNSEL"));
    // Only the exact-case internal name is refused, so the upper-case spelling is listed.
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("이름"), QStringLiteral("WLPRNSEL")}));
}

TEST(frmCreateData, DeleteAndMove) {
    Fixture f;
    for (const char* n : {"a", "b", "c"}) f.type(QString::fromUtf8(n));
    // Worked order: a, b, c with row 0 current. Up does nothing. Down swaps a and b, and the
    // current row follows a to 1, so later clicks keep moving the same entry.
    f.dialog.lstFields->setCurrentRow(0);
    f.dialog.cmdUp->click();  // the first entry stays
    EXPECT_EQ(f.listed(),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    f.dialog.cmdDown->click();
    EXPECT_EQ(f.listed(),
              QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(f.dialog.lstFields->currentRow(), 1);
    // The first Down takes a from row 1 to row 2, giving b, c, a; the second finds it last and
    // leaves it there.
    f.dialog.cmdDown->click();
    f.dialog.cmdDown->click();  // the last entry stays
    EXPECT_EQ(f.listed(),
              QStringList({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(f.dialog.lstFields->currentRow(), 2);
    // A type value set on the moving entry checks that Up carries the item's data along with its
    // text.
    f.dialog.lstFields->item(2)->setData(Qt::UserRole, 12);
    f.dialog.cmdUp->click();
    EXPECT_EQ(f.dialog.lstFields->item(1)->data(Qt::UserRole).toInt(),
              12);  // the type moves with it
    // Delete removes the current row, which holds a after the Up, leaving b and c.
    f.dialog.cmdDelete->click();
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(frmCreateData, FrequentlyUsedFields) {
    Fixture f;
    f.type(QStringLiteral("주소1"));
    // Set before the click because the click opens the chooser modally and does not return until
    // it closes.
    WhenShown<frmCreateDataTemplate>([](frmCreateDataTemplate* chooser) {
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("자주 쓰는 필드들"));
        for (QCheckBox* box : chooser->chkField) EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(chooser->chkField[6]->text(), QStringLiteral("fax번호"));
        chooser->chkField[1]->setChecked(false);  // 상호
        chooser->cmdClose->click();
    });
    f.dialog.cmdOftenFields->click();
    // The typed name stays first and the checked names follow in the chooser's order; 상호,
    // unchecked, is missing, and 주소1 appears only once.
    EXPECT_EQ(f.listed(), QStringList({QStringLiteral("주소1"), QStringLiteral("이름"),
                                       QStringLiteral("주소2"), QStringLiteral("우편번호"),
                                       QStringLiteral("전화번호"), QStringLiteral("fax번호")}));
}

// CreateDB asks the scripted interaction for a file path and then runs this dialog modally; the
// step below plays the user.
TEST(frmCreateData, CreateDBWritesAndBindsTheList) {
    Fixture f;
    const QString path = f.data(QStringLiteral("새주소록.adb"));
    f.ui.files = {path};
    WhenShown<frmCreateData>([&](frmCreateData* d) {
        EXPECT_EQ(d->lblPath->text(), path);
        // OK with an empty list shows a warning and leaves the dialog open, which is why exactly
        // one message is recorded by the end.
        d->cmdOK->click();  // no fields yet: warned, the dialog stays
        EXPECT_TRUE(d->isVisible());
        d->txtName->setText(QStringLiteral("이름"));
        d->cmdAdd->click();
        d->txtName->setText(QStringLiteral("주소1"));
        d->cmdAdd->click();
        d->cmdOK->click();
    });
    EXPECT_TRUE(f.dialog.CreateDB());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("다른 필드 이름을 입력하세요"));
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Warning);
    // The new file's columns are three internal ones followed by the listed fields in list order.
    EXPECT_EQ(ListColumns(path), QStringList({QStringLiteral("wlIndex"), QStringLiteral("wlPrnSel"),
                                              QStringLiteral("wlPrnCount"), QStringLiteral("이름"),
                                              QStringLiteral("주소1")}));
    // On success the document records the new file, and the binding holds an open recordset on it
    // that reports one record.
    EXPECT_EQ(f.doc.DataDBPath, path);
    ASSERT_NE(f.binding.ListRecordset(), nullptr);
    EXPECT_EQ(f.binding.ListRecordset()->RecordCount(), 1);
}

TEST(frmCreateData, CancelCreatesNothing) {
    Fixture f;
    // Cancelled file dialog: the field dialog is not shown.
    EXPECT_FALSE(f.dialog.CreateDB());
    EXPECT_FALSE(f.dialog.isVisible());

    const QString path = f.data(QStringLiteral("취소.adb"));
    f.ui.files = {path};
    WhenShown<frmCreateData>([](frmCreateData* d) {
        d->txtName->setText(QStringLiteral("이름"));
        d->cmdAdd->click();
        d->cmdCancel->click();
    });
    // Cancelling the field dialog after adding a field still creates no file and leaves the
    // document with no list in use.
    EXPECT_FALSE(f.dialog.CreateDB());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(f.doc.DataUsed);
}

// The dialog's own name check lets a dotted name through, but the database refuses it when the
// file is created. One error message is shown, the dialog's modal loop ends, and the document is
// left with no list in use.
TEST(frmCreateData, EngineErrorClosesTheDialog) {
    Fixture f;
    f.ui.files = {f.data(QStringLiteral("틀림.adb"))};
    WhenShown<frmCreateData>([](frmCreateData* d) {
        d->txtName->setText(QStringLiteral("점.있음"));  // the engine refuses "." in names
        d->cmdAdd->click();
        d->cmdOK->click();
    });
    EXPECT_FALSE(f.dialog.CreateDB());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("테이블 이름이 지정되어 있지 않거나 잘못되었습니다."));
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_FALSE(f.doc.DataUsed);
}
