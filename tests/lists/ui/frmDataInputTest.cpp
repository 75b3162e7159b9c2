#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/ui/frmSelList.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "editor/ProgramStart.h"
#include "editor/frmDesign.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/ui/ListTableModel.h"
#include "lists/ui/frmDataInput.h"
#include "lists/ui/frmFilter.h"
#include "lists/ui/frmFind.h"
#include "postal/WideDigits.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace db;

namespace {

const QString kName = QStringLiteral("이름");
const QString kCity = QStringLiteral("주소1");

// The list manager window on a list file, as the design window opens it.
struct Manager {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    ListBinding binding{doc};
    QString file = folder.file(QStringLiteral("Data/목록.adb"));
    std::unique_ptr<frmDataInput> w;

    void open(int mode = frmDataInput::InputForm) {
        settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"), QString::number(mode));
        ASSERT_TRUE(binding.Connect(file, 0).ok());
        w = std::make_unique<frmDataInput>(binding, env, settings, ui);
        ASSERT_TRUE(w->Load());
        w->show();
        QApplication::processEvents();
    }
    QStringList fileColumn(const QString& sql) const {
        QStringList out;
        auto database = Database::Open(file);
        auto rs = database->OpenRecordset(sql, dbOpenForwardOnly);
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
        return out;
    }
    QLineEdit* box(const QString& field) const {
        for (QLineEdit* b : w->txtField)
            if (b->property("field").toString() == field) return b;
        return nullptr;
    }
    QString caption() const { return w->datData->text(); }
    void shot(const QString& name) const {
        if (!qEnvironmentVariableIsSet("TAVLO_SHOTS")) return;
        QApplication::processEvents();
        w->grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QLatin1Char('/') + name);
    }
};

const std::vector<QVariantList> kPeople = {
    {QStringLiteral("김"), QStringLiteral("서울")},
    {QStringLiteral("이"), QStringLiteral("부산서구")},
    {QStringLiteral("박"), QStringLiteral("서울")},
};

// Korean text arrives from the input method as committed strings.
void typeKorean(QWidget* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// Runs `f` once the next modal dialog is up.
void whenModal(std::function<void(QWidget*)> f) {
    QTimer::singleShot(0, [f] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) f(modal);
    });
}

}  // namespace

