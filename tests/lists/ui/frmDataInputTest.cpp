/*
 * Tests for the list manager window, in both its input form and its grid view, and for the dialogs
 * and helpers it uses: find and record conditions, the postal code lookup, the shared list
 * choosers, window placement and file type filters. Most tests build a Manager, which writes a
 * list file, connects the binding to it and opens the window in the view mode stored in the
 * settings. The tests drive the window with simulated keys, clicks and input method commits. They
 * answer modal dialogs from zero-delay timers or the window's hooks, and check results by reading
 * the list file through a separate connection.
 */
#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/ui/QtInteraction.h"
#include "app/ui/WindowPlacement.h"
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
#include "postal/ui/frmZipLookup.h"
#include "printing/ui/frmPrintSheet.h"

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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace db;

namespace {

const QString kName = QStringLiteral("이름");
const QString kCity = QStringLiteral("주소1");
// The grid's first columns: the print mark and the copies.
const QStringList kMarks = {QStringLiteral("wlPrnSel"), QStringLiteral("wlPrnCount")};

// The list manager window on a list file, as the design window opens it.
struct Manager {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    ListBinding binding{doc};
    QString file = folder.file(QStringLiteral("Data/목록.adb"));
    // Created only by open; tests that connect the binding themselves build the window the same
    // way by hand.
    std::unique_ptr<frmDataInput> w;

    // The mode is written to the settings before the window is built, because the window reads its
    // starting view from there. The binding must be connected before construction and Load, and
    // processEvents lets the shown window lay out before the test inspects it.
    void open(int mode = frmDataInput::InputForm) {
        settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"), QString::number(mode));
        ASSERT_TRUE(binding.Connect(file, 0).ok());
        w = std::make_unique<frmDataInput>(binding, env, settings, ui);
        ASSERT_TRUE(w->Load());
        w->show();
        QApplication::processEvents();
    }
    // Opens its own connection to the file and collects the first column of each row as text, so
    // checks see what the window actually saved rather than what it shows. A missing recordset
    // yields an empty list.
    QStringList fileColumn(const QString& sql) const {
        QStringList out;
        auto database = Database::Open(file);
        auto rs = database->OpenRecordset(sql, dbOpenForwardOnly);
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
        return out;
    }
    // Form boxes are matched by their "field" property; nullptr means the form made no box for
    // that field.
    QLineEdit* box(const QString& field) const {
        for (QLineEdit* b : w->txtField)
            if (b->property("field").toString() == field) return b;
        return nullptr;
    }
    // The record caption reads position/count, such as 2/3, or NEW/ followed by the count plus one
    // while a new record is being entered, as in NEW/4 for three records.
    QString caption() const { return w->datData->text(); }
    // The lookup window takes its first line with the choices it shows.
    void acceptLookups() {
        // The hook receives each postal lookup window. The accept is queued with the window as
        // context, so it runs inside the window's own loop and is dropped if the window is
        // destroyed first.
        w->onPostalWindow = [](QDialog* d) { QTimer::singleShot(0, d, [d] { d->accept(); }); };
    }
    void shot(const QString& name) const {
        // Screenshots are taken only when the environment variable names a directory; pending
        // events are processed first so the grab shows the current state.
        if (!qEnvironmentVariableIsSet("TAVLO_SHOTS")) return;
        QApplication::processEvents();
        w->grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QLatin1Char('/') + name);
    }
};

// Two records share 서울, so a condition on it leaves two of the three; 부산서구 holds 서 in its middle,
// which the find test relies on.
const std::vector<QVariantList> kPeople = {
    {QStringLiteral("김"), QStringLiteral("서울")},
    {QStringLiteral("이"), QStringLiteral("부산서구")},
    {QStringLiteral("박"), QStringLiteral("서울")},
};

// Korean text arrives from the input method as committed strings.
void typeKorean(QWidget* w, const QString& text) {
    // The commit string is inserted at the cursor in one event, replacing any selection, as a
    // finished syllable from an input method would be.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// Runs `f` once the next modal dialog is up.
void whenModal(std::function<void(QWidget*)> f) {
    // If no modal widget is active when the timer fires, f is skipped without recording a failure.
    QTimer::singleShot(0, [f] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) f(modal);
    });
}

}  // namespace

