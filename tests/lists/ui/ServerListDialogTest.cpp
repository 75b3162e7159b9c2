// "서버 목록(PostgreSQL)" in the design window's list menu, driven against the test server: the
// dialog connects, offers the program-list tables, binds the chosen one, and creates a new one.

#include "PostgresServer.h"
#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "document/LabelDocument.h"
#include "editor/frmDesign.h"
#include "lists/ListBinding.h"
#include "lists/ListTable.h"
#include "lists/ServerDatabase.h"
#include "lists/ui/frmCreateData.h"
#include "lists/ui/frmDataInput.h"
#include "lists/ui/frmServerList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace db;

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct Window : ProgramContext {
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};
    ServerAddress address;
    std::unique_ptr<ServerDatabase> server;

    // A fresh database holding the list table "고객" (이름, 주소) with one record, and a table
    // without the program-list layout.
    bool setUp() {
        address.host = PostgresServer::Shared().SocketDir();
        address.database = PostgresServer::Shared().CreateDatabase();
        address.user = QString::fromLatin1(PostgresServer::kSuperuser);
        DbError e;
        server = ServerDatabase::Open(address, &e);
        if (!server) return false;
        if (server->CreateListTable(U("고객"), {{U("이름")}, {U("주소")}})) return false;
        ListTable t(*server, U("고객"));
        if (t.Load() || t.Add({{U("이름"), U("김일")}, {U("주소"), U("서울")}})) return false;
        return !server->Run(QStringLiteral("CREATE TABLE other (a integer)"), {});
    }

    // Types the server into the dialog as a user does.
    void typeServer(frmServerList* d, const QString& database) const {
        QTest::keyClicks(d->txtHost, address.host);
        QTest::keyClicks(d->txtDatabase, database);
        QTest::keyClicks(d->txtUser, address.user);
    }
};

// Runs `step` on the modal dialog of type T once it is shown (looked for again while another
// dialog is still closing); records whether it was.
template <typename T>
void WhenShown(bool& seen, std::function<void(T*)> step, int attempts = 100) {
    QTimer::singleShot(attempts == 100 ? 0 : 20, [&seen, step, attempts] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d && attempts > 0) return WhenShown<T>(seen, step, attempts - 1);
        seen = d != nullptr;
        if (!d) return;
        step(d);
        // A step that did not close the dialog leaves it cancelled.
        if (d->isVisible()) d->reject();
    });
}

QStringList Listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

}  // namespace

