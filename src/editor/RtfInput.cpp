/*
 * A rich-text box that keeps brace-delimited tokens whole while it is edited. Every path that
 * changes text (keys, input method commits, paste, drag and drop, token insertion) checks the
 * range it would remove with EditKeepsTokens and drops the change if a token would be cut. Braces
 * from outside sources are stripped, so new tokens come in only through InsertToken or the box's
 * own drag. After caret moves, KeepTokensWhole pushes the caret or the selection's ends out of any
 * token, and the box emits formatAtCaretChanged so listeners can show the format at the caret.
 */
#include "editor/RtfInput.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "editor/core/TextTokens.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <optional>
#include <utility>

// The box starts hidden, and Tab is typed into the text instead of moving focus.
RtfInput::RtfInput(Interaction& ui, QWidget* parent) : QTextEdit(parent), mUi(ui) {
    setObjectName(QStringLiteral("rtfInput"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    document()->setDocumentMargin(0);
    hide();
}

QString RtfInput::PlainText() const {
    return document()->toPlainText();
}

// With no selection, start equals end, so this asks only whether an edit at the caret would keep
// the tokens whole.
bool RtfInput::SelectionKeepsTokens(const QTextCursor& c) const {
    return EditKeepsTokens(PlainText(), c.selectionStart(), c.selectionEnd());
}

void RtfInput::braceRefused() {
    mUi.Tell(wlGetText(2127), wlGetText(2128), Interaction::Icon::Warning);
}

// With no selection, a caret inside a token moves to the token's end, or with selectTokenAtCaret
// the whole token is selected. With a selection, each end is widened outward: in "ab{x}cd" with
// anchor 1 and position 3, the anchor stays at 1 and the position goes to the token's end, so the
// whole token is selected along with "b".
void RtfInput::KeepTokensWhole(bool selectTokenAtCaret) {
    QTextCursor c = textCursor();
    const QString text = PlainText();
    if (!c.hasSelection()) {
        const TokenSpan span = TokenAround(text, c.position());
        if (!span.valid()) return;
        if (selectTokenAtCaret) {
            c.setPosition(int(span.open));
            c.setPosition(int(span.end()), QTextCursor::KeepAnchor);
        } else {
            c.setPosition(int(span.end()));
        }
        setTextCursor(c);
        return;
    }
    const int anchor = c.anchor(), pos = c.position();
    const bool forward = pos > anchor;
    // Each end moves away from the other one until it stands outside every token.
    auto widen = [&text](int at, bool towardsStart) {
        const TokenSpan span = TokenAround(text, at);
        if (!span.valid()) return at;
        return int(towardsStart ? span.open : span.end());
    };
    const int a = widen(anchor, forward), p = widen(pos, !forward);
    // When neither end moved, the cursor is left untouched.
    if (a == anchor && p == pos) return;
    c.setPosition(a);
    c.setPosition(p, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// The default handler first moves the end one step, and only a landing inside a token is
// corrected; the anchor is kept. The result is always true.
bool RtfInput::shiftArrow(QKeyEvent* e) {
    const bool left = e->key() == Qt::Key_Left;
    QTextEdit::keyPressEvent(e);
    // The moving end that stepped into a token goes on to its far brace: a token joins or leaves
    // the selection whole.
    QTextCursor c = textCursor();
    const TokenSpan span = TokenAround(PlainText(), c.position());
    if (span.valid()) {
        const int anchor = c.anchor();
        c.setPosition(anchor);
        c.setPosition(int(left ? span.open : span.end()), QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    return true;
}

void RtfInput::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Run after every handled key, so the caret never rests inside a token and LastCaret always
    // holds the corrected position.
    auto finish = [this] {
        KeepTokensWhole();
        LastCaret = textCursor().position();
    };
    // AnchorPending is armed by a Shift release, so only the first Shift press after it records
    // where a shift-selection starts.
    if (key == Qt::Key_Shift && AnchorPending) {
        SelectionAnchor = textCursor().position();
        AnchorPending = false;
    }
    // Bare modifier keys go straight through, before the brace and removal checks.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    // Clipboard keys go through this box's own copy, cut and paste, so cuts are checked against
    // tokens and pasted braces are stripped.
    if (e->matches(QKeySequence::Copy)) {
        CopyText();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        CutText();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        PasteText();
        e->accept();
        return;
    }
    // Braces are refused in every form, including Shift with a bracket key, so a brace can never
    // be typed.
    if (key == Qt::Key_BraceLeft || key == Qt::Key_BraceRight || HasBraces(e->text()) ||
        ((mods & Qt::ShiftModifier) &&
         (key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight))) {
        braceRefused();
        e->accept();
        return;
    }
    QTextCursor c = textCursor();
    const QString text = PlainText();
    const int pos = c.position();

    // Keys that remove text: the range they would remove must leave every token whole.
    auto removes = [&]() -> std::optional<std::pair<int, int>> {
        if (e->matches(QKeySequence::DeleteStartOfWord) ||
            e->matches(QKeySequence::DeleteEndOfWord) ||
            e->matches(QKeySequence::DeleteEndOfLine) ||
            e->matches(QKeySequence::DeleteCompleteLine)) {
            if (c.hasSelection()) return std::pair(c.selectionStart(), c.selectionEnd());
            QTextCursor probe = c;
            if (e->matches(QKeySequence::DeleteStartOfWord))
                probe.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            else if (e->matches(QKeySequence::DeleteEndOfWord))
                probe.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            else if (e->matches(QKeySequence::DeleteEndOfLine))
                probe.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            else {
                probe.movePosition(QTextCursor::StartOfBlock);
                probe.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            }
            return std::pair(probe.selectionStart(), probe.selectionEnd());
        }
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            if (c.hasSelection()) return std::pair(c.selectionStart(), c.selectionEnd());
            if (key == Qt::Key_Backspace) return std::pair(std::max(0, pos - 1), pos);
            return std::pair(pos, std::min(int(text.size()), pos + 1));
        }
        // Printable text without Ctrl or Meta, Enter, Return and Tab overwrite the selection, so
        // only then does the selection count as removed.
        const bool typing = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                            !(mods & (Qt::ControlModifier | Qt::MetaModifier));
        const bool newline = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
        if ((typing || newline) && c.hasSelection())
            return std::pair(c.selectionStart(), c.selectionEnd());
        return std::nullopt;
    };
    // A refused edit swallows the key without any warning.
    if (const auto range = removes()) {
        if (!EditKeepsTokens(text, range->first, range->second)) {
            e->accept();
            return;
        }
    }

    // Left just after '}' jumps to that token's opening brace, and Right just before '{' jumps
    // past the token's end.
    if (!(mods & Qt::ShiftModifier) && !c.hasSelection() &&
        (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // The caret jumps over a whole token in one step.
        TokenSpan span;
        if (key == Qt::Key_Left && pos > 0 && text[pos - 1] == QLatin1Char('}'))
            span = TokenEndingAt(text, pos - 1);
        else if (key == Qt::Key_Right && pos < text.size() && text[pos] == QLatin1Char('{'))
            span = TokenStartingAt(text, pos);
        if (span.valid()) {
            c.setPosition(int(key == Qt::Key_Left ? span.open : span.end()));
            setTextCursor(c);
            e->accept();
            finish();
            return;
        }
    }
    if ((mods & Qt::ShiftModifier) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        shiftArrow(e);
        finish();
        return;
    }
    QTextEdit::keyPressEvent(e);
    finish();
}

// Releasing Shift arms the next anchor capture. Navigation keys report the caret's format only
// when nothing is selected.
void RtfInput::keyReleaseEvent(QKeyEvent* e) {
    QTextEdit::keyReleaseEvent(e);
    switch (e->key()) {
        case Qt::Key_Shift:
            AnchorPending = true;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!textCursor().hasSelection()) Q_EMIT formatAtCaretChanged();
            break;
        default:
            break;
    }
}

// An empty commit (composition only) passes through unchanged. Otherwise braces are removed from
// the committed text.
void RtfInput::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    QString clean = WithoutBraces(commit);
    // The text the commit replaces (the selection, or the given range around the caret) must
    // leave the tokens whole; otherwise the commit is dropped and only the composition shows.
    const QTextCursor c = textCursor();
    int from = c.selectionStart(), to = c.selectionEnd();
    // When the event gives a replacement range, it is taken relative to the caret. Otherwise the
    // selection is the range replaced.
    if (e->replacementLength() > 0 || e->replacementStart() != 0) {
        from = c.position() + e->replacementStart();
        to = from + e->replacementLength();
    }
    // Even a zero-length range is checked when it lies inside a token, so a commit cannot land
    // inside one.
    if ((from != to || TokenAround(PlainText(), from).valid()) &&
        !EditKeepsTokens(PlainText(), from, to))
        clean.clear();
    if (clean == commit) {
        QTextEdit::inputMethodEvent(e);
    } else {
        // The rebuilt event keeps the preedit and its attributes, and carries no commit when the
        // commit was refused.
        QInputMethodEvent copy(e->preeditString(), e->attributes());
        if (!clean.isEmpty())
            copy.setCommitString(clean, e->replacementStart(), e->replacementLength());
        QTextEdit::inputMethodEvent(&copy);
    }
    KeepTokensWhole();
}

// Called for paste and by the base drop handler. Nothing is inserted when replacing the selection
// would cut a token.
void RtfInput::insertFromMimeData(const QMimeData* source) {
    if (!source) return;
    QTextCursor c = textCursor();
    if (!EditKeepsTokens(PlainText(), c.selectionStart(), c.selectionEnd())) return;
    // Braces come in only with the box's own text moved by a drag; anything else loses them.
    const bool own = mOwnDrop;
    if (source->hasHtml()) {
        QTextDocument incoming;
        incoming.setHtml(source->html());
        if (!own) {
            static const QRegularExpression braces(QStringLiteral("[{}]"));
            // Each brace found in the incoming HTML is deleted, and the search continues from the
            // deletion point.
            for (QTextCursor f = incoming.find(braces); !f.isNull(); f = incoming.find(braces, f))
                f.removeSelectedText();
        }
        c.insertFragment(QTextDocumentFragment(&incoming));
    } else if (source->hasText()) {
        c.insertText(own ? source->text() : WithoutBraces(source->text()));
    } else {
        return;
    }
    setTextCursor(c);
    ensureCursorVisible();
}

// A drop point inside a token is refused. mOwnDrop is set only while the base handler runs, so
// braces survive only in the box's own moved text.
void RtfInput::dropEvent(QDropEvent* e) {
    const QTextCursor at = cursorForPosition(e->position().toPoint());
    if (TokenAround(PlainText(), at.position()).valid()) {
        e->ignore();
        return;
    }
    mOwnDrop = e->source() == this || e->source() == viewport();
    QTextEdit::dropEvent(e);
    mOwnDrop = false;
    KeepTokensWhole();
}

// Nothing is copied without a selection. The clipboard gets the selection as built by
// createMimeDataFromSelection.
void RtfInput::CopyText() {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

// A cut that would split a token does nothing and gives no warning.
void RtfInput::CutText() {
    QTextCursor c = textCursor();
    if (!c.hasSelection() || !SelectionKeepsTokens(c)) return;
    CopyText();
    c.removeSelectedText();
    setTextCursor(c);
}

// Paste uses insertFromMimeData, so the same token check and brace stripping apply.
void RtfInput::PasteText() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m && (m->hasHtml() || m->hasText())) insertFromMimeData(m);
}

// Returns false only when a selection would cut a token. A caret inside a token is first moved to
// its end, so tokens never nest. A selection is replaced by the token.
bool RtfInput::InsertToken(const QString& token) {
    QTextCursor c = textCursor();
    if (!SelectionKeepsTokens(c) && c.hasSelection()) return false;
    if (!c.hasSelection()) {
        const TokenSpan span = TokenAround(PlainText(), c.position());
        if (span.valid()) c.setPosition(int(span.end()));
    }
    c.insertText(token);
    setTextCursor(c);
    return true;
}

void RtfInput::mousePressEvent(QMouseEvent* e) {
    QTextEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) Q_EMIT formatAtCaretChanged();
}

// A click that leaves the caret inside a token selects that token.
void RtfInput::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    KeepTokensWhole(true);
    Q_EMIT formatAtCaretChanged();
}

// Selects the token under the pointer, or the one starting there. serialTokenRequested is emitted
// whether or not a token was found.
void RtfInput::mouseDoubleClickEvent(QMouseEvent* e) {
    QTextEdit::mouseDoubleClickEvent(e);
    const QString text = PlainText();
    const int at = cursorForPosition(e->position().toPoint()).position();
    TokenSpan span = TokenAround(text, at);
    if (!span.valid()) span = TokenStartingAt(text, at);
    if (span.valid()) {
        QTextCursor c = textCursor();
        c.setPosition(int(span.open));
        c.setPosition(int(span.end()), QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    Q_EMIT serialTokenRequested();
}

// The default menu is not shown; the global position is passed on for the owner to build the menu.
void RtfInput::contextMenuEvent(QContextMenuEvent* e) {
    Q_EMIT contextMenuRequested(e->globalPos());
    e->accept();
}