TEST(frmDataInput, InputFormEditsAndMovesWithTheKeys) {
    Manager t;
    // WriteList writes the two fields and the three records in kPeople's order, so record 1 is 김.
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open();
    EXPECT_EQ(t.w->windowTitle(), QStringLiteral("목록.adb (DATA1) - 목록 관리 - Tavlo"));
    // The hint's two sentences are not run together.
    EXPECT_TRUE(t.w->lblHint->text().contains(QStringLiteral("지정합니다. 우편번호")));
    ASSERT_EQ(t.w->txtField.size(), 2);
    EXPECT_EQ(t.w->cmdField[0]->text(), kName);
    EXPECT_EQ(t.caption(), QStringLiteral("1/3"));
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김"));
    t.shot(QStringLiteral("listmgr-form.png"));

    t.box(kName)->setFocus();
    t.box(kName)->selectAll();
    // The typed text replaces the selected name. PageDown saves it and moves to the next record,
    // which is why the first record reads 김철수 after returning with Ctrl+Home, and in the file.
    typeKorean(t.box(kName), QStringLiteral("김철수"));
    QTest::keyClick(t.box(kName), Qt::Key_PageDown);
    EXPECT_EQ(t.caption(), QStringLiteral("2/3"));
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("이"));
    QTest::keyClick(t.box(kCity), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t.caption(), QStringLiteral("3/3"));
    // PageDown on the last record leaves the position at 3/3.
    QTest::keyClick(t.box(kCity), Qt::Key_PageDown);
    EXPECT_EQ(t.caption(), QStringLiteral("3/3"));
    QTest::keyClick(t.box(kCity), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(t.box(kName)->text(), QStringLiteral("김철수"));
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 FROM DATA1 ORDER BY wlIndex")),
              QStringList({QStringLiteral("김철수"), QStringLiteral("이"), QStringLiteral("박")}));

    // Print mark and copies of the current record.
    QTest::mouseClick(t.w->chkPrnSel, Qt::LeftButton);
    // The first click clears the mark the record was written with; the second sets it again, after
    // which the copies box reads 1.
    EXPECT_FALSE(t.w->chkPrnSel->isChecked());
    QTest::mouseClick(t.w->chkPrnSel, Qt::LeftButton);
    EXPECT_EQ(t.w->txtPrnCount->value(), 1);
    t.w->txtPrnCount->setValue(4);
    // The file already holds 1/4 for the first record, so both controls write through without any
    // move to another record.
    EXPECT_EQ(t.fileColumn(QStringLiteral(
                  "SELECT wlPrnSel || '/' || wlPrnCount FROM DATA1 WHERE wlIndex = 1")),
              QStringList({QStringLiteral("1/4")}));

    // New record with every box empty adds nothing; with text it adds one.
    QTest::mouseClick(t.w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(t.caption(), QStringLiteral("NEW/4"));
    EXPECT_TRUE(t.box(kName)->text().isEmpty());
    // A second New while every box is still empty adds no record, so the caption stays at NEW/4.
    QTest::mouseClick(t.w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(t.caption(), QStringLiteral("NEW/4"));
    typeKorean(t.box(kName), QStringLiteral("정"));
    // A value the field refuses keeps the window open with the text on screen.
    t.box(kCity)->setFocus();
    // 300 characters are more than the field takes, so close saves nothing, returns false and
    // shows a message that begins with the field's name.
    typeKorean(t.box(kCity), QString(300, QLatin1Char('x')));
    EXPECT_FALSE(t.w->close());
    EXPECT_EQ(t.ui.lastText(), QStringLiteral("'주소1") + wlGetText(2250));
    EXPECT_TRUE(t.w->isVisible());
    t.box(kCity)->selectAll();
    typeKorean(t.box(kCity), QStringLiteral("광주"));
    // Once the text fits, close saves the new record, which the file lists last with the name 정;
    // ifnull shows any missing name as a dash.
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
    // The two mark columns come first, then the list's fields in file order.
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + QStringList({kName, kCity}));
    grid->setFocus();
    // Column 2 is the first field, because the print mark and the copies occupy columns 0 and 1.
    grid->setCurrentIndex(t.w->GridModel()->index(0, 2));
    // F2 opens the cell editor, which takes the focus; the test types into that editor.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    qobject_cast<QLineEdit*>(editor)->selectAll();
    typeKorean(editor, QStringLiteral("강"));
    // Tab commits the edit and moves right within the same row; at column 3, the last one, a
    // further Tab stays put.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 3);  // not past the last column
    // Return moves down one record and the caption follows. From row 1, one more Return reaches
    // row 2 and the next leaves the grid there at 3/3.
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
    // After the edit the names are 강, 이 and 박; sorting by name in descending order puts 이 first,
    // and the toggle's caption changes.
    EXPECT_EQ(t.w->GridModel()->index(0, 2).data().toString(), QStringLiteral("이"));

    // Cancelling the grid-column chooser keeps the grid; choosing one column shows only it.
    t.w->GridColumnsCommand();
    // With no scripted choice the column chooser counts as cancelled; the list it offered begins
    // with wlIndex.
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + QStringList({kName, kCity}));
    EXPECT_EQ(t.ui.choosers.back().items.first(), QStringLiteral("wlIndex"));
    t.ui.choices = {kCity};
    t.w->GridColumnsCommand();
    // Choosing only kCity leaves the two mark columns plus that one field.
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + QStringList({kCity}));
    // Renaming that field keeps its column, under the new name.
    t.ui.choices = {QStringLiteral("1")};
    t.ui.texts = {QStringLiteral("주소")};
    t.w->RenameFieldCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + QStringList({QStringLiteral("주소")}));
    // Cancelled again: the grid stays, and the next field added brings back every field.
    t.w->GridColumnsCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + QStringList({QStringLiteral("주소")}));
    t.ui.texts = {QStringLiteral("전화")};
    // Adding a field resets the grid to every field, so the earlier column choice is dropped and
    // the renamed 주소 sits between 이름 and 전화.
    t.w->AddFieldCommand();
    EXPECT_EQ(t.w->GridModel()->Columns(),
              kMarks + QStringList({kName, QStringLiteral("주소"), QStringLiteral("전화")}));
}

