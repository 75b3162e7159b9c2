/*
 * Tests of program start-up. Each case runs StartProgram over a fresh program folder with a
 * scripted interaction. They check that a missing postal database ends the start with one message
 * and no main window, and that command-line switches choose the main window and whether the update
 * check runs. They also cover opening a quoted design path, starting empty with /NoLoad, the
 * design window's local link server, the splash picture and status line, and the design window's
 * geometry being kept on screen and restored.
 */
#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/ui/frmSplash.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "editor/ProgramStart.h"
#include "editor/frmDesign.h"
#include "lists/ui/frmDataInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QScreen>

namespace {

// Builds and starts a whole program in its constructor; `folder` is declared before `program`, so
// the folder exists before the constructor body uses it.
struct Started {
    TempProgramFolder folder;
    Program program;
    // Non-owning; it points into `program.ui` and stays valid only while `program` lives.
    ScriptedInteraction* ui = nullptr;
    bool ok = false;
    int updateChecks = 0;

    explicit Started(const QStringList& args, bool withZip = true) {
        // Removing the postal database before the start is how the missing-database case is
        // produced.
        if (!withZip) QFile::remove(folder.file(QStringLiteral("System/ZIP.MDB")));
        program.settings =
            std::make_unique<SettingsStore>(folder.file(QStringLiteral("settings.ini")));
        auto scripted = std::make_unique<ScriptedInteraction>();
        // The raw pointer is taken before the move, because `scripted` is empty afterwards.
        ui = scripted.get();
        program.ui = std::move(scripted);
        StartOptions o;
        o.arguments = args;
        o.paths = ProgramPaths::InProgramFolder(folder.path());
        o.maximise = false;
        // Counts update checks instead of running them; the lambda captures `this`, so it is only
        // valid while this object lives.
        o.checkUpdates = [this](Program&) { ++updateChecks; };
        ok = StartProgram(program, o);
    }
};

}  // namespace

TEST(ProgramStart, MissingPostalDatabaseEndsTheProgram) {
    Started s({}, false);
    EXPECT_FALSE(s.ok);
    // Exactly one message: the failure is reported once and nothing else is shown.
    ASSERT_EQ(s.ui->shown.size(), 1u);
    EXPECT_TRUE(s.ui->shown[0].text.contains(wlGetText(7004)));
    EXPECT_EQ(s.program.MainWindow, nullptr);
}

// Each case sits in its own scope, so one program is torn down before the next starts.
TEST(ProgramStart, CommandLinePicksTheWindow) {
    {
        Started s({QStringLiteral("/Data")});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.program.MainWindow, s.program.listManager.get());
        EXPECT_EQ(s.program.listManager->windowTitle(), QStringLiteral("목록 관리 - Tavlo"));
        EXPECT_EQ(s.updateChecks, 1);
    }
    {
        Started s({QStringLiteral("/Debug")});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.program.MainWindow, s.program.designWindow.get());
        // Unlike /Data, /Debug starts without the update check.
        EXPECT_EQ(s.updateChecks, 0);
        EXPECT_TRUE(s.program.designWindow->isVisible());
        EXPECT_FALSE(s.program.splash->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass went with the splash
        EXPECT_EQ(s.program.designWindow->windowTitle(), QStringLiteral("Tavlo"));
    }
}

TEST(ProgramStart, OpensTheDesignNamedOnTheCommandLine) {
    TempProgramFolder elsewhere;
    const QString path = elsewhere.file(QStringLiteral("Data/봉투 주소.ALD"));
    ASSERT_TRUE(DesignFile::Write(LabelDocument(), path).ok());
    // The quotes wrap the path the way a caller passes a path that contains a space.
    Started s({QLatin1Char('"') + path + QLatin1Char('"')});
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.program.document.FileName, path);
    EXPECT_EQ(s.program.designWindow->windowTitle(), QStringLiteral("봉투 주소.ALD - Tavlo"));
    EXPECT_TRUE(s.program.designWindow->mnuRecentFiles[0]->isVisible());
    // One opened design gives one visible recent entry; the second slot stays hidden.
    EXPECT_FALSE(s.program.designWindow->mnuRecentFiles[1]->isVisible());
    EXPECT_TRUE(s.program.designWindow->mnuRFilesSep->isVisible());
}

