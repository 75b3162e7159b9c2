/*
 * Tests start-up handling. CommandLine strips quotes and joins arguments, and ChooseMainWindow
 * picks the design or list window from the resulting text. InitEnvironment runs on a temporary
 * program folder and fills a ProgramEnvironment. ScriptedInteraction records each message it would
 * show, so the tests can check that success shows none and a missing system file shows one fatal
 * error.
 */
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(CommandLine, QuotesRemovedAndDebugExact) {
    // One quoted argument loses its quotes and keeps the space inside the path.
    auto c = CommandLine::FromArguments({QStringLiteral("\"/home/a b/주소.ald\"")});
    EXPECT_EQ(c.text, QStringLiteral("/home/a b/주소.ald"));
    // /Debug is recognised only with exact case. A quoted "/Debug" is not, even though its quotes
    // are removed from the text.
    EXPECT_TRUE(CommandLine::FromArguments({QStringLiteral("/Debug")}).IsDebug());
    EXPECT_FALSE(CommandLine::FromArguments({QStringLiteral("/debug")}).IsDebug());
    EXPECT_FALSE(CommandLine::FromArguments({QStringLiteral("\"/Debug\"")}).IsDebug());
    // Several arguments are joined with a single space.
    EXPECT_EQ(CommandLine::FromArguments({QStringLiteral("a"), QStringLiteral("b")}).text,
              QStringLiteral("a b"));
}

TEST(CommandLine, ChoosesTheMainWindow) {
    // The cases show these rules: /NoLoad in exact case sets noLoad, /Data in exact case opens the
    // list manager, and an .adb extension in any case opens it too, even ".adb" alone. Everything
    // else, including .ald files, opens the design window.
    struct Case {
        const char* text;
        MainWindowKind window;
        bool noLoad;
    } cases[] = {
        {"", MainWindowKind::Design, false},
        {"abc", MainWindowKind::Design, false},
        {"/Label", MainWindowKind::Design, false},
        {"/NoLoad", MainWindowKind::Design, true},
        {"/noload", MainWindowKind::Design, false},
        {"/Data", MainWindowKind::ListManager, false},
        {"/data", MainWindowKind::Design, false},
        {"/home/u/주소.ald", MainWindowKind::Design, false},
        {"/home/u/주소.ALD", MainWindowKind::Design, false},
        {"/home/u/주소록.adb", MainWindowKind::ListManager, false},
        {"/home/u/주소록.ADB", MainWindowKind::ListManager, false},
        {"/Debug", MainWindowKind::Design, false},
        {".adb", MainWindowKind::ListManager, false},
    };
    for (const Case& c : cases) {
        // Each text is also run through quoting and FromArguments, so the stripped form must
        // choose the same window.
        const QString quoted =
            CommandLine::FromArguments(
                {QLatin1Char('"') + QString::fromUtf8(c.text) + QLatin1Char('"')})
                .text;
        for (const QString& text : {QString::fromUtf8(c.text), quoted}) {
            const MainWindowChoice choice = ChooseMainWindow(text);
            EXPECT_EQ(choice.window, c.window) << c.text;
            EXPECT_EQ(choice.noLoad, c.noLoad) << c.text;
        }
    }
}

TEST(InitEnvironment, SetsNamesFoldersAndDefaultWords) {
    TempProgramFolder pf;
    // Data is removed first so the test can check that InitEnvironment creates it again.
    QDir(pf.path()).rmdir(QStringLiteral("Data"));
    ProgramEnvironment env;
    ScriptedInteraction ui;
    ASSERT_TRUE(
        InitEnvironment(env, ProgramPaths::InProgramFolder(pf.path() + QStringLiteral("/")), ui));
    EXPECT_TRUE(ui.shown.empty());
    // The program folder was given with a trailing slash and comes back without one.
    EXPECT_EQ(env.Paths.ProgramFolder(), pf.path());
    EXPECT_EQ(env.ProductName, QStringLiteral("Tavlo"));
    EXPECT_EQ(env.HelpFile, QStringLiteral("Tavlo.chm"));
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("Data"))).isDir());
    // Nine words in this order, including a repeated "바코드".
    EXPECT_EQ(env.DefaultWords, (QStringList{"주소용", "주소록", "바코드", "바코드", "주소",
                                             "우편번호", "이름", "방향", "형식"}));
    EXPECT_EQ(env.UntitledPath(), pf.file(QStringLiteral("Data/이름없음.ald")));
}

TEST(InitEnvironment, SystemFilesFoundWithoutRegardToCase) {
    TempProgramFolder pf;
    QDir d(pf.path());
    // Renames the folder and the database to other cases; WlMdbPath must then return the name as
    // it really is on disk.
    ASSERT_TRUE(d.rename(QStringLiteral("System"), QStringLiteral("SYSTEM")));
    ASSERT_TRUE(d.rename(QStringLiteral("SYSTEM/WL.MDB"), QStringLiteral("SYSTEM/wl.mdb")));
    ProgramEnvironment env;
    ScriptedInteraction ui;
    EXPECT_TRUE(InitEnvironment(env, ProgramPaths::InProgramFolder(pf.path()), ui));
    EXPECT_EQ(env.WlMdbPath(), pf.file(QStringLiteral("SYSTEM/wl.mdb")));
}

TEST(InitEnvironment, FatalMessageWhenASystemFileIsMissing) {
    // One run for each missing piece; the System entry is a folder and is removed recursively, the
    // others are files.
    for (const char* missing : {"System/ZIP.MDB", "System/WL.MDB", "System"}) {
        TempProgramFolder pf;
        if (QFileInfo(pf.file(QLatin1String(missing))).isDir())
            QDir(pf.file(QLatin1String(missing))).removeRecursively();
        else
            QFile::remove(pf.file(QLatin1String(missing)));
        ProgramEnvironment env;
        ScriptedInteraction ui;
        EXPECT_FALSE(InitEnvironment(env, ProgramPaths::InProgramFolder(pf.path()), ui)) << missing;
        ASSERT_EQ(ui.shown.size(), 1u);
        // The single message is 15 spaces, the product name, text 7004, CRLF, the name again and
        // text 7005, shown with an error icon and the title "프로그램 오류".
        EXPECT_EQ(ui.shown[0].text, QString(15, QLatin1Char(' ')) + QStringLiteral("Tavlo") +
                                        wlGetText(7004) + QStringLiteral("\r\nTavlo") +
                                        wlGetText(7005));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("프로그램 오류"));
        EXPECT_EQ(ui.shown[0].icon, Interaction::Icon::Error);
    }
}