TEST(frmDataInput, ShippedAddressListInBothViews) {
    Manager t;
    ASSERT_TRUE(QFile::copy(DistPath(QStringLiteral("Template/주소록.adb")), t.file));
    // QFile::copy carries the source's permissions, so the copy is made owner-writable in case the
    // shipped file is read-only.
    QFile(t.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The first three columns are the internal ones, so the grid's fields are the rest.
    const QStringList fields = ListColumns(t.file).mid(3);
    const int records = t.fileColumn(QStringLiteral("SELECT count(*) FROM DATA1")).value(0).toInt();
    ASSERT_GT(records, 0);
    t.open(frmDataInput::ListView);
    EXPECT_EQ(t.w->GridModel()->rowCount(), records);
    EXPECT_EQ(t.w->GridModel()->Columns(), kMarks + fields);
    // The first field's cell in the first row is read from the shipped data and must not come back
    // empty.
    EXPECT_FALSE(t.w->GridModel()->index(0, 2).data().toString().isEmpty());
    t.shot(QStringLiteral("listmgr-address-grid.png"));
    t.w->SetViewMode(frmDataInput::InputForm);
    // After switching to the form there is one box per name the manager gives for the form.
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
    // The code is expected in wide digits, as ToWideDigits produces them.
    const QString code = ToWideDigits(QStringLiteral("100-819"));
    t.open(frmDataInput::ListView);
    t.acceptLookups();
    // The memo field gets a grid column here, but no box in the form below.
    EXPECT_EQ(t.w->GridModel()->Columns(),
              kMarks + QStringList({kName, QStringLiteral("메모"), QStringLiteral("주소"),
                                    QStringLiteral("우편번호")}));
    EXPECT_EQ(t.w->PostalPosition(), 6);
    t.w->grdData->setFocus();
    // F3 on the first record's address cell runs the lookup; acceptLookups makes the lookup window
    // take its first line.
    t.w->grdData->setCurrentIndex(t.w->GridModel()->index(0, 4));
    // Four words: the finder's own address is not written over the cell, only the code.
    QTest::keyClick(t.w->grdData, Qt::Key_F3);
    // The memo and the typed address stay as they were, and only the postal field, found by its
    // name, receives the code.
    EXPECT_EQ(t
                  .fileColumn(QStringLiteral(
                      "SELECT 메모 || '|' || 주소 || '|' || 우편번호 FROM DATA1 WHERE 이름 = '김'"))
                  .value(0),
              QStringLiteral("메모 그대로|서울특별시 중구 신당1동 123|") + code);
    EXPECT_EQ(t.w->GridModel()->index(0, 5).data().toString(), code);

    // The input form: F3 in the address box of the second record.
    t.w->SetViewMode(frmDataInput::InputForm);
    ASSERT_EQ(t.w->txtField.size(), 3);  // no box for the memo field
    // MoveTo(1) goes to the second record, which has no address yet.
    t.w->Manager().MoveTo(1);
    QLineEdit* address = t.box(QStringLiteral("주소"));
    address->setFocus();
    typeKorean(address, QStringLiteral("서울특별시 중구 신당1동 123"));
    // In the form Ctrl+M runs the lookup; here the found address replaces the typed one and the
    // cursor ends after it.
    QTest::keyClick(address, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(t.box(QStringLiteral("우편번호"))->text(), code);
    EXPECT_EQ(address->text(), QStringLiteral("서울 중구 신당5동 123"));
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    // Closing saves the second record with both the rewritten address and the code.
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
    // Matching is by containment. The first search stays on 김 (서울); the next moves to 이, whose
    // 부산서구 holds 서 in its middle, instead of skipping on to 박.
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
    // With the first condition deleted, 주소1 stands alone with no leading AND, and the quoted name
    // never reaches the result.
    EXPECT_EQ(filter.wlRSFilter(QString()), QStringLiteral("[주소1] LIKE '서울%' "));
    // A stored condition joined by AND is listed one condition per connective.
    whenModal([](QWidget* d) {
        EXPECT_EQ(static_cast<frmFilter*>(d)->lstConditions->count(), 2);
        static_cast<frmFilter*>(d)->reject();
    });
    // Given an existing condition, the dialog lists its two parts; rejecting the dialog returns an
    // empty string.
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
    // FilterCommand stores the condition in the document and reloads the records. Two of the three
    // have an address starting with 서울, so the caption reads 1/2.
    t.w->FilterCommand();
    EXPECT_EQ(t.doc.DataFilter, QStringLiteral("[주소1] LIKE '서울%' "));
    EXPECT_EQ(t.caption(), QStringLiteral("1/2"));
    whenModal([](QWidget* d) { static_cast<frmFilter*>(d)->reject(); });
    // Rejecting the dialog clears the stored condition, and all three records return.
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
        // The design window opens the list first, which enables its list manager menu item.
        ASSERT_TRUE(design.ListCmds().OpenDataSource(file, 0, false));
        ASSERT_TRUE(design.mnu_DBInput->isEnabled());
        design.mnu_DBInput->trigger();
        frmDataInput* manager = design.ListManagerWindow();
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->isVisible());
        // After sorting by name in the manager, closing it hands the list back to the design
        // window on the first record of that order, 이 rather than 김.
        ASSERT_TRUE(manager->Manager().Sort(kName, true));
        manager->close();
        EXPECT_EQ(design.List().FieldValue(kName)->toString(), QStringLiteral("이"));
        // Closing the list closes the window first.
        design.mnu_DBInput->trigger();
        // CloseList closes the manager window before the list, so the design window no longer
        // holds it.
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
        // The second block starts the program as from a command line with a list file as its
        // argument; StartProgram then opens the list manager on that file at its first record.
        StartOptions o;
        o.arguments = {file};
        o.paths = ProgramPaths::InProgramFolder(folder.path());
        o.maximise = false;
        ASSERT_TRUE(StartProgram(program, o));
        ASSERT_TRUE(program.listManager);
        EXPECT_TRUE(program.listManager->Manager().IsOpen());
        EXPECT_EQ(program.listManager->Manager().Value(kName).toString(), QStringLiteral("김"));
        EXPECT_EQ(program.listManager->windowTitle(),
                  QStringLiteral("주소록.adb (DATA1) - 목록 관리 - Tavlo"));
    }
}

