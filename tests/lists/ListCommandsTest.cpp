/*
 * Drives ListCommands end to end: a RecordingHost logs each host hook the commands call, a
 * ScriptedInteraction answers file dialogs, questions and choosers from queued values and keeps
 * every message, dialog and chooser shown, and the commands bind real files in a temporary program
 * folder through a ListBinding on a LabelDocument. Tests assert message texts, titles and icons,
 * the order of host calls, the document's list fields and DesignChanged, and that a failed open
 * leaves the list bound before in place. Sources covered are program lists, text and CSV, Avery,
 * Excel workbooks, HTML pages, protected files, ODBC data sources and Access files; the workbook
 * test runs python3 with xlwt, and the ODBC test needs unixODBC with the SQLite ODBC driver at a
 * fixed path.
 */
#include "ImportFixtures.h"
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListCommands.h"
#include "lists/ListHost.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace db;

namespace {

// Records the hooks the commands call, in order.
class RecordingHost : public ListHost {
public:
    // Each hook that acts appends its name; ListManagerLoaded is a query and is not logged.
    QStringList calls;
    // The default false makes NewList see a cancelled creation; tests that need a list replace it
    // with a lambda that calls CreateAndBind.
    std::function<bool()> createDB = [] { return false; };
    // Answer of ListManagerLoaded; false unless a test sets it.
    bool managerLoaded = false;

    bool CreateDB() override {
        calls << QStringLiteral("CreateDB");
        return createDB();
    }
    void ShowListStatus() override { calls << QStringLiteral("ShowListStatus"); }
    void ClearHelperText() override { calls << QStringLiteral("ClearHelperText"); }
    void SwitchOffDataListView() override { calls << QStringLiteral("SwitchOffDataListView"); }
    void CloseSplash() override { calls << QStringLiteral("CloseSplash"); }
    bool ListManagerLoaded() const override { return managerLoaded; }
    void SetListManagerInputView() override { calls << QStringLiteral("SetListManagerInputView"); }
    void LoadListManager() override { calls << QStringLiteral("LoadListManager"); }
    void CloseListManager() override { calls << QStringLiteral("CloseListManager"); }
    void BringListManagerToFront() override { calls << QStringLiteral("BringListManagerToFront"); }
    void ResetPrintRange() override { calls << QStringLiteral("ResetPrintRange"); }
    // Returned by GetSepText, and by AskTextFormat when its answer is not "cancel".
    TextSource::Format sepText;
    TextSource::Format GetSepText() override {
        calls << QStringLiteral("GetSepText");
        return sepText;
    }
    // Unset: the host without a previewing dialog (GetSepText); "cancel": 취소 pressed.
    std::optional<QString> askFormat;
    // With askFormat unset the base ListHost version answers and nothing is logged here; in the
    // text test that path shows up as a GetSepText call.
    std::optional<TextSource::Format> AskTextFormat(const QString& path) override {
        if (!askFormat) return ListHost::AskTextFormat(path);
        calls << QStringLiteral("AskTextFormat ") + QFileInfo(path).fileName();
        if (*askFormat == QLatin1String("cancel")) return std::nullopt;
        return sepText;
    }
};

// Members are built in declaration order: env comes from folder, settings lives in the program
// folder, and commands holds the binding, environment, settings, interaction and host declared
// before it.
struct Fixture {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    RecordingHost host;
    LabelDocument doc;
    ListBinding binding{doc};
    ListCommands commands{binding, env, settings, ui, host};

    // Path under Data/ in the program folder; the file need not exist.
    QString data(const QString& name) const { return folder.file(QStringLiteral("Data/") + name); }
    QString list(const QString& name, const QStringList& fields) const {
        // Writes a list with the given fields and one record holding 값 in every field, and returns
        // its path.
        WriteList(data(name), fields, {QVariantList(fields.size(), QStringLiteral("값"))});
        return data(name);
    }
    // Appends a 100 by 100 text frame whose content can name list fields as {#name}, the names
    // ReplacingAListNamesTheFieldsItLacks checks against a new list.
    void textFrame(const QString& content) {
        FrameRecord f;
        f.Type = kFrameText;
        f.Width = 100;
        f.Height = 100;
        f.Cont = content;
        doc.Frames.push_back(f);
    }
};

// Line break inside message texts; two in a row separate a message's parts.
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

TEST(ListCommands, PickNewListFile) {
    Fixture f;
    const QString existing = f.list(QStringLiteral("있음.adb"), {QStringLiteral("이름")});
    const QString fresh = f.data(QStringLiteral("새것.adb"));

    // A file that does not exist is taken at once; a name without extension gets ".adb".
    f.ui.files = {fresh};
    EXPECT_EQ(f.commands.PickNewListFile(), fresh);
    f.ui.files = {f.data(QStringLiteral("이름만"))};
    EXPECT_EQ(f.commands.PickNewListFile(), f.data(QStringLiteral("이름만.adb")));
    EXPECT_TRUE(f.ui.shown.empty());
    const Interaction::FileDialog& d = f.ui.dialogs.front();
    EXPECT_EQ(d.title, QStringLiteral("새 목록 파일 만들기"));
    EXPECT_EQ(d.filter, QStringLiteral("Tavlo 데이터 파일(*.adb)|*.adb|"));
    EXPECT_EQ(d.filterIndex, 1);
    // The default extension carries its wildcard, "*.adb", and the filter uses '|'-separated pairs
    // ending in '|'.
    EXPECT_EQ(d.defaultExtension, QStringLiteral("*.adb"));
    EXPECT_EQ(QDir(d.initialFolder), QDir(f.env.DataFolder()));
    EXPECT_TRUE(d.initialName.isEmpty());

    // An existing file: No shows the dialog again, Yes takes it.
    f.ui.dialogs.clear();
    // Two files and two answers are queued: No to the overwrite question brings the dialog back,
    // which takes the second file, and Yes returns it, so two dialogs and two questions are seen.
    f.ui.files = {existing, existing};
    f.ui.answers = {Interaction::Answer::No, Interaction::Answer::Yes};
    EXPECT_EQ(f.commands.PickNewListFile(), existing);
    EXPECT_EQ(f.ui.dialogs.size(), 2u);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("기존의 파일을 덮어 씁니다."));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("새 데이터 파일 만들기 확인"));
    EXPECT_EQ(f.ui.shown[0].buttons, Interaction::Buttons::YesNoCancel);
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Error);

    // Cancel at the question, or in the dialog, gives nothing.
    f.ui.files = {existing};
    // Cancel at the question ends the pick instead of showing the dialog again.
    f.ui.answers = {Interaction::Answer::Cancel};
    EXPECT_TRUE(f.commands.PickNewListFile().isEmpty());
    f.ui.files.clear();
    EXPECT_TRUE(f.commands.PickNewListFile().isEmpty());
    // Picking only chooses a name; the existing file is still there.
    EXPECT_TRUE(QFile::exists(existing));
}