TEST(ProgramStart, NoLoadStartsEmptyAndClosingStoresEmptyRecentEntries) {
    TempProgramFolder elsewhere;
    const QString path = elsewhere.file(QStringLiteral("Data/a.ald"));
    ASSERT_TRUE(DesignFile::Write(LabelDocument(), path).ok());
    Started s({QStringLiteral("/NoLoad")});
    // The recent entry is written after the start, so the start itself showed none; closing must
    // then store all four slots as empty.
    s.program.settings->Write(Settings::RecentFile, QStringLiteral("0"), path);
    ASSERT_TRUE(s.ok);
    frmDesign* w = s.program.designWindow.get();
    EXPECT_TRUE(s.program.document.FileName.isEmpty());
    EXPECT_FALSE(w->mnuRecentFiles[0]->isVisible());
    EXPECT_FALSE(w->mnuRFilesSep->isVisible());
    EXPECT_TRUE(w->close());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            s.program.settings->Read(Settings::RecentFile, QString::number(i), QStringLiteral("x")),
            QString());
}

TEST(ProgramStart, DesignWindowListensForLinkRequests) {
    TempProgramFolder runtime;
    // The old value is kept so it can be restored afterwards; the test points the link server's
    // socket at its own folder.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        Started s({QStringLiteral("/NoLoad")});
        ASSERT_TRUE(s.ok);
        auto* server = s.program.designWindow->findChild<QLocalServer*>(QStringLiteral("srvLink"));
        ASSERT_NE(server, nullptr);
        EXPECT_TRUE(server->isListening());
        EXPECT_EQ(server->fullServerName(), s.program.designWindow->LinkServerName());
        // The socket lies under the runtime folder set above.
        EXPECT_TRUE(server->fullServerName().startsWith(runtime.path()));
    }
    // An empty saved value is treated as unset.
    if (saved.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(Splash, ShowsItsPictureAndStatusLine) {
    frmSplash splash;
    splash.ShowSplash();
    splash.SetSplashStatus(wlGetText(7002));
    EXPECT_EQ(splash.lblStatus->text(), QStringLiteral("시스템 환경을 읽어 오고 있습니다."));
    const QImage shot = splash.grab().toImage();
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
        shot.save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/splash.png"));
    // The picture is drawn: the blue background, not an empty window.
    const QColor corner = shot.pixelColor(10, 10);
    // Low red with high blue at (10, 10) shows the background picture was painted.
    EXPECT_LT(corner.red(), 80);
    EXPECT_GT(corner.blue(), 100);
    splash.close();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The design window opens within the screen, a size stored on a larger screen notwithstanding,
// and again where it was left.
TEST(ProgramStart, DesignWindowOpensWithinTheScreenAndWhereItWasLeft) {
    ProgramContext c;
    // A stored geometry that starts off screen and is larger than the screen.
    c.settings.Write(QStringLiteral("Window"), QStringLiteral("frmDesign"),
                     QStringLiteral("-50,-40,3000,2000"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect left;
    {
        LabelDocument doc;
        frmDesign w(doc, c.env, c.settings, c.recent, c.ui);
        w.StartUp(nullptr, false);
        QApplication::processEvents();
        const QRect opened = w.frameGeometry();
        EXPECT_TRUE(available.contains(opened)) << opened.width() << "x" << opened.height();
        // Moves the window inside the available area at 600 by 450 or its minimum size hint,
        // whichever is larger in each direction.
        w.setGeometry(QRect(available.topLeft() + QPoint(30, 20),
                            w.minimumSizeHint().expandedTo(QSize(600, 450))));
        QApplication::processEvents();
        left = w.frameGeometry();
        w.hide();
    }
    LabelDocument doc;
    frmDesign w(doc, c.env, c.settings, c.recent, c.ui);
    w.StartUp(nullptr, false);
    QApplication::processEvents();
    // The second window reads the same settings, so it opens where the first was left.
    EXPECT_EQ(w.frameGeometry(), left);
    w.hide();
}
