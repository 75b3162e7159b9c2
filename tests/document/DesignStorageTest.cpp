/*
 * Tests DesignStorage, which moves a LabelDocument to and from files, through a Fixture built on
 * ProgramContext. The fixture supplies the environment, settings, recent list and scripted
 * interaction, plus a RecordingHost that records what storage asks of its host. Each test queues
 * message-box answers in ui.answers and save-dialog names in ui.files, then calls a storage
 * method. It checks the result, the messages and dialogs ui recorded, the document's fields, and
 * the host's caption and counters. The tests cover the save prompt, saving and opening, failures
 * that must leave the open design as it was, sheet changes, startup loading, templates and
 * relative paths.
 */
#include "DesignFixtures.h"
#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keeps the last caption and counts menu refreshes and SetDesign calls. SelectSheet returns
// sheetAnswer and copies nextSheet into the document only when both sheetAnswer and haveNextSheet
// are true.
class RecordingHost : public DesignHost {
public:
    QString caption;
    int recentRefreshes = 0;
    int setDesigns = 0;
    bool sheetAnswer = true;
    SheetSettings nextSheet;
    bool haveNextSheet = false;

    void SetCaption(const QString& c) override { caption = c; }
    void RefreshRecentMenu() override { ++recentRefreshes; }
    void SetDesign() override { ++setDesigns; }
    bool SelectSheet(bool, LabelDocument& doc) override {
        if (sheetAnswer && haveNextSheet) doc.SheetSettings = nextSheet;
        return sheetAnswer;
    }
};

// storage is declared after host and doc, so both exist when it takes references to them. env,
// settings, recent and ui come from the ProgramContext base, which is built first.
struct Fixture : ProgramContext {
    RecordingHost host;
    LabelDocument doc;
    DesignStorage storage{doc, env, settings, recent, ui, host};

    // Queues the path data gives for name as the next save-dialog result and returns that same
    // path, so the test can check the file and FileName afterwards.
    QString saveAs(const QString& name) {
        ui.files.push_back(data(name));
        return data(name);
    }
};

}  // namespace

TEST(DesignStorage, SavePromptAnswers) {
    Fixture f;
    f.storage.MakeUntitled();
    f.doc.Frames = FullDesign().Frames;

    f.doc.DesignChanged = false;
    // An unchanged design proceeds without showing any message.
    EXPECT_EQ(f.storage.SavePrompt(), DesignStorage::PromptResult::Proceed);
    EXPECT_TRUE(f.ui.shown.empty());

    f.doc.DesignChanged = true;
    f.ui.answers = {Interaction::Answer::Cancel};
    // Cancel on the three-button question stops the caller. The prompt's text, title and buttons
    // are checked once here.
    EXPECT_EQ(f.storage.SavePrompt(), DesignStorage::PromptResult::Stop);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("디자인 파일을 저장하시겠습니까?"));
    EXPECT_EQ(f.ui.shown[0].title, QStringLiteral("파일 저장 확인"));
    EXPECT_EQ(f.ui.shown[0].buttons, Interaction::Buttons::YesNoCancel);

    f.ui.answers = {Interaction::Answer::No};
    // No proceeds without saving: the design stays marked changed and no save dialog opens.
    EXPECT_EQ(f.storage.SavePrompt(), DesignStorage::PromptResult::Proceed);
    EXPECT_TRUE(f.doc.DesignChanged);
    EXPECT_TRUE(f.ui.dialogs.empty());

    // Yes with the save dialog cancelled stops; Yes with a name saves.
    f.ui.answers = {Interaction::Answer::Yes};
    // Nothing is queued in ui.files here, so the save dialog yields no name and the prompt stops.
    EXPECT_EQ(f.storage.SavePrompt(), DesignStorage::PromptResult::Stop);
    f.ui.answers = {Interaction::Answer::Yes};
    const QString path = f.saveAs(QStringLiteral("새 디자인.ald"));
    // With a name queued, the untitled design is written there, reported as Saved and marked
    // unchanged.
    EXPECT_EQ(f.storage.SavePrompt(), DesignStorage::PromptResult::Saved);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(f.doc.DesignChanged);

    // NewDesign honours the prompt: Cancel keeps the design as it is.
    f.doc.DesignChanged = true;
    f.ui.answers = {Interaction::Answer::Cancel};
    // Cancel makes NewDesign return false and leaves the frames in place.
    EXPECT_FALSE(f.storage.NewDesign());
    EXPECT_FALSE(f.doc.Frames.empty());
    f.ui.answers = {Interaction::Answer::No};
    // No discards the frames and resets to an untitled, unchanged design. The caption joins the
    // untitled title and the program name.
    EXPECT_TRUE(f.storage.NewDesign());
    EXPECT_TRUE(f.doc.Frames.empty());
    EXPECT_FALSE(f.doc.DesignChanged);
    EXPECT_EQ(f.doc.FileTitle, QStringLiteral("이름없음.ald"));
    EXPECT_EQ(f.host.caption, QStringLiteral("이름없음.ald - Tavlo"));
}

