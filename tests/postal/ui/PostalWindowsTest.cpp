// The postal windows driven headless, reached as users reach them: from the list manager's tools
// menu.
#include "../RoadFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Cp949.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "app/db/Database.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "lists/ui/frmDataInput.h"
#include "postal/RoadTableImport.h"
#include "postal/ui/frmCheckZip.h"
#include "postal/ui/frmDarang.h"
#include "postal/ui/frmZipAdd.h"
#include "postal/ui/frmZipLookup.h"
#include "postal/ui/frmZipManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace db;

namespace {

// Wraps QString::fromUtf8 so the Korean field names, addresses and expected texts below become
// QStrings.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Does nothing unless TAVLO_SHOTS is set. When it is set, it flushes pending events so the widget
// has painted its latest state, then saves a grab into that folder under the given name. The save
// result is not checked, so screenshots never decide a test.
void shot(QWidget* w, const QString& name) {
    if (!qEnvironmentVariableIsSet("TAVLO_SHOTS")) return;
    QApplication::processEvents();
    w->grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QLatin1Char('/') + name);
}

// Returns the item texts in order, so a test can compare a whole combo at once, including the
// leading " " entry.
QStringList comboItems(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// An address list in a program folder with the shipped postal table, and its list manager.
struct Lists {
    // Declared first because the members after it are initialised from it. Members are built in
    // declaration order, so env, settings and file can call into the folder.
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    // Bound to doc, which is declared just above and therefore already built.
    ListBinding binding{doc};
    QString file = folder.file(QStringLiteral("Data/주소록.adb"));
    // Stays empty until open() runs; the tests reach the list manager's window and its menus
    // through it.
    std::unique_ptr<frmDataInput> w;

    // Records of 이름, 주소, 상세주소, 우편번호 (text) and 번호 (a number).
    void open(const std::vector<QStringList>& records) {
        // Only 번호 is a Long; the other four fields use the default type. The tests later rely on
        // this: the postal-code combo lists every field except 번호.
        ListFile::Create(file, {{u("이름")},
                                {u("주소")},
                                {u("상세주소")},
                                {u("우편번호")},
                                {u("번호"), FieldType::Long}});
        {
            // The inner block ends this connection's life once the rows are committed, before the
            // binding connects to the same file.
            auto database = Database::Open(file);
            database->BeginTrans();
            // An empty fourth value is stored as NULL rather than as an empty string. For example,
            // {가, 서울 중구, 신당1동 193, {}} leaves 우편번호 NULL, which column() then reads back as an
            // empty QString. 번호 is never filled here.
            for (const QStringList& r : records)
                database->Execute(
                    QStringLiteral("INSERT INTO DATA1 (wlPrnSel, [이름], [주소], [상세주소], "
                                   "[우편번호]) VALUES (1, ?, ?, ?, ?)"),
                    {r[0], r[1], r[2], r[3].isEmpty() ? QVariant() : QVariant(r[3])});
            database->CommitTrans();
        }
        // ASSERT inside a helper returns only from open(), not from the test. A failure here is
        // reported, but the caller still runs on.
        ASSERT_TRUE(binding.Connect(file, 0).ok());
        w = std::make_unique<frmDataInput>(binding, env, settings, ui);
        ASSERT_TRUE(w->Load());
        w->show();
        // Lets show() take effect, so later isVisible checks see the settled window.
        QApplication::processEvents();
    }
    // A column as stored in the file, read through a connection of its own.
    QStringList column(const QString& field) const {
        QStringList out;
        // A connection separate from the window's. The tests use it to see what has reached the
        // file rather than what the window holds.
        auto database = Database::Open(file, false, true);
        auto rs = database->OpenRecordset(
            QStringLiteral("SELECT [") + field + QStringLiteral("] FROM DATA1 ORDER BY wlIndex"),
            dbOpenForwardOnly);
        // If the recordset fails to open, rs is null and the result is an empty list. NULL values
        // come back as empty strings.
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
        return out;
    }
    // Opens a postal window from the tools menu and runs `drive` on it while it is shown.
    template <typename Window>
    void throughMenu(QAction* action, const std::function<void(Window*)>& drive) {
        // The window calls onPostalWindow with the dialog it is about to show. A zero-delay timer
        // queues drive so that it runs inside the dialog's own event loop. Because of this,
        // trigger() returns only after the window has closed, and driven can be checked right
        // after it.
        bool driven = false;
        w->onPostalWindow = [&](QDialog* dialog) {
            auto* window = qobject_cast<Window*>(dialog);
            // On a wrong window type this returns from the hook only. drive is then never queued,
            // and the EXPECT on driven reports it.
            ASSERT_TRUE(window);
            // The window is the timer's context, so the callback is dropped if the window is
            // destroyed before it fires.
            QTimer::singleShot(0, window, [&, window] {
                drive(window);
                driven = true;
                // Closes a window that drive left open, so the modal run ends and trigger() can
                // return.
                if (window->isVisible()) window->close();
            });
        };
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // Cleared so that a later menu action does not call a lambda whose captured locals are
        // gone.
        w->onPostalWindow = nullptr;
        EXPECT_TRUE(driven);
    }
};

const QString k서울중구 = u("서울 중구");

// Eight identical records with no postal code. Under the default "wide" option each code is
// written in full-width digits, which is why wide is the expected value.
TEST(frmCheckZip, StopsAfterTheRecordsItPassedAndCommitsThem) {
    Lists t;
    std::vector<QStringList> records;
    for (int i = 0; i < 8; ++i) records.push_back({u("가"), k서울중구, u("신당1동 193"), {}});
    t.open(records);
    const QString wide = u("１００－８８５");

    t.throughMenu<frmCheckZip>(t.w->mnuBatchZip, [&](frmCheckZip* z) {
        EXPECT_EQ(z->windowTitle(), u("우편번호 일괄 입력"));
        // Every field for the addresses; only text fields for the postal code.
        EXPECT_EQ(
            comboItems(z->cboAddress),
            (QStringList{u(" "), u("이름"), u("주소"), u("상세주소"), u("우편번호"), u("번호")}));
        EXPECT_EQ(comboItems(z->cboZip),
                  (QStringList{u(" "), u("이름"), u("주소"), u("상세주소"), u("우편번호")}));
        EXPECT_EQ(z->cboAddress->currentText(), u("주소"));
        EXPECT_EQ(z->cboAddress2->currentText(), u("상세주소"));
        EXPECT_EQ(z->cboZip->currentText(), u("우편번호"));
        EXPECT_TRUE(z->optKeep->isChecked());
        EXPECT_EQ(z->txtNotFound->text(), u("000-000"));
        EXPECT_TRUE(z->chkKeepExisting->isChecked());
        EXPECT_TRUE(z->chkWide->isChecked());
        shot(z, QStringLiteral("checkzip-open.png"));

        // A zero interval commits after every record, so column() on its own connection can watch
        // the run's progress.
        z->commitIntervalMs = 0;  // commit after every record
        QStringList committedAtThird;
        bool lockedWhileRunning = false, closeRefused = false;
        // Runs with the count of records passed so far. At the third call, the first two codes are
        // in the file and the third is not yet committed: committedAtThird is {wide, wide, then
        // six empties}.
        z->onRecord = [&](qint64 passed) {
            if (passed == 3) {
                // Records before this one are committed already.
                committedAtThird = t.column(u("우편번호"));
                lockedWhileRunning = t.w->Manager().Locked() && !t.w->mnuBatchZip->isEnabled();
                EXPECT_EQ(z->cmdStart->text(), u("일괄 입력 중단"));
                EXPECT_FALSE(z->cmdClose->isEnabled());
                // Both close() and reject() must be refused while the run is going. closeRefused
                // requires the window to stay visible with Running still true.
                z->close();
                z->reject();
                closeRefused = z->isVisible() && z->Running();
                // A second click on the same button stops the run. It happens inside the handler,
                // while the click at 165 is still in progress. That outer click returns only once
                // the run has ended.
                QTest::mouseClick(z->cmdStart, Qt::LeftButton);  // stop
            }
        };
        QTest::mouseClick(z->cmdStart, Qt::LeftButton);
        // The run finished before the click returned, so its state can be checked straight away.
        EXPECT_FALSE(z->Running());
        EXPECT_TRUE(closeRefused);
        EXPECT_TRUE(lockedWhileRunning);
        EXPECT_EQ(committedAtThird, (QStringList{wide, wide, {}, {}, {}, {}, {}, {}}));
        EXPECT_TRUE(z->LastResult().stopped);
        EXPECT_EQ(z->LastResult().found, 3);
        EXPECT_EQ(z->cmdStart->text(), u("일괄 입력 종료"));
        EXPECT_FALSE(z->cmdStart->isEnabled());
        EXPECT_TRUE(z->cmdClose->isEnabled());
        // Three of the eight records were passed when the stop came, so the progress bar reads 3
        // out of 8.
        EXPECT_EQ(z->prgRun->value(), 3);
        EXPECT_EQ(z->prgRun->maximum(), 8);
        EXPECT_EQ(z->lblHelp->text(), u("일괄 입력 끝 : 3개의 우편번호를 찾고, 0개 실패했습니다."));
        shot(z, QStringLiteral("checkzip-stopped.png"));
    });
    // Exactly three records changed, and they are in the file.
    EXPECT_EQ(t.column(u("우편번호")), (QStringList{wide, wide, wide, {}, {}, {}, {}, {}}));
    EXPECT_FALSE(t.w->Manager().Locked());
    EXPECT_TRUE(t.w->mnuBatchZip->isEnabled());
    // The manager's current record now reads the full-width code, so its view picked up the
    // committed values.
    EXPECT_EQ(t.w->Manager().Value(u("우편번호")).toString(), wide);  // the view reads them

    // "바꾸지 않음": the three that hold a code are skipped and not counted; "000-000" where the
    // address is not found, in ASCII as typed.
    {
        // The eighth row by wlIndex is moved to an address the table does not hold, so that record
        // fails on the next run.
        auto database = Database::Open(t.file);
        database->Execute(
            QStringLiteral("UPDATE DATA1 SET [주소] = '서울 강남구', [상세주소] = "
                           "'없는동 1' WHERE wlIndex = 8"));
    }
    t.throughMenu<frmCheckZip>(t.w->mnuBatchZip, [&](frmCheckZip* z) {
        // Unchecking wide makes the codes ASCII, as typed. Records 1–3 keep their codes and are
        // counted neither as found nor as failed, which gives found 4 (records 4–7) and failed 1
        // (record 8). The progress bar still reaches all 8.
        z->chkWide->setChecked(false);
        QTest::mouseClick(z->cmdStart, Qt::LeftButton);
        EXPECT_FALSE(z->LastResult().stopped);
        EXPECT_EQ(z->LastResult().found, 4);
        EXPECT_EQ(z->LastResult().failed, 1);
        EXPECT_EQ(z->prgRun->value(), 8);
    });
    EXPECT_EQ(t.column(u("우편번호")), (QStringList{wide, wide, wide, u("100-885"), u("100-885"),
                                                    u("100-885"), u("100-885"), u("000-000")}));
}

// With the road-name table loaded the window offers the five-digit system first, and can write
// each record's road-name address into a field of its own; without it the choice is not shown.
TEST(frmCheckZip, FiveDigitCodesAndRoadNameAddressesWhenTheTableIsLoaded) {
    // The road-name rows are imported into the environment's road table before the list opens. The
    // window only offers the five-digit system when that table is present.
    Lists t;
    const QString source = t.folder.file(QStringLiteral("invented.txt"));
    ASSERT_TRUE(WriteBytes(source, InventedRoadRows()));
    ASSERT_TRUE(ImportRoadTable({source}, t.env.RoadZipPath()).ok);
    t.open({{u("가"), u("서울 중구 태평로1가 31"), {}, {}},
            {u("나"), u("홍천군 서석면 풍암리 산 45-3"), {}, {}},
            {u("다"), u("중앙로 7"), {}, {}}});
    t.throughMenu<frmCheckZip>(t.w->mnuBatchZip, [&](frmCheckZip* z) {
        EXPECT_TRUE(z->optFiveDigit->isVisible());
        EXPECT_TRUE(z->optFiveDigit->isChecked());
        // The not-found text follows the chosen system: 00000 for five digits, 000-000 for six. It
        // switches back when the radio changes.
        EXPECT_EQ(z->txtNotFound->text(), u("00000"));
        z->optSixDigit->setChecked(true);
        EXPECT_EQ(z->txtNotFound->text(), u("000-000"));
        // Road-name addresses can only be written under the five-digit system, so this combo is
        // disabled while six digits are chosen.
        EXPECT_FALSE(z->cboRoadAddress->isEnabled());
        z->optFiveDigit->setChecked(true);
        EXPECT_EQ(z->txtNotFound->text(), u("00000"));
        // Index 0 is the blank " " entry, so the address is read from 주소 alone. 상세주소 is then free
        // to receive the road-name address.
        z->cboAddress2->setCurrentIndex(0);
        z->cboRoadAddress->setCurrentText(u("상세주소"));
        shot(z, QStringLiteral("checkzip-road.png"));
        QTest::mouseClick(z->cmdStart, Qt::LeftButton);
        EXPECT_EQ(z->LastResult().found, 2);
        EXPECT_EQ(z->LastResult().failed, 1);
    });
    // The wide option is still checked by default, so the five-digit codes are full-width as well.
    EXPECT_EQ(t.column(u("우편번호")),
              (QStringList{u("０４５２４"), u("２５１５０"), u("０００００")}));
    EXPECT_EQ(t.column(u("상세주소")),
              (QStringList{u("서울특별시 중구 세종대로 110 (태평로1가)"),
                           u("강원특별자치도 홍천군 서석면 구룡령로 5000-3"), QString()}));
}

// The lookup window of F3 lists the road-name candidates first, each with its five-digit code.
TEST(frmZipLookup, ListsRoadNameCandidatesFirst) {
    Lists t;
    const QString source = t.folder.file(QStringLiteral("invented.txt"));
    ASSERT_TRUE(WriteBytes(source, InventedRoadRows()));
    ASSERT_TRUE(ImportRoadTable({source}, t.env.RoadZipPath()).ok);
    t.open({{u("가"), QString(), {}, {}}});
    QStringList shown;
    // LookupPostal shows the lookup window through the same hook and blocks until it closes. By
    // the time it returns, shown has been filled.
    t.w->onPostalWindow = [&](QDialog* d) {
        auto* lookup = qobject_cast<frmZipLookup*>(d);
        ASSERT_TRUE(lookup);
        QTimer::singleShot(0, lookup, [&, lookup] {
            for (int i = 0; i < lookup->lstHits->count(); ++i)
                shown << lookup->lstHits->item(i)->text();
            // The longest line, lot address included, shows whole.
            EXPECT_LE(lookup->lstHits->sizeHintForColumn(0), lookup->lstHits->viewport()->width());
            shot(lookup, QStringLiteral("lookup-road.png"));
            // Picking row 1, the second candidate, proves that the result follows the user's
            // choice and not simply the first hit. That is why the code is 48940 and not 04531.
            lookup->lstHits->setCurrentRow(1);
            QTest::mouseClick(lookup->cmdOK, Qt::LeftButton);
        });
    };
    const auto hit = t.w->Manager().LookupPostal(u("중구 중앙로 7"));
    t.w->onPostalWindow = nullptr;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(
        u("04531   서울특별시 중구 중앙로 7 (회현동2가)   (지번: 서울특별시 중구 회현동2가 ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(
        u("48940   부산광역시 중구 중앙로 7 (중앙동1가)   (지번: 부산광역시 중구 중앙동1가 ")))
        << shown[1].toStdString();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->plainCode, u("48940"));
    EXPECT_EQ(hit->address, u("부산광역시 중구 중앙로 7 (중앙동1가)"));
}

