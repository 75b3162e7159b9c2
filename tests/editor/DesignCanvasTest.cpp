// The design window's work area driven with mouse and key events, checked on the document.

#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/DesignFile.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"
#include "editor/frmReduceRatio.h"
#include "render/LabelPainter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

FrameRecord frame(qint16 type, float left, float top, float width, float height, qint16 tag = 0) {
    FrameRecord f;
    f.Type = type;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = tag;
    return f;
}

struct AnsweringDialogs : FrameDialogs {
    QString barcode = QStringLiteral("8801234567893");
    bool GetBarCode(FrameRecord& f) override {
        f.Tag = 9;
        f.Cont = barcode;
        return !barcode.isEmpty();
    }
    QString GetPostCode() override { return QStringLiteral("123-456"); }
    std::optional<SerialCode> GetSerialNum() override { return std::nullopt; }
    QString GetDateTime() override { return {}; }
};

// The design window on a 64 × 38.1 mm label; at 100 % one pixel is 15 twips.
struct Window {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ScriptedInteraction ui;
    LabelDocument doc;
    AnsweringDialogs dialogs;
    frmDesign w{doc, env, settings, recent, ui};

    explicit Window(std::vector<FrameRecord> frames = {}) {
        env.NoLoadMode = true;
        w.FitOpenedDesigns = false;  // the gestures aim at pixels of 100 %
        w.StartUp(nullptr, false);
        doc.Frames = std::move(frames);
        w.SetDesign();
        w.SetFrameDialogs(&dialogs);
        w.resize(900, 640);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    DesignEditor& ed() { return w.Editor(); }
    QWidget* canvas() { return w.picWork; }
    QPoint at(QPointF twips) { return w.picWork->ToPixels(twips).toPoint(); }

    static void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(target, &e);
    }
    void drag(QWidget* target, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {},
              Qt::MouseButton button = Qt::LeftButton) {
        send(target, QEvent::MouseButtonPress, from, button, button, mods);
        for (int i = 1; i <= 4; ++i)
            send(target, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, button, mods);
        send(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
    }
    // A handle held at its centre and dragged by `by` pixels; each move is given relative to the
    // handle where it stands at that moment, as a grabbed widget receives them.
    void dragHandle(QWidget* handle, QPoint by) {
        const QPoint start = handle->mapToGlobal(QPoint(3, 3));
        send(handle, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(handle, QEvent::MouseMove, handle->mapFromGlobal(start + by * i / 4), Qt::NoButton,
                 Qt::LeftButton);
        send(handle, QEvent::MouseButtonRelease, handle->mapFromGlobal(start + by), Qt::LeftButton,
             Qt::NoButton);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        drag(canvas(), p, p, mods, button);
    }
    QRectF rect(int i) const {
        const FrameRecord& f = doc.Frames[size_t(i)];
        return {f.Left, f.Top, f.Width, f.Height};
    }
    void typeZoom(const QString& text) {
        w.cboReduce->lineEdit()->selectAll();
        QTest::keyClicks(w.cboReduce->lineEdit(), text);
        QTest::keyClick(w.cboReduce->lineEdit(), Qt::Key_Return);
    }
};

}  // namespace

TEST(DesignCanvas, DraggingAFrameMovesItWithoutRepaintingFrames) {
    Window t({frame(kFrameRect, 1500, 750, 750, 750, 2), frame(kFrameText, 300, 300, 600, 300)});
    t.ed().Snapping = false;  // exact pixel steps; snapping has a test of its own
    t.click(t.at({2000, 1000}));
    EXPECT_EQ(t.ed().wlCurObj, 0);
    // The handles stand on the corners and edge middles of the selected frame.
    EXPECT_TRUE(t.w.picWork->lblHndl[2]->isVisible());
    EXPECT_EQ(t.w.picWork->lblHndl[2]->pos(), QPoint(100 - 3, 50 - 3));
    EXPECT_EQ(t.w.picWork->lblHndl[6]->pos(), QPoint(150 - 3, 100 - 3));
    EXPECT_EQ(t.w.picWork->lblHndl[6]->cursor().shape(), Qt::SizeFDiagCursor);

    const qint64 paints = t.w.picWork->FramePaints();
    const QPoint from = t.at({2000, 1000});
    Window::send(t.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 50; ++i)
        Window::send(t.canvas(), QEvent::MouseMove, from + QPoint(i, i / 2), Qt::NoButton,
                     Qt::LeftButton);
    EXPECT_EQ(t.w.picWork->FramePaints(), paints);  // only the outlines follow the pointer
    t.w.picWork->repaint();                         // exposing shows the kept image
    EXPECT_EQ(t.w.picWork->FramePaints(), paints);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(1500, 750));
    Window::send(t.canvas(), QEvent::MouseButtonRelease, from + QPoint(50, 25), Qt::LeftButton,
                 Qt::NoButton);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(1500 + 750, 750 + 375));
    EXPECT_TRUE(t.doc.DesignChanged);
    EXPECT_EQ(t.w.picWork->lblHndl[2]->pos(), QPoint(150 - 3, 75 - 3));
    // The kept image shows the frame at its new place: its top-left corner is black now.
    EXPECT_EQ(t.w.picWork->Image().pixelColor(150, 75), QColor(Qt::black));

    // Ctrl+Z takes the move back; the command is then still there to redo it.
    ASSERT_TRUE(t.w.mnu_Undo->isEnabled());
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(1500, 750));
    EXPECT_EQ(t.ed().wlCurObj, -1);
    EXPECT_FALSE(t.w.picWork->lblHndl[2]->isVisible());
}

