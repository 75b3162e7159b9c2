#pragma once
// The in-place rich text box laid over a text frame while it is edited (`rtfInput`). It keeps
// field and serial-number tokens whole whatever key, command, drop or input method edits the
// text, and lets braces in only through InsertToken.

#include <QTextEdit>

class Interaction;

class RtfInput : public QTextEdit {
    Q_OBJECT
public:
    RtfInput(Interaction& ui, QWidget* parent = nullptr);

    // When false, the next loss of focus does not end editing but sets it true again.
    bool KeepOnFocusLoss = true;
    int SelectionAnchor = 0;
    bool AnchorPending = true;
    int LastCaret = 0;

    // The box's text as its caret positions count it (paragraphs separated by one character).
    QString PlainText() const;
    // True when the cursor's selection may be removed or replaced without cutting a token.
    bool SelectionKeepsTokens(const QTextCursor& c) const;
    // The clipboard commands on the box: rich text (html) and plain text through the system
    // clipboard. Cut and Paste refuse to cut a token.
    void CopyText();
    void CutText();
    void PasteText();
    // The program's own token insert (field list, serial and date dialogs): replaces the
    // selection, the one way braces reach the text.
    bool InsertToken(const QString& token);
    // A caret inside a token goes to its end; a selection end inside one widens to the token.
    void KeepTokensWhole(bool selectTokenAtCaret = false);

Q_SIGNALS:
    // The format at the caret or selection may differ from what the toolbar shows.
    void formatAtCaretChanged();
    // A double click: the selection may be a serial-number token to edit.
    void serialTokenRequested();
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void braceRefused();
    bool shiftArrow(QKeyEvent* e);

    Interaction& mUi;
    bool mOwnDrop = false;
};