TEST(frmCheckZip, WithoutTheRoadNameTableTheWindowIsUnchanged) {
    Lists t;
    t.open({{u("가"), k서울중구, u("신당1동 193"), {}}});
    t.throughMenu<frmCheckZip>(t.w->mnuBatchZip, [&](frmCheckZip* z) {
        // With no road table imported in this test, both road-name controls stay hidden and six
        // digits is the default.
        EXPECT_FALSE(z->optFiveDigit->isVisible());
        EXPECT_FALSE(z->cboRoadAddress->isVisible());
        EXPECT_TRUE(z->optSixDigit->isChecked());
        EXPECT_EQ(z->txtNotFound->text(), u("000-000"));
    });
}

TEST(frmCheckZip, AFullDiskEndsTheRunAndSaysWhy) {
    Lists t;
    // Rows packed by appending fill their pages: the first code written needs a new page.
    t.open(std::vector<QStringList>(2000, {u("가나다"), k서울중구, u("신당1동 193"), {}}));
    // The cap is put on the binding's own connection, which the window writes through. In SQLite,
    // max_page_count belongs to a single connection.
    Database& list = *t.binding.ListDatabase();
    const QString pages = list.QueryValue(QStringLiteral("PRAGMA page_count")).toString();
    // Capping max_page_count at the current page count makes any write that needs a new page fail,
    // as it would on a full disk.
    ASSERT_FALSE(list.Execute(QStringLiteral("PRAGMA max_page_count = ") + pages));
    t.throughMenu<frmCheckZip>(t.w->mnuBatchZip, [&](frmCheckZip* z) {
        QTest::mouseClick(z->cmdStart, Qt::LeftButton);
        EXPECT_TRUE(z->LastResult().error);
        EXPECT_FALSE(z->LastResult().stopped);
        // The error text the window reports is the one shown to the user, with the error icon.
        EXPECT_EQ(t.ui.lastText(), z->LastResult().error.description);
        EXPECT_EQ(t.ui.shown.back().icon, Interaction::Icon::Error);
        EXPECT_TRUE(z->cmdClose->isEnabled());
    });
    // A failed run leaves no code behind: all 2000 stay empty, and the manager is unlocked again.
    EXPECT_EQ(t.column(u("우편번호")), QStringList(2000, QString()));
    EXPECT_FALSE(t.w->Manager().Locked());
}