TEST(frmDataInput, InputFormEditsAndMovesWithTheKeys) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open();
    EXPECT_EQ(t.w->windowTitle(),
              QStringLiteral("목록 관리 - ") + t.file + QStringLiteral(" | DATA1"));
    ASSERT_EQ(t.w->txtField.size(), 2);
    EXPECT_EQ(t.w->cmdField[0]->text(), kName);
    EXPECT_EQ(t.caption(), QStringLiteral("1/3"));
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김"));
    t.shot(QStringLiteral("listmgr-form.png"));

    t.box(kName)->setFocus();
    t.box(kName)->selectAll();
    typeKorean(t.box(kName), QStringLiteral("김철수"));
    QTest::keyClick(t.box(kName), Qt::Key_PageDown);
    EXPECT_EQ(t.caption(), QStringLiteral("2/3"));
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("이"));
    QTest::keyClick(t.box(kCity), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t.caption(), QStringLiteral("3/3"));
    QTest::keyClick(t.box(kCity), Qt::Key_PageDown);
    EXPECT_EQ(t.caption(), QStringLiteral("3/3"));
    QTest::keyClick(t.box(kCity), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김철수"));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 FROM DATA1 ORDER BY wlIndex")),
              QStringList({QStringLiteral("김철수"), QStringLiteral("이"), QStringLiteral("박")}));

    // Print mark and copies of the current record.
    QTest::mouseClick(t.w->chkPrnSel, Qt::LeftButton);
    EXPECT_FALSE(t.w->chkPrnSel->isChecked());
    QTest::mouseClick(t.w->chkPrnSel, Qt::LeftButton);
    EXPECT_EQ(t.w->txtPrnCount->value(), 1);
    t.w->txtPrnCount->setValue(4);
    EXPECT_EQ(t.fileColumn(QStringLiteral(
                  "SELECT wlPrnSel || '/' || wlPrnCount FROM DATA1 WHERE wlIndex = 1")),
              QStringList({QStringLiteral("1/4")}));

    // New record with every box empty adds nothing; with text it adds one.
    QTest::mouseClick(t.w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(t.caption(), QStringLiteral("NEW/4"));
    EXPECT_TRUE(t.box(kName)->text().isEmpty());
    QTest::mouseClick(t.w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(t.caption(), QStringLiteral("NEW/4"));
    typeKorean(t.box(kName), QStringLiteral("정"));
    // A value the field refuses keeps the window open with the text on screen.
    t.box(kCity)->setFocus();
    typeKorean(t.box(kCity), QString(300, QLatin1Char('x')));
    EXPECT_FALSE(t.w->close());
    EXPECT_EQ(t.ui.lastText(), QStringLiteral("'주소1") + wlGetText(2250));
    EXPECT_TRUE(t.w->isVisible());
    t.box(kCity)->selectAll();
    typeKorean(t.box(kCity), QStringLiteral("광주"));
    EXPECT_TRUE(t.w->close());
    EXPECT_EQ(
        t.fileColumn(QStringLiteral("SELECT ifnull(이름, '-') FROM DATA1 ORDER BY wlIndex")).last(),
        QStringLiteral("정"));
    // Closed: the list recordset is handed back on its first record, the view stored.
    EXPECT_EQ(t.binding.FieldValue(kName)->toString(), QStringLiteral("김철수"));
    EXPECT_EQ(t.settings.Read(QStringLiteral("DataForm"), QStringLiteral("Mode")),
              QStringLiteral("1"));
}

TEST(frmDataInput, GridEditsWithEnterAndTabAndStaysOnTheLastRecord) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open(frmDataInput::ListView);
    QTableView* grid = t.w->grdData;
    ASSERT_EQ(t.w->GridModel()->rowCount(), 3);
    EXPECT_EQ(t.w->GridModel()->Columns(), QStringList({kName, kCity}));
    grid->setFocus();
    grid->setCurrentIndex(t.w->GridModel()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    qobject_cast<QLineEdit*>(editor)->selectAll();
    typeKorean(editor, QStringLiteral("강"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 1);  // not past the last column
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(t.caption(), QStringLiteral("2/3"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(t.caption(), QStringLiteral("3/3"));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 FROM DATA1 ORDER BY wlIndex")).first(),
              QStringLiteral("강"));
    t.shot(QStringLiteral("listmgr-grid.png"));

    // Sort descending by name through the combo and the toggle; the grid follows.
    t.w->cboSort->setCurrentIndex(t.w->cboSort->findText(kName));
    t.w->tglSort->click();
    EXPECT_EQ(t.w->tglSort->text(), wlGetText(2234));
    EXPECT_EQ(t.w->GridModel()->index(0, 0).data().toString(), QStringLiteral("이"));

    // Cancelling the grid-column chooser keeps the grid; choosing one column shows only it.
    t.w->GridColumnsCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), QStringList({kName, kCity}));
    EXPECT_EQ(t.ui.choosers.back().items.first(), QStringLiteral("wlIndex"));
    t.ui.choices = {kCity};
    t.w->GridColumnsCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), QStringList({kCity}));
    // Renaming that field keeps its column, under the new name.
    t.ui.choices = {QStringLiteral("1")};
    t.ui.texts = {QStringLiteral("주소")};
    t.w->RenameFieldCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), QStringList({QStringLiteral("주소")}));
    // Cancelled again: the grid stays, and the next field added brings back every field.
    t.w->GridColumnsCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), QStringList({QStringLiteral("주소")}));
    t.ui.texts = {QStringLiteral("전화")};
    t.w->AddFieldCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(),
              QStringList({kName, QStringLiteral("주소"), QStringLiteral("전화")}));
}

