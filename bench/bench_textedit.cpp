// The in-place text box on a text frame of 2,000 characters in 20 paragraphs (style changes and a
// field token in every paragraph): opening the box over the frame, closing it (markup stored and
// the work area repainted), and one key press with the token checks (typing, Backspace and the
// arrows over tokens, each shown at once).

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "render/KoreanFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// Hands Cancel and true to BenchInteraction, the answer setup this bench runs the editor with.
struct SilentUi : BenchInteraction {
    SilentUi() : BenchInteraction(Answer::Cancel, true) {}
};

// Takes the samples by value, so sorting leaves the caller's vector as recorded; it returns the
// element at size / 2, e.g. index 7 of 15 opens or index 30 of 60 key presses.
double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 20 paragraphs of 100 visible characters: text in two styles and one field token each.
QString markup(int& chars) {
    QString m;
    chars = 0;
    for (int p = 0; p < 20; ++p) {
        // The separator goes only between paragraphs, so 20 paragraphs get 19 separators.
        if (p) m += QStringLiteral("\r\n");
        m += QStringLiteral("%1{&굴림,10,bius,0}").arg(p % 3);
        const QString token = QStringLiteral("{#주소}");
        QString text = QStringLiteral("서울특별시 중구 세종대로 %1번길 ").arg(p);
        while (text.size() < 60) text += QStringLiteral("가나다라마바사 ");
        text.truncate(60);
        QString rest = QStringLiteral(" 홍길동 귀하 ");
        while (rest.size() < 100 - 60 - token.size()) rest += QStringLiteral("아자차카 ");
        // 100 - 60 - 5 = 35, so text, token and rest always add up to 100.
        rest.truncate(100 - 60 - token.size());
        m += text + QStringLiteral("{&돋움,12,Bius,255}") + token + rest;
        chars += 100;
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallKoreanFontSubstitutes();
    SilentUi ui;
    LabelDocument doc;
    doc.SheetSettings.Width = 100;
    doc.SheetSettings.Height = 70;
    int chars = 0;
    FrameRecord f;
    f.Type = kFrameText;
    f.Left = 150;
    f.Top = 150;
    f.Width = 5000;
    f.Height = 3500;
    f.Cont = markup(chars);
    doc.Frames.push_back(f);
    DesignEditor ed(doc, ui);
    DesignCanvas canvas(ed);
    // The loop waits until the window is exposed, so the repaint calls below really draw and the
    // timings include the drawing.
    canvas.LayoutSize();
    canvas.show();
    while (!canvas.windowHandle() || !canvas.windowHandle()->isExposed()) app.processEvents();
    // The single frame, at index 0, is selected before the box is opened over it.
    ed.SelectOnly(0);
    RtfInput* box = canvas.rtfInput;

    std::vector<double> opens, closes;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        // Each repaint() draws at once, so an open or close is timed together with its first
        // paint.
        canvas.StartTextEdit();
        box->repaint();
        opens.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        canvas.EndRtfInput();
        canvas.repaint();
        closes.push_back(t.nsecsElapsed() / 1e6);
    }
    // After 15 open and close round trips the stored markup must equal the input; if it does not,
    // the first differing position is printed with the text around it in both versions.
    if (doc.Frames[0].Cont != f.Cont) {
        const QString& after = doc.Frames[0].Cont;
        qsizetype at = 0;
        while (at < f.Cont.size() && at < after.size() && f.Cont[at] == after[at]) ++at;
        std::fprintf(stderr, "the markup changed on a round trip at %d:\n%s\n%s\n", int(at),
                     qPrintable(f.Cont.mid(at - 20, 60)), qPrintable(after.mid(at - 20, 60)));
        return 1;
    }

    // The cursor goes to the middle of the plain text, so Backspace, Delete and the arrows have
    // text on both sides.
    canvas.StartTextEdit();
    QTextCursor c = box->textCursor();
    c.setPosition(int(box->PlainText().size() / 2));
    box->setTextCursor(c);
    // A and Backspace undo each other, and so do Right and Left, so the cursor stays near the
    // middle over the 12 rounds of five keys.
    const int keys[] = {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Right, Qt::Key_Left, Qt::Key_Delete};
    std::vector<double> presses;
    for (int i = 0; i < 60; ++i) {
        const int key = keys[i % 5];
        // Only the A key carries text; the other keys send an empty text, as a real key press
        // does.
        const QString text = key == Qt::Key_A ? QStringLiteral("a") : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        box->repaint();
        presses.push_back(t.nsecsElapsed() / 1e6);
    }
    canvas.EndRtfInput();

    const double open = medianMs(opens), close = medianMs(closes), key = medianMs(presses);
    std::printf(
        "text box on %d characters in 20 paragraphs: open %.2f ms, close %.2f ms (median "
        "of 15), key press %.2f ms (median of 60)\n",
        chars, open, close, key);
    std::printf("chars=%d open_ms=%.2f close_ms=%.2f key_ms=%.2f\n", chars, open, close, key);
    return 0;
}