TEST(ServerListDialog, OpenBindsTheChosenProgramListTable) {
    TAVLO_REQUIRE_POSTGRES();
    Window t;
    ASSERT_TRUE(t.setUp());
    EXPECT_EQ(t.w.mnuOpenServerList->text(), U("서버 목록 열기(PostgreSQL)..."));
    EXPECT_EQ(t.w.mnuNewServerList->text(), U("새 서버 목록(PostgreSQL)..."));

    bool seen = false;
    QStringList offered;
    bool okBeforeConnect = true;
    WhenShown<frmServerList>(seen, [&](frmServerList* d) {
        EXPECT_TRUE(d->lblPassword->text().contains(U("~/.pgpass")));
        EXPECT_FALSE(d->txtNewTable->isVisible());
        t.typeServer(d, t.address.database);
        okBeforeConnect = d->cmdOK->isEnabled();
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        offered = Listed(d->lstTables);
        d->lstTables->setCurrentRow(int(offered.indexOf(U("고객"))));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    t.w.mnuOpenServerList->trigger();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(okBeforeConnect);
    EXPECT_EQ(offered, QStringList{U("고객")});  // "other" lacks the program-list layout
    EXPECT_TRUE(t.ui.shown.empty()) << t.ui.lastText().toStdString();
    EXPECT_TRUE(t.doc.DataUsed);
    EXPECT_EQ(t.doc.DBType, kListServer);
    EXPECT_EQ(t.doc.DataDBPath, t.address.ToStored());
    EXPECT_EQ(t.doc.DataTblName, U("고객"));
    EXPECT_EQ(t.w.keyDBName->text(), U("고객"));
    ASSERT_NE(t.w.List().ListRecordset(), nullptr);
    EXPECT_EQ(t.w.List().ListRecordset()->RecordCount(), 1);

    // The list manager's file menu offers the same dialog and opens the list in the manager.
    t.w.mnu_DBInput->trigger();
    frmDataInput* manager = t.w.ListManagerWindow();
    ASSERT_TRUE(manager);
    auto* open = manager->findChild<QAction*>(QStringLiteral("mnuOpenServerList"));
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->isEnabled());
    EXPECT_TRUE(manager->findChild<QAction*>(QStringLiteral("mnuNewServerList")));
    seen = false;
    WhenShown<frmServerList>(seen, [&](frmServerList* d) {
        t.typeServer(d, t.address.database);
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    open->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(t.ui.shown.empty()) << t.ui.lastText().toStdString();
    EXPECT_EQ(t.doc.DataTblName, U("고객"));
    ASSERT_TRUE(t.w.ListManagerWindow());
    EXPECT_EQ(t.w.ListManagerWindow()->Manager().Value(U("이름")).toString(), U("김일"));
}

TEST(ServerListDialog, FailuresAreToldAndLeaveTheListAsItWas) {
    TAVLO_REQUIRE_POSTGRES();
    Window t;
    ASSERT_TRUE(t.setUp());
    // Each case: the database typed, what the user is told.
    struct Case {
        const char* what;
        QString database;
        QString told;
    };
    const Case cases[] = {
        {"no server named", QString(), U("서비스 이름이나 호스트, 데이터베이스를 적으세요.")},
        {"a database that is not there", QStringLiteral("no_such_database"),
         U("연결할 수 없습니다")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.ui.shown.clear();
        bool seen = false;
        bool okEnabled = true;
        WhenShown<frmServerList>(seen, [&](frmServerList* d) {
            if (!c.database.isEmpty()) t.typeServer(d, c.database);
            QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
            okEnabled = d->cmdOK->isEnabled();
            EXPECT_EQ(d->lstTables->count(), 0);
        });
        t.w.mnuOpenServerList->trigger();
        ASSERT_TRUE(seen);
        EXPECT_FALSE(okEnabled);
        ASSERT_EQ(t.ui.shown.size(), 1u);
        EXPECT_TRUE(t.ui.shown[0].text.contains(c.told)) << t.ui.shown[0].text.toStdString();
        EXPECT_FALSE(t.doc.DataUsed);
    }

    // Changing the server after connecting asks for a new connection before OK.
    bool seen = false;
    bool okAfterChange = true;
    WhenShown<frmServerList>(seen, [&](frmServerList* d) {
        t.typeServer(d, t.address.database);
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        EXPECT_TRUE(d->cmdOK->isEnabled());
        QTest::keyClicks(d->txtDatabase, QStringLiteral("x"));
        okAfterChange = d->cmdOK->isEnabled();
    });
    t.w.mnuOpenServerList->trigger();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(okAfterChange);
    EXPECT_FALSE(t.doc.DataUsed);
}

TEST(ServerListDialog, NewListCreatesTheTableWithItsFieldsAndBindsIt) {
    TAVLO_REQUIRE_POSTGRES();
    Window t;
    ASSERT_TRUE(t.setUp());

    // A name that is taken is refused in the dialog.
    bool seen = false;
    WhenShown<frmServerList>(seen, [&](frmServerList* d) {
        EXPECT_TRUE(d->txtNewTable->isVisible());
        t.typeServer(d, t.address.database);
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        d->txtNewTable->setText(U("고객"));  // keyClicks types ASCII only
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
    });
    t.w.mnuNewServerList->trigger();
    ASSERT_TRUE(seen);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].text, U("같은 이름의 표가 이미 있습니다. 다른 이름을 적으세요."));
    EXPECT_FALSE(t.doc.DataUsed);

    // A new name: the field definition dialog follows, then the table is there and bound.
    t.ui.shown.clear();
    bool fieldsSeen = false;
    QString shownPath;
    WhenShown<frmServerList>(seen, [&](frmServerList* d) {
        t.typeServer(d, t.address.database);
        QTest::mouseClick(d->cmdConnect, Qt::LeftButton);
        d->txtNewTable->setText(U("거래처"));
        WhenShown<frmCreateData>(fieldsSeen, [&](frmCreateData* f) {
            shownPath = f->lblPath->text();
            for (const char* name : {"상호", "전화"}) {
                f->txtName->setText(U(name));
                f->cmdAdd->click();
            }
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    t.w.mnuNewServerList->trigger();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(fieldsSeen);
    EXPECT_TRUE(shownPath.endsWith(U("거래처"))) << shownPath.toStdString();
    EXPECT_TRUE(t.ui.shown.empty()) << t.ui.lastText().toStdString();
    EXPECT_TRUE(t.doc.DataUsed);
    EXPECT_EQ(t.doc.DBType, kListServer);
    EXPECT_EQ(t.doc.DataDBPath, t.address.ToStored());
    EXPECT_EQ(t.doc.DataTblName, U("거래처"));

    DbError e;
    EXPECT_EQ(t.server->ListTables(&e), (QStringList{U("거래처"), U("고객")}));
    ListTable created(*t.server, U("거래처"));
    ASSERT_TRUE(created.Load().ok());
    EXPECT_TRUE(created.ColumnNames().contains(U("상호")));
    EXPECT_TRUE(created.ColumnNames().contains(U("전화")));
    // Like a new list file, it starts with one empty record.
    EXPECT_EQ(created.Count(), 1);
    EXPECT_TRUE(t.w.List().FieldNames(true).contains(U("상호")));
}