TEST(frmDataInput, ShippedAddressListInBothViews) {
    Manager t;
    ASSERT_TRUE(QFile::copy(DistPath(QStringLiteral("Template/주소록.adb")), t.file));
    QFile(t.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList fields = ListColumns(t.file).mid(3);
    const int records = t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1")).value(0).toInt();
    ASSERT_GT(records, 0);
    t.open(frmDataInput::ListView);
    EXPECT_EQ(t.w->GridModel()->rowCount(), records);
    EXPECT_EQ(t.w->GridModel()->Columns(), fields);
    EXPECT_FALSE(t.w->GridModel()->index(0, 0).data().toString().isEmpty());
    t.shot(QStringLiteral("listmgr-address-grid.png"));
    t.w->SetViewMode(frmDataInput::InputForm);
    EXPECT_EQ(t.w->txtField.size(), t.w->Manager().FormFieldNames().size());
    t.shot(QStringLiteral("listmgr-address-form.png"));
}

TEST(frmDataInput, PostalLookupWritesThePostalFieldByName) {
    Manager t;
    ListFile::Create(t.file, {{kName, FieldType::Text},
                              {QStringLiteral("메모"), FieldType::Memo},
                              {QStringLiteral("주소"), FieldType::Text},
                              {QStringLiteral("우편번호"), FieldType::Text}});
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름, 메모, 주소) VALUES "
                                         "(1, '김', '메모 그대로', ?)"),
                          {QStringLiteral("서울특별시 중구 신당1동 123")});
        database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름) VALUES (1, '이')"));
    }
    const QString code = ToWideDigits(QStringLiteral("100-819"));
    t.open(frmDataInput::ListView);
    EXPECT_EQ(t.w->GridModel()->Columns(),
              QStringList({kName, QStringLiteral("메모"), QStringLiteral("주소"),
                           QStringLiteral("우편번호")}));
    EXPECT_EQ(t.w->PostalPosition(), 4);
    t.w->grdData->setFocus();
    t.w->grdData->setCurrentIndex(t.w->GridModel()->index(0, 2));
    // Four words: the finder's own address is not written over the cell, only the code.
    QTest::keyClick(t.w->grdData, Qt::Key_F3);
    EXPECT_EQ(t
                  .fileColumn(QStringLiteral(
                      "SELECT 메모 || '|' || 주소 || '|' || 우편번호 FROM DATA1 WHERE 이름 = '김'"))
                  .value(0),
              QStringLiteral("메모 그대로|서울특별시 중구 신당1동 123|") + code);
    EXPECT_EQ(t.w->GridModel()->index(0, 3).data().toString(), code);

    // The input form: F3 in the address box of the second record.
    t.w->SetViewMode(frmDataInput::InputForm);
    ASSERT_EQ(t.w->txtField.size(), 3);  // no box for the memo field
    t.w->Manager().MoveTo(1);
    QLineEdit* address = t.box(QStringLiteral("주소"));
    address->setFocus();
    typeKorean(address, QStringLiteral("서울특별시 중구 신당1동 123"));
    QTest::keyClick(address, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(t.box(QStringLiteral("우편번호"))->text(), code);
    EXPECT_EQ(address->text(), QStringLiteral("서울 중구 신당5동 123"));
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    t.w->close();
    EXPECT_EQ(
        t.fileColumn(QStringLiteral("SELECT 주소 || '|' || 우편번호 FROM DATA1 WHERE 이름 = '이'"))
            .value(0),
        QStringLiteral("서울 중구 신당5동 123|") + code);
}

TEST(frmDataInput, FindAndRecordSelectionDialogs) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open();
    t.w->FindCommand();
    auto* find = t.w->findChild<frmFind*>();
    ASSERT_TRUE(find);
    EXPECT_FALSE(find->isModal());
    find->cboField->setCurrentText(kCity);
    find->txtFind->setText(QStringLiteral("서"));
    QTest::mouseClick(find->cmdFind, Qt::LeftButton);
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김"));
    QTest::mouseClick(find->cmdFind, Qt::LeftButton);
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("이"));
    find->close();

    // Two conditions, the first removed: the second loses its connective.
    frmFilter filter(t.w->Manager(), t.w.get());
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmFilter*>(d);
        f->cboField->setCurrentText(QStringLiteral("이름"));
        f->txtValue->setText(QStringLiteral("O'Neil"));
        f->AddCondition();
        f->optAnd->setChecked(true);
        f->cboField->setCurrentText(QStringLiteral("주소1"));
        f->txtValue->setText(QStringLiteral("서울"));
        f->AddCondition();
        f->lstConditions->setCurrentRow(0);
        f->DeleteCondition();
        f->accept();
    });
    EXPECT_EQ(filter.wlRSFilter(QString()), QStringLiteral("[주소1] LIKE '서울%' "));
    // A stored condition joined by AND is listed one condition per connective.
    whenModal([](QWidget* d) {
        EXPECT_EQ(static_cast<frmFilter*>(d)->lstConditions->count(), 2);
        static_cast<frmFilter*>(d)->reject();
    });
    EXPECT_EQ(
        filter.wlRSFilter(QStringLiteral("[이름] LIKE 'ANDREW%' AND [주소1] LIKE 'PORTLAND%' ")),
        QString());

    // Through the window: the condition applies; cancelling later shows every record again.
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmFilter*>(d);
        f->cboField->setCurrentText(QStringLiteral("주소1"));
        f->txtValue->setText(QStringLiteral("서울"));
        f->AddCondition();
        f->accept();
    });
    t.w->FilterCommand();
    EXPECT_EQ(t.doc.DataFilter, QStringLiteral("[주소1] LIKE '서울%' "));
    EXPECT_EQ(t.caption(), QStringLiteral("1/2"));
    whenModal([](QWidget* d) { static_cast<frmFilter*>(d)->reject(); });
    t.w->FilterCommand();
    EXPECT_TRUE(t.doc.DataFilter.isEmpty());
    EXPECT_EQ(t.caption(), QStringLiteral("1/3"));
}