TEST(ListCommands, NewListThatIsCancelledClearsTheHint) {
    Fixture f;
    // createDB keeps its default false, so NewList fails and only clears the helper text after
    // CreateDB.
    EXPECT_FALSE(f.commands.NewList());
    EXPECT_EQ(f.host.calls,
              QStringList({QStringLiteral("CreateDB"), QStringLiteral("ClearHelperText")}));
    EXPECT_FALSE(f.doc.DataUsed);
}

TEST(ListCommands, NewListBindsAndShowsTheManager) {
    Fixture f;
    f.doc.DataFilter = QStringLiteral("[x] = 1");
    // Mode is set to 1 first so that its reset to "0" below is visible.
    f.settings.Write(Settings::DataForm, QStringLiteral("Mode"), QStringLiteral("1"));
    f.host.managerLoaded = true;
    f.host.createDB = [&] {
        return f.binding.CreateAndBind(f.data(QStringLiteral("n.adb")), {{QStringLiteral("이름")}})
            .ok();
    };
    EXPECT_TRUE(f.commands.NewList());
    EXPECT_TRUE(f.doc.DataUsed);
    // A new list drops the previous record condition along with the previous list.
    EXPECT_TRUE(f.doc.DataFilter.isEmpty());
    EXPECT_EQ(f.settings.Read(Settings::DataForm, QStringLiteral("Mode")), QStringLiteral("0"));
    EXPECT_EQ(f.host.calls,
              QStringList({QStringLiteral("CreateDB"), QStringLiteral("SetListManagerInputView"),
                           QStringLiteral("CloseListManager"), QStringLiteral("LoadListManager"),
                           QStringLiteral("ShowListStatus")}));
    // A busyDepth of 0 shows every busy state begun was also ended.
    EXPECT_EQ(f.ui.busyDepth, 0);
}

TEST(ListCommands, OpenDataSourceAsksForTheFile) {
    Fixture f;
    const QString file = f.list(QStringLiteral("고객.adb"), {QStringLiteral("이름")});
    f.ui.files = {file};
    EXPECT_TRUE(f.commands.OpenDataSource({}, 0, true));
    const Interaction::FileDialog& d = f.ui.dialogs.front();
    EXPECT_EQ(d.title, QStringLiteral("목록 파일 열기"));
    // One entry per source type, in code order.
    const auto entries = ParseFileFilter(d.filter);
    // The filter string is parsed back into label and pattern pairs; 19 entries, and entries[2] is
    // the third entry the dialog shows.
    ASSERT_EQ(entries.size(), 19);
    EXPECT_EQ(entries[0].first, QStringLiteral("Tavlo 데이터 파일(*.adb)"));
    EXPECT_EQ(entries[2].first, QStringLiteral("Microsoft Access(*.mdb)"));
    EXPECT_EQ(entries[17].second, QStringLiteral("*.txt;*.csv"));
    EXPECT_EQ(QDir(d.initialFolder), QDir(f.env.DataFolder()));
    EXPECT_TRUE(f.doc.DataUsed);
    EXPECT_EQ(f.doc.DataDBPath, file);
    EXPECT_EQ(f.doc.DBType, 0);
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral(";"));
    EXPECT_TRUE(f.ui.shown.empty());
    // Order after a dialog open with no manager loaded: reset the print range, load the manager,
    // update the status, then bring the manager forward.
    EXPECT_EQ(
        f.host.calls,
        QStringList({QStringLiteral("ResetPrintRange"), QStringLiteral("LoadListManager"),
                     QStringLiteral("ShowListStatus"), QStringLiteral("BringListManagerToFront")}));
    EXPECT_EQ(f.ui.busyDepth, 0);

    // Cancelling the dialog changes nothing.
    f.host.calls.clear();
    // ui.files is now empty, so the dialog returns no file.
    EXPECT_FALSE(f.commands.OpenDataSource({}, 0, true));
    EXPECT_TRUE(f.host.calls.isEmpty());
    EXPECT_EQ(f.doc.DataDBPath, file);
    EXPECT_TRUE(f.doc.DataUsed);
}

