/*
 * Drives wlSaveAsDataFile through a scripted interaction against a managed list and checks the
 * files, messages and window captions it leaves. The Managed fixture creates a temporary program
 * folder and writes a three-record list. It binds the list, opens a ListManager over it and gives
 * the export an ExportWindow whose callbacks log every caption. The tests cover a filtered, sorted
 * text export and a set of refusals, cancels and a stop that must leave files untouched. A final
 * test exports memos longer than a workbook cell allows.
 */
#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Cp949.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ExportCommand.h"
#include "lists/ListBinding.h"
#include "lists/ListManager.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace db;

namespace {

// Members are built in declaration order, and later ones use earlier ones: env and settings read
// folder, binding holds doc, and manager holds binding, settings, ui and env. Reordering them
// would pass unbuilt objects. The window's first callback logs each caption and keeps the last
// one. The second callback returns that last caption, so tests can check it is restored.
struct Managed {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    LabelDocument doc;
    ListBinding binding{doc};
    ListManager manager{binding, settings, ui, env};
    QString file = folder.file(QStringLiteral("Data/목록.adb"));
    QStringList captions;
    QString caption = QStringLiteral("목록 관리");
    ExportWindow window{[this](const QString& c) {
                            captions << c;
                            caption = c;
                        },
                        [this] { return caption; },
                        {}};