TEST(DesignStorage, SaveAndOpenWithCaptionsAndRecentFiles) {
    Fixture f;
    f.storage.MakeUntitled();
    f.doc.Frames = FullDesign().Frames;
    f.doc.DesignChanged = true;

    // An untitled design always asks for a name, even through "저장".
    const QString path = f.saveAs(QStringLiteral("주소"));  // the dialog adds the extension
    // SaveDesign gets the untitled FileName, yet exactly one dialog is recorded, with overwrite
    // prompting, the file filter and the untitled name as its initial name. FileName then gains
    // the .ald extension, so a queued 주소 becomes 주소.ald.
    ASSERT_TRUE(f.storage.SaveDesign(f.doc.FileName));
    ASSERT_EQ(f.ui.dialogs.size(), 1u);
    EXPECT_TRUE(f.ui.dialogs[0].overwritePrompt);
    EXPECT_EQ(f.ui.dialogs[0].title, QStringLiteral("Tavlo 파일 저장"));
    EXPECT_EQ(f.ui.dialogs[0].filter, QStringLiteral("Tavlo 파일(*.ald)|*.ald"));
    EXPECT_EQ(f.ui.dialogs[0].initialName, QStringLiteral("이름없음.ald"));
    EXPECT_EQ(f.doc.FileName, path + QStringLiteral(".ald"));
    EXPECT_EQ(f.host.caption, QStringLiteral("주소.ald - Tavlo"));
    // The saved path goes to the front of the recent list.
    EXPECT_EQ(f.recent.entries[0], path + QStringLiteral(".ald"));

    // A titled design saves in place without a dialog.
    f.doc.Frames.pop_back();
    ASSERT_TRUE(f.storage.SaveDesign(f.doc.FileName));
    EXPECT_EQ(f.ui.dialogs.size(), 1u);

    LabelDocument other;
    // Replacing the document with a default one means the open below must fill every field from
    // the file.
    f.doc = other;
    ASSERT_TRUE(f.storage.OpenDesign(path + QStringLiteral(".ald"), false));
    EXPECT_EQ(f.host.caption, QStringLiteral("주소.ald - Tavlo"));
    EXPECT_EQ(f.doc.FileTitle, QStringLiteral("주소.ald"));
    // Ten fixture frames, less the one popped before the second save and the zero-extent one the
    // fixture marks as deleted, leave 8.
    EXPECT_EQ(f.doc.Frames.size(), FullDesign().Frames.size() - 2);
    EXPECT_FALSE(f.doc.DesignChanged);
    // The host is asked at least once to show the loaded design.
    EXPECT_GE(f.host.setDesigns, 1);
}