TEST(frmDarang, WritesTheRecordsTheManagerShows) {
    Lists t;
    t.open({{u("홍길동"), u("서울 종로구"), u("신당동 123"), u("１２３－４５６")},
            {u("김"), u("서울 중구 신당동"), {}, u("100-450")},
            {u("이"), u("부산 동구 범일동"), {}, u("601-060")}});
    // The filter keeps the two Seoul records. The file must hold exactly what the manager shows,
    // so 이 in 부산 is left out.
    ASSERT_TRUE(t.w->Manager().ApplyFilter(u("[주소] LIKE '서울%'")));
    const QString out = t.folder.file(QStringLiteral("Data/darang.sam"));

    t.throughMenu<frmDarang>(t.w->mnuRegMail, [&](frmDarang* d) {
        EXPECT_EQ(d->cboZip->currentText(), u("우편번호"));
        EXPECT_EQ(d->cboName->currentText(), u("이름"));
        EXPECT_EQ(d->cboAddress->currentText(), u("주소"));
        EXPECT_EQ(d->cboAddress2->currentText(), u("상세주소"));
        // Making the file needs a file; cancelling the choice says so.
        EXPECT_FALSE(d->MakeFile());
        EXPECT_FALSE(d->ChooseFile());
        EXPECT_EQ(t.ui.lastText(), u("파일 이름 지정을 취소했습니다."));
        // Queues the name the next file dialog will return. The dialog's settings are recorded in
        // ui.dialogs for the checks below.
        t.ui.files.push_back(out);
        QTest::mouseClick(d->cmdFile, Qt::LeftButton);
        ASSERT_FALSE(t.ui.dialogs.empty());
        EXPECT_EQ(t.ui.dialogs.back().initialName, u("darang.sam"));
        EXPECT_EQ(t.ui.dialogs.back().filter, u("다량 등기 우편물 접수 파일(*.sam)|*.sam"));
        EXPECT_TRUE(t.ui.dialogs.back().overwritePrompt);
        EXPECT_EQ(d->FilePath(), out);
        QTest::mouseClick(d->cmdMake, Qt::LeftButton);
        EXPECT_TRUE(d->LastResult().ok());
        EXPECT_EQ(d->lblHelp->text(), u("2개의 데이터를 기록했습니다."));
        shot(d, QStringLiteral("darang.png"));
    });
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The expected first line, built byte by byte: the sequence number, then the code in ASCII
    // even though it is stored full-width, then the CP949 name padded with spaces, then 상세주소's
    // text padded, then CRLF.
    const QByteArray first = QByteArray("   1  123-456  ") + *EncodeCp949(u("홍길동")) +
                             QByteArray(24, ' ') + "  " + *EncodeCp949(u("신당동 123")) +
                             QByteArray(60, ' ') + "\r\n";
    // The two lines are the same size even though 김 and 홍길동 differ in length, so the fields are
    // fixed width. The second line is checked only for its number and code.
    ASSERT_EQ(bytes.size(), 2 * first.size());
    EXPECT_EQ(bytes.left(first.size()), first);
    EXPECT_EQ(bytes.mid(first.size(), 15), "   2  100-450  ");
}

class ZipManagerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own temporary program folder, so adds and deletes on the postal table
        // do not carry over to another test.
        window = std::make_unique<frmZipManager>(env.ZipMdbPath(), ui);
        ASSERT_TRUE(window->Load());
        window->show();
        QApplication::processEvents();
    }
    // Searches direct children only, matching the whole column-0 text. A null parent gives null,
    // so chained lookups fail through the assertions instead of crashing.
    QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text) return parent->child(i);
        return nullptr;
    }
    // findItems without a recursive flag matches top-level items only, which are the provinces.
    QTreeWidgetItem* province(const QString& text) {
        const auto found = window->tvwZip->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Scrolls first so that the item's rectangle lies inside the viewport. A real mouse click runs
    // the window's click handling, which a plain setCurrentItem would not.
    void click(QTreeWidgetItem* item) {
        QTreeWidget* tree = window->tvwZip;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
    // Counts rows for a code on a connection of its own, so it reads what is in the file.
    qint64 rows(const QString& code) {
        auto database = Database::Open(env.ZipMdbPath(), false, true);
        return database
            ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Zip] WHERE [Zip0] = ?"), {code})
            .toLongLong();
    }
    // Members are destroyed in reverse order, so window goes before ui and before the folder it
    // reads from.
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    ScriptedInteraction ui;
    std::unique_ptr<frmZipManager> window;
};

