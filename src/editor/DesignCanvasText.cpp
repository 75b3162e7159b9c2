// The work area's in-place text box: opening it over a text frame, storing its text when it
// closes, and the focus rule that decides when it closes.

#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/TextTokens.h"
#include "render/RichTextMarkup.h"
#include "render/SerialNumber.h"

#include <QApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

void DesignCanvas::initTextBox() {
    rtfInput = new RtfInput(mEd.Ui(), this);
    DefaultText.FontName = wlGetText(9001);
    if (DefaultText.FontName.isEmpty()) DefaultText.FontName = QStringLiteral("바탕체");
    DefaultText.FontSize = 12;
    mFocusWatch = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { textFocusChanged(old, now); });
    connect(rtfInput, &RtfInput::textChanged, this, [this] {
        if (IsTextBoxOpen()) mEd.Document().DesignChanged = true;
    });
    connect(rtfInput, &RtfInput::formatAtCaretChanged, this, &DesignCanvas::textFormatChanged);
    connect(rtfInput, &RtfInput::serialTokenRequested, this, [this] { EditSerialToken(); });
    connect(rtfInput, &RtfInput::contextMenuRequested, this, &DesignCanvas::showTextBoxMenu);
}

DesignCanvas::~DesignCanvas() {
    // The box goes with the widget; its last focus change must not reach a half-destroyed canvas.
    disconnect(mFocusWatch);
    mTextFrame = -1;
}

void DesignCanvas::KeepTextBoxFor(QWidget* w) {
    if (w) mKeepFocus.push_back(w);
}

void DesignCanvas::StartTextEdit() {
    if (!mEd.HasCurrent()) return;
    LabelDocument& doc = mEd.Document();
    const int index = mEd.wlCurObj;
    if (doc.Frames[size_t(index)].Type != kFrameText) return;
    if (IsTextBoxOpen()) EndRtfInput();
    const FrameRecord& f = doc.Frames[size_t(index)];

    rtfInput->hide();
    const QSignalBlocker quiet(rtfInput);
    rtfInput->clear();
    QTextCursor c(rtfInput->document());
    MarkupToRichText(f.Cont, c, DefaultText, mEd.State.Zoom);
    c.movePosition(QTextCursor::Start);
    rtfInput->setTextCursor(c);
    if (f.Cont.isEmpty()) rtfInput->setCurrentCharFormat(c.charFormat());

    // Over the frame's own rectangle (rotated frames are edited unrotated), one pixel inside.
    const QPointF topLeft = ToPixels({f.Left, f.Top});
    const QPointF bottomRight = ToPixels({f.Left + f.Width, f.Top + f.Height});
    const QRect box(
        QPoint(int(std::lround(topLeft.x())) + 1, int(std::lround(topLeft.y())) + 1),
        QPoint(int(std::lround(bottomRight.x())) - 1, int(std::lround(bottomRight.y())) - 1));
    rtfInput->setGeometry(box);
    rtfInput->KeepOnFocusLoss = true;
    rtfInput->AnchorPending = true;
    rtfInput->LastCaret = 0;
    mTextFrame = index;
    mEd.EditFrame = index;
    for (HandleLabel* h : lblHndl) h->hide();
    rtfInput->show();
    rtfInput->raise();
    rtfInput->setFocus(Qt::OtherFocusReason);
    Q_EMIT textFormatChanged();
}

void DesignCanvas::EndRtfInput() {
    if (!IsTextBoxOpen() || !rtfInput) return;
    const int index = mTextFrame;
    mTextFrame = -1;
    rtfInput->hide();
    LabelDocument& doc = mEd.Document();
    // The text goes back to the frame it came from, and only while that is still a text frame.
    if (index < int(doc.Frames.size()) && doc.Frames[size_t(index)].Type == kFrameText) {
        const QString markup = RichTextToMarkup(rtfInput->textCursor(), mEd.State.Zoom);
        QString& cont = doc.Frames[size_t(index)].Cont;
        if (markup != cont) {
            // The box's own undo ends with it: the whole edit becomes one step.
            mEd.mPreUndo(UndoStep::TextInput);
            cont = markup;
            doc.DesignChanged = true;
        }
    }
    {
        const QSignalBlocker quiet(rtfInput);
        rtfInput->clear();
    }
    if (isVisible()) setFocus(Qt::OtherFocusReason);
    wlPaintObj(-1, true);
}

void DesignCanvas::textFocusChanged(QWidget* old, QWidget* now) {
    if (!IsTextBoxOpen() || old != rtfInput || !now) return;
    // Dialogs, the colour picker and pop-ups are windows of their own; the toolbar and the
    // property band are named. Editing goes on while the focus is there.
    if (now->window() != rtfInput->window()) return;
    for (const QPointer<QWidget>& w : mKeepFocus)
        if (w && (w == now || w->isAncestorOf(now))) return;
    if (!rtfInput->KeepOnFocusLoss) {
        rtfInput->KeepOnFocusLoss = true;
        return;
    }
    EndRtfInput();
}

void DesignCanvas::showTextBoxMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnu_rtfPopup"));
    const QString captions[] = {QStringLiteral("문자정렬"), QStringLiteral("문자 회전"),
                                QStringLiteral("글꼴")};
    for (int page = 0; page < 3; ++page)
        connect(menu.addAction(captions[page]), &QAction::triggered, this, [this, page] {
            rtfInput->KeepOnFocusLoss = false;
            Q_EMIT textPropertiesRequested(page);
        });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("입력종료")), &QAction::triggered, this,
            [this] { EndRtfInput(); });
    rtfInput->KeepOnFocusLoss = false;
    menu.exec(globalPos);
}

bool DesignCanvas::EditSerialToken() {
    if (!IsTextBoxOpen() || !mEd.Dialogs()) return false;
    QTextCursor c = rtfInput->textCursor();
    const QString selected = c.selectedText();
    if (selected.size() <= 4 || !selected.startsWith(QLatin1String("{$")) ||
        !selected.endsWith(QLatin1Char('}')) || selected.indexOf(QLatin1Char('{'), 1) >= 0)
        return false;
    const std::optional<SerialCode> code = SerialCode::Parse(selected.mid(2, selected.size() - 3));
    if (!code) return false;
    rtfInput->KeepOnFocusLoss = false;
    const std::optional<SerialCode> edited = mEd.Dialogs()->EditSerialNum(*code);
    rtfInput->setFocus(Qt::OtherFocusReason);
    if (!edited) return false;
    return rtfInput->InsertToken(QStringLiteral("{$") + edited->ToText() + QStringLiteral("}"));
}