TEST(DesignCanvas, ToolsKeysAndEditCommands) {
    Window t;
    EXPECT_FALSE(t.w.mnu_Undo->isEnabled());
    EXPECT_FALSE(t.w.mnu_Delete->isEnabled());
    t.ed().CurrentTool = kFrameEllipse;
    t.drag(t.canvas(), QPoint(20, 20), QPoint(120, 80));
    ASSERT_EQ(t.doc.Frames.size(), 1u);
    // The right edge, released a pixel short of the label's middle, snaps onto it.
    EXPECT_EQ(t.rect(0), QRectF(300, 300, 1514, 900));
    EXPECT_EQ(t.ed().CurrentTool, 0);
    EXPECT_TRUE(t.w.mnu_Delete->isEnabled());

    // Arrow keys step a millimetre; Ctrl five.
    t.canvas()->setFocus();
    QTest::keyClick(t.canvas(), Qt::Key_Right);
    QTest::keyClick(t.canvas(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(357, 300 + 285));

    // Copy, paste twice, delete the selection with the Del key.
    QTest::keyClick(&t.w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(t.w.mnu_Paste->isEnabled());
    QTest::keyClick(&t.w, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&t.w, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(t.doc.Frames.size(), 3u);
    EXPECT_EQ(t.rect(2), QRectF(0, 0, 1514, 900));
    t.click(t.at({1000, 1000}));  // frame 0, which lies apart from the pasted ones at the corner
    EXPECT_EQ(t.ed().wlCurObj, 0);
    QTest::keyClick(&t.w, Qt::Key_Delete);
    ASSERT_EQ(t.doc.Frames.size(), 2u);
    EXPECT_EQ(t.rect(0), QRectF(0, 0, 1514, 900));

    // A rubber band over both, then select next.
    t.drag(t.canvas(), QPoint(230, 130), QPoint(50, 30));
    EXPECT_TRUE(t.ed().MultiSelect);
    EXPECT_EQ(t.ed().SelectedFrames().size(), 2u);
    EXPECT_FALSE(t.w.picWork->lblHndl[0]->isVisible());
    t.w.mnu_SelNext->trigger();
    EXPECT_FALSE(t.ed().MultiSelect);

    // Opening a design empties the undo buffer.
    const QString other = t.folder.file(QStringLiteral("Data/other.ald"));
    DesignFile::Write(LabelDocument(), other);
    t.doc.DesignChanged = false;
    ASSERT_TRUE(t.w.Storage().OpenDesign(other, false));
    EXPECT_TRUE(t.doc.Frames.empty());
    EXPECT_FALSE(t.w.mnu_Undo->isEnabled());
    EXPECT_TRUE(t.w.mnu_Paste->isEnabled());  // the frame clipboard stays
}

TEST(DesignCanvas, ResizingWithAHandle) {
    Window t({frame(kFrameRect, 1500, 750, 750, 750, 2)});
    t.ed().Snapping = false;  // exact pixel steps; snapping has a test of its own
    t.click(t.at({2000, 1000}));
    QWidget* handle = t.w.picWork->lblHndl[6];
    ASSERT_TRUE(handle->isVisible());
    // The handle is held at its centre and dragged 30 pixels right and 20 down.
    t.dragHandle(handle, QPoint(30, 20));
    EXPECT_EQ(t.rect(0), QRectF(1500, 750, 750 + 450, 750 + 300));
    EXPECT_EQ(handle->pos(), QPoint(180 - 3, 120 - 3));
    // Locked: the handle does nothing.
    t.w.mnu_LockDesign->trigger();
    t.dragHandle(handle, QPoint(-30, -20));
    EXPECT_EQ(t.rect(0), QRectF(1500, 750, 1200, 1050));
    // A press on the grey frame around the label ends the selection.
    QWidget* grey = t.w.picBorder->viewport();
    Window::send(grey, QEvent::MouseButtonPress, QPoint(600, 400), Qt::LeftButton, Qt::LeftButton);
    Window::send(grey, QEvent::MouseButtonRelease, QPoint(600, 400), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(t.ed().wlCurObj, -1);
    EXPECT_TRUE(t.ed().SelectedFrames().empty());
    EXPECT_FALSE(handle->isVisible());
}

TEST(DesignCanvas, FrameMenuAndInsertMenu) {
    Window t({frame(kFrameRect, 1500, 750, 1500, 750, 0)});
    t.click(t.at({1500, 1000}), {}, Qt::RightButton);  // on the border of the unfilled rectangle
    ASSERT_TRUE(t.w.popFrame->isVisible());
    QStringList captions;
    for (QAction* a : t.w.popFrame->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("삭제"), QStringLiteral("편집"),
                                     QStringLiteral("앞으로 보내기"), QStringLiteral("뒤로 보내기"),
                                     QStringLiteral("직사각형"), QStringLiteral("정사각형"),
                                     QStringLiteral("직사각형(채우기)"),
                                     QStringLiteral("정사각형(채우기)")}));
    t.w.popFrame->findChild<QAction*>(QStringLiteral("pop_Style2"))->trigger();
    t.w.popFrame->hide();
    EXPECT_EQ(t.doc.Frames[0].Tag, 2);

    t.w.mnu_Obj[3]->trigger();  // barcode, through the answered dialog
    ASSERT_EQ(t.doc.Frames.size(), 2u);
    EXPECT_EQ(t.doc.Frames[1].Cont, QStringLiteral("8801234567893"));
    EXPECT_NEAR(t.rect(1).left(), 3628.0 / 3, 0.5);
    EXPECT_EQ(t.ed().wlCurObj, 1);
    t.dialogs.barcode.clear();
    t.w.mnu_Obj[3]->trigger();  // cancelled
    EXPECT_EQ(t.doc.Frames.size(), 2u);
}

TEST(DesignCanvas, CopyToAllLabelsFromTheFrameMenu) {
    Window t;
    SheetSettings& s = t.doc.SheetSettings;
    s.형식 = 7;  // a whole A4 page of 3 × 8 labels
    s.Cols = 3;
    s.Rows = 8;
    s.Width = 63.5f;
    s.Height = 33.9f;
    s.HPitch = 2.5f;
    s.VPitch = 0;
    s.LeftMargin = 6;
    s.TopMargin = 12.9f;
    t.doc.Frames = {frame(kFrameRect, 500, 900, 1500, 600, 2)};
    t.w.SetDesign();
    t.click(t.at({1000, 1200}), {}, Qt::RightButton);
    QAction* copyAll = t.w.popFrame->findChild<QAction*>(QStringLiteral("pop_CopyAll"));
    ASSERT_NE(copyAll, nullptr);
    EXPECT_EQ(copyAll->text(), QStringLiteral("전체 라벨에 복사"));
    copyAll->trigger();
    t.w.popFrame->hide();
    ASSERT_EQ(t.doc.Frames.size(), 24u);
    EXPECT_EQ(t.rect(23).topLeft(), QPointF(500 + 2 * 3742, 900 + 7 * 1922));
    // The copies move together; unlinking from the menu frees them.
    t.drag(t.canvas(), t.at({1000, 1200}), t.at({1000, 1200}) + QPoint(10, 0));
    EXPECT_EQ(t.rect(23).left(), 500 + 2 * 3742 + 150);
    t.click(t.at({1150, 1200}), {}, Qt::RightButton);
    QAction* unlink = t.w.popFrame->findChild<QAction*>(QStringLiteral("pop_Unlink"));
    ASSERT_NE(unlink, nullptr);
    unlink->trigger();
    t.w.popFrame->hide();
    for (const FrameRecord& f : t.doc.Frames) EXPECT_EQ(f.CopyGroup, 0);
}

TEST(DesignCanvas, ZoomBox) {
    Window t({frame(kFrameRect, 1500, 750, 1500, 750, 2)});
    const QSize full = t.canvas()->size();
    EXPECT_EQ(full, QSize(242, 144));
    t.typeZoom(QStringLiteral("900"));
    EXPECT_EQ(t.w.cboReduce->currentText(), QStringLiteral("100%"));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].text, wlGetText(4662));
    t.typeZoom(QStringLiteral("abc"));
    ASSERT_EQ(t.ui.shown.size(), 2u);
    EXPECT_EQ(t.ui.shown[1].title, QStringLiteral("비율 입력 오류"));
    t.typeZoom(QStringLiteral("50"));
    EXPECT_EQ(t.w.cboReduce->currentText(), QStringLiteral("50%"));
    EXPECT_EQ(t.canvas()->size(), QSize(121, 72));
    // At 50 % a pixel is 30 twips: the frame at 1500 twips starts at pixel 50.
    t.click(QPoint(60, 30));
    EXPECT_EQ(t.ed().wlCurObj, 0);
    EXPECT_EQ(t.w.picWork->lblHndl[2]->pos(), QPoint(50 - 3, 25 - 3));
    // The zoom dialog through its seam.
    t.w.ReduceDialog = [](int& ratio) {
        EXPECT_EQ(ratio, 50);
        ratio = 200;
        return true;
    };
    t.w.mnu_Reduce->trigger();
    EXPECT_EQ(t.w.cboReduce->currentText(), QStringLiteral("200%"));
    EXPECT_EQ(t.canvas()->size(), QSize(484, 288));
    EXPECT_GT(t.w.hscBorder->maximum(), -1);
    // The shadow grows with the zoom up to 8 pixels, never a slab beside a zoomed-in label.
    EXPECT_EQ(t.w.shpShadow->pos(), QPoint(8, 8));
    t.typeZoom(QStringLiteral("50"));
    EXPECT_EQ(t.w.shpShadow->pos(), QPoint(4, 4));
    t.typeZoom(QStringLiteral("400"));
    EXPECT_EQ(t.w.shpShadow->pos(), QPoint(8, 8));
}