// The road-name table shows as a second, read-only tree (시도 → 시군구 [읍면] → 도로명) once it is
// loaded; before, the window is as it was.
TEST_F(ZipManagerWindow, ShowsTheRoadNameTableAsATreeWhenLoaded) {
    EXPECT_FALSE(window->tvwRoad->isVisible());
    const QString source = folder.file(QStringLiteral("invented.txt"));
    ASSERT_TRUE(WriteBytes(source, InventedRoadRows()));
    ASSERT_TRUE(ImportRoadTable({source}, env.RoadZipPath()).ok);
    // A second Load() picks up the freshly imported table and shows the road tree. No restart of
    // the window is needed.
    ASSERT_TRUE(window->Load());
    QApplication::processEvents();
    EXPECT_TRUE(window->tvwRoad->isVisible());
    EXPECT_EQ(window->lblRoad->text(), wlGetText(4505));
    const auto found = window->tvwRoad->findItems(u("강원특별자치도"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.front()->setExpanded(true);
    QTreeWidgetItem* district = node(found.front(), u("홍천군 서석면"));
    ASSERT_TRUE(district);
    district->setExpanded(true);
    ASSERT_EQ(district->childCount(), 1);
    EXPECT_EQ(district->child(0)->text(0), u("구룡령로"));
    // 세종 has no 시군구: its roads hang under the province's name.
    const auto sejong = window->tvwRoad->findItems(u("세종특별자치시"), Qt::MatchExactly);
    ASSERT_EQ(sejong.size(), 1);
    sejong.front()->setExpanded(true);
    ASSERT_EQ(sejong.front()->childCount(), 1);
    sejong.front()->child(0)->setExpanded(true);
    ASSERT_EQ(sejong.front()->child(0)->childCount(), 1);
    EXPECT_EQ(sejong.front()->child(0)->child(0)->text(0), u("한누리대로"));
    // Nothing in loading or browsing the road tree may raise a message.
    EXPECT_TRUE(ui.shown.empty());
    shot(window.get(), QStringLiteral("zipbook-road.png"));
}

// An interaction whose 취소 is pressed as soon as the progress shows.
class StoppingInteraction : public ScriptedInteraction {
public:
    QStringList progress;
    // Returning false answers the first progress report as 취소. Each text is recorded so the test
    // can see how far the load got before stopping.
    bool ShowProgress(const QString&, const QString& text, int) override {
        progress << text;
        return false;
    }
};

// Road-name files load from the window as with tavlo-zip import-road: several at once, shown in
// the tree after; a refused line is named by file and line, and a refusal or 취소 keeps the table
// that was loaded before.
TEST_F(ZipManagerWindow, LoadsRoadNameFilesAndKeepsTheOldTableOnARefusalOrAStop) {
    const QString good = folder.file(QStringLiteral("invented.txt"));
    ASSERT_TRUE(WriteBytes(good, InventedRoadRows()));
    // A single 제주 row. Importing it next to the invented rows adds a province that the invented
    // rows lack, so the tree shows that both files were loaded.
    const QByteArray jeju = RoadLine("63000", "제주특별자치도", "제주시", "", "500004000001",
                                     "연삼로", 0, 1, 0, "", "5011010100", "이도이동", "", 0, 1, 0);
    const QString more = folder.file(QStringLiteral("more.txt"));
    ASSERT_TRUE(WriteBytes(more, RoadHeaderLine() + jeju));
    auto provinces = [](frmZipManager& w) {
        QStringList out;
        for (int i = 0; i < w.tvwRoad->topLevelItemCount(); ++i)
            out << w.tvwRoad->topLevelItem(i)->text(0);
        return out;
    };
    // askRoadFiles replaces the file dialog, so the test chooses the files to load.
    window->askRoadFiles = [&] { return QStringList{good, more}; };
    QTest::mouseClick(window->cmdImportRoad, Qt::LeftButton);
    EXPECT_TRUE(window->tvwRoad->isVisible());
    const QStringList loaded = provinces(*window);
    EXPECT_TRUE(loaded.contains(u("제주특별자치도")));
    EXPECT_TRUE(loaded.contains(u("강원특별자치도")));
    ASSERT_EQ(ui.shown.size(), 1u);
    // 22 is the row count of both files together. RoadFinder reports the same number at the end,
    // after the refusal and the stop.
    EXPECT_EQ(ui.lastText(), wlGetText(4516, QStringLiteral("22")));

    // A line of the second file with a column too many.
    const QString bad = folder.file(QStringLiteral("bad.txt"));
    ASSERT_TRUE(WriteBytes(bad, RoadHeaderLine() + jeju + jeju.left(jeju.size() - 1) + "|0\n"));
    window->askRoadFiles = [&] { return QStringList{more, bad}; };
    QTest::mouseClick(window->cmdImportRoad, Qt::LeftButton);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown.back().icon, Interaction::Icon::Error);
    // Only the first line of message 4514, up to its '\r', is compared; the file and line follow
    // after it.
    EXPECT_TRUE(ui.lastText().startsWith(wlGetText(4514).section(QLatin1Char('\r'), 0, 0)));
    EXPECT_TRUE(ui.lastText().contains(bad + QStringLiteral(", line 3")))
        << ui.lastText().toStdString();
    // The refused load leaves the earlier provinces in place, so the first file's rows are not
    // applied either.
    EXPECT_EQ(provinces(*window), loaded);

    // 취소 while a long file loads.
    QByteArray many = RoadHeaderLine();
    // 20001 rows cross the first progress step. The only progress text recorded is the one for
    // 20000, because the stopper stops the load at that first report.
    for (int i = 0; i < 20001; ++i)
        many += RoadLine("63000", "제주특별자치도", "제주시", "", "500004000001", "연삼로", 0,
                         i + 1, 0, "", "5011010100", "이도이동", "", 0, 1, 0);
    const QString big = folder.file(QStringLiteral("big.txt"));
    ASSERT_TRUE(WriteBytes(big, many));
    StoppingInteraction stopper;
    // A second window over the same folder, since the fixture's ui cannot return false from
    // ShowProgress. Its tree must still show the table loaded above.
    frmZipManager other(env.ZipMdbPath(), stopper);
    ASSERT_TRUE(other.Load());
    other.askRoadFiles = [&] { return QStringList{big}; };
    QTest::mouseClick(other.cmdImportRoad, Qt::LeftButton);
    EXPECT_EQ(stopper.progress, QStringList{wlGetText(4513, QStringLiteral("20000"))});
    EXPECT_EQ(stopper.lastText(), wlGetText(4515));
    EXPECT_EQ(provinces(other), loaded);
    RoadFinder finder;
    ASSERT_TRUE(finder.Open(env.RoadZipPath()));
    EXPECT_EQ(finder.RowCount(), 22);
    // Nothing chosen: nothing happens.
    window->askRoadFiles = [] { return QStringList(); };
    QTest::mouseClick(window->cmdImportRoad, Qt::LeftButton);
    EXPECT_EQ(ui.shown.size(), 2u);
    shot(window.get(), QStringLiteral("zipbook-road-import.png"));
}

TEST_F(ZipManagerWindow, ExpandsFindsAddsAndDeletes) {
    EXPECT_EQ(window->windowTitle(), u("우편번호부"));
    QTreeWidgetItem* seoul = province(u("서울"));
    ASSERT_TRUE(seoul);
    EXPECT_EQ(window->tvwZip->topLevelItemCount(), 4);  // 강원, 경기, 부산, 서울
    click(seoul);
    QTreeWidgetItem* junggu = node(seoul, u("중구"));
    ASSERT_TRUE(junggu);
    EXPECT_TRUE(node(seoul, u("강남구")) && node(seoul, u("종로구")));
    click(junggu);
    // A row's text is the place name and its code, separated by a tab. The address label joins
    // them with four spaces.
    QTreeWidgetItem* row = node(junggu, u("신당1동\t100-451"));
    ASSERT_TRUE(row);
    click(row);
    EXPECT_EQ(window->lblAddress->text(), u("서울 중구 신당1동    100-451"));

    // Find: an exact dong (or building) name.
    window->txtFind->setText(u("신당동"));
    QTest::keyClick(window->txtFind, Qt::Key_Return);
    ASSERT_TRUE(window->tvwZip->currentItem());
    EXPECT_EQ(window->tvwZip->currentItem()->text(0), u("신당동\t100-450"));
    EXPECT_EQ(window->lblAddress->text(), u("서울 중구 신당동    100-450"));
    window->txtFind->setText(u("신당"));
    // Find matches whole names only, so the partial 신당 finds nothing and says so.
    QTest::mouseClick(window->cmdFind, Qt::LeftButton);
    EXPECT_EQ(ui.lastText(), u("찾는 주소가 없습니다."));
    shot(window.get(), QStringLiteral("zipmanager.png"));

    // The entry dialog hands over six fields: a comma is part of a value.
    {
        // The dialog's province list does not depend on the table: it holds 16 entries while the
        // tree shows 4.
        frmZipAdd add(window.get());
        EXPECT_EQ(add.cboProvince->count(), 16);
        EXPECT_EQ(add.cboProvince->currentText(), u("서울"));
        add.cboProvince->setCurrentText(u("경기"));
        add.txtDistrict->setText(u("고양시 일산동구"));
        add.txtDong->setText(u("식사동"));
        add.txtBuilding->setText(u("A,B동"));
        add.txtZip->setText(u("410-999"));
        add.show();
        shot(&add, QStringLiteral("zipadd.png"));
        // NewZip runs the dialog modally. The queued click is what ends it: OK returns the six
        // fields with the comma kept inside the building name, and Cancel returns nothing.
        QTimer::singleShot(0, &add, [&] { QTest::mouseClick(add.cmdOK, Qt::LeftButton); });
        EXPECT_EQ(add.NewZip(),
                  (PostalRow{
                      u("410-999"), u("경기"), u("고양시 일산동구"), u("식사동"), u("A,B동"), {}}));
        QTimer::singleShot(0, &add, [&] { QTest::mouseClick(add.cmdCancel, Qt::LeftButton); });
        EXPECT_FALSE(add.NewZip());
    }

    // Add: the comma stays in the building name; an existing code is refused.
    ASSERT_EQ(rows(u("199-999")), 0);
    // askNewRow replaces the entry dialog, so each click on cmdAdd adds the given row.
    window->askNewRow = [] {
        return PostalRow{u("199-999"), u("서울"), u("중구"), u("신당동"), u("A,B동"), u("1∼5")};
    };
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(rows(u("199-999")), 1);
    EXPECT_TRUE(node(junggu, u("신당동 A,B동 1∼5\t199-999")));
    // Adding the same code again is refused with a message, and the table still holds one row for
    // it.
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(ui.lastText(), u("이미 같은 우편번호가 등록되어 있습니다."));
    EXPECT_EQ(rows(u("199-999")), 1);
    window->askNewRow = [] {
        return PostalRow{u("1999991"), u("서울"), u("중구"), u("신당동"), {}, {}};
    };
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    // A code of the wrong shape is refused with a message that shows the expected form.
    EXPECT_TRUE(ui.lastText().contains(u("123-456")));

    // Delete the second of the rows that share 100-815: exactly that row goes.
    QTreeWidgetItem* second = node(junggu, u("신당6동 832∼838\t100-815"));
    ASSERT_TRUE(second);
    const qint64 before = rows(u("100-815"));
    ASSERT_GE(before, 2);
    click(second);
    // Answers are consumed in order. A Cancel to the confirmation leaves the count unchanged; the
    // next Ok deletes.
    ui.answers.push_back(Interaction::Answer::Cancel);
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(rows(u("100-815")), before);
    ui.answers.push_back(Interaction::Answer::Ok);
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(ui.shown.back().text, u("삭제된 데이터는 복구할 수 없습니다."));
    EXPECT_EQ(ui.shown.back().title, u("삭제 확인"));
    EXPECT_EQ(rows(u("100-815")), before - 1);
    EXPECT_FALSE(node(junggu, u("신당6동 832∼838\t100-815")));
    EXPECT_TRUE(node(junggu, u("신당6동 41∼44\t100-815")));
    {
        auto database = Database::Open(env.ZipMdbPath(), false, true);
        EXPECT_FALSE(database
                         ->QueryValue(QStringLiteral("SELECT 1 FROM [Zip] WHERE [Zip0] = "
                                                     "'100-815' AND [Zip5] = '832∼838'"))
                         .isValid());
    }

    // A province node leaves the tree only.
    const qint64 all = [&] {
        auto database = Database::Open(env.ZipMdbPath(), false, true);
        return database->QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Zip]")).toLongLong();
    }();
    // The click alone may only toggle the node, so the province is also made current before
    // deleting.
    click(province(u("부산")));
    window->tvwZip->setCurrentItem(province(u("부산")));
    ui.answers.push_back(Interaction::Answer::Ok);
    QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(province(u("부산")));
    auto database = Database::Open(env.ZipMdbPath(), false, true);
    // Deleting a province node removes it from the tree, but the row count in the file stays at
    // all.
    EXPECT_EQ(database->QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Zip]")).toLongLong(), all);
}