TEST(frmDataInput, DesignWindowAndCommandLineOpenIt) {
    {
        TempProgramFolder folder;
        ProgramEnvironment env = folder.environment();
        SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
        RecentFiles recent;
        ScriptedInteraction ui;
        LabelDocument doc;
        frmDesign design{doc, env, settings, recent, ui};
        const QString file = folder.file(QStringLiteral("Data/목록.adb"));
        WriteList(file, {kName}, {{QStringLiteral("김")}, {QStringLiteral("이")}});
        ASSERT_TRUE(design.ListCmds().OpenDataSource(file, 0, false));
        ASSERT_TRUE(design.mnu_DBInput->isEnabled());
        design.mnu_DBInput->trigger();
        frmDataInput* manager = design.ListManagerWindow();
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->isVisible());
        ASSERT_TRUE(manager->Manager().Sort(kName, true));
        manager->close();
        EXPECT_EQ(design.List().FieldValue(kName)->toString(), QStringLiteral("이"));
        // Closing the list closes the window first.
        design.mnu_DBInput->trigger();
        design.ListCmds().CloseList();
        EXPECT_EQ(design.ListManagerWindow(), nullptr);
    }
    {
        TempProgramFolder folder;
        const QString file = folder.file(QStringLiteral("Data/주소록.adb"));
        WriteList(file, {kName}, {{QStringLiteral("김")}});
        Program program;
        program.settings =
            std::make_unique<SettingsStore>(folder.file(QStringLiteral("settings.ini")));
        program.ui = std::make_unique<ScriptedInteraction>();
        StartOptions o;
        o.arguments = {file};
        o.programFolder = folder.path();
        o.maximise = false;
        ASSERT_TRUE(StartProgram(program, o));
        ASSERT_TRUE(program.listManager);
        EXPECT_TRUE(program.listManager->Manager().IsOpen());
        EXPECT_EQ(program.listManager->Manager().Value(kName).toString(), QStringLiteral("김"));
        EXPECT_TRUE(
            program.listManager->windowTitle().endsWith(QStringLiteral("주소록.adb | DATA1")));
    }
}

TEST(frmDataInput, GridReadsOnlyTheRowsItShows) {
    Manager t;
    WriteList(t.file, {kName, kCity}, {});
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
            "INSERT INTO DATA1 (wlPrnSel, 이름, 주소1) SELECT 1, '이름' || i, '주소 ' || i FROM "
            "n"));
    }
    t.open(frmDataInput::ListView);
    ListTableModel* model = t.w->GridModel();
    EXPECT_EQ(model->rowCount(), 50000);
    t.w->grdData->setFocus();
    QTest::keyClick(t.w->grdData, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(t.caption(), QStringLiteral("50000/50000"));
    EXPECT_EQ(model->index(49999, 0).data().toString(), QStringLiteral("이름50000"));
    EXPECT_LE(model->CachedRows(), ListTableModel::kCacheRows);
    EXPECT_LT(model->CachedRows(), 200);
}