TEST(ListCommands, ReplacingAListNamesTheFieldsItLacks) {
    Fixture f;
    // The first frame names 이름 and 직위, the second adds 부서; names are gathered from text frames
    // only, in the order they first appear.
    f.textFrame(QStringLiteral("{\\rtf 성명: {#이름} {#직위}}"));
    f.textFrame(QStringLiteral("{#이름} {#부서}"));
    FrameRecord barcode;
    barcode.Type = kFrameBarcode;
    barcode.Cont = QStringLiteral("{#바코드}");
    f.doc.Frames.push_back(barcode);  // only text frames count
    ASSERT_TRUE(f.commands.ConnectSource(
        f.list(QStringLiteral("옛.adb"),
               {QStringLiteral("이름"), QStringLiteral("직위"), QStringLiteral("부서")}),
        0));
    f.doc.DataUsed = true;
    f.host.calls.clear();

    // The new list has only 이름, so 직위 and 부서 are reported, each quoted and comma-separated after a
    // leading space; the barcode's 바코드 is not.
    f.ui.files = {f.list(QStringLiteral("새.adb"), {QStringLiteral("이름")})};
    EXPECT_TRUE(f.commands.OpenDataSource({}, 0, true));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral(" \"직위\", \"부서\" 필드가 새로운 목록에는 존재하지 않습니다.") +
                  kCrLf +
                  QStringLiteral("인쇄할 때 목록에 없는 필드는 -데이터 없음-이라고 인쇄됩니다."));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("목록 파일 오류"));
    EXPECT_EQ(f.ui.shown[0].buttons, Interaction::Buttons::Ok);
    // The manager is closed before the new list replaces the recordset it works on.
    EXPECT_EQ(f.host.calls.first(), QStringLiteral("CloseListManager"));

    // A list with every field, or a source given by path, is not checked.
    f.ui.shown.clear();
    f.ui.files = {f.list(QStringLiteral("전부.adb"),
                         {QStringLiteral("부서"), QStringLiteral("직위"), QStringLiteral("이름")})};
    EXPECT_TRUE(f.commands.OpenDataSource({}, 0, true));
    EXPECT_TRUE(f.ui.shown.empty());
    // Given by path with false as the last argument, 새.adb still lacks 직위 and 부서, yet no message
    // is shown.
    EXPECT_TRUE(f.commands.OpenDataSource(f.data(QStringLiteral("새.adb")), 0, false));
    EXPECT_TRUE(f.ui.shown.empty());
}

// A list that does not open leaves the list bound before as it was, and a damaged list file is
// called damaged.
TEST(ListCommands, FailedOpenKeepsTheBoundList) {
    Fixture f;
    const QString bound = f.list(QStringLiteral("a.adb"), {QStringLiteral("이름")});
    // Damaged list files: garbage bytes, and a real list cut after its first pages.
    const QString garbage = f.data(QStringLiteral("garbage.adb"));
    {
        QFile out(garbage);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 3000 copies of one byte value: nothing like a database.
        out.write(QByteArray(3000, '\x9c'));
    }
    const QString truncated = f.data(QStringLiteral("truncated.adb"));
    {
        std::vector<QVariantList> records;
        // 400 long records make the file larger than five 4096-byte pages, so cutting it to a
        // third keeps its first pages and loses the rest.
        for (int i = 0; i < 400; ++i)
            records.push_back({QStringLiteral("이름 %1 ").arg(i).repeated(20)});
        WriteList(truncated, {QStringLiteral("이름")}, records);
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_GT(out.size(), 5 * 4096);
        ASSERT_TRUE(out.resize(out.size() / 3));
    }
    auto damaged = [](const char* name) -> QString {
        return QStringLiteral("'%1' 파일이 손상되어 읽을 수 없습니다.").arg(QLatin1String(name)) +
               kCrLf + kCrLf + QStringLiteral("읽어오기를 중단합니다.");
    };
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {garbage, damaged("garbage.adb")},
        {truncated, damaged("truncated.adb")},
        {f.data(QStringLiteral("없음.adb")), QStringLiteral("지정된 파일을 찾을 수 없습니다.") +
                                                 kCrLf + kCrLf +
                                                 QStringLiteral("읽어오기를 중단합니다.")},
    };
    f.host.managerLoaded = true;
    // Each damaged or missing file is tried both through the dialog (empty path, queued file) and
    // by path.
    for (const bool fromDialog : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            // Binding a.adb again before each case restores the list the failure must leave alone.
            ASSERT_TRUE(f.commands.OpenDataSource(bound, 0, false));
            f.doc.DesignChanged = false;
            const Recordset* list = f.binding.ListRecordset();
            f.host.calls.clear();
            f.ui.shown.clear();
            if (fromDialog) f.ui.files = {c.path};
            EXPECT_FALSE(f.commands.OpenDataSource(fromDialog ? QString() : c.path, 0, true));
            ASSERT_EQ(f.ui.shown.size(), 1u);
            EXPECT_EQ(f.ui.shown[0].text.toStdString(), c.text.toStdString());
            EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("데이터 파일 읽어오기 오류"));
            // Bound as before.
            EXPECT_TRUE(f.doc.DataUsed);
            EXPECT_FALSE(f.doc.DesignChanged);
            EXPECT_EQ(f.doc.ListSourceKind(), kListProgramFile);
            EXPECT_EQ(QFileInfo(f.doc.DataDBPath).fileName(), QStringLiteral("a.adb"));
            // The same recordset pointer: the old list was not closed and reopened, only the
            // manager was reloaded.
            EXPECT_EQ(f.binding.ListRecordset(), list);
            EXPECT_EQ(f.binding.StatusName(), QStringLiteral("a.adb"));
            EXPECT_EQ(f.binding.FieldValue(QStringLiteral("이름")).value_or(QVariant()).toString(),
                      QStringLiteral("값"));
            // The list manager that was open shows the same list again.
            EXPECT_EQ(f.host.calls.filter(QStringLiteral("ListManager")),
                      (QStringList{QStringLiteral("CloseListManager"),
                                   QStringLiteral("LoadListManager")}));
            EXPECT_EQ(f.host.calls.last(), QStringLiteral("ShowListStatus"));
        }
    }
    // The truncated file's error is that of the database itself.
    DbError e;
    // A second binding on the same document connects the truncated file directly, to show the
    // database error behind the damaged-file message.
    ListBinding other(f.doc);
    e = other.Connect(truncated, 0);
    EXPECT_EQ(e.number, kUnrecognisedFormat);
}

