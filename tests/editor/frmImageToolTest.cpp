/*
 * Tests the picture dialog frmImageTool by calling its public members directly. Fill sets the
 * dialog up from a frame; the tests then work its folder and file lists, options, preview and
 * scanner, and after Accept read Result, ResultCont and ResultTag. A ProgramContext supplies the
 * message sink c.ui, whose recorded texts and icons are checked, and the settings. The stored
 * picture folder in those settings seeds the dialog and is written back on OK. The last two tests
 * open the dialog modally from the design window, so a zero-delay timer answers it from inside the
 * modal loop.
 */
#include "PrivateSaneConfig.h"
#include "ProgramContext.h"
#include "app/Messages.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/PropertyBand.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"
#include "editor/frmImageTool.h"
#include "scan/ImageSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A folder of pictures: a.bmp (40 × 30), c.JPG (600 × 450), a text file, a PNG (not offered), a
// FIFO named like a picture, and a sub-folder with s.bmp.
struct PictureFolder {
    // Members initialise in declaration order, so dir exists before path reads it; the folder and
    // everything in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path = dir.path();
    PictureFolder() {
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::red);
        small.save(file(QStringLiteral("a.bmp")));
        QImage large(600, 450, QImage::Format_RGB32);
        large.fill(Qt::blue);
        // The format is named explicitly, so the file is JPEG whatever the case of its suffix.
        large.save(file(QStringLiteral("c.JPG")), "JPEG");
        // Same content as c.JPG, so only its kind keeps it out of the file list.
        large.save(file(QStringLiteral("x.png")));
        QFile t(file(QStringLiteral("note.txt")));
        // Opening for writing is enough to create the empty text file.
        t.open(QIODevice::WriteOnly);
        // A named pipe with a picture suffix: listing must skip it by type, because reading a FIFO
        // with no writer would block.
        mkfifo(QFile::encodeName(file(QStringLiteral("pipe.bmp"))).constData(), 0600);
        // The sub-folder feeds dirFolder and gives the edited-frame test a picture outside the top
        // folder.
        QDir(path).mkdir(QStringLiteral("sub"));
        small.save(file(QStringLiteral("sub/s.bmp")));
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

QStringList items(const QListWidget* list) {
    QStringList out;
    // Texts are trimmed so that padding in the list items does not affect the comparisons.
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().trimmed();
    return out;
}

// An image source that always fails.
struct BrokenScanner : ImageSource {
    // Both overrides write through error without a null check, so callers must pass a valid
    // pointer.
    std::vector<Device> Devices(QString* error) override {
        *error = QStringLiteral("I/O error");
        return {};
    }
    QImage Acquire(const QString&, QString* error) override {
        *error = QStringLiteral("I/O error");
        return {};
    }
};

void shoot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    // Saves a screenshot only when the variable names a folder; otherwise nothing is written.
    if (!dir.isEmpty()) w.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name));
}

}  // namespace