TEST(frmDataInput, GridReadsOnlyTheRowsItShows) {
    Manager t;
    WriteList(t.file, {kName, kCity}, {});
    {
        auto database = Database::Open(t.file);
        // A recursive query writes 50,000 records in one statement, named 이름1 to 이름50000.
        database->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
            "INSERT INTO DATA1 (wlPrnSel, 이름, 주소1) SELECT 1, '이름' || i, '주소 ' || i FROM "
            "n"));
    }
    t.open(frmDataInput::ListView);
    ListTableModel* model = t.w->GridModel();
    EXPECT_EQ(model->rowCount(), 50000);
    t.w->grdData->setFocus();
    // Ctrl+End jumps to the last record. The model must then answer for row 49,999 while holding
    // no more than its cache limit and fewer than 200 rows.
    QTest::keyClick(t.w->grdData, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(t.caption(), QStringLiteral("50000/50000"));
    EXPECT_EQ(model->index(49999, 2).data().toString(), QStringLiteral("이름50000"));
    EXPECT_LE(model->CachedRows(), ListTableModel::kCacheRows);
    EXPECT_LT(model->CachedRows(), 200);
}

TEST(SharedChoosers, SelectListAndMSelList) {
    // The empty middle entry is not shown, so list row 1 shows 다, which sits at index 2 of the
    // array.
    const QStringList items = {QStringLiteral("가"), QString(), QStringLiteral("다")};
    frmSelList one;
    // Entries keep their index in the array; the empty one is not shown.
    whenModal([](QWidget* d) {
        auto* f = static_cast<frmSelList*>(d);
        ASSERT_EQ(f->lstList->count(), 2);
        f->lstList->setCurrentRow(1);
        QTest::keyClick(f->lstList, Qt::Key_Return);
    });
    // With false, SelectList returns the chosen entry's array index as text, here 2; with true, it
    // returns the entry's text.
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
    // OK with no current row gives -1.
    EXPECT_EQ(one.SelectList(items, false, QStringLiteral("t")), QStringLiteral("-1"));

    frmMSelList many;
    // MSelList joins the checked entries' texts with commas. Widget rows 0 and 1 are 가 and 다
    // because the empty entry is hidden. Cancelling returns an empty string even with boxes
    // checked.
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
    // A SQLite file serves as an ODBC data source through an ODBC configuration kept in the
    // temporary folder.
    UsePrivateOdbcConfig(folder.file(QStringLiteral("odbc")), source);

    ASSERT_TRUE(design.ListCmds().OpenDataSource(file, 0, false));
    design.mnu_DBInput->trigger();
    frmDataInput* manager = design.ListManagerWindow();
    ASSERT_TRUE(manager);
    auto* odbc = manager->findChild<QAction*>(QStringLiteral("mnuODBC"));
    ASSERT_TRUE(odbc);
    ASSERT_TRUE(odbc->isEnabled());
    // The two scripted choices answer the data source chooser first and the table chooser second.
    ui.choices = {QStringLiteral("TavloTest"), QStringLiteral("거래처")};
    odbc->trigger();
    QApplication::processEvents();
    // The document switches to the ODBC list type with the chosen table and a connect string built
    // from the data source name, and the manager stays open on the new table.
    EXPECT_EQ(doc.DBType, kListOdbc);
    EXPECT_EQ(doc.DataTblName, QStringLiteral("거래처"));
    EXPECT_EQ(doc.DBConnectStr, QStringLiteral("ODBC;DSN=TavloTest"));
    ASSERT_TRUE(design.ListManagerWindow());
    EXPECT_EQ(design.ListManagerWindow()->Manager().Value(QStringLiteral("우편번호")).toString(),
              QStringLiteral("06236"));
    // The variables are cleared so that later tests in the same process do not pick up this ODBC
    // configuration.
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
        // Columns added by ALTER TABLE: two declared as text, in different cases, and one BLOB.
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
    // The list type is set after connecting and before the window is built, so the window opens
    // this file with that type.
    t.doc.DBType = qint16(kListCompanyInfo);
    t.settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"),
                     QString::number(frmDataInput::InputForm));
    t.w = std::make_unique<frmDataInput>(t.binding, t.env, t.settings, t.ui);
    ASSERT_TRUE(t.w->Load());
    t.w->show();
    QApplication::processEvents();
    t.shot(QStringLiteral("listmgr-plain-text.png"));

    // Text columns get a box whatever the case of their declaration.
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
    // end(false) moves the cursor to the end without selecting, so the typed syllable is appended:
    // 40,000 characters plus one gives a length of 40001.
    t.box(QStringLiteral("비고"))->end(false);
    typeKorean(t.box(QStringLiteral("비고")), QStringLiteral("끝"));
    // Closing saves both edits; if it fails, the last message shown is printed.
    EXPECT_TRUE(t.w->close()) << t.ui.lastText().toStdString();
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 주소 || '|' || length(비고) FROM DATA1")),
              QStringList{QStringLiteral("부산|40001")});
}