TEST(ListCommands, ConnectFailureMessages) {
    Fixture f;
    QFile junk(f.data(QStringLiteral("junk.adb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("plain text, not a database");
    junk.close();
    // Its only table is T, so it has no DATA1.
    const QString noTable = f.data(QStringLiteral("notable.adb"));
    {
        auto database = Database::Create(noTable);
        TableDef def(QStringLiteral("T"));
        def.CreateField(QStringLiteral("a"), FieldType::Text, 10);
        database->AppendTableDef(def);
    }
    struct Case {
        QString path;
        QString text;
        Interaction::Icon icon;
    } cases[] = {
        {f.data(QStringLiteral("없음.adb")),
         QStringLiteral("지정된 파일을 찾을 수 없습니다.") + kCrLf + kCrLf +
             QStringLiteral("읽어오기를 중단합니다."),
         Interaction::Icon::Error},
        {f.env.DataFolder(),
         QStringLiteral("지정된 파일을 읽을 수가 없습니다.") + kCrLf + kCrLf +
             QStringLiteral("다른 프로그램에서 사용중인지 확인해 보시기 바랍니다."),
         Interaction::Icon::Error},
        {junk.fileName(),
         QStringLiteral("'junk.adb' 파일이 손상되어 읽을 수 없습니다.") + kCrLf + kCrLf +
             QStringLiteral("읽어오기를 중단합니다."),
         Interaction::Icon::Error},
        {noTable,
         QStringLiteral("지정된 테이블이 없습니다.") + kCrLf + kCrLf +
             QStringLiteral("읽어오기를 중단합니다."),
         Interaction::Icon::Error},
    };
    // Each case maps one failure to one message with the error icon: a missing file, a path that
    // is a folder (the Data folder itself), a damaged file, and a missing table.
    for (const Case& c : cases) {
        f.ui.shown.clear();
        EXPECT_FALSE(f.commands.ConnectSource(c.path, 0)) << qPrintable(c.path);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(f.ui.shown[0].text, c.text) << qPrintable(c.path);
        EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("데이터 파일 읽어오기 오류"));
        EXPECT_EQ(f.ui.shown[0].icon, c.icon);
    }
    // ConnectFailure is static and can be checked without opening anything: a cancelled open is
    // information only, as is DbError{32755, {}}; an error outside the handled ones is called
    // unknown, with its number and text appended after a blank line.
    EXPECT_EQ(ListCommands::ConnectFailure(DbError::make(kOperationCancelled)).text,
              QStringLiteral("파일 열기를 취소했습니다."));
    EXPECT_TRUE(ListCommands::ConnectFailure(DbError::make(kOperationCancelled)).information);
    EXPECT_TRUE(ListCommands::ConnectFailure(DbError{32755, {}}).information);
    EXPECT_EQ(ListCommands::ConnectFailure(DbError::make(kDiskFull)).text,
              QStringLiteral("알 수 없는 에러입니다.") + kCrLf + kCrLf +
                  QStringLiteral("3026 : 디스크 공간이 부족합니다."));
}

TEST(ListCommands, CloseListUnbinds) {
    Fixture f;
    ASSERT_TRUE(
        f.commands.ConnectSource(f.list(QStringLiteral("a.adb"), {QStringLiteral("이름")}), 0));
    // A record condition is set so CloseList is seen to clear it along with the other list fields.
    f.doc.DataFilter = QStringLiteral("[이름] = 'x'");
    f.host.calls.clear();
    f.commands.CloseList();
    EXPECT_FALSE(f.doc.DataUsed);
    EXPECT_TRUE(f.doc.DataDBPath.isEmpty());
    EXPECT_TRUE(f.doc.DataTblName.isEmpty());
    EXPECT_TRUE(f.doc.DBConnectStr.isEmpty());
    EXPECT_TRUE(f.doc.DataFilter.isEmpty());
    EXPECT_EQ(f.doc.DBType, 0);
    EXPECT_EQ(f.binding.ListDatabase(), nullptr);
    // The list manager works on the list's recordset: it is closed first.
    EXPECT_EQ(f.host.calls, QStringList({QStringLiteral("CloseListManager"),
                                         QStringLiteral("SwitchOffDataListView"),
                                         QStringLiteral("ShowListStatus")}));
    // Closing again is harmless.
    f.commands.CloseList();
    // The second CloseList left the document unbound and did not fail.
    EXPECT_FALSE(f.doc.DataUsed);
}

TEST(ListCommands, ReopenOfAMissingListTellsAndUnbinds) {
    Fixture f;
    f.doc.FileName = f.data(QStringLiteral("라벨.ald"));
    f.doc.DataUsed = true;
    f.doc.DataDBPath = f.data(QStringLiteral("없는목록.adb"));
    f.doc.DataTblName = QStringLiteral("DATA1");
    // The design names a list that does not exist: CloseSplash is the only host hook called, and
    // the design ends unbound.
    EXPECT_FALSE(f.commands.ReopenDesignList());
    EXPECT_FALSE(f.doc.DataUsed);
    EXPECT_EQ(f.host.calls, QStringList({QStringLiteral("CloseSplash")}));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("데이터 파일을 찾을 수 없거나 이상이 있어서 열지 못했습니다."));
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Error);

    // Nothing bound, nothing to do.
    f.ui.shown.clear();
    // With DataUsed now false there is nothing to reopen, and that counts as success with no
    // message.
    EXPECT_TRUE(f.commands.ReopenDesignList());
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(ListCommands, ReopenRefusesARecordConditionThatReadsElsewhere) {
    Fixture f;
    f.doc.DataUsed = true;
    f.doc.DataDBPath = f.list(QStringLiteral("a.adb"), {QStringLiteral("이름")});
    f.doc.DataTblName = QStringLiteral("DATA1");
    // The condition reads sqlite_master and is refused; the message adds the quoted condition
    // after the general open failure text.
    f.doc.DataFilter = QStringLiteral("[이름] IN (SELECT sql FROM sqlite_master)");
    EXPECT_FALSE(f.commands.ReopenDesignList());
    EXPECT_FALSE(f.doc.DataUsed);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("데이터 파일을 찾을 수 없거나 이상이 있어서 열지 못했습니다.") +
                  kCrLf + kCrLf +
                  QStringLiteral(
                      "조건식 '[이름] IN (SELECT sql FROM sqlite_master)'의 구문 오류입니다."));
}