TEST(DesignStorage, FailuresKeepWhatIsThere) {
    Fixture f;
    const QString good = f.data(QStringLiteral("good.ald"));
    // A valid design opened first gives a name and frame count that the failures below must not
    // disturb.
    ASSERT_TRUE(DesignFile::Write(FullDesign(), good).ok());
    ASSERT_TRUE(f.storage.OpenDesign(good, false));
    const size_t frames = f.doc.Frames.size();

    // A file without the binding columns: message 17009, and the open design stays.
    const QString bad = f.data(QStringLiteral("bad.ald"));
    {
        // A LabelSetting table cut to its first ten columns with one row: a readable database that
        // lacks later columns. The block ends db's lifetime before the open.
        auto db = db::Database::Create(bad);
        db::TableDef t = DesignFile::LabelSettingTable();
        t.fields.resize(10);
        db->AppendTableDef(t);
        db->Execute(QStringLiteral("INSERT INTO LabelSetting (이름) VALUES ('x')"));
    }
    EXPECT_FALSE(f.storage.OpenDesign(bad, false));
    EXPECT_EQ(
        f.ui.lastText(),
        QStringLiteral("잘못된  Tavlo 디자인 파일입니다.  다른 파일을 선택해 주시기 바랍니다."));
    EXPECT_EQ(f.ui.shown.back().icon, Interaction::Icon::Error);
    // FileName and the frames still belong to good.ald.
    EXPECT_EQ(f.doc.FileName, good);
    EXPECT_EQ(f.doc.Frames.size(), frames);

    // A save that cannot be written says so and leaves the design marked as changed.
    f.doc.DesignChanged = true;
    // The folder does not exist, so the write fails and FileName keeps the earlier path.
    EXPECT_FALSE(f.storage.SaveDesign(f.folder.file(QStringLiteral("no/such/folder/x.ald"))));
    EXPECT_TRUE(f.doc.DesignChanged);
    EXPECT_FALSE(f.ui.lastText().isEmpty());
    EXPECT_EQ(f.doc.FileName, good);
}

TEST(DesignStorage, ChangeSheetScalesFrames) {
    Fixture f;
    f.doc.SheetSettings.Width = 60;
    f.doc.SheetSettings.Height = 30;
    FrameRecord fr;
    fr.Left = 600;
    fr.Top = 300;
    fr.Width = 1200;
    fr.Height = 600;
    f.doc.Frames = {fr};
    f.host.haveNextSheet = true;
    f.host.nextSheet.Width = 90;
    f.host.nextSheet.Height = 45;
    // The label grows from 60×30 to 90×45, a factor of 1.5 on each axis: Left 600→900, Top
    // 300→450, Width 1200→1800, Height 600→900.
    f.storage.ChangeSheet();
    const FrameRecord& s = f.doc.Frames[0];
    EXPECT_FLOAT_EQ(s.Left, 900);
    EXPECT_FLOAT_EQ(s.Top, 450);
    EXPECT_FLOAT_EQ(s.Width, 1800);
    EXPECT_FLOAT_EQ(s.Height, 900);
    EXPECT_TRUE(f.doc.DesignChanged);

    // Whole-sheet designs keep their frames; a cancelled choice changes nothing.
    f.host.nextSheet.형식 = 7;
    f.host.nextSheet.Width = 30;
    f.doc.DesignChanged = false;
    f.storage.ChangeSheet();
    EXPECT_FLOAT_EQ(f.doc.Frames[0].Width, 1800);
    // SelectSheet now returns false, so ChangeSheet leaves DesignChanged false.
    f.host.sheetAnswer = false;
    f.doc.DesignChanged = false;
    f.storage.ChangeSheet();
    EXPECT_FALSE(f.doc.DesignChanged);
}

TEST(DesignStorage, StartupDesignAndRecentEntries) {
    Fixture f;
    const QString a = f.data(QStringLiteral("a.ald"));
    ASSERT_TRUE(DesignFile::Write(FullDesign(), a).ok());
    // Recent-file entry "0" is the one LoadStartupDesign opens when given no path.
    f.settings.Write(Settings::RecentFile, QStringLiteral("0"), a);

    // No path: the most recent design.
    f.storage.LoadStartupDesign(QString());
    EXPECT_EQ(f.doc.FileName, a);
    EXPECT_EQ(f.host.caption, QStringLiteral("a.ald - Tavlo"));

    // A path that names no file ("/Label", "abc") opens nothing.
    Fixture g;
    g.settings.Write(Settings::RecentFile, QStringLiteral("0"), a);
    g.storage.LoadStartupDesign(QStringLiteral("/Label"));
    EXPECT_TRUE(g.doc.FileName.isEmpty());
    // The recent list is still loaded from settings and the menu refreshed, although nothing
    // opened.
    EXPECT_EQ(g.recent.entries[0], a);
    EXPECT_GE(g.host.recentRefreshes, 1);

    // A file that fails to open leaves an untitled design.
    const QString broken = g.data(QStringLiteral("broken.ald"));
    // Two bytes that are not a design file.
    QFile file(broken);
    file.open(QIODevice::WriteOnly);
    file.write("xx");
    file.close();
    g.storage.LoadStartupDesign(broken);
    // This caption has no .ald extension, unlike the one NewDesign sets after MakeUntitled.
    EXPECT_EQ(g.host.caption, QStringLiteral("이름없음 - Tavlo"));

    // A recent entry asks before dropping unsaved changes.
    g.doc.DesignChanged = true;
    g.ui.answers = {Interaction::Answer::Cancel};
    // Cancel on the save prompt keeps the untitled design; the later No drops the changes and
    // opens a.
    g.storage.OpenRecentFile(a);
    EXPECT_TRUE(g.doc.FileName.isEmpty());
    g.ui.answers = {Interaction::Answer::No};
    g.storage.OpenRecentFile(a);
    EXPECT_EQ(g.doc.FileName, a);
}