TEST(DesignCanvas, TextWhoseFirstLineDoesNotFitIsMarkedOnlyOnTheWorkArea) {
    // Twelve points need more than 30 twips of height; 600 twips hold them.
    FrameRecord cut = frame(kFrameText, 300, 300, 1500, 30);
    FrameRecord fits = frame(kFrameText, 300, 900, 1500, 600);
    cut.Cont = fits.Cont = QStringLiteral("0{&Liberation Sans,12,,0}가나다");
    Window t({cut, fits});
    t.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.w));
    EXPECT_TRUE(t.w.picWork->TextCutOff(0));
    EXPECT_FALSE(t.w.picWork->TextCutOff(1));
    auto red = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 60 && c.blue() < 60;
            }
        return n;
    };
    // In the widget's own pixels, whatever the screen's scale.
    const QImage shown = t.w.picWork->grab()
                             .toImage()
                             .scaled(t.w.picWork->size())
                             .convertToFormat(QImage::Format_RGB32);
    const int k = DesignCanvas::kCutMarkPixels;
    auto corner = [&](int i) {
        const QPoint c = t.at(t.rect(i).topRight());
        return QRect(c.x() - k, c.y(), k, k);
    };
    EXPECT_GT(red(shown, corner(0)), 0)
        << shown.width() << "x" << shown.height() << " " << corner(0).x() << "," << corner(0).y();
    EXPECT_EQ(red(shown, corner(1)), 0);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        t.w.grab().save(dir + QStringLiteral("/cut-text-mark.png"));

    // The label as it is printed has no mark.
    QImage page(t.w.picWork->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    PaintLabel(p, t.doc, t.ed().State, FieldReader(), -1, 0, 0, false, EditorBackground{});
    p.end();
    EXPECT_EQ(red(page, page.rect()), 0);

    // Made tall enough, the text shows and the mark goes.
    t.doc.Frames[0].Height = 600;
    t.w.picWork->wlPaintObj(-1, true);
    EXPECT_FALSE(t.w.picWork->TextCutOff(0));
}

