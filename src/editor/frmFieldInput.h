#pragma once
// The field-combine window ("필드 결합"): a small window kept on top and shown without taking the
// activation, so the in-place text box keeps its caret. It puts list-field tokens, line breaks,
// spaces and commas into the open text box at the end of its selection, or, with the box closed,
// at the end of the current text frame's content (as one undoable change).

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class DesignCanvas;
class DesignEditor;
class Interaction;

class frmFieldInput : public QDialog {
    Q_OBJECT
public:
    frmFieldInput(DesignEditor& editor, DesignCanvas& canvas, Interaction& ui,
                  QWidget* parent = nullptr);

    // Offers `fields` (names holding a brace cannot stand in a token and are left out), centres
    // the window on the screen and shows it without activating it.
    void Open(const QStringList& fields);

    // "추가" (also a double click or Enter on a field): the chosen field's token.
    void AddField();
    // "줄바꿈", "공백", "쉼표(,)".
    void AddLineBreak();
    void AddText(const QString& text);

    QListWidget* lstField = nullptr;
    QCheckBox* chkAutoNewLine = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdNewLine = nullptr;
    QPushButton* cmdSpace = nullptr;
    QPushButton* cmdComma = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `boxText` goes into the open box (a paragraph break when `lineBreak`); `contText` is
    // appended to the current text frame's content when the box is closed. False, with the
    // message shown and the window closed, when there is neither.
    bool put(const QString& boxText, bool lineBreak, const QString& contText);

    DesignEditor& mEd;
    DesignCanvas& mCanvas;
    Interaction& mUi;
};