TEST(PostalWindows, TheManagerOpensTheBookFromItsToolsMenu) {
    Lists t;
    t.open({{u("가"), k서울중구, u("신당1동 193"), {}}});
    t.throughMenu<frmZipManager>(
        t.w->mnuZipBook, [&](frmZipManager* m) { EXPECT_GT(m->tvwZip->topLevelItemCount(), 0); });
}

}  // namespace

// A refused row keeps the entry dialog open with what was typed, the value in error focused.
TEST_F(ZipManagerWindow, AddDialogStaysOpenOnARefusedRow) {
    struct Case {
        QString code, dong;
        const char* focused;
        QString message;
    };
    // Each case is refused once for a different reason: a malformed code, a missing dong, and a
    // code the shipped table already holds.
    const Case cases[] = {
        {u("1999991"), u("신당동"), "txtZip", u("123-456")},
        {u("199-998"), QString(), "txtDong", u("동/읍/면")},
        {u("100-450"), u("신당동"), "txtZip", u("이미 같은 우편번호")},  // already in the table
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's focused field and code.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.focused), c.code).toStdString());
        bool driven = false;
        // The window calls onAddDialog with the entry dialog, and the queued callback fills and
        // submits it inside the dialog's own loop.
        window->onAddDialog = [&](QDialog* dialog) {
            auto* add = qobject_cast<frmZipAdd*>(dialog);
            ASSERT_TRUE(add);
            QTimer::singleShot(0, add, [&, add] {
                add->txtDistrict->setText(u("중구"));
                add->txtDong->setText(c.dong);
                add->txtBuilding->setText(u("A동"));
                add->txtZip->setText(c.code);
                QTest::mouseClick(add->cmdOK, Qt::LeftButton);
                // After a refusal the dialog stays open, keeps every typed value, and moves focus
                // to the field in error.
                EXPECT_TRUE(ui.lastText().contains(c.message)) << ui.lastText().toStdString();
                EXPECT_TRUE(add->isVisible());
                ASSERT_TRUE(add->focusWidget());
                EXPECT_EQ(add->focusWidget()->objectName(), QLatin1String(c.focused));
                EXPECT_EQ(add->txtBuilding->text(), u("A동"));
                EXPECT_EQ(add->txtZip->text(), c.code);
                // Mended, it is added and the dialog closes.
                add->txtDong->setText(u("신당동"));
                add->txtZip->setText(u("199-997"));
                // With the dong filled and a fresh code, the same dialog accepts and closes.
                QTest::mouseClick(add->cmdOK, Qt::LeftButton);
                EXPECT_FALSE(add->isVisible());
                driven = true;
                // Closes the dialog if the mended row was also refused, so the click on cmdAdd can
                // still return.
                if (add->isVisible()) add->reject();
            });
        };
        QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
        EXPECT_TRUE(driven);
        EXPECT_EQ(rows(u("199-997")), 1);
        auto database = Database::Open(env.ZipMdbPath());
        // Removes the row so that the next case's mended 199-997 is not refused as a duplicate.
        database->Execute(QStringLiteral("DELETE FROM [Zip] WHERE [Zip0] = '199-997'"));
    }
}
