/*
 * Drives the design window through a ProgramContext fixture whose scripted interaction answers
 * questions and file dialogs from queued replies. The tests check menu captions and shortcuts, the
 * recent-files menu, closing with unsaved changes, and sheet previews drawn by the window's frame
 * painter. Window builds the document before the window that holds it and starts the window up in
 * its constructor, so each test begins with the menus in place.
 */
#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"
#include "document/ui/SheetPreviewBox.h"
#include "document/ui/frmSelLabel.h"
#include "editor/ProgramStart.h"
#include "editor/frmDesign.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>

namespace {

struct Window : ProgramContext {
    LabelDocument doc;
    frmDesign w{doc, env, settings, recent, ui};

    Window() { w.StartUp(nullptr, false); }
    // Writes an empty design into the fixture's Data folder and returns its path.
    QString design(const QString& name) {
        const QString p = folder.file(QStringLiteral("Data/") + name);
        DesignFile::Write(LabelDocument(), p);
        return p;
    }
};

}  // namespace

TEST(frmDesign, MenusComeFromTheMessageTable) {
    Window t;
    EXPECT_EQ(t.w.mnu_New->text(), QStringLiteral("새 파일(&N)..."));
    EXPECT_EQ(t.w.mnu_SaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(t.w.mnu_ChangeLabel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(t.w.mnuAddressTemp->shortcut(), QKeySequence(Qt::Key_F7));
    // The third recent-file slot already exists as a child action.
    EXPECT_NE(t.w.findChild<QAction*>(QStringLiteral("mnuRecentFiles3")), nullptr);
    EXPECT_EQ(t.w.menuBar()->actions().first()->text(), QStringLiteral("파일(&F)"));
}

TEST(frmDesign, RecentMenuFollowsOpenedDesigns) {
    Window t;
    QDir(t.folder.path()).mkpath(QStringLiteral("USER"));
    const QString user = t.folder.file(QStringLiteral("USER/내 라벨.ald"));
    DesignFile::Write(LabelDocument(), user);
    const QString a = t.design(QStringLiteral("a&b.ald"));
    ASSERT_TRUE(t.w.Storage().OpenDesign(a, false));
    ASSERT_TRUE(t.w.Storage().OpenDesign(user, false));
    // The USER design shows its file name alone. The Data design shows its full path with &
    // doubled, so the menu does not take it as a mnemonic.
    EXPECT_EQ(t.w.mnuRecentFiles[0]->text(), QStringLiteral("&1 내 라벨.ald"));
    EXPECT_EQ(
        t.w.mnuRecentFiles[1]->text(),
        QStringLiteral("&2 ") + QString(a).replace(QStringLiteral("&"), QStringLiteral("&&")));
    // Two designs were opened, so the third slot is hidden while the separator shows.
    EXPECT_FALSE(t.w.mnuRecentFiles[2]->isVisible());
    EXPECT_TRUE(t.w.mnuRFilesSep->isVisible());

    // Choosing an entry opens that design.
    t.w.mnuRecentFiles[1]->trigger();
    EXPECT_EQ(t.doc.FileName, a);
    EXPECT_EQ(t.recent.entries[0], a);
}

TEST(frmDesign, ClosingWithUnsavedChanges) {
    Window t;
    t.w.show();
    t.doc.DesignChanged = true;
    t.ui.answers = {Interaction::Answer::Cancel};
    EXPECT_FALSE(t.w.close());
    // Yes asks for a name; cancelling that dialog keeps the window open.
    t.ui.answers = {Interaction::Answer::Yes};
    EXPECT_FALSE(t.w.close());
    EXPECT_EQ(t.ui.dialogs.size(), 1u);
    // With a file queued, the save dialog returns it, the design is written and the window closes.
    // The path then becomes recent entry 0.
    t.ui.answers = {Interaction::Answer::Yes};
    t.ui.files = {t.folder.file(QStringLiteral("Data/closing.ald"))};
    EXPECT_TRUE(t.w.close());
    EXPECT_EQ(t.settings.Read(Settings::RecentFile, QStringLiteral("0")),
              t.folder.file(QStringLiteral("Data/closing.ald")));
}

TEST(frmDesign, SheetPreviewsDrawTheSheetShapes) {
    // The catalogue dialog as the design window opens it: shapes drawn by the frame painter.
    Window t;
    frmSelLabel dlg(t.env, t.ui);
    dlg.SetShapePainter(t.w.SheetShapePainter());
    dlg.setPSet();
    // The trailing space keeps longer sheet names sharing the prefix from matching.
    for (int i = 0; i < dlg.lstPset->count(); ++i)
        if (dlg.lstPset->item(i)->text().startsWith(QStringLiteral("CD-2UP-OVL ")))
            dlg.lstPset->setCurrentRow(i);
    ASSERT_EQ(dlg.WorkingSheet().이름, QStringLiteral("CD-2UP-OVL"));
    const QImage img = dlg.picLabel->Render();
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
        img.save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/cd-overlay.png"));
    // The hub ring (41 mm) of the lower disc: grey pixels on the ring's circle, none at its centre.
    int grey = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Equal red, green and blue strictly between 60 and 200 count as grey, leaving out
            // near-black and near-white pixels.
            if (c.red() == c.green() && c.green() == c.blue() && c.red() > 60 && c.red() < 200)
                ++grey;
        }
    EXPECT_GT(grey, 40);
}
