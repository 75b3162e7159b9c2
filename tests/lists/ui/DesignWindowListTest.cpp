/*
 * Drives the design window's list menu through a Window fixture that builds frmDesign over its own
 * LabelDocument and the ProgramContext services. Each test then checks the document's list fields,
 * the keyDBName label, the menu's enabled states and the messages recorded in ui.shown. Designs
 * are written to disk by design() and opened through Storage(), so they are loaded the same way a
 * saved file is. The tests cover a bound list being reopened, a missing list being dropped with
 * one message, and a record condition narrowing the records. They also cover how closing, a new
 * design, the open command and a quick design each change the binding.
 */
#include "ListFixtures.h"
#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"
#include "editor/frmDesign.h"
#include "lists/ListBinding.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

namespace {

struct Window : ProgramContext {
    LabelDocument doc;
    // Declared after doc so that doc exists before the window takes it by reference; env,
    // settings, recent and ui come from the base, which is built first.
    frmDesign w{doc, env, settings, recent, ui};

    // A design bound to `listPath` with the given condition.
    QString design(const QString& name, const QString& listPath, const QString& filter = {}) {
        // Uses a separate document, so the window's own doc only changes when OpenDesign reads the
        // written file.
        LabelDocument d;
        d.DataUsed = true;
        d.DataDBPath = listPath;
        // DATA1 is the table the list fixtures write, so the design names a table that exists in
        // the file.
        d.DataTblName = QStringLiteral("DATA1");
        d.DataFilter = filter;
        DesignFile::Write(d, data(name));
        return data(name);
    }
};

// The second field, 주소1, is the one the record-condition test filters on.
const QStringList kFields = {QStringLiteral("이름"), QStringLiteral("주소1")};

}  // namespace

TEST(DesignWindowList, ListMenuStandsBeforeHelp) {
    Window t;
    const QList<QAction*> menus = t.w.menuBar()->actions();
    ASSERT_GE(menus.size(), 2);
    // The list menu must be second from the end of the menu bar; the ASSERT above keeps size() - 2
    // from going below zero.
    EXPECT_EQ(menus[menus.size() - 2]->text(), QStringLiteral("목록(&D)"));
    EXPECT_EQ(t.w.mnu_DBNew->text(), QStringLiteral("새 목록(&N)..."));
    EXPECT_EQ(t.w.mnu_DBOpen->text(), QStringLiteral("목록 열기(&O)..."));
    EXPECT_EQ(t.w.mnu_DBClose->text(), QStringLiteral("목록 닫기(&C)"));
    EXPECT_EQ(t.w.mnu_DBInput->text(), QStringLiteral("목록 관리(&I)..."));
    // With no list bound, only 새 목록 is usable.
    EXPECT_FALSE(t.w.mnu_DBClose->isEnabled());
    EXPECT_FALSE(t.w.mnu_DBInput->isEnabled());
    EXPECT_TRUE(t.w.mnu_DBNew->isEnabled());
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("데이터 연동 안함"));
}

TEST(DesignWindowList, LoadedDesignReopensItsList) {
    Window t;
    const QString list = t.data(QStringLiteral("주소록.adb"));
    WriteList(list, kFields,
              {{QStringLiteral("김일"), QStringLiteral("서울")},
               {QStringLiteral("이이"), QStringLiteral("부산")}},
              {false, true});
    ASSERT_TRUE(t.w.Storage().OpenDesign(t.design(QStringLiteral("라벨.ald"), list), false));
    EXPECT_TRUE(t.doc.DataUsed);
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("주소록.adb"));
    EXPECT_TRUE(t.w.mnu_DBClose->isEnabled());
    EXPECT_TRUE(t.w.mnu_DBInput->isEnabled());
    // With the per-row flags {false, true}, the current record after loading is the second row,
    // 이이, not the first.
    EXPECT_EQ(t.w.List().FieldValue(QStringLiteral("이름"))->toString(), QStringLiteral("이이"));
    EXPECT_TRUE(t.ui.shown.empty());

    // Closing clears the stored path as well as DataUsed, and drops the open record.
    t.w.mnu_DBClose->trigger();
    EXPECT_FALSE(t.doc.DataUsed);
    EXPECT_TRUE(t.doc.DataDBPath.isEmpty());
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("데이터 연동 안함"));
    EXPECT_FALSE(t.w.mnu_DBClose->isEnabled());
    EXPECT_FALSE(t.w.List().HasRecord());
}

