// The design window's work area with a 200-frame design (texts, shapes, lines, barcodes at fixed
// pseudo-random places): a full repaint of the kept image at 100 % and 200 %, one pointer step of a
// drag of all 200 frames selected (overlay only), FrameAt over 1,000 frames, and how many frames
// were painted during the drag (none: frames are painted once, at release); the undo history on
// the 1,000 frames: one undo's time and the heap held by 100 steps.

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/core/DesignEditor.h"
#include "render/KoreanFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

struct SilentUi : BenchInteraction {
    SilentUi() : BenchInteraction(Answer::Cancel, true) {}
};

// A 100 × 70 mm label with `count` frames.
LabelDocument design(int count) {
    LabelDocument doc;
    doc.SheetSettings.Width = 100;
    doc.SheetSettings.Height = 70;
    doc.SheetSettings.Shape = 0;
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> x(0, 4800), y(0, 3400), w(300, 900), h(200, 500);
    for (int i = 0; i < count; ++i) {
        FrameRecord f;
        f.Left = float(x(rng));
        f.Top = float(y(rng));
        f.Width = float(w(rng));
        f.Height = float(h(rng));
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
            case 3:
                f.Type = kFrameText;
                f.Tag2 = -1;
                f.Cont = QStringLiteral("0{&굴림,9,bius,0}홍길동 %1 서울특별시 중구").arg(i);
                if (i % 20 == 3) f.Tag = 30;
                break;
            case 4:
            case 5:
                f.Type = kFrameRect;
                f.Tag = qint16(i % 4);
                f.Tag2 = 1;
                break;
            case 6:
                f.Type = kFrameEllipse;
                f.Tag2 = 1;
                break;
            case 7:
                f.Type = kFrameRoundRect;
                f.Tag2 = 1;
                f.Cont = QStringLiteral("20");
                break;
            case 8:
                f.Type = kFrameLine;
                f.Tag = 2;
                f.Height = 0;
                f.Tag2 = 1;
                break;
            default:
                f.Type = kFrameBarcode;
                f.Tag = 22;  // Code 128 B
                f.Tag2 = 1;
                f.Cont = QStringLiteral("Arial,8,TAVLO-%1").arg(i);
                f.Width = 1400;
                break;
        }
        doc.Frames.push_back(f);
    }
    return doc;
}

double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallKoreanFontSubstitutes();
    SilentUi ui;
    LabelDocument doc = design(200);
    DesignEditor ed(doc, ui);
    DesignCanvas canvas(ed);
    canvas.LayoutSize();
    canvas.show();
    while (!canvas.windowHandle() || !canvas.windowHandle()->isExposed()) app.processEvents();

    auto repaintMs = [&](double zoom) {
        ed.State = RenderState::ForScreen(zoom);
        canvas.LayoutSize();
        std::vector<double> runs;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            canvas.wlPaintObj(-1, true);
            canvas.repaint();
            runs.push_back(t.nsecsElapsed() / 1e6);
        }
        return medianMs(runs);
    };
    const double repaint200 = repaintMs(2.0);
    const double repaint100 = repaintMs(1.0);
    if (qEnvironmentVariableIsSet("TAVLO_BENCH_PNG"))
        canvas.grab().save(qEnvironmentVariable("TAVLO_BENCH_PNG"));
    std::printf("full repaint, 200 frames: %.2f ms at 100 %%, %.2f ms at 200 %%\n", repaint100,
                repaint200);

    // Drag all 200 frames: press on one, then pointer steps, each shown at once.
    ed.SelectAll();
    const FrameRecord& grip = doc.Frames[size_t(ed.wlCurObj)];
    const QPointF start = canvas.ToPixels({grip.Left + grip.Width / 2, grip.Top + grip.Height / 2});
    QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &press);
    const qint64 paintsBefore = canvas.FramePaints();
    std::vector<double> steps;
    for (int i = 1; i <= 60; ++i) {
        const QPointF p = start + QPointF(i % 20, (i * 7) % 13);
        QElapsedTimer t;
        t.start();
        QMouseEvent move(QEvent::MouseMove, p, p, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &move);
        canvas.repaint();
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    const qint64 paintsDuring = canvas.FramePaints() - paintsBefore;
    QMouseEvent release(QEvent::MouseButtonRelease, start, start, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&canvas, &release);
    const double dragStep = medianMs(steps);
    std::printf("drag step, 200 frames selected: %.3f ms; frames painted during the drag: %lld\n",
                dragStep, paintsDuring);

    // FrameAt over 1,000 frames at a point none of them covers: every frame is tried.
    LabelDocument big = design(1000);
    big.SheetSettings.Width = 300;
    for (FrameRecord& f : big.Frames) f.Left += 6000;
    DesignEditor bigEd(big, ui);
    volatile int sink = 0;
    QElapsedTimer t;
    t.start();
    const int calls = 2000;
    for (int i = 0; i < calls; ++i) sink = sink + bigEd.FrameAt(QPointF(100 + i % 7, 100));
    const double frameAt = t.nsecsElapsed() / 1e6 / calls;
    std::printf("FrameAt over 1000 frames: %.4f ms\n", frameAt);

    // The undo history on the 1,000-frame design: 100 steps (each moves every frame by a
    // millimetre), the heap they hold, then one undo at a time (the history's swap; the window's
    // repaint afterwards is the repaint figure's).
    bigEd.State = RenderState::ForScreen(1.0);
    bigEd.SelectAll();
    const size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < UndoHistory::kMaxSteps; ++i) {
        bigEd.ArrowKey(i % 2 ? Qt::Key_Left : Qt::Key_Right, false);
        bigEd.SelectAll();
    }
    const double historyMb = double(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
    const int historySteps = bigEd.History().UndoCount();
    std::vector<double> undos;
    while (bigEd.CanUndo()) {
        QElapsedTimer u;
        u.start();
        bigEd.mTakeUndo();
        undos.push_back(u.nsecsElapsed() / 1e6);
    }
    const double undoMs = medianMs(undos);
    std::printf("undo of one step, 1000 frames: %.3f ms; history of %d steps: %.1f MB\n", undoMs,
                historySteps, historyMb);

    std::printf(
        "frames=200 repaint_ms_100=%.2f repaint_ms_200=%.2f drag_step_ms=%.3f frame_at_ms=%.4f "
        "paints_during_drag=%lld undo_ms_1000=%.3f history_mb_100=%.1f\n",
        repaint100, repaint200, dragStep, frameAt, paintsDuring, undoMs, historyMb);
    return 0;
}