TEST(frmImageTool, OpensOnTheRememberedFolderAndReturnsTheChosenFile) {
    ProgramContext c;
    PictureFolder pics;
    // The remembered folder is where Fill opens the lists.
    c.settings.Write(Settings::PicturePath, QStringLiteral("Path"), pics.path);
    // An empty list choice leaves the field option disabled; a null source means no scanner.
    frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), {}, nullptr);
    dlg.show();
    dlg.Fill(101, QString(), 0, false);
    EXPECT_EQ(dlg.Folder(), pics.path);
    // Pictures in any letter case; no FIFO, no other kinds.
    EXPECT_EQ(items(dlg.filFile), QStringList({QStringLiteral("a.bmp"), QStringLiteral("c.JPG")}));
    EXPECT_TRUE(items(dlg.dirFolder).contains(QStringLiteral("sub")));
    EXPECT_TRUE(dlg.chkDesignOnly->isChecked());
    EXPECT_TRUE(dlg.optFit[1]->isChecked());
    EXPECT_TRUE(dlg.optFile->isChecked());
    EXPECT_FALSE(dlg.optField->isEnabled());  // no list open
    EXPECT_FALSE(dlg.lstField->isEnabled());

    // OK without a previewed picture: 12659, the dialog stays.
    dlg.Accept();
    // Accept reports through the message sink with an error icon and leaves the result empty.
    EXPECT_EQ(c.ui.lastText(), wlGetText(2659));
    EXPECT_EQ(c.ui.shown.back().icon, Interaction::Icon::Error);
    EXPECT_TRUE(dlg.Result().isEmpty());

    // A large picture is scaled down into the box, which shows a border.
    ASSERT_TRUE(dlg.SelectFile(QStringLiteral("c.jpg")));
    // At 600 × 450 the picture is larger than the box, so it is shrunk to fit inside the contents
    // rectangle.
    EXPECT_TRUE(dlg.picPreview->Scaled());
    EXPECT_TRUE(dlg.picPreview->contentsRect().contains(dlg.picPreview->PictureRect()));
    dlg.optFit[2]->setChecked(true);
    dlg.chkDesignOnly->setChecked(false);
    // The setting is overwritten just before OK, so reading pics.path afterwards proves that
    // Accept stores the current folder.
    c.settings.Write(Settings::PicturePath, QStringLiteral("Path"), QStringLiteral("/"));
    dlg.Accept();
    EXPECT_EQ(dlg.Result(), QStringLiteral("File"));
    EXPECT_EQ(dlg.ResultCont(), pics.file(QStringLiteral("c.JPG")));
    // For a file, ResultTag follows the chosen fit option (2 here), not the 101 passed to Fill.
    EXPECT_EQ(dlg.ResultTag(), 2);
    EXPECT_EQ(c.settings.Read(Settings::PicturePath, QStringLiteral("Path")), pics.path);
}

TEST(frmImageTool, EditedFramesOpenOnTheirFileOrField) {
    ProgramContext c;
    PictureFolder pics;
    ListFieldChoice list{true,
                         QStringLiteral("주소.adb"),
                         {QStringLiteral("이름"), QStringLiteral("사진"), QStringLiteral("경로")}};
    {
        // An edited file picture: its folder, its file selected and previewed.
        frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), list, nullptr);
        // An edited frame opens on the folder of its file, with that file selected.
        dlg.Fill(0, pics.file(QStringLiteral("sub/s.bmp")), 0, true);
        EXPECT_EQ(dlg.Folder(), pics.file(QStringLiteral("sub")));
        ASSERT_TRUE(dlg.filFile->currentItem());
        EXPECT_EQ(dlg.filFile->currentItem()->text(), QStringLiteral("s.bmp"));
        // At 40 × 30 the picture fits the box, so it is shown unscaled.
        EXPECT_FALSE(dlg.picPreview->Scaled());
        EXPECT_TRUE(dlg.optField->isEnabled());
        EXPECT_FALSE(dlg.lstField->isEnabled());  // only with the field option
        dlg.Accept();
        EXPECT_EQ(dlg.Result(), QStringLiteral("File"));
    }
    {
        // A folder that is gone: the root folder.
        frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), list, nullptr);
        // A Windows path whose folder does not exist here falls back to the root folder.
        dlg.Fill(0, QStringLiteral("C:\\사진\\로고.bmp"), 0, true);
        EXPECT_EQ(dlg.Folder(), QDir::rootPath());
    }
    {
        // Linked to a field: that option and field; OK returns the chosen field.
        frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), list, nullptr);
        // Content naming a list field, with tag 100, opens with the field option checked and that
        // field selected.
        dlg.Fill(100, QStringLiteral("사진"), 1, true);
        EXPECT_TRUE(dlg.optField->isChecked());
        EXPECT_TRUE(dlg.lstField->isEnabled());
        ASSERT_TRUE(dlg.lstField->currentItem());
        EXPECT_EQ(dlg.lstField->currentItem()->text(), QStringLiteral("사진"));
        EXPECT_TRUE(dlg.chkDesignOnly->isChecked());
        // Row 2 is "경로"; Result and ResultCont both carry the field name, while the tag stays 100.
        dlg.lstField->setCurrentRow(2);
        dlg.Accept();
        EXPECT_EQ(dlg.Result(), QStringLiteral("경로"));
        EXPECT_EQ(dlg.ResultCont(), QStringLiteral("경로"));
        EXPECT_EQ(dlg.ResultTag(), 100);
    }
    {
        // The field option without a field chosen stays open.
        frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), list, nullptr);
        dlg.Fill(0, QString(), 0, false);
        dlg.optField->setChecked(true);
        EXPECT_TRUE(dlg.lstField->isEnabled());
        // Clearing the row leaves the field option with no field chosen.
        dlg.lstField->setCurrentRow(-1);
        dlg.Accept();
        EXPECT_TRUE(dlg.Result().isEmpty());
        EXPECT_EQ(c.ui.lastText(), wlGetText(8021));
        // A folder that cannot be read: the reason, and the lists stay.
        const QString before = dlg.Folder();
        // ChangeFolder returns false for a missing folder and keeps the current one.
        EXPECT_FALSE(dlg.ChangeFolder(pics.file(QStringLiteral("없는폴더"))));
        EXPECT_EQ(dlg.Folder(), before);
        EXPECT_TRUE(c.ui.lastText().contains(QStringLiteral("없는폴더")));
        EXPECT_EQ(c.ui.shown.back().icon, Interaction::Icon::Error);
    }
}