TEST(DesignWindowList, DesignWithAMissingListOpensWithoutIt) {
    Window t;
    ASSERT_TRUE(t.w.Storage().OpenDesign(
        t.design(QStringLiteral("라벨.ald"), t.data(QStringLiteral("없음.adb"))), false));
    // The design itself still opens; only the binding is dropped, with exactly one message.
    EXPECT_FALSE(t.doc.DataUsed);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].text,
              QStringLiteral("데이터 파일을 찾을 수 없거나 이상이 있어서 열지 못했습니다."));
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("데이터 연동 안함"));
    EXPECT_FALSE(t.w.mnu_DBClose->isEnabled());
}

TEST(DesignWindowList, DesignWithARecordConditionShowsOnlyItsRecords) {
    Window t;
    const QString list = t.data(QStringLiteral("주소록.adb"));
    WriteList(list, kFields,
              {{QStringLiteral("김일"), QStringLiteral("부산")},
               {QStringLiteral("이이"), QStringLiteral("서울")},
               {QStringLiteral("박삼"), QStringLiteral("서울")}});
    // Only rows whose 주소1 is 서울 pass: 이이 and 박삼 of the three, so the count is 2 and the first is
    // 이이.
    ASSERT_TRUE(t.w.Storage().OpenDesign(
        t.design(QStringLiteral("라벨.ald"), list, QStringLiteral("[주소1] = '서울'")), false));
    ASSERT_TRUE(t.doc.DataUsed);
    EXPECT_EQ(t.w.List().ListRecordset()->RecordCount(), 2);
    EXPECT_EQ(t.w.List().FieldValue(QStringLiteral("이름"))->toString(), QStringLiteral("이이"));
}

TEST(DesignWindowList, NewDesignClosesTheList) {
    Window t;
    const QString list = t.data(QStringLiteral("주소록.adb"));
    WriteList(list, kFields, {{QStringLiteral("김일"), QStringLiteral("서울")}});
    ASSERT_TRUE(t.w.Storage().OpenDesign(t.design(QStringLiteral("라벨.ald"), list), false));
    ASSERT_TRUE(t.doc.DataUsed);
    // The list is closed before the sheet is chosen: cancelling the sheet dialog keeps it closed.
    QTimer::singleShot(0, [] {
        // The timer is queued before NewDesign, so it fires inside the sheet dialog's modal loop
        // and rejects it; with no modal widget it does nothing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    t.w.Storage().NewDesign();
    EXPECT_FALSE(t.doc.DataUsed);
    // The database object itself is released, not only the flag.
    EXPECT_EQ(t.w.List().ListDatabase(), nullptr);
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("데이터 연동 안함"));
}

TEST(DesignWindowList, OpenCommandBindsTheChosenList) {
    Window t;
    const QString list = t.data(QStringLiteral("고객.adb"));
    WriteList(list, kFields, {{QStringLiteral("김일"), QStringLiteral("서울")}});
    // Scripts the file dialog's answer for the open command.
    t.ui.files = {list};
    t.w.mnu_DBOpen->trigger();
    EXPECT_TRUE(t.doc.DataUsed);
    // A program list file is stored with the connect string ";", as the quick design test also
    // expects.
    EXPECT_EQ(t.doc.DBConnectStr, QStringLiteral(";"));
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("고객.adb"));
    EXPECT_TRUE(t.w.mnu_DBInput->isEnabled());
    // The list manager is a later window: its command does nothing yet.
    t.w.mnu_DBInput->trigger();
    EXPECT_TRUE(t.ui.shown.empty());
}

TEST(DesignWindowList, NewListThatIsCancelledClearsTheHint) {
    Window t;
    t.w.SetHelperText(QStringLiteral("안내"));
    t.w.mnu_DBNew->trigger();  // the file dialog is cancelled
    // The hint set above is cleared even though no list was made.
    EXPECT_TRUE(t.w.keyHelperSay->text().isEmpty());
    EXPECT_FALSE(t.doc.DataUsed);
}

TEST(DesignWindowList, QuickDesignIsBoundToItsSampleList) {
    Window t;
    const QString tpl = t.folder.file(QStringLiteral("Template/바코드-상품.ald"));
    ASSERT_TRUE(t.w.Storage().OpenQuickDesign(tpl, 4));
    EXPECT_TRUE(t.doc.DataUsed);
    // The sample list is expected in the template's folder, named after the part of the template's
    // name before the hyphen.
    EXPECT_EQ(t.doc.DataDBPath, t.folder.file(QStringLiteral("Template/바코드.adb")));
    EXPECT_EQ(t.doc.DBConnectStr, QStringLiteral(";"));
    EXPECT_EQ(t.w.keyDBName->text(), QStringLiteral("바코드.adb"));
    EXPECT_TRUE(t.w.mnu_DBClose->isEnabled());
    EXPECT_TRUE(t.w.List().HasRecord());
    EXPECT_TRUE(t.ui.shown.empty());
}