TEST(ListCommands, ShowListManagerOnlyWithAList) {
    Fixture f;
    // Without a bound list no hook is called.
    f.commands.ShowListManager();
    EXPECT_TRUE(f.host.calls.isEmpty());
    ASSERT_TRUE(
        f.commands.ConnectSource(f.list(QStringLiteral("a.adb"), {QStringLiteral("이름")}), 0));
    f.host.calls.clear();
    f.commands.ShowListManager();
    EXPECT_EQ(f.host.calls,
              QStringList({QStringLiteral("CloseListManager"), QStringLiteral("LoadListManager")}));
    EXPECT_EQ(f.ui.busyDepth, 0);
}

// Binding, replacing and closing a list are changes of the design: the save prompt must see them.
TEST(ListCommands, ListBindingChangesMarkTheDesignChanged) {
    Fixture f;
    const QString a = f.list(QStringLiteral("a.adb"), {QStringLiteral("이름")});
    const QString b = f.list(QStringLiteral("b.adb"), {QStringLiteral("이름")});

    EXPECT_FALSE(f.doc.DesignChanged);
    ASSERT_TRUE(f.commands.OpenDataSource(a, 0, false));
    EXPECT_TRUE(f.doc.DesignChanged) << "bound";

    // Reset before each step so each assertion sees only that step's change.
    f.doc.DesignChanged = false;
    ASSERT_TRUE(f.commands.OpenDataSource(b, 0, false));
    EXPECT_TRUE(f.doc.DesignChanged) << "replaced";

    f.doc.DesignChanged = false;
    f.commands.CloseList();
    EXPECT_TRUE(f.doc.DesignChanged) << "closed";

    // Closing when nothing is bound changes nothing.
    f.doc.DesignChanged = false;
    f.commands.CloseList();
    EXPECT_FALSE(f.doc.DesignChanged);

    // A failed open changes nothing, with a list bound or without.
    ASSERT_TRUE(f.commands.OpenDataSource(a, 0, false));
    f.doc.DesignChanged = false;
    EXPECT_FALSE(f.commands.OpenDataSource(f.data(QStringLiteral("없음.adb")), 0, false));
    EXPECT_TRUE(f.doc.DataUsed);
    EXPECT_FALSE(f.doc.DesignChanged);
    f.commands.CloseList();
    f.doc.DesignChanged = false;
    EXPECT_FALSE(f.commands.OpenDataSource(f.data(QStringLiteral("없음.adb")), 0, false));
    EXPECT_FALSE(f.doc.DesignChanged);

    // A new list.
    f.host.createDB = [&] {
        return f.binding.CreateAndBind(f.data(QStringLiteral("n.adb")), {{QStringLiteral("이름")}})
            .ok();
    };
    ASSERT_TRUE(f.commands.NewList());
    EXPECT_TRUE(f.doc.DesignChanged) << "new list";
}