TEST(frmReduceRatio, OptionsAndTypedRatio) {
    ScriptedInteraction ui;
    frmReduceRatio dlg(ui);
    dlg.Fill(75);
    EXPECT_TRUE(dlg.optRatio[3]->isChecked());
    EXPECT_FALSE(dlg.txtReduceRatio->isEnabled());
    dlg.Fill(120);
    EXPECT_TRUE(dlg.optRatio[6]->isChecked());
    EXPECT_EQ(dlg.txtReduceRatio->text(), QStringLiteral("120%"));
    dlg.txtReduceRatio->setText(QStringLiteral("0"));
    EXPECT_FALSE(dlg.Accept());
    EXPECT_EQ(ui.lastText(), QStringLiteral("입력하신 값이 숫자가 아닙니다. 다시 입력하십시오"));
    EXPECT_EQ(dlg.txtReduceRatio->text(), QStringLiteral("100"));
    dlg.txtReduceRatio->setText(QStringLiteral("87.6"));
    EXPECT_TRUE(dlg.Accept());
    EXPECT_EQ(dlg.Result(), 88);
    dlg.Choose(4);
    EXPECT_TRUE(dlg.Accept());
    EXPECT_EQ(dlg.Result(), 50);
}

// The work area as users see it at three zooms: one frame selected with its handles and guide
// lines, a multi-selection with its marks, a rubber band being drawn. TAVLO_SCREENSHOT_DIR keeps
// the pictures.
TEST(DesignCanvas, LooksAtThreeZooms) {
    std::vector<FrameRecord> frames = {
        frame(kFrameText, 300, 200, 2400, 400), frame(kFrameRect, 250, 700, 1600, 900, 0),
        frame(kFrameEllipse, 2100, 800, 1200, 900), frame(kFrameLine, 300, 1900, 3000, 0, 2),
        frame(kFrameText, 600, 1000, 1000, 300, 30)};
    frames[0].Cont = QStringLiteral("0{&굴림,14,Bius,0}서울특별시 중구 세종대로 110");
    frames[4].Cont = QStringLiteral("0{&굴림,10,bius,255}회전");
    frames[2].ColorF = 0xC0FFC0;
    frames[2].Tag = 2;
    Window t(frames);
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    auto keep = [&](const QString& name) {
        if (!dir.isEmpty()) t.w.grab().save(QDir(dir).filePath(name));
    };

    t.click(t.at({1500, 400}));
    ASSERT_EQ(t.ed().wlCurObj, 0);
    EXPECT_TRUE(t.w.picWork->lblHndl[0]->isVisible());
    keep(QStringLiteral("canvas-100.png"));

    t.typeZoom(QStringLiteral("50"));
    t.w.mnu_SelAll->trigger();
    EXPECT_TRUE(t.ed().MultiSelect);
    EXPECT_FALSE(t.w.picWork->lblHndl[0]->isVisible());
    // A yellow mark sits on the top-left corner of each selected frame.
    const QImage marked = t.w.picWork->grab().toImage();
    const QPoint corner = t.at({2100, 800});
    EXPECT_NE(marked.pixelColor(corner), t.w.picWork->Image().pixelColor(corner));
    keep(QStringLiteral("canvas-50.png"));

    t.typeZoom(QStringLiteral("200"));
    const QPoint from = t.at({3500, 100}), to = t.at({1800, 1500});
    t.w.picBorder->ensureVisible(from.x(), from.y());
    Window::send(t.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Window::send(t.canvas(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(t.ed().RubberBand);
    keep(QStringLiteral("canvas-200.png"));
    Window::send(t.canvas(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(t.ed().SelectedFrames(), (std::vector<int>{0, 1, 2}));
}

TEST(DesignCanvas, DraggedFrameSnapsToTheOtherWithAGuideUnlessAltIsHeld) {
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "Alt held" : "plain");
        Window t(
            {frame(kFrameRect, 1000, 300, 600, 450, 2), frame(kFrameRect, 300, 1200, 450, 450, 2)});
        const Qt::KeyboardModifiers mods = alt ? Qt::AltModifier : Qt::NoModifier;
        // Frame 1 dragged so that its left edge ends two pixels right of frame 0's left edge.
        const QPoint from = t.at({500, 1400});
        const QPoint to = from + QPoint((1000 - 300) / 15 + 2, 0);
        Window::send(t.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                     mods);
        for (int i = 1; i <= 4; ++i)
            Window::send(t.canvas(), QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton,
                         Qt::LeftButton, mods);
        // While it holds, a guide runs down the whole label at the snapped edge.
        const QImage shown = t.canvas()->grab().toImage();
        const int guideX = int(std::floor(t.w.picWork->ToPixels({1000, 0}).x()));
        const QColor guide = shown.pixelColor(guideX, shown.height() - 2);
        EXPECT_EQ(guide == QColor(230, 0, 140), !alt);
        Window::send(t.canvas(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                     mods);
        EXPECT_EQ(t.rect(1).left(), alt ? 300 + (to - from).x() * 15 : 1000);
        EXPECT_EQ(t.rect(1).top(), 1200);
        EXPECT_TRUE(t.ed().SnapGuides.empty());
    }
}

TEST(DesignCanvas, NewFrameDrawnSnapsItsCornersUnlessAltIsHeld) {
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "Alt held" : "plain");
        Window t({frame(kFrameRect, 1000, 300, 600, 450, 2)});
        const Qt::KeyboardModifiers mods = alt ? Qt::AltModifier : Qt::NoModifier;
        t.ed().CurrentTool = kFrameRect;
        // Pressed 2.3 pixels right of the rectangle's left edge, released in open space.
        const QPoint from(69, 65), to(160, 127);
        Window::send(t.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                     mods);
        for (int i = 1; i <= 4; ++i)
            Window::send(t.canvas(), QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton,
                         Qt::LeftButton, mods);
        const QImage shown = t.canvas()->grab().toImage();
        const int guideX = int(std::floor(t.w.picWork->ToPixels({1000, 0}).x()));
        EXPECT_EQ(shown.pixelColor(guideX, shown.height() - 2) == QColor(230, 0, 140), !alt);
        Window::send(t.canvas(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                     mods);
        ASSERT_EQ(t.doc.Frames.size(), 2u);
        EXPECT_EQ(t.rect(1), QRectF(alt ? 1035 : 1000, 975, alt ? 1365 : 1400, 930));
        EXPECT_TRUE(t.ed().SnapGuides.empty());
    }
}

TEST(DesignCanvas, GridSizeAndShowingAreKeptBetweenSessions) {
    Window t;
    EXPECT_EQ(t.ed().GridMm, 0);
    EXPECT_FALSE(t.w.mnu_ShowGrid->isEnabled());
    t.w.mnu_GridSize[3]->trigger();  // 2 mm
    t.w.mnu_ShowGrid->trigger();
    ASSERT_TRUE(t.ed().ShowGrid);
    t.settings.Sync();
    struct Case {
        QString storedMm, storedShow;
        double gridMm;
        size_t item;
        bool shown;
    };
    const Case cases[] = {
        {{}, {}, 2, 3, true},  // as the window above left them
        {QStringLiteral("5"), QStringLiteral("0"), 5, 4, false},
        {QStringLiteral("3"), QStringLiteral("1"), 0, 0, true},  // not a size the menu offers
        {QStringLiteral("1e308"), QStringLiteral("x"), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedMm.toStdString());
        SettingsStore settings(t.settings.FileName());
        if (!c.storedMm.isNull()) {
            settings.Write(QStringLiteral("View"), QStringLiteral("GridMm"), c.storedMm);
            settings.Write(QStringLiteral("View"), QStringLiteral("ShowGrid"), c.storedShow);
        }
        LabelDocument doc;
        frmDesign next{doc, t.env, settings, t.recent, t.ui};
        EXPECT_EQ(next.Editor().GridMm, c.gridMm);
        EXPECT_TRUE(next.mnu_GridSize[c.item]->isChecked());
        EXPECT_EQ(next.mnu_ShowGrid->isEnabled(), c.gridMm > 0);
        EXPECT_EQ(next.mnu_ShowGrid->isChecked(), c.shown);
        EXPECT_EQ(next.Editor().ShowGrid, c.shown);
    }
}

TEST(DesignCanvas, DesignsOpenFittedAndCtrlKeysAndWheelZoom) {
    Window t({frame(kFrameRect, 1500, 750, 1500, 750, 2)});
    t.w.FitOpenedDesigns = true;
    const QString path = t.folder.file(QStringLiteral("Data/small.ald"));
    LabelDocument small;
    small.SheetSettings.Width = 100;
    small.SheetSettings.Height = 70;
    small.Frames = {frame(kFrameRect, 200, 200, 800, 400, 2)};
    ASSERT_TRUE(DesignFile::Write(small, path).ok());
    ASSERT_TRUE(t.w.Storage().OpenDesign(path, false));
    // A 100 × 70 mm label fills the work area, never cut off.
    const QSize view = t.w.picBorder->viewport()->size();
    const double zoom = t.ed().State.Zoom;
    EXPECT_GT(zoom, 1.2);
    EXPECT_LT(zoom, 4.0);
    EXPECT_LE(t.canvas()->width(), view.width());
    EXPECT_LE(t.canvas()->height(), view.height());
    EXPECT_EQ(t.w.cboReduce->currentText(), QStringLiteral("%1%").arg(qRound(zoom * 100)));

    t.canvas()->setFocus();
    QTest::keyClick(&t.w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(t.ed().State.Zoom, 1.0);
    QTest::keyClick(&t.w, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(t.ed().State.Zoom, zoom);

    // The zoom box's own entries: 800 % and 10 % are offered; 선택 영역 맞춤 fits the frame.
    EXPECT_GE(t.w.cboReduce->findText(QStringLiteral("800%")), 0);
    EXPECT_GE(t.w.cboReduce->findText(QStringLiteral("10%")), 0);
    t.ed().SelectOnly(0);
    t.w.cboReduce->setCurrentIndex(t.w.cboReduce->findText(wlGetText(4661)));
    t.w.ApplyZoom();
    EXPECT_GT(t.ed().State.Zoom, zoom);

    // Ctrl+wheel: the next preset up; the design point under the mouse stays under it where the
    // label is larger than the work area.
    t.typeZoom(QStringLiteral("200"));
    const QPointF point(2800, 2000);  // twips
    const QPoint inView = t.canvas()->mapTo(t.w.picBorder->viewport(), t.at(point));
    QWheelEvent wheel(QPointF(inView), QPointF(t.w.picBorder->viewport()->mapToGlobal(inView)),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(t.w.picBorder->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(t.ed().State.Zoom, 3.0);
    const QPoint after = t.canvas()->mapTo(t.w.picBorder->viewport(), t.at(point));
    EXPECT_LE((after - inView).manhattanLength(), 2);
}

TEST(DesignCanvas, UndoAndRedoItemsNameTheirStepAndPlainClicksTakeNone) {
    Window t({frame(kFrameRect, 1500, 750, 750, 750, 2), frame(kFrameRect, 300, 300, 600, 300, 2)});
    t.ed().Snapping = false;
    t.click(t.at({2000, 1000}));
    EXPECT_FALSE(t.w.mnu_Undo->isEnabled());
    EXPECT_FALSE(t.doc.DesignChanged);
    t.drag(t.canvas(), t.at({2000, 1000}), t.at({2000, 1000}) + QPoint(10, 0));
    EXPECT_EQ(t.w.mnu_Undo->text(), wlGetText(4620, wlGetText(4601)));
    // Format → 맞춤 → 왼쪽 맞춤 on both, the rectangle selected first.
    t.click(t.at({400, 400}), Qt::ShiftModifier);
    ASSERT_TRUE(t.w.mnu_Arrange[0]->isEnabled());
    t.w.mnu_Arrange[0]->trigger();
    EXPECT_EQ(t.rect(1).left(), 1650);
    EXPECT_EQ(t.w.mnu_Undo->text(), wlGetText(4620, wlGetText(4631)));
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.rect(1).left(), 300);
    EXPECT_EQ(t.w.mnu_Redo->text(), wlGetText(4621, wlGetText(4631)));
    EXPECT_TRUE(t.w.ToolButton(QStringLiteral("keyRedo"))->isEnabled());
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.rect(1).left(), 1650);
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&t.w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(t.rect(1).left(), 1650);
    EXPECT_FALSE(t.w.mnu_Redo->isEnabled());
    EXPECT_EQ(t.w.mnu_Redo->text(), wlGetText(4622));
    // Saving keeps the history; opening a design empties it.
    const QString path = t.folder.file(QStringLiteral("Data/kept.ald"));
    ASSERT_TRUE(t.w.Storage().SaveDesign(path));
    EXPECT_TRUE(t.w.mnu_Undo->isEnabled());
    QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.rect(1).left(), 300);
    ASSERT_TRUE(t.w.Storage().OpenDesign(path, false));
    EXPECT_FALSE(t.w.mnu_Undo->isEnabled());
    EXPECT_FALSE(t.w.mnu_Redo->isEnabled());
}

TEST(DesignCanvas, TextTypedInTheBoxIsOneStepAndTheBandSetsExactSizes) {
    FrameRecord text = frame(kFrameText, 300, 300, 1500, 600);
    text.Cont = QStringLiteral("0{&,10,bius,0}가");
    Window t({text});
    t.ed().SelectOnly(0);
    t.w.picWork->StartTextEdit();
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("abc"));
    // While the box is open, Ctrl+Z is the box's own: the frame keeps its text.
    QTest::keyClick(t.w.picWork->rtfInput, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.doc.Frames[0].Cont, text.Cont);
    QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("de"));
    t.w.picWork->EndRtfInput();
    const QString typed = t.doc.Frames[0].Cont;
    EXPECT_NE(typed, text.Cont);
    EXPECT_EQ(t.ed().History().UndoCount(), 1);
    EXPECT_EQ(t.w.mnu_Undo->text(), wlGetText(4620, wlGetText(4613)));
    t.w.mnu_Undo->trigger();
    EXPECT_EQ(t.doc.Frames[0].Cont, text.Cont);
    t.w.mnu_Redo->trigger();
    EXPECT_EQ(t.doc.Frames[0].Cont, typed);

    // The band's boxes show the selection in millimetres; a typed value moves it, one step.
    t.ed().SelectOnly(0);
    t.w.tbProperty->ShowPropertyBar();
    QLineEdit* left = t.w.tbProperty->txtGeometry[0];
    EXPECT_EQ(left->text(), QStringLiteral("5.3"));
    EXPECT_EQ(t.w.tbProperty->txtGeometry[2]->text(), QStringLiteral("26.5"));
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("10"));
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_EQ(t.rect(0).left(), 567);
    EXPECT_EQ(t.w.mnu_Undo->text(), wlGetText(4620, wlGetText(4601)));
    // Past the label's edge: refused with a message, the frame stays.
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("60"));
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_EQ(t.rect(0).left(), 567);
    EXPECT_EQ(t.ui.lastText(), wlGetText(4674, QStringLiteral("0.0"), QStringLiteral("37.5")));
    EXPECT_EQ(left->text(), QStringLiteral("10.0"));
}

