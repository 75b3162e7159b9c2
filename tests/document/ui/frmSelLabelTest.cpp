/*
 * Drives the label-sheet chooser dialog through its public widgets and a scripted interaction,
 * against a temporary program folder whose databases the tests edit directly. The Dialog fixture
 * owns the folder, its environment, the scripted answers and the dialog. Tests fill the preset
 * list with setPSet and pick a row by name, then read the widget state. Otherwise they run the
 * modal SelLabel or SelTemplate, with a zero-delay timer that acts inside the dialog's own event
 * loop and ends with Accept or reject. Preview checks render the preview box and count pixels by
 * colour or lightness.
 */
#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "document/ui/SheetPreviewBox.h"
#include "document/ui/frmSelLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace db;

namespace {

// Members are built in declaration order: env is taken from pf, and dlg is constructed from env
// and ui. Moving dlg above them would hand the dialog members that have not been constructed yet.
struct Dialog {
    TempProgramFolder pf;
    ProgramEnvironment env = pf.environment();
    ScriptedInteraction ui;
    frmSelLabel dlg{env, ui};

    // A row matches only when its text starts with the name followed by a space, so "ZZ-2X8"
    // cannot match a longer name that shares the prefix. Setting the current row is what makes the
    // dialog load that preset. The result is the row index, or -1 when no row matches.
    int selectPreset(const QString& name) {
        for (int i = 0; i < dlg.lstPset->count(); ++i)
            if (dlg.lstPset->item(i)->text().startsWith(name + QLatin1Char(' '))) {
                dlg.lstPset->setCurrentRow(i);
                return i;
            }
        return -1;
    }
};

}  // namespace

TEST(frmSelLabel, LandscapeShowsUnturnedValues) {
    Dialog d;
    {
        // The block closes this connection before setPSet reads the same file.
        auto db = Database::Open(d.env.WlMdbPath());
        // Inserts a preset stored unturned (direct 0): 2 columns by 8 rows of 100 × 33.9 mm cells
        // on a 210 × 297 page.
        db->Execute(QStringLiteral(
            "INSERT INTO LabelPset0 (Name, Desc, Kind, direct, Type, PageWidth, PageHeight, "
            "TopMargin, "
            "LeftMargin, Width, Height, VPitch, HPitch, Cols, Rows, Shape, [order]) VALUES "
            "('ZZ-2X8', '100 x 33.9mm', '주소라벨-일반용', 0, 0, 210, 297, 15, 4, 100, 33.9, 0, 2, "
            "2, 8, 0, 1)"));
    }
    d.dlg.setPSet();
    ASSERT_GE(d.selectPreset(QStringLiteral("ZZ-2X8")), 0);
    EXPECT_EQ(d.dlg.WorkingSheet().Cols, 2);
    // Index 1 turns the sheet: in WorkingSheet, 2 × 8 cells of 100 × 33.9 become 8 × 2 cells of
    // 33.9 × 100. The value labels 4 to 7 keep showing the stored 2, 8, 100 and 33.9.
    d.dlg.cboDirect->setCurrentIndex(1);
    const SheetSettings& s = d.dlg.WorkingSheet();
    EXPECT_EQ(s.Cols, 8);
    EXPECT_EQ(s.Rows, 2);
    EXPECT_FLOAT_EQ(s.Width, 33.9f);
    EXPECT_FLOAT_EQ(s.Height, 100);
    EXPECT_EQ(d.dlg.lblValue[4]->text(), QStringLiteral("2"));
    EXPECT_EQ(d.dlg.lblValue[5]->text(), QStringLiteral("8"));
    EXPECT_EQ(d.dlg.lblValue[6]->text(), QStringLiteral("100"));
    EXPECT_EQ(d.dlg.lblValue[7]->text(), QStringLiteral("33.9"));

    // OK makes it the document's sheet.
    LabelDocument doc;
    // SelLabel blocks in the dialog's loop, so the choice is made from a timer that fires inside
    // it. The preset and direction are set again there, before Accept.
    QTimer::singleShot(0, &d.dlg, [&] {
        d.selectPreset(QStringLiteral("ZZ-2X8"));
        d.dlg.cboDirect->setCurrentIndex(1);
        d.dlg.Accept();
    });
    // A true result means the dialog was accepted; doc then carries the preset's name, the turned
    // column count of 8 and 방향 set.
    EXPECT_TRUE(d.dlg.SelLabel(false, doc));
    EXPECT_EQ(doc.SheetSettings.이름, QStringLiteral("ZZ-2X8"));
    EXPECT_EQ(doc.SheetSettings.Cols, 8);
    EXPECT_TRUE(doc.SheetSettings.방향);
}