TEST(ListCommands, TextAndAveryFilesOpenThroughTheirDialogs) {
    Fixture f;
    const QString csv = f.data(QStringLiteral("주소.csv"));
    {
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Header line plus one record; 06236 must come back with its leading zero, so the column
        // is read as text.
        out.write(QStringLiteral("이름,우편번호\r\n홍길동,06236\r\n").toUtf8());
    }
    // Comma format; these values produce the connect string checked below, CSVDelimited with
    // ColNameHeader =True.
    f.host.sepText = {TextSource::Format::Comma, {}, true};
    // Type 17 asks the host for its format; askFormat is unset, so the base AskTextFormat answers
    // and a GetSepText call is logged.
    ASSERT_TRUE(f.commands.OpenDataSource(csv, 17, false));
    EXPECT_TRUE(f.host.calls.contains(QStringLiteral("GetSepText")));
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral("Text;Format = CSVDelimited") +
                                      QStringLiteral(";ColNameHeader =") + QStringLiteral("True"));
    EXPECT_EQ(f.binding.FieldValue(QStringLiteral("우편번호")).value_or(QVariant()).toString(),
              QStringLiteral("06236"));
    EXPECT_TRUE(f.ui.shown.empty());

    // 취소 in the text-format dialog: nothing opened, nothing said, the bound list stays.
    f.host.askFormat = QStringLiteral("cancel");
    f.ui.shown.clear();
    EXPECT_FALSE(f.commands.OpenDataSource(csv, 17, false));
    EXPECT_TRUE(f.host.calls.contains(QStringLiteral("AskTextFormat 주소.csv")));
    EXPECT_TRUE(f.doc.DataUsed);
    EXPECT_EQ(f.binding.FieldValue(QStringLiteral("우편번호")).value_or(QVariant()).toString(),
              QStringLiteral("06236"));
    EXPECT_TRUE(f.ui.shown.empty());
    f.host.askFormat.reset();

    // An Avery file without its name file opens with a warning and no field names.
    const QString avd = f.data(QStringLiteral("라벨.avd"));
    QFile::copy(csv, avd);  // not a dBASE table: refused with the format message
    // Type 1 is the Avery type: the missing name file gives a warning, and the copied CSV then
    // fails the format check, so at least two messages are shown.
    EXPECT_FALSE(f.commands.OpenDataSource(avd, 1, false));
    ASSERT_GE(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[0].text,
              QStringLiteral("에이버리 데이터 필드 이름 파일을 찾을 수 없습니다."));
    EXPECT_EQ(f.ui.shown[0].icon, Interaction::Icon::Warning);
    EXPECT_TRUE(
        f.ui.shown[1].text.startsWith(QStringLiteral("지정된 파일 형식이 잘못되었습니다.")));
    EXPECT_TRUE(f.doc.DataUsed);  // the text file stays bound
    EXPECT_EQ(f.doc.DBType, 17);
}

TEST(ListCommands, WorkbookSheetsAreOfferedAndTheChosenOneBinds) {
    Fixture f;
    const QString xls = f.data(QStringLiteral("고객.xls"));
    // A real Excel 97 workbook, written by xlwt.
    QProcess python;
    // The script writes sheet 고객 with four header cells, the last one empty, data in rows 1 and 3
    // with row 2 left blank, and an empty second sheet 메모; the workbook path is passed as
    // sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
people = book.add_sheet('고객')
for c, v in enumerate(['이름', '우편번호', '금액', '']):
    people.write(0, c, v)
people.write(1, 0, '홍길동'); people.write(1, 1, '06236'); people.write(1, 2, 12.5); people.write(1, 3, 3)
people.write(3, 0, '똠방각하'); people.write(3, 1, '01234')
book.add_sheet('메모')
book.save(sys.argv[1])
)"),
                                                      xls});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    // Cancelling the chooser binds nothing.
    EXPECT_FALSE(f.commands.OpenDataSource(xls, 6, false));
    ASSERT_EQ(f.ui.choosers.size(), 1u);
    EXPECT_EQ(f.ui.choosers[0].title, QStringLiteral("테이블 선택"));
    EXPECT_EQ(f.ui.choosers[0].items, (QStringList{"고객", "메모"}));
    EXPECT_EQ(f.ui.lastText(),
              QStringLiteral("선택한 테이블이 없거나, 테이블을 선택하지 않았습니다."));
    EXPECT_FALSE(f.doc.DataUsed);

    f.ui.choices = {QStringLiteral("고객")};
    ASSERT_TRUE(f.commands.OpenDataSource(xls, 6, false));
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("고객"));
    // HDR =True: the first row holds the field names.
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral("Excel 8.0;HDR =True;"));
    // The empty fourth header becomes F4, named after its column number.
    EXPECT_EQ(f.binding.FieldNames(true), (QStringList{"이름", "우편번호", "금액", "F4"}));
    auto* rs = f.binding.ListRecordset();
    // Two records, not three: the blank row 2 is skipped. Numbers read back as text, 12.5 and 3.
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("홍길동"));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("06236"));
    EXPECT_EQ(rs->Value(2).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(rs->Value(3).toString(), QStringLiteral("3"));
    rs->MoveNext();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("똠방각하"));

    // Saved with a design, the sheet reopens by name.
    ASSERT_TRUE(f.binding.Reopen().ok());
    EXPECT_EQ(f.binding.ListRecordset()->RecordCount(), 2);

    // A file that is no workbook.
    QFile::copy(f.list(QStringLiteral("x.adb"), {QStringLiteral("a")}),
                f.data(QStringLiteral("가짜.xls")));
    EXPECT_FALSE(f.commands.OpenDataSource(f.data(QStringLiteral("가짜.xls")), 6, false));
    EXPECT_TRUE(f.ui.lastText().startsWith(QStringLiteral("지정된 파일 형식이 잘못되었습니다.")));
}