// Message boxes opened from the list manager sit over it, not over the program's main window.
TEST(frmDataInput, MessageBoxesAreParentedToTheManager) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("design"));
    mainWindow.show();
    // A real QtInteraction given a main window, so dialogParent reports the window that message
    // boxes would be placed over.
    QtInteraction ui(&mainWindow);
    ASSERT_TRUE(t.binding.Connect(t.file, 0).ok());
    frmDataInput w(t.binding, t.env, t.settings, ui);
    ASSERT_TRUE(w.Load());
    w.show();
    w.activateWindow();
    // Waits until the manager is really the active window, since the parent chosen depends on
    // which window is in front.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // The manager in front: its message boxes and dialogs sit over it.
    EXPECT_EQ(ui.dialogParent(), &w);
    // A dialog opened from it (the postal book's add dialog): over that dialog.
    QDialog child(&w);
    child.setModal(true);
    child.show();
    QApplication::processEvents();
    EXPECT_EQ(ui.dialogParent(), &child);
    child.hide();
    // None of the program's windows in front: the main window.
    w.hide();
    mainWindow.hide();
    QApplication::processEvents();
    EXPECT_EQ(ui.dialogParent(), &mainWindow);
    // The list file still holds its three records, so checking the parents wrote nothing to it.
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT [이름] FROM DATA1")).size(), 3);
}

TEST(WindowPlacement, FitsTheFrameWithinTheAvailableArea) {
    // Worked numbers on a 1600 by 1000 area. An 860 by 600 frame at 1500,900 is pulled back to
    // 1600-860 = 740 and 1000-600 = 400. A frame wholly off the area, or one asked to centre, goes
    // to (1600-860)/2 = 370 and (1000-600)/2 = 200. A frame larger than the area is cut down to
    // it.
    const QRect screen(0, 0, 1600, 1000);
    struct Case {
        const char* what;
        QRect wanted;
        bool centre;
        QRect placed;
    } cases[] = {
        {"larger than the screen", {0, 0, 1720, 1200}, false, {0, 0, 1600, 1000}},
        {"past the right and bottom", {1500, 900, 860, 600}, false, {740, 400, 860, 600}},
        {"above and left", {-30, -20, 860, 600}, false, {0, 0, 860, 600}},
        {"on a screen since removed", {5000, 5000, 860, 600}, false, {370, 200, 860, 600}},
        {"first opening", {10, 10, 860, 600}, true, {370, 200, 860, 600}},
        {"already inside", {100, 50, 860, 600}, false, {100, 50, 860, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowRect(c.wanted, screen, c.centre), c.placed) << c.what;
    // A screen whose available area starts past the origin (a panel on the left).
    EXPECT_EQ(FitWindowRect({0, 0, 1720, 1200}, {64, 32, 1536, 968}), QRect(64, 32, 1536, 968));
}

// The manager opens within the screen and again where it was left.
TEST(frmDataInput, OpensWithinTheScreenAndWhereItWasLeft) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A size remembered on a larger screen, and numbers that are no geometry at all.
    for (const QString& stored :
         {QStringLiteral("-50,-40,3000,2000"), QStringLiteral("1e9,x,,"), QString()}) {
        SCOPED_TRACE(stored.toStdString());
        // Each stored value is written before opening; the window must open inside the available
        // area whether the stored size is too large, unparsable or missing.
        t.settings.Write(QStringLiteral("Window"), QStringLiteral("frmDataInput"), stored);
        t.open();
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(t.w->frameGeometry()))
            << t.w->frameGeometry().width() << "x" << t.w->frameGeometry().height();
        // The window is closed and destroyed and the binding closed, so the next open connects
        // afresh and reads the settings again.
        t.w->close();
        t.w.reset();
        t.binding.Close();
    }
    t.open();
    // The size is kept at least the window's minimum so setGeometry does not adjust it, and the
    // frame after it is what closing should store.
    const QRect left(available.topLeft() + QPoint(20, 10),
                     t.w->minimumSize().expandedTo(QSize(500, 420)));
    t.w->setGeometry(left);
    QApplication::processEvents();
    const QRect frame = t.w->frameGeometry();
    t.w->close();
    t.w.reset();
    t.binding.Close();
    t.open();
    QApplication::processEvents();
    // Reopening puts the frame exactly where it was left.
    EXPECT_EQ(t.w->frameGeometry(), frame);
}