TEST(frmSelLabel, TemplatesAreListedByNameAndPreviewedAsDesigned) {
    Dialog d;
    size_t framesRendered = 0;
    // The design window paints the design with the renderer; here a red label stands for it.
    d.dlg.SetLabelRenderer([&framesRendered](const LabelDocument& design) {
        framesRendered = design.Frames.size();
        QImage label(64, 38, QImage::Format_RGB32);
        label.fill(QColor(255, 0, 0));
        return label;
    });
    int redPixels = 0, bluePixels = 0;
    QStringList names;
    QTimer::singleShot(0, &d.dlg, [&] {
        for (int i = 0; i < d.dlg.lstPset->count(); ++i) names << d.dlg.lstPset->item(i)->text();
        // Gives the preview room if layout has left it narrow, so the red label covers more than
        // 100 pixels.
        if (d.dlg.picLabel->width() < 50) d.dlg.picLabel->resize(300, 300);
        const QImage preview = d.dlg.picLabel->Render();
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                const QColor c = preview.pixelColor(x, y);
                redPixels += c == QColor(255, 0, 0);
                // Strongly blue pixels (blue above 200, red and green below 80) would be something
                // drawn over the design; the test expects none.
                bluePixels += c.blue() > 200 && c.red() < 80 && c.green() < 80;
            }
        if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
            d.dlg.grab().save(dir + QStringLiteral("/template-chooser.png"));
        d.dlg.Accept();
    });
    // Template entries are listed without the .ald extension, but the returned path names the file
    // with it.
    const QString path = d.dlg.SelTemplate(kTemplateAddress);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("주소용-기본"));
    for (const QString& name : names)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".ald"))) << name.toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("주소용-기본.ald"));
    EXPECT_GT(framesRendered, 0u);
    EXPECT_GT(redPixels, 100);
    // The sheet's cell count is not written over the design's labels.
    EXPECT_EQ(bluePixels, 0);
}

TEST(frmSelLabel, WholeSheetKindsCannotBeTurnedAndShapesComeAlong) {
    Dialog d;
    d.dlg.setPSet();
    ASSERT_GE(d.selectPreset(QStringLiteral("POST-A4-4")), 0);
    // POST-A4-4 and ENV-DL disable both the direction and type boxes; AV-7160 leaves direction
    // enabled with type index 0.
    EXPECT_FALSE(d.dlg.cboDirect->isEnabled());
    EXPECT_FALSE(d.dlg.cboType->isEnabled());
    ASSERT_GE(d.selectPreset(QStringLiteral("ENV-DL")), 0);
    EXPECT_FALSE(d.dlg.cboDirect->isEnabled());
    ASSERT_GE(d.selectPreset(QStringLiteral("AV-7160")), 0);
    EXPECT_TRUE(d.dlg.cboDirect->isEnabled());
    EXPECT_EQ(d.dlg.cboType->currentIndex(), 0);

    LabelDocument doc;
    QTimer::singleShot(0, &d.dlg, [&] {
        d.selectPreset(QStringLiteral("POST-A4-4"));
        d.dlg.Accept();
    });
    // Accepting a whole-sheet preset brings its shapes into the document as well: 8 of them for
    // POST-A4-4.
    ASSERT_TRUE(d.dlg.SelLabel(true, doc));
    EXPECT_EQ(doc.SheetSettings.형식, 7);
    EXPECT_EQ(doc.SheetShapes.size(), 8u);
}

TEST(frmSelLabel, DeleteOnlyUserSheets) {
    Dialog d;
    d.dlg.setPSet();
    // The single Ok answers the confirmation. The preset current after setPSet is not a user
    // sheet, so a second message refuses the deletion; that makes two messages shown.
    d.ui.answers = {Interaction::Answer::Ok};
    d.dlg.Delete();
    ASSERT_EQ(d.ui.shown.size(), 2u);
    EXPECT_EQ(d.ui.shown[0].text, QStringLiteral("선택된 라벨 정보를 삭제하시겠습니까?"));
    EXPECT_EQ(d.ui.shown[1].text, QStringLiteral("사용자정의 라벨 규격만 삭제할 수 있습니다."));
    EXPECT_EQ(d.ui.shown[1].title, QStringLiteral("라벨 규격 삭제"));

    SheetCatalogue c(d.env);
    c.Open();
    SheetCatalogue::NewSheet s;
    s.name = QStringLiteral("내 라벨");
    s.values = QStringList{"210", "297", "10", "10", "1", "1", "190", "277", "0", "0"};
    // The ten values fill the new sheet's fields in the catalogue's order; AddUserSheet returns 0
    // here.
    ASSERT_EQ(c.AddUserSheet(s), 0);
    d.dlg.setPSet();
    // The last style entry lists the user sheets, here the one just added, so Delete now removes
    // it from both the list and the user database.
    d.dlg.cboStyle->setCurrentIndex(d.dlg.cboStyle->count() - 1);
    ASSERT_EQ(d.dlg.lstPset->count(), 1);
    d.ui.answers = {Interaction::Answer::Ok};
    d.dlg.Delete();
    EXPECT_EQ(d.dlg.lstPset->count(), 0);
    EXPECT_EQ(Database::Open(d.env.UserMdbPath())
                  ->QueryValue(QStringLiteral("SELECT count(*) FROM LabelPset0"))
                  .toInt(),
              0);
}