TEST(ListCommands, HtmlPageWithSeveralTablesOffersThem) {
    Fixture f;
    auto page = [&](const QString& name, const QString& body) {
        QFile out(f.data(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(body.toUtf8());
        return f.data(name);
    };
    const QString one =
        page(QStringLiteral("하나.html"),
             QStringLiteral("<table><tr><td>이름</td></tr><tr><td>홍</td></tr></table>"));
    const QString two = page(QStringLiteral("둘.html"),
                             QStringLiteral("<table><caption>고객</caption><tr><td>이름</td></tr>"
                                            "</table><table><tr><td>코드</td></tr><tr><td>06236"
                                            "</td></tr></table>"));
    const QString none = page(QStringLiteral("없음.html"), QStringLiteral("<p>글</p>"));

    // One table binds without a question.
    ASSERT_TRUE(f.commands.OpenDataSource(one, 16, false));
    EXPECT_TRUE(f.ui.choosers.empty());
    EXPECT_EQ(f.doc.DBConnectStr, QString());

    // Several: the chooser, and cancelling it binds nothing.
    EXPECT_FALSE(f.commands.OpenDataSource(two, 16, false));
    ASSERT_EQ(f.ui.choosers.size(), 1u);
    EXPECT_EQ(f.ui.choosers[0].title, QStringLiteral("테이블 선택"));
    // A table with a caption is offered by that caption; one without gets Table and its position,
    // here Table2.
    EXPECT_EQ(f.ui.choosers[0].items, (QStringList{"고객", "Table2"}));
    EXPECT_EQ(f.ui.lastText(),
              QStringLiteral("선택한 테이블이 없거나, 테이블을 선택하지 않았습니다."));
    EXPECT_TRUE(f.doc.DataUsed);  // the page bound before stays
    EXPECT_EQ(f.doc.DBConnectStr, QString());

    f.ui.choices = {QStringLiteral("Table2")};
    ASSERT_TRUE(f.commands.OpenDataSource(two, 16, false));
    // The bound table name is the page's file name; which table is read sits in the connect string
    // as TABLE=2.
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("둘.html"));
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral("HTML Import;TABLE=2"));
    EXPECT_EQ(f.binding.FieldValue(QStringLiteral("코드")).value_or(QVariant()).toString(),
              QStringLiteral("06236"));

    // A page with no table is refused with the no-table message.
    EXPECT_FALSE(f.commands.OpenDataSource(none, 16, false));
    EXPECT_EQ(f.ui.lastText(), QStringLiteral("테이블이 없습니다.") + kCrLf + kCrLf +
                                   QStringLiteral("읽어오기를 중단합니다."));
}

TEST(ListCommands, ProtectedDataFileOpensWithoutAPassword) {
    Fixture f;
    const QString tdb = f.data(QStringLiteral("목록.tdb"));
    WriteList(tdb, {QStringLiteral("이름")}, {{QStringLiteral("홍길동")}});
    // Type 18 opens the file in place with the fixed DATA1 table and a ';' connect string; no
    // password is asked for.
    ASSERT_TRUE(f.commands.OpenDataSource(tdb, 18, false));
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("DATA1"));
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral(";"));
    EXPECT_EQ(f.binding.FieldValue(QStringLiteral("이름")).value_or(QVariant()).toString(),
              QStringLiteral("홍길동"));
    // A design saved with the old password in its connect string still reopens.
    f.doc.DBConnectStr = QStringLiteral(";PWD=abcdefg");
    EXPECT_TRUE(f.binding.Reopen().ok());
}