// The find, record condition and list print windows open within the screen, a size stored on a
// larger screen notwithstanding, and again where they were left.
TEST(frmDataInput, ItsWindowsOpenWithinTheScreenAndWhereTheyWereLeft) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open(frmDataInput::ListView);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QPointer<frmPrintSheet> printSheet;
    // The hook catches the print sheet window as it opens; the QPointer becomes null if that
    // window is destroyed.
    t.w->onPrintSheet = [&](frmPrintSheet* w) { printSheet = w; };
    struct Case {
        const char* key;
        bool modal;
        std::function<void()> open;
        std::function<QWidget*()> window;  // the modeless window once open
    };
    // Each case names the settings key its window stores under. The modal condition dialog has no
    // window getter, because visit reaches it through whenModal.
    const Case cases[] = {
        {"frmFind", false, [&] { t.w->FindCommand(); },
         [&]() -> QWidget* { return t.w->findChild<frmFind*>(); }},
        {"frmFilter", true, [&] { t.w->FilterCommand(); }, nullptr},
        {"frmPrintSheet", false, [&] { t.w->ListPrintCommand(); },
         [&]() -> QWidget* { return printSheet.data(); }},
    };
    // Opens the window, runs `inside` on it and closes it.
    auto visit = [](const Case& c, const std::function<void(QWidget*)>& inside) {
        if (c.modal) {
            // Once the window, shown, has its frame and has been fitted again.
            whenModal([inside](QWidget* d) {
                // The inner timer, queued with the dialog as context, runs one loop pass later,
                // after the dialog has been shown and fitted. Closing the dialog ends c.open(),
                // which blocks until then.
                QTimer::singleShot(0, d, [inside, d] {
                    inside(d);
                    d->close();
                });
            });
            c.open();
            return;
        }
        // A modeless window opens without blocking, so it can be fetched right after opening.
        c.open();
        QWidget* w = c.window();
        ASSERT_TRUE(w);
        QApplication::processEvents();
        inside(w);
        w->close();
        QApplication::processEvents();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each window starts from a stored frame larger than the screen and partly above and to
        // the left of it.
        t.settings.Write(QStringLiteral("Window"), QLatin1String(c.key),
                         QStringLiteral("-50,-40,3000,2000"));
        QRect opened, left;
        visit(c, [&](QWidget* w) {
            opened = w->frameGeometry();
            w->setGeometry(QRect(available.topLeft() + QPoint(30, 20),
                                 w->minimumSizeHint().expandedTo(QSize(420, 360))));
            QApplication::processEvents();
            left = w->frameGeometry();
        });
        EXPECT_TRUE(available.contains(opened)) << opened.width() << "x" << opened.height();
        // The width check shows the stored size was not kept.
        EXPECT_LT(opened.width(), 3000);
        QRect again;
        visit(c, [&](QWidget* w) { again = w->frameGeometry(); });
        // On the second visit the window opens at the frame it was left with.
        EXPECT_EQ(again, left);
    }
}

// The form view moves through the records with its buttons; the caption follows.
TEST(frmDataInput, FormViewNavigationButtons) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    t.open();
    struct Step {
        QToolButton* button;
        const char* caption;
        const char* name;
    };
    // The steps go past both ends: Next on the last record and Previous on the first leave the
    // caption and the name as they were.
    const Step steps[] = {
        {t.w->cmdNext, "2/3", "이"},     {t.w->cmdNext, "3/3", "박"},
        {t.w->cmdNext, "3/3", "박"},     {t.w->cmdFirst, "1/3", "김"},
        {t.w->cmdPrevious, "1/3", "김"}, {t.w->cmdLast, "3/3", "박"},
        {t.w->cmdPrevious, "2/3", "이"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button->objectName().toStdString());
        ASSERT_TRUE(s.button->isVisible() && s.button->isEnabled());
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(t.caption(), QString::fromUtf8(s.caption));
        EXPECT_EQ(t.box(kName)->text(), QString::fromUtf8(s.name));
    }
    // What was typed is saved before moving on.
    t.box(kName)->setFocus();
    t.box(kName)->selectAll();
    typeKorean(t.box(kName), QStringLiteral("윤"));
    // From 2/3, where the last step left off, the typed 윤 replaces 이, and Next saves it before
    // moving.
    QTest::mouseClick(t.w->cmdNext, Qt::LeftButton);
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT 이름 FROM DATA1 ORDER BY wlIndex")),
              QStringList({QStringLiteral("김"), QStringLiteral("윤"), QStringLiteral("박")}));
    t.shot(QStringLiteral("listmgr-form-navigation.png"));
}