TEST(frmImageTool, ThePreviewIsDraggedWithinItsBox) {
    ProgramContext c;
    PictureFolder pics;
    c.settings.Write(Settings::PicturePath, QStringLiteral("Path"), pics.path);
    frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), {}, nullptr);
    dlg.show();
    dlg.Fill(0, QString(), 0, false);
    ASSERT_TRUE(dlg.SelectFile(QStringLiteral("a.bmp")));
    PicturePreview* box = dlg.picPreview;
    const QRect start = box->PictureRect();
    EXPECT_EQ(start.size(), QSize(40, 30));  // natural size at 96 dpi
    // Centred within 2 pixels, which allows for rounding when the spare space is odd.
    EXPECT_LE((start.center() - box->contentsRect().center()).manhattanLength(), 2);
    // sendEvent delivers synchronously, so PictureRect can be checked straight after each event.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(box->mapToGlobal(at)), button, held, {});
        QApplication::sendEvent(box, &e);
    };
    const QPoint grab = start.center();
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // A move with the button held shifts the picture by exactly the mouse offset.
    send(QEvent::MouseMove, grab + QPoint(-20, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->PictureRect().topLeft(), start.topLeft() + QPoint(-20, 10));
    // A huge move left and down is clamped: the left and bottom edges stop at the box's contents
    // edges.
    send(QEvent::MouseMove, grab + QPoint(-5000, 5000), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box->PictureRect().left(), box->contentsRect().left());
    EXPECT_EQ(box->PictureRect().bottom(), box->contentsRect().bottom());
    send(QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
    // Selecting the large picture again only sets up the screenshot.
    ASSERT_TRUE(dlg.SelectFile(QStringLiteral("c.JPG")));
    shoot(dlg, "frmImageTool.png");
}

TEST(frmImageTool, ScansAreSavedUnderTheFirstFreeNameAndSelected) {
    // Kept alive for the whole test; the devices it expects, such as test:1, come from the SANE
    // test backend.
    PrivateSaneConfig sane;
    ProgramContext c;
    QTemporaryDir folder;
    c.settings.Write(Settings::PicturePath, QStringLiteral("Path"), folder.path());
    const std::unique_ptr<ImageSource> scanner = MakeSaneImageSource();
    frmImageTool dlg(c.ui, c.settings, c.env.Paths.ProgramFolder(), {}, scanner.get());
    dlg.Fill(0, QString(), 0, false);
    // The source chosen from the devices found.
    c.ui.choices = {QStringLiteral("1")};
    dlg.SelectSource();
    ASSERT_EQ(c.ui.choosers.size(), 1u);
    EXPECT_EQ(c.ui.choosers[0].items.size(), 2);
    EXPECT_EQ(c.settings.Read(QStringLiteral("Scanner"), QStringLiteral("Device")),
              QStringLiteral("test:1"));
    // Scanning twice into an empty folder: 000, then 001, each selected.
    for (const char* name : {"Scaned000.bmp", "Scaned001.bmp"}) {
        dlg.Scan();
        ASSERT_TRUE(dlg.filFile->currentItem()) << c.ui.lastText().toStdString();
        EXPECT_EQ(dlg.filFile->currentItem()->text(), QString::fromLatin1(name));
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // "BM" is the BMP file signature, so each scan was saved as BMP.
        EXPECT_TRUE(f.read(2) == "BM");
    }
    // No message was shown during the selection or either scan.
    EXPECT_TRUE(c.ui.shown.empty());
    dlg.Accept();
    EXPECT_EQ(dlg.ResultCont(), folder.filePath(QStringLiteral("Scaned001.bmp")));

    // Every name taken: said so, nothing scanned or overwritten.
    for (int n = 2; n < 1000; ++n)
        QFile(folder.filePath(QStringLiteral("Scaned%1.bmp").arg(n, 3, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    dlg.ChangeFolder(folder.path());
    dlg.Scan();
    EXPECT_EQ(c.ui.lastText(), wlGetText(9146));
    // Scaned999 still has size 0, so no scan overwrote it.
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Scaned999.bmp"))).size(), 0);

    // No scanner, or a failing one: 12660.
    for (ImageSource* source : std::initializer_list<ImageSource*>{nullptr, new BrokenScanner}) {
        std::unique_ptr<ImageSource> owned(source);
        QTemporaryDir empty;
        frmImageTool other(c.ui, c.settings, c.env.Paths.ProgramFolder(), {}, source);
        other.Fill(0, QString(), 0, false);
        other.ChangeFolder(empty.path());
        // Clearing first makes the count cover only SelectSource and Scan, each of which reports
        // one error.
        c.ui.shown.clear();
        other.SelectSource();
        other.Scan();
        ASSERT_EQ(c.ui.shown.size(), 2u);
        for (const auto& s : c.ui.shown) {
            EXPECT_EQ(s.text, wlGetText(2660));
            EXPECT_EQ(s.icon, Interaction::Icon::Error);
        }
        // A failed scan writes no file.
        EXPECT_TRUE(QDir(empty.path()).isEmpty());
    }
}

// The whole way in the design window: the picture tool drawn on the work area opens the dialog,
// a scan from the SANE test backend is chosen, and the new frame holds it.
TEST(frmImageTool, AScanBecomesANewPictureFrame) {
    PrivateSaneConfig sane;
    ProgramContext c;
    QTemporaryDir folder;
    c.env.NoLoadMode = true;
    c.settings.Write(Settings::PicturePath, QStringLiteral("Path"), folder.path());
    // Stores the device that SelectSource would otherwise record, so this scan uses test:0.
    c.settings.Write(QStringLiteral("Scanner"), QStringLiteral("Device"), QStringLiteral("test:0"));
    LabelDocument doc;
    frmDesign w{doc, c.env, c.settings, c.recent, c.ui};
    w.StartUp(nullptr, false);
    w.SetDesign();
    w.resize(900, 640);
    w.show();
    bool answered = false;
    // Runs once the modal dialog's event loop starts inside CreateFrame; without a modal
    // frmImageTool it returns and answered stays false.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmImageTool*>(QApplication::activeModalWidget());
        if (!dlg) return;
        dlg->Scan();
        shoot(*dlg, "frmImageTool-scanned.png");
        dlg->Accept();
        answered = true;
    });
    DesignEditor& ed = w.Editor();
    ed.CurrentTool = kFramePicture;
    ed.DragStart = {300, 300};
    // A drag from (300, 300) to (2300, 1800) with the picture tool gives the new frame's
    // rectangle.
    ed.DragNow = {2300, 1800};
    // CreateFrame blocks on the dialog until the timer accepts it.
    ASSERT_TRUE(ed.CreateFrame());
    EXPECT_TRUE(answered);
    ASSERT_EQ(doc.Frames.size(), 1u);
    const FrameRecord& f = doc.Frames[0];
    EXPECT_EQ(f.Type, kFramePicture);
    // Cont records the scanned file's path, while the picture itself is embedded in the frame as
    // BMP.
    EXPECT_EQ(f.Cont, folder.filePath(QStringLiteral("Scaned000.bmp")));
    EXPECT_EQ(PictureSourceOf(f), kPictureEmbedded);
    EXPECT_EQ(f.Pic.format(), QStringLiteral("BMP"));
    EXPECT_EQ(f.Pic.toImage().size(), QSize(157, 196));
    EXPECT_TRUE(doc.DesignChanged);
}

// "그림 가져오기..." on the property band chooses the picture of the selected picture frame again,
// after one undo snapshot.
TEST(frmImageTool, ThePropertyBandReplacesTheSelectedFramesPicture) {
    ProgramContext c;
    PictureFolder pics;
    c.env.NoLoadMode = true;
    LabelDocument doc;
    frmDesign w{doc, c.env, c.settings, c.recent, c.ui};
    w.StartUp(nullptr, false);
    FrameRecord old;
    old.Type = kFramePicture;
    old.Left = 300;
    old.Top = 300;
    old.Width = 1500;
    old.Height = 900;
    old.Cont = pics.file(QStringLiteral("sub/s.bmp"));
    // The frame starts with s.bmp as both its path and its picture.
    old.Pic = Picture::ReadFile(old.Cont);
    doc.Frames = {old};
    w.SetDesign();
    w.show();
    w.Editor().SelectOnly(0);
    w.tbProperty->ShowPropertyBar();
    // Selecting the only picture frame and showing the property bar makes the picture section
    // visible.
    ASSERT_TRUE(w.tbProperty->fraPicture->isVisible());
    QString openedOn;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmImageTool*>(QApplication::activeModalWidget());
        if (!dlg) return;
        // Records the file the dialog opened on before the folder is changed.
        openedOn = dlg->filFile->currentItem() ? dlg->filFile->currentItem()->text() : QString();
        dlg->ChangeFolder(pics.path);
        dlg->SelectFile(QStringLiteral("a.bmp"));
        dlg->optFit[2]->setChecked(true);
        dlg->Accept();
    });
    // Reset so that the check after the click proves the replacement set it.
    doc.DesignChanged = false;
    w.tbProperty->cmdTbGetPic->click();
    EXPECT_EQ(openedOn, QStringLiteral("s.bmp"));
    const FrameRecord& f = doc.Frames[0];
    EXPECT_EQ(f.Cont, pics.file(QStringLiteral("a.bmp")));
    // The third fit option, optFit[2], becomes kFitKeepProportions.
    EXPECT_EQ(PictureFitMode(f), kFitKeepProportions);
    EXPECT_EQ(f.Pic.toImage().size(), QSize(40, 30));
    EXPECT_TRUE(doc.DesignChanged);
    ASSERT_TRUE(w.Editor().mTakeUndo());
    // Undo brings back s.bmp, so a snapshot was taken before the picture was replaced.
    EXPECT_EQ(doc.Frames[0].Cont, pics.file(QStringLiteral("sub/s.bmp")));
}