TEST(SharedChoosers, SelectListAndMSelList) {
    const QStringList items = {QStringLiteral("가"), QString(), QStringLiteral("다")};
    frmSelList one;
    // Entries keep their index in the array; the empty one is not shown.
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmSelList*>(d);
        ASSERT_EQ(f->lstList->count(), 2);
        f->lstList->setCurrentRow(1);
        QTest::keyClick(f->lstList, Qt::Key_Return);
    });
    EXPECT_EQ(one.SelectList(items, false, QStringLiteral("t")), QStringLiteral("2"));
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmSelList*>(d);
        f->lstList->setCurrentRow(1);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(one.SelectList(items, true, QStringLiteral("t")), QStringLiteral("다"));
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmSelList*>(d);
        f->lstList->clearSelection();
        f->lstList->setCurrentRow(-1);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(one.SelectList(items, false, QStringLiteral("t")), QStringLiteral("-1"));

    frmMSelList many;
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmMSelList*>(d);
        f->lstList->item(0)->setCheckState(Qt::Checked);
        f->lstList->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(many.MSelList(items, QStringLiteral("t")), QStringLiteral("가,다"));
    whenModal([](QWidget* d) {
        static_cast<frmMSelList*>(d)->lstList->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(static_cast<frmMSelList*>(d)->cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(many.MSelList(items, QStringLiteral("t")), QString());
}

TEST(frmDataInput, OdbcCommandBindsTheChosenTableOfTheChosenDataSource) {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ScriptedInteraction ui;
    LabelDocument doc;
    frmDesign design{doc, env, settings, recent, ui};
    const QString file = folder.file(QStringLiteral("Data/목록.adb"));
    WriteList(file, {kName}, {{QStringLiteral("김")}});
    const QString source = folder.file(QStringLiteral("Data/거래처.sqlite"));
    {
        auto db = Database::Create(source);
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->Execute(QStringLiteral("CREATE TABLE [거래처] (상호 TEXT, 우편번호 TEXT)")).ok());
        ASSERT_TRUE(
            db->Execute(QStringLiteral("INSERT INTO [거래처] VALUES ('다랑상사', '06236')")).ok());
        db->Close();
    }
    UsePrivateOdbcConfig(folder.file(QStringLiteral("odbc")), source);

    ASSERT_TRUE(design.ListCmds().OpenDataSource(file, 0, false));
    design.mnu_DBInput->trigger();
    frmDataInput* manager = design.ListManagerWindow();
    ASSERT_TRUE(manager);
    auto* odbc = manager->findChild<QAction*>(QStringLiteral("mnuODBC"));
    ASSERT_TRUE(odbc);
    ASSERT_TRUE(odbc->isEnabled());
    ui.choices = {QStringLiteral("TavloTest"), QStringLiteral("거래처")};
    odbc->trigger();
    QApplication::processEvents();
    EXPECT_EQ(doc.DBType, kListOdbc);
    EXPECT_EQ(doc.DataTblName, QStringLiteral("거래처"));
    EXPECT_EQ(doc.DBConnectStr, QStringLiteral("ODBC;DSN=TavloTest"));
    ASSERT_TRUE(design.ListManagerWindow());
    EXPECT_EQ(design.ListManagerWindow()->Manager().Value(QStringLiteral("우편번호")).toString(),
              QStringLiteral("06236"));
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

TEST(frmDataInput, PlainTextColumnsOfOtherProgramsAreShownAndEdited) {
    // Another program's database, edited where it is (as the company database is): its columns
    // declared plain TEXT hold text of any length.
    Manager t;
    const QString longText = QString(40000, QLatin1Char('x'));
    WriteList(t.file, {kName}, {{QStringLiteral("김")}});
    {
        auto database = Database::Open(t.file);
        for (const char* sql :
             {"ALTER TABLE DATA1 ADD COLUMN 주소 TEXT", "ALTER TABLE DATA1 ADD COLUMN 사진 BLOB",
              "ALTER TABLE DATA1 ADD COLUMN 비고 text"})
            ASSERT_TRUE(database->Execute(QString::fromUtf8(sql)).ok()) << sql;
        ASSERT_TRUE(
            database
                ->Execute(QStringLiteral("UPDATE DATA1 SET 주소 = '서울', 비고 = ?"), {longText})
                .ok());
    }
    ASSERT_TRUE(t.binding.Connect(t.file, 0).ok());
    t.doc.DBType = qint16(kListCompanyInfo);
    t.settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"),
                     QString::number(frmDataInput::InputForm));
    t.w = std::make_unique<frmDataInput>(t.binding, t.env, t.settings, t.ui);
    ASSERT_TRUE(t.w->Load());
    t.w->show();
    QApplication::processEvents();
    t.shot(QStringLiteral("listmgr-plain-text.png"));

    for (const char* shown : {"이름", "주소", "비고"})
        ASSERT_NE(t.box(QString::fromUtf8(shown)), nullptr) << shown;
    EXPECT_EQ(t.box(QStringLiteral("사진")), nullptr);  // a picture has no text to type
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김"));
    EXPECT_EQ(t.box(QStringLiteral("주소"))->text(), QStringLiteral("서울"));
    EXPECT_EQ(t.box(QStringLiteral("비고"))->text(), longText);  // whole, past a line box's 32,767
    t.box(QStringLiteral("주소"))->setFocus();
    t.box(QStringLiteral("주소"))->selectAll();
    typeKorean(t.box(QStringLiteral("주소")), QStringLiteral("부산"));
    t.box(QStringLiteral("비고"))->setFocus();
    t.box(QStringLiteral("비고"))->end(false);
    typeKorean(t.box(QStringLiteral("비고")), QStringLiteral("끝"));
    EXPECT_TRUE(t.w->close()) << t.ui.lastText().toStdString();
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 주소 || '|' || length(비고) FROM DATA1")),
              QStringList{QStringLiteral("부산|40001")});
}