// The grid shows the print mark and the copies first, and edits them in the list file.
TEST(frmDataInput, GridEditsPrintMarksAndCopies) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    {
        auto database = Database::Open(t.file);
        // All records start unmarked with no copies, so each change below shows up in the file.
        database->Execute(QStringLiteral("UPDATE DATA1 SET wlPrnSel = 0, wlPrnCount = 0"));
    }
    t.open(frmDataInput::ListView);
    ListTableModel* model = t.w->GridModel();
    ASSERT_EQ(model->Columns().mid(0, 2), kMarks);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), wlGetText(2208));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), wlGetText(2216));
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    // Marking a record with no copies prints it once; copies are whole numbers in range.
    EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // Each typed value goes to the copies of row 2. -1, 10000 and a word are refused, and " 7 " is
    // taken as 7 once the spaces are dropped, so only 3 and then 7 reach the file.
    struct Edit {
        QString typed;
        bool taken;
    } edits[] = {{QStringLiteral("3"), true},
                 {QStringLiteral("-1"), false},
                 {QStringLiteral("10000"), false},
                 {QStringLiteral("두"), false},
                 {QStringLiteral(" 7 "), true}};
    for (const Edit& e : edits)
        EXPECT_EQ(model->setData(model->index(2, 1), e.typed, Qt::EditRole), e.taken)
            << e.typed.toStdString();
    // Worked result: row 1 was marked with 0 copies and reads 1/1, row 2 keeps its mark at 0 and
    // ends with 7 copies, and row 0 is untouched at 0/0.
    EXPECT_EQ(t.fileColumn(QStringLiteral("SELECT wlPrnSel || '/' || wlPrnCount FROM DATA1 "
                                          "ORDER BY wlIndex")),
              QStringList({QStringLiteral("0/0"), QStringLiteral("1/1"), QStringLiteral("0/7")}));
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(2, 1).data().toInt(), 7);

    t.shot(QStringLiteral("listmgr-grid-marks.png"));
}