    // Runs after every member exists, so file is already set. The third record holds an emoji that
    // CP949 cannot encode.
    Managed() {
        WriteList(file, {QStringLiteral("이름"), QStringLiteral("도시")},
                  {{QStringLiteral("가"), QStringLiteral("서울")},
                   {QStringLiteral("나"), QStringLiteral("부산")},
                   {QStringLiteral("다😀"), QStringLiteral("서울")}});
        // Binds the list with type 0 and then opens the manager on it. Every test starts from this
        // state.
        EXPECT_TRUE(binding.Connect(file, 0).ok());
        EXPECT_TRUE(manager.Open());
    }
    QString data(const QString& name) const { return folder.file(QStringLiteral("Data/") + name); }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST(ExportCommand, TextExportFollowsTheManagerAndSaysWhatItDid) {
    Managed m;
    // The filter keeps 가 and 다😀. The sort with true writes 다 before 가, as the expected CSV shows.
    ASSERT_TRUE(m.manager.ApplyFilter(QStringLiteral("[도시] = '서울'")));
    ASSERT_TRUE(m.manager.Sort(QStringLiteral("이름"), true));
    // The scripted dialog answers with one file and filter index 3. Indexes count from one: index
    // 2 is the database entry, which ParseFileFilter lists at [1].
    m.ui.files = {m.data("서울.csv")};
    m.ui.filterIndexes = {3};
    ASSERT_TRUE(wlSaveAsDataFile(m.manager, m.env, m.window));
    const Interaction::FileDialog& d = m.ui.dialogs.front();
    EXPECT_EQ(d.title, QStringLiteral("내보내기"));
    EXPECT_EQ(ParseFileFilter(d.filter).size(), 4);
    EXPECT_EQ(ParseFileFilter(d.filter)[1].first, QStringLiteral("데이터베이스(*.mdb)"));
    // Only the two filtered records are written, in sorted order after the header, with CRLF line
    // ends. The emoji comes out as "?".
    EXPECT_EQ(*DecodeCp949(m.read(m.data("서울.csv"))),
              QStringLiteral("이름,도시\r\n다?,서울\r\n가,서울\r\n"));
    // The message counts the records exported and then the records that had characters replaced.
    EXPECT_EQ(m.ui.lastText(), QStringLiteral("2개의 데이터를 내보냈습니다.\r\n"
                                              "1개의 데이터에 CP949로 나타낼 수 없는 글자가 "
                                              "있어 \"?\"로 바꾸었습니다."));
    // The first caption is the wait notice, a progress caption appears during the work, and the
    // window ends with its own caption again.
    EXPECT_EQ(m.captions.front(),
              QStringLiteral("데이터를 내보내고 있습니다. 잠시 기다려 주시기 바랍니다."));
    EXPECT_TRUE(m.captions.contains(QStringLiteral("2중2개를 내보냄")));
    EXPECT_EQ(m.caption, QStringLiteral("목록 관리"));
}

TEST(ExportCommand, RefusalsAndCancelsLeaveFilesAlone) {
    Managed m;
    // A snapshot of the bound list, compared after each case to show the export never rewrote it.
    const QByteArray list = m.read(m.file);
    // An existing target whose "keep me" bytes must survive every refused, cancelled or stopped
    // export.
    const QString old = m.data("old.mdb");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    struct Case {
        const char* name;
        std::optional<QString> file;
        int filter;
        std::optional<QString> table;
        QString message;  // "" when nothing is said
    };
    // A nullopt file cancels the save dialog and a nullopt table cancels the name box. An empty
    // table name also fails, and both of these say nothing. Both system-file cases end with the
    // same refusal text.
    const Case cases[] = {
        {"save dialog cancelled", std::nullopt, 1, {}, QStringLiteral("파일 열기를 취소했습니다.")},
        {"onto the open list",
         m.file,
         1,
         {},
         QStringLiteral("열려 있는 목록 파일이나 프로그램의 시스템 파일에는 내보낼 수 없습니다.")},
        {"onto a system database", m.folder.file(QStringLiteral("System/WL.MDB")), 2,
         QStringLiteral("T"),
         QStringLiteral("열려 있는 목록 파일이나 프로그램의 시스템 파일에는 내보낼 수 없습니다.")},
        {"empty table name", old, 2, QString(), {}},
        {"table name box cancelled", old, 2, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case along with the scripted answers, so lastText is compared only
        // against what this case shows.
        m.ui.shown.clear();
        m.ui.files = {c.file};
        m.ui.filterIndexes = {c.filter};
        m.ui.texts = {c.table};
        EXPECT_FALSE(wlSaveAsDataFile(m.manager, m.env, m.window));
        EXPECT_EQ(m.ui.lastText(), c.message);
        EXPECT_EQ(m.read(old), QByteArray("keep me"));
        EXPECT_EQ(m.read(m.file), list);
        EXPECT_EQ(m.caption, QStringLiteral("목록 관리"));
    }
    // A stop between records keeps the old file and says so.
    m.window.stopRequested = [] { return true; };
    // With stopRequested always true, the export stops at its first check between records after
    // the table name is given.
    m.ui.files = {old};
    m.ui.filterIndexes = {2};
    m.ui.texts = {QStringLiteral("DATA1")};
    m.ui.textsAsked.clear();
    EXPECT_FALSE(wlSaveAsDataFile(m.manager, m.env, m.window));
    // A database's table keeps its name.
    ASSERT_EQ(m.ui.textsAsked.size(), 1u);
    EXPECT_EQ(m.ui.textsAsked[0].title, QStringLiteral("테이블 이름 입력"));
    EXPECT_EQ(m.ui.lastText(),
              QStringLiteral("내보내기를 중지했습니다. 원래 파일은 그대로 남아 있습니다."));
    EXPECT_EQ(m.read(old), QByteArray("keep me"));
}

TEST(ExportCommand, AWorkbookCutToItsCellsSaysHowManyRecordsWereCut) {
    Managed m;
    const QString memos = m.data(QStringLiteral("메모.adb"));
    // A list with a memo field. The first memo's 40,000 characters exceed the 32,767 that one
    // workbook cell holds, and the second memo is short.
    ListFile::Create(memos, {{QStringLiteral("이름"), FieldType::Text},
                             {QStringLiteral("메모"), FieldType::Memo}});
    {
        // The block ends the Database object's life before the manager rebinds to the file.
        auto database = Database::Open(memos);
        for (const QString& memo : {QString(40000, QChar(u'가')), QStringLiteral("짧음")})
            database->Execute(
                QStringLiteral("INSERT INTO DATA1 (wlPrnSel, 이름, 메모) VALUES (1, '가', ?)"),
                {memo});
    }
    // The manager is closed before the binding moves to the memo list and is opened again
    // afterwards.
    m.manager.Close();
    ASSERT_TRUE(m.binding.Connect(memos, 0).ok());
    ASSERT_TRUE(m.manager.Open());
    m.ui.files = {m.data("메모.xlsx")};
    // Index 4 picks the workbook entry, and the text answer 메모 becomes the sheet name.
    m.ui.filterIndexes = {4};
    m.ui.texts = {QStringLiteral("메모")};
    ASSERT_TRUE(wlSaveAsDataFile(m.manager, m.env, m.window));
    // A workbook's table is asked for as a sheet.
    ASSERT_EQ(m.ui.textsAsked.size(), 1u);
    EXPECT_EQ(m.ui.textsAsked[0].title, QStringLiteral("시트 이름 입력"));
    EXPECT_EQ(m.ui.textsAsked[0].prompt, QStringLiteral("시트 이름을 입력해 주시기 바랍니다."));
    // Both records are exported; only the 40,000-character memo is cut.
    EXPECT_EQ(m.ui.lastText(), QStringLiteral("2개의 데이터를 내보냈습니다.\r\n"
                                              "1개의 데이터에 한 칸에 담을 수 있는 32,767자보다 "
                                              "긴 값이 있어 뒷부분을 잘랐습니다."));
}