TEST(DesignStorage, QuickDesignsAndTemplatesStayUnchanged) {
    Fixture f;
    // BindListFile records the path it gets and reports success, so the test sees which list file
    // a quick design binds.
    struct BindingHost : RecordingHost {
        QString bound;
        bool BindListFile(LabelDocument&, const QString& path, qint16) override {
            bound = path;
            return true;
        }
    } host;
    // A second storage bound to this host, because the fixture's own storage holds a plain
    // RecordingHost.
    DesignStorage storage(f.doc, f.env, f.settings, f.recent, f.ui, host);
    // An empty template path is refused with a message and nothing opens.
    EXPECT_FALSE(storage.OpenQuickDesign(QString(), 3));
    EXPECT_EQ(f.ui.lastText(), QStringLiteral("템플릿 파일을 선택하지 않았습니다."));

    const QString tpl = f.folder.file(QStringLiteral("Template/바코드-상품.ald"));
    // Kind 4 opens the template as the current design, with FileName on the template file. It
    // binds a list file from the same Template folder.
    ASSERT_TRUE(storage.OpenQuickDesign(tpl, 4));
    EXPECT_EQ(host.bound, f.folder.file(QStringLiteral("Template/바코드.adb")));
    EXPECT_EQ(f.doc.FileName, tpl);

    // Saving asks for a new name instead of changing the shipped template.
    const QByteArray before = [&] {
        QFile file(tpl);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    f.doc.Frames.pop_back();
    const QString copy = f.saveAs(QStringLiteral("내 바코드.ald"));
    // Although SaveDesign gets the template's own path, the design ends up under the queued name,
    // and the last message says why.
    ASSERT_TRUE(storage.SaveDesign(f.doc.FileName));
    EXPECT_EQ(f.ui.shown.back().text,
              QStringLiteral("템플릿 파일 수정되었습니다. 새 이름으로 저장해야 합니다."));
    EXPECT_EQ(f.doc.FileName, copy);
    QFile file(tpl);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), before);
}

// Paths given relative to the working folder are kept whole: the recent list and the design's
// own name still name the file when the program starts from another folder.
TEST(DesignStorage, RelativePathsAreKeptWhole) {
    Fixture f;
    const QString a = f.data(QStringLiteral("a.ald"));
    ASSERT_TRUE(DesignFile::Write(FullDesign(), a).ok());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(a).absolutePath()));
    // The working folder is changed only around each call and restored before the checks. FileName
    // and the recent entry must already be absolute by then.
    f.storage.LoadStartupDesign(QStringLiteral("a.ald"));
    QDir::setCurrent(before);
    EXPECT_EQ(f.doc.FileName, QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(f.recent.entries[0], QFileInfo(a).absoluteFilePath());

    // Saving under a relative name does the same.
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(a).absolutePath()));
    // No name is queued for a dialog, so this save writes b.ald relative to the working folder and
    // keeps the absolute path.
    f.doc.FileTitle = QStringLiteral("b");
    EXPECT_TRUE(f.storage.SaveDesign(QStringLiteral("b.ald")));
    QDir::setCurrent(before);
    EXPECT_EQ(f.doc.FileName, QFileInfo(f.data(QStringLiteral("b.ald"))).absoluteFilePath());
    EXPECT_EQ(f.recent.entries[0], f.doc.FileName);
    EXPECT_TRUE(QFileInfo::exists(f.data(QStringLiteral("b.ald"))));
}