TEST(frmSelLabel, MissingSystemDatabaseIsReported) {
    Dialog d;
    // With the system database gone, setPSet reports one error that starts with the path, and
    // leaves the list empty.
    QFile::remove(d.env.WlMdbPath());
    d.dlg.setPSet();
    ASSERT_EQ(d.ui.shown.size(), 1u);
    EXPECT_EQ(d.ui.shown[0].text,
              d.env.WlMdbPath() +
                  QStringLiteral("파일을 찾을 수 없습니다.\r\n프로그램을 다시 설치해야 합니다."));
    EXPECT_EQ(d.ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_EQ(d.dlg.lstPset->count(), 0);
}

TEST(frmSelLabel, PreviewsLookRight) {
    Dialog d;
    d.dlg.setPSet();
    // Each preview must be more than half pure white (lightness 255) and have more dark pixels
    // (lightness below 64) than twice its height. For a 300-pixel-high box that means over 600
    // dark pixels, roughly two full-height outlines.
    for (const char* name : {"AV-7160", "CD-2UP-OVL", "POST-A4-4"}) {
        ASSERT_GE(d.selectPreset(QLatin1String(name)), 0) << name;
        const QImage img = d.dlg.picLabel->Render();
        if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
            img.save(qEnvironmentVariable("TAVLO_SHOTS") +
                     QStringLiteral("/preset-%1.png").arg(QLatin1String(name)));
        // Most of the box is the white page; cells are outlined in black.
        int white = 0, dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int l = img.pixelColor(x, y).lightness();
                white += l == 255;
                dark += l < 64;
            }
        EXPECT_GT(white, img.width() * img.height() / 2) << name;
        EXPECT_GT(dark, img.height() * 2) << name;
    }
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS")) {
        d.dlg.resize(820, 560);
        d.dlg.grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/frmSelLabel.png"));
    }
}

// At 200 % on a 1,600 × 1,000 screen the dialog has about 800 × 470 points: it fits, buttons and
// all, with the preview drawn smaller; and it opens within the screen it is on.
TEST(frmSelLabel, FitsASmallScreenWithItsButtons) {
    Dialog d;
    SettingsStore settings(d.pf.file(QStringLiteral("settings.ini")));
    // Placement is read from and written to the ini file in the test folder, which the second
    // dialog below reuses.
    d.dlg.RememberPlacement(settings);
    d.dlg.setPSet();
    const QSize small(800, 470);
    // The smallest size the layout asks for must fit within 800 × 470 before the dialog is forced
    // to that size.
    const QSize least = d.dlg.minimumSizeHint();
    EXPECT_LE(least.width(), small.width());
    EXPECT_LE(least.height(), small.height());
    d.dlg.resize(small);
    d.dlg.show();
    QApplication::processEvents();
    // Each button's top-left corner is mapped into dialog coordinates, so its whole rectangle can
    // be checked against the dialog's.
    for (const QWidget* b : {(QWidget*)d.dlg.cmdOK, (QWidget*)d.dlg.cmdCancel}) {
        const QRect inDialog(b->mapTo(&d.dlg, QPoint()), b->size());
        EXPECT_TRUE(d.dlg.rect().contains(inDialog)) << b->objectName().toStdString();
    }
    EXPECT_LT(d.dlg.picLabel->height(), 300);
    // The preview still shows the page: most of it white.
    const QImage img = d.dlg.picLabel->Render();
    int white = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) white += img.pixelColor(x, y).lightness() == 255;
    EXPECT_GT(white, img.width() * img.height() / 4);
    d.dlg.hide();

    // Opened for a choice: within the available area of its screen, a size stored for a larger
    // screen notwithstanding.
    settings.Write(QStringLiteral("Window"), QStringLiteral("frmSelLabel"),
                   QStringLiteral("0,0,1720,1200"));
    // This dialog starts from a stored placement of 1720 × 1200, larger than the small screen it
    // must fit.
    frmSelLabel second(d.env, d.ui);
    second.RememberPlacement(settings);
    QRect frame;
    // Measured once the window, shown, has its frame and has been fitted again.
    QTimer::singleShot(0, &second, [&] {
        // Two nested zero-delay timers put the measurement one turn of the event loop after
        // showing. By then the window has its frame and has been fitted to its screen.
        QTimer::singleShot(0, &second, [&] {
            frame = second.frameGeometry();
            second.reject();
        });
    });
    LabelDocument doc;
    second.SelLabel(false, doc);
    const QRect available = second.screen()->availableGeometry();
    // The frame, title bar included, must lie within the screen area left free by panels and task
    // bars.
    EXPECT_TRUE(available.contains(frame)) << frame.width() << "x" << frame.height();
}