TEST(ListCommands, OdbcDataSourcesAndTablesAreOfferedAndTheTableIsRead) {
    Fixture f;
    // A private driver manager configuration: the SQLite ODBC driver and two data sources.
    const QString odbcDir = f.folder.file(QStringLiteral("odbc"));
    const QString database = f.data(QStringLiteral("고객.sqlite"));
    // 100000 zero bytes followed by four more, stored as a BLOB that must come back byte for byte.
    const QByteArray picture = QByteArray(100000, '\0') + "\x89PNG";
    {
        auto db = Database::Create(database);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Execute(QStringLiteral(
                                    "CREATE TABLE [고객] (이름 VARCHAR(40), 우편번호 VARCHAR(5), "
                                    "금액 DOUBLE, 수량 INTEGER, 메모 TEXT, 사진 BLOB)"))
                        .ok());
        ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [빈표] (a TEXT)")).ok());
        // A picture larger than one piece of the driver's reads, zeros included.
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO [고객] VALUES "
                                               "('홍길동', '06236', 12.5, 3, '메모', x'%1'), "
                                               "('똠방각하', NULL, NULL, NULL, NULL, NULL)")
                                    .arg(QString::fromLatin1(picture.toHex())))
                        .ok());
        // Closed before the driver opens the same file.
        db->Close();
    }
    // Points the driver manager at TavloTest and Broken for the rest of the process.
    UsePrivateOdbcConfig(odbcDir, database);

    // Cancelling the data-source choice is a cancelled open.
    EXPECT_FALSE(f.commands.OpenDataSource(QStringLiteral("ODBC"), 0, false));
    ASSERT_EQ(f.ui.choosers.size(), 1u);
    EXPECT_TRUE(f.ui.choosers[0].items.contains(QStringLiteral("TavloTest")));
    EXPECT_TRUE(f.ui.choosers[0].items.contains(QStringLiteral("Broken")));
    EXPECT_EQ(f.ui.shown.back().icon, Interaction::Icon::Information);

    // A data source that cannot connect tells why.
    f.ui.choices = {QStringLiteral("Broken")};
    EXPECT_FALSE(f.commands.OpenDataSource(QStringLiteral("ODBC"), 0, false));
    // The message carries the error number, checked as text.
    EXPECT_TRUE(f.ui.lastText().contains(QStringLiteral("3151"))) << f.ui.lastText().toStdString();

    // Choices are taken in order: the data source first, then the table.
    f.ui.choices = {QStringLiteral("TavloTest"), QStringLiteral("고객")};
    ASSERT_TRUE(f.commands.OpenDataSource(QStringLiteral("ODBC"), 0, false));
    EXPECT_EQ(f.ui.choosers.back().title, QStringLiteral("테이블 선택"));
    EXPECT_EQ(f.ui.choosers.back().items, (QStringList{"고객", "빈표"}));
    EXPECT_EQ(f.doc.DBType, kListOdbc);
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("고객"));
    // Only the data source's name is kept with the design.
    EXPECT_EQ(f.doc.DBConnectStr, QStringLiteral("ODBC;DSN=TavloTest"));
    EXPECT_EQ(f.binding.FieldNames(true),
              (QStringList{"이름", "우편번호", "금액", "수량", "메모", "사진"}));
    auto* rs = f.binding.ListRecordset();
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("홍길동"));
    EXPECT_EQ(rs->Value(1).toString(), QStringLiteral("06236"));
    EXPECT_EQ(rs->Value(2).toDouble(), 12.5);
    EXPECT_EQ(rs->Value(3).toLongLong(), 3);
    // The BLOB larger than one driver read comes back whole.
    EXPECT_EQ(rs->Value(5).toByteArray(), picture);
    rs->MoveNext();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("똠방각하"));
    // SQL NULL in text and BLOB columns comes back as null QVariants.
    EXPECT_TRUE(rs->Value(1).isNull());
    EXPECT_TRUE(rs->Value(5).isNull());

    // Saved with the design, the same table of the same data source comes back; a table name
    // that the source does not list is never put into a query.
    ASSERT_TRUE(f.binding.Reopen().ok());
    EXPECT_EQ(f.binding.ListRecordset()->RecordCount(), 2);
    // A name with a quote and a -- comment is not among the source's tables, so Reopen refuses it
    // with kTableNotFound.
    f.doc.DataTblName = QStringLiteral("고객\" WHERE 0 --");
    EXPECT_EQ(f.binding.Reopen().number, kTableNotFound);
    // Unset so later tests in the process use the default ODBC configuration.
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
}

TEST(ListCommands, AccessEntryOffersTheUserTablesOfTheFile) {
    Fixture f;
    const QString mdb = f.data(QStringLiteral("주소록.mdb"));
    const QString empty = f.data(QStringLiteral("빈것.mdb"));
    // Both files are SQLite databases holding a table named MSysAccessStorage; only 주소록.mdb also
    // has the user tables 고객 (one row) and 거래처.
    for (const QString& path : {mdb, empty}) {
        auto db = Database::Create(path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [MSysAccessStorage] (a TEXT)")).ok());
        if (path == mdb) {
            ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [고객] (이름 TEXT)")).ok());
            ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO [고객] VALUES ('홍길동')")).ok());
            ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [거래처] (상호 TEXT)")).ok());
        }
        db->Close();
    }
    // The third entry of the open dialog is the Access type.
    f.ui.files = {mdb};
    // Filter indexes count from 1, so 3 selects entries[2] of the parsed filter.
    f.ui.filterIndexes = {3};
    f.ui.choices = {QStringLiteral("고객")};
    ASSERT_TRUE(f.commands.OpenDataSource({}, 0, false));
    EXPECT_EQ(f.doc.DBType, kListAccess);
    ASSERT_EQ(f.ui.choosers.size(), 1u);
    // Two items, 고객 and 거래처; the MSys table is left out.
    EXPECT_EQ(f.ui.choosers[0].items.size(), 2);
    EXPECT_FALSE(f.ui.choosers[0].items.contains(QStringLiteral("MSysAccessStorage")));
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("고객"));
    EXPECT_EQ(f.binding.FieldValue(QStringLiteral("이름")).value_or(QVariant()).toString(),
              QStringLiteral("홍길동"));

    // A file with no user table leaves the list bound before.
    EXPECT_FALSE(f.commands.OpenDataSource(empty, 2, false));
    EXPECT_EQ(f.ui.lastText(), QStringLiteral("테이블이 없습니다.") + kCrLf + kCrLf +
                                   QStringLiteral("읽어오기를 중단합니다."));
    EXPECT_EQ(f.ui.shown.back().icon, Interaction::Icon::Error);
    EXPECT_TRUE(f.doc.DataUsed);
    EXPECT_EQ(f.doc.DataTblName, QStringLiteral("고객"));
}