// The print mark's box sits in the middle of its cell, and a click there ticks it.
TEST(frmDataInput, GridMarkBoxIsCentredAndClickedThere) {
    Manager t;
    WriteList(t.file, {kName, kCity}, kPeople);
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral("UPDATE DATA1 SET wlPrnSel = 0"));
    }
    t.open(frmDataInput::ListView);
    QTableView* grid = t.w->grdData;
    ListTableModel* model = t.w->GridModel();
    ASSERT_EQ(model->Columns().value(0), kMarks[0]);
    // A fixed column width leaves room on both sides of the box, so its centring can be measured.
    grid->setColumnWidth(0, 60);
    // Another cell current, so neither selection nor focus marks the cell looked at.
    grid->setCurrentIndex(model->index(0, 2));
    QApplication::processEvents();
    const QRect cell = grid->visualRect(model->index(1, 0));
    // The cell is grabbed as rendered, and the background grey is sampled one pixel in from the
    // left at mid height.
    const QImage image = grid->viewport()->grab(cell).toImage();
    // The box's outline: pixels much darker than the cell's background.
    const int background = qGray(image.pixel(1, image.height() / 2));
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (background - qGray(image.pixel(x, y)) > 60) box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), image.width() / 2, 2) << box.left() << ".." << box.right();
    EXPECT_NEAR(box.center().y(), image.height() / 2, 2);

    // A click at the cell's centre hits the box and ticks it; the next click, near the corner,
    // does not toggle it back.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Beside the box, a click only selects.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Only the second record is marked in the file.
    EXPECT_EQ(
        t.fileColumn(QStringLiteral("SELECT wlPrnSel FROM DATA1 ORDER BY wlIndex")),
        QStringList({QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")}));
}

// Every record of the shipped sample lists prints once, as a record added later does, and so
// does a row written into them without a count.
TEST(frmDataInput, ShippedSampleListsPrintEachRecordOnce) {
    // Each sample is copied to a writable temporary file. The row inserted with only a print mark
    // must get its copies from the file itself, because IFNULL counts a missing value as 0 and
    // that fails the check.
    for (const char* name : {"Template/주소록.adb", "Template/바코드.adb"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sample.adb"));
        ASSERT_TRUE(QFile::copy(DistPath(QString::fromUtf8(name)), file));
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto database = Database::Open(file);
        ASSERT_GT(database->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1")).toInt(), 0);
        ASSERT_TRUE(
            database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel) VALUES (1)")).ok());
        EXPECT_EQ(database
                      ->QueryValue(QStringLiteral(
                          "SELECT count(*) FROM DATA1 WHERE IFNULL(wlPrnCount, 0) <> 1"))
                      .toInt(),
                  0);
    }
}

// The lookup window shows how the found address is written, and remembers the choice.
TEST(frmDataInput, PostalLookupWindowChoicesAreShownAndRemembered) {
    Manager t;
    ListFile::Create(t.file, {{kName, FieldType::Text},
                              {QStringLiteral("주소"), FieldType::Text},
                              {QStringLiteral("우편번호"), FieldType::Text}});
    {
        auto database = Database::Open(t.file);
        database->Execute(QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름) VALUES (1, '김')"));
    }
    const QString typed = QStringLiteral("서울특별시 중구 신당1동 123");
    // Each case sets the wide-digit and keep-typed choices in the lookup window. The window is
    // expected to open with the choices the previous case left, which are read from the settings
    // before F3.
    struct Case {
        bool wide, keep;
        QString address, code;
    } cases[] = {
        {true, false, QStringLiteral("서울 중구 신당5동 123"),
         ToWideDigits(QStringLiteral("100-819"))},
        {false, true, typed, QStringLiteral("100-819")},
        {false, false, QStringLiteral("서울 중구 신당5동 123"), QStringLiteral("100-819")},
    };
    t.open();
    QLineEdit* address = t.box(QStringLiteral("주소"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + (c.keep ? " keep" : " table"));
        const bool wasWide = frmZipLookup::WideCode(t.settings);
        const bool wasKept = frmZipLookup::KeepTypedAddress(t.settings);
        bool shown = false;
        // The lambda captures c and shown by reference. This holds because the timer fires while
        // the lookup window is running, before F3's key click returns within this iteration.
        t.w->onPostalWindow = [&](QDialog* d) {
            auto* lookup = qobject_cast<frmZipLookup*>(d);
            ASSERT_TRUE(lookup);
            QTimer::singleShot(0, lookup, [&, lookup] {
                shown = true;
                // It opens with the last choices, over the list manager.
                EXPECT_EQ(lookup->parentWidget(), t.w.get());
                EXPECT_EQ(lookup->chkWide->isChecked(), wasWide);
                EXPECT_EQ(lookup->optTypedAddress->isChecked(), wasKept);
                EXPECT_EQ(lookup->optTableAddress->isChecked(), !wasKept);
                EXPECT_GE(lookup->lstHits->count(), 1);
                t.shot(QStringLiteral("zip-lookup.png"));
                lookup->chkWide->setChecked(c.wide);
                (c.keep ? lookup->optTypedAddress : lookup->optTableAddress)->setChecked(true);
                QTest::mouseClick(lookup->cmdOK, Qt::LeftButton);
            });
        };
        // The box is cleared and the same address typed before each F3, so every case starts from
        // identical text.
        address->setFocus();
        address->clear();
        typeKorean(address, typed);
        QTest::keyClick(address, Qt::Key_F3);
        EXPECT_TRUE(shown);
        // Keeping the typed address leaves it as typed; otherwise the table's form replaces it.
        // The code is in wide digits only when that box was ticked.
        EXPECT_EQ(address->text(), c.address);
        EXPECT_EQ(t.box(QStringLiteral("우편번호"))->text(), c.code);
        EXPECT_EQ(
            t.fileColumn(QStringLiteral("SELECT 주소 || '|' || 우편번호 FROM DATA1")).value(0),
            c.address + QLatin1Char('|') + c.code);
        // Both choices are stored in the settings for the next lookup.
        EXPECT_EQ(frmZipLookup::WideCode(t.settings), c.wide);
        EXPECT_EQ(frmZipLookup::KeepTypedAddress(t.settings), c.keep);
    }
    // Cancelled: nothing is written and the choices stay.
    t.w->onPostalWindow = [](QDialog* d) { QTimer::singleShot(0, d, [d] { d->reject(); }); };
    address->clear();
    typeKorean(address, QStringLiteral("서울특별시 중구 신당1동 9"));
    QTest::keyClick(address, Qt::Key_F3);
    // A rejected lookup writes nothing: the address stays as typed, the code box keeps the last
    // case's code and the wide-digit choice stays off.
    EXPECT_EQ(address->text(), QStringLiteral("서울특별시 중구 신당1동 9"));
    EXPECT_EQ(t.box(QStringLiteral("우편번호"))->text(), QStringLiteral("100-819"));
    EXPECT_FALSE(frmZipLookup::WideCode(t.settings));
}

// The file dialogs' type lists name each pattern once.
TEST(QtInteraction, FileTypesNameTheirPatternsOnce) {
    // Each description|patterns pair becomes one filter, and semicolons between patterns become
    // spaces. The patterns are appended in parentheses unless the description already ends with
    // exactly that list, as the first entry does; the second names only *.xls, so both of its
    // patterns are appended.
    EXPECT_EQ(QtInteraction::QtFilters(
                  QStringLiteral("Tavlo 데이터 파일(*.adb)|*.adb|Excel 97/2000(*.xls)|*.xls;*.xlsx|"
                                 "PDF 파일|*.pdf")),
              QStringList({QStringLiteral("Tavlo 데이터 파일(*.adb)"),
                           QStringLiteral("Excel 97/2000(*.xls) (*.xls *.xlsx)"),
                           QStringLiteral("PDF 파일 (*.pdf)")}));
}
