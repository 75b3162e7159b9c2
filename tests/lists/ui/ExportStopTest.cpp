// The list manager's export with its stop button: pressed while the records are written, it ends
// the export and leaves the file that was there as it was.

#include "ListFixtures.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "lists/ListBinding.h"
#include "lists/ui/frmDataInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Lets window events run as the program does, and presses the stop button at the first chance
// when asked to.
class StoppingInteraction : public ScriptedInteraction {
public:
    QPushButton* stop = nullptr;
    bool press = false;
    bool sawStopButton = false;
    bool sawMenusLocked = false;
    QMenuBar* menus = nullptr;

    void ProcessEvents() override {
        if (stop && stop->isVisible() && stop->isEnabled()) {
            sawStopButton = true;
            sawMenusLocked = menus && !menus->isEnabled();
            if (press) QTest::mouseClick(stop, Qt::LeftButton);
        }
        QApplication::processEvents();
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExportStop, StopKeepsTheOldFileAndFinishingReplacesIt) {
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "stopped" : "finished");
        TempProgramFolder folder;
        ProgramEnvironment env = folder.environment();
        SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
        StoppingInteraction ui;
        LabelDocument doc;
        ListBinding binding{doc};
        const QString list = folder.file(QStringLiteral("Data/명단.adb"));
        const QString target = folder.file(QStringLiteral("명단.csv"));
        // Enough records for the export to let events run on its way, written in one statement.
        WriteList(list, {QStringLiteral("이름")}, {});
        {
            auto database = db::Database::Open(list);
            ASSERT_FALSE(database->Execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) "
                "INSERT INTO DATA1 ([이름]) SELECT '이름' || i FROM n")));
        }
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("OLD");
        }
        ASSERT_TRUE(binding.Connect(list, 0).ok());
        frmDataInput w(binding, env, settings, ui);
        ASSERT_TRUE(w.Load());
        w.show();
        const QString title = w.windowTitle();
        EXPECT_FALSE(w.cmdStopExport->isVisible());

        ui.stop = w.cmdStopExport;
        ui.menus = w.menuBar();
        ui.press = press;
        ui.files.push_back(target);
        ui.filterIndexes = {3};  // text
        w.mnuExport->trigger();

        EXPECT_TRUE(ui.sawStopButton);
        EXPECT_TRUE(ui.sawMenusLocked);
        EXPECT_FALSE(w.cmdStopExport->isVisible());
        EXPECT_TRUE(w.menuBar()->isEnabled());
        EXPECT_EQ(w.windowTitle(), title);
        ASSERT_FALSE(ui.shown.empty());
        if (press) {
            EXPECT_EQ(ui.lastText(), wlGetText(7093));
            EXPECT_EQ(ReadAll(target), QByteArray("OLD"));
        } else {
            EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("1200")));
            EXPECT_EQ(ReadAll(target).count("\r\n"), 1201);
        }
        // Nothing half-written is left beside the target.
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::Files | QDir::Hidden)
                      .filter(QStringLiteral(".part")),
                  QStringList());
        w.close();
    }
}

}  // namespace