TEST(DesignCanvas, SmallLabelStandsCentredWithTheRulersZeroAtItsEdge) {
    Window t({frame(kFrameRect, 0, 0, 1500, 750, 2)});
    QWidget* view = t.w.picBorder->viewport();
    struct Case {
        const char* zoom;
        int scroll;  // pixels scrolled right and down when the label is larger than the view
    };
    for (const Case& c : {Case{"50", 0}, Case{"100", 0}, Case{"800", 100}}) {
        SCOPED_TRACE(c.zoom);
        t.typeZoom(QString::fromLatin1(c.zoom));
        QApplication::processEvents();
        t.w.hscBorder->setValue(c.scroll);
        t.w.vscBorder->setValue(c.scroll);
        const QPoint label = t.canvas()->mapTo(view, QPoint(0, 0));
        const QSize size = t.canvas()->size();
        // Smaller than the view: as much grey on either side, give or take the shadow.
        if (size.width() < view->width())
            EXPECT_LE(std::abs(label.x() - (view->width() - label.x() - size.width())), 9);
        else
            EXPECT_EQ(label.x(), -c.scroll);
        if (size.height() < view->height())
            EXPECT_LE(std::abs(label.y() - (view->height() - label.y() - size.height())), 9);
        else
            EXPECT_EQ(label.y(), -c.scroll);

        // Each ruler's zero stands over the label's edge, and its centimetre ticks over theirs.
        for (RulerBar* ruler : {t.w.picHRuler, t.w.picVRuler}) {
            const bool h = ruler == t.w.picHRuler;
            const int origin =
                h ? t.canvas()->mapTo(&t.w, QPoint(0, 0)).x() - ruler->mapTo(&t.w, QPoint(0, 0)).x()
                  : t.canvas()->mapTo(&t.w, QPoint(0, 0)).y() -
                        ruler->mapTo(&t.w, QPoint(0, 0)).y();
            EXPECT_EQ(ruler->Origin(), origin);
            const QImage img = ruler->grab().toImage();
            auto ink = [&](int along) {
                const QPoint p =
                    h ? QPoint(along, img.height() - 2) : QPoint(img.width() - 2, along);
                return img.pixelColor(p) != QColor(Qt::white);
            };
            const double cm = t.w.picWork->ToPixels({1440 / 2.54, 0}).x();
            for (int k = 0; k < 3; ++k) {
                const int at = origin + int(std::lround(k * cm));
                if (at < 1 || at + 1 >= (h ? img.width() : img.height())) continue;
                EXPECT_TRUE(ink(at - 1) || ink(at) || ink(at + 1)) << "cm " << k;
            }
            if (origin > 2) {
                EXPECT_FALSE(ink(origin - 2));
            }
        }
    }
}
