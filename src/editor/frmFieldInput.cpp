/*
 * Builds a small tool window whose buttons, Enter key and double click all end in put(), which
 * writes either into the canvas's open text box or into the markup of the current text frame. The
 * window holds references to the editor, the canvas and the interaction object, so these must
 * outlive it. Open refills the field list each time it is shown. When neither a box nor a text
 * frame is available, put tells the user and closes the window.
 */
#include "editor/frmFieldInput.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

frmFieldInput::frmFieldInput(DesignEditor& editor, DesignCanvas& canvas, Interaction& ui,
                             QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), mEd(editor), mCanvas(canvas), mUi(ui) {
    setObjectName(QStringLiteral("frmFieldInput"));
    setWindowTitle(wlGetText(2601));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);

    lstField = new QListWidget(this);
    lstField->setObjectName(QStringLiteral("lstField"));
    chkAutoNewLine = new QCheckBox(wlGetText(2602), this);
    chkAutoNewLine->setObjectName(QStringLiteral("chkAutoNewLine"));
    // The buttons take no focus and are never auto-default, so a click leaves the caret in the
    // text box and Enter in the list is not taken as a button press.
    auto button = [this](int message, const char* name) {
        auto* b = new QPushButton(wlGetText(message), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdAdd = button(2603, "cmdAdd");
    cmdNewLine = button(2606, "cmdNewLine");
    cmdSpace = button(2605, "cmdSpace");
    cmdComma = button(2604, "cmdComma");
    cmdClose = button(2607, "cmdClose");

    auto* grid = new QGridLayout(this);
    grid->addWidget(lstField, 0, 0, 6, 1);
    grid->addWidget(cmdAdd, 0, 1);
    grid->addWidget(cmdNewLine, 1, 1);
    grid->addWidget(cmdSpace, 2, 1);
    grid->addWidget(cmdComma, 3, 1);
    // The stretch in row 4 pushes the close button to the bottom beside the list, which spans rows
    // 0 to 5.
    grid->setRowStretch(4, 1);
    grid->addWidget(cmdClose, 5, 1);
    grid->addWidget(chkAutoNewLine, 6, 0, 1, 2);
    resize(300, 260);

    connect(cmdAdd, &QPushButton::clicked, this, &frmFieldInput::AddField);
    connect(cmdNewLine, &QPushButton::clicked, this, &frmFieldInput::AddLineBreak);
    connect(cmdSpace, &QPushButton::clicked, this, [this] { AddText(QStringLiteral(" ")); });
    connect(cmdComma, &QPushButton::clicked, this, [this] { AddText(QStringLiteral(",")); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(lstField, &QListWidget::itemDoubleClicked, this, [this] { AddField(); });
    // The filter below catches Return and Enter on the list and adds the current field.
    lstField->installEventFilter(this);
}

void frmFieldInput::Open(const QStringList& fields) {
    lstField->clear();
    for (const QString& f : fields)
        if (!f.contains(QLatin1Char('{')) && !f.contains(QLatin1Char('}'))) lstField->addItem(f);
    // Centring uses the window's present size on the primary screen's free area; with no screen
    // the window stays where it was.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

bool frmFieldInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddField();
            // True consumes the key, so neither the list nor the dialog acts on it too.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFieldInput::AddField() {
    QListWidgetItem* item = lstField->currentItem();
    if (!item) return;
    // For a field "name" the token is "{#name}"; with the check box on, the box gets the token
    // plus a new paragraph and the markup gets "{#name}\n0".
    const QString token = QStringLiteral("{#") + item->text() + QStringLiteral("}");
    const bool newLine = chkAutoNewLine->isChecked();
    // A new paragraph in the box; a line feed and a left-aligned paragraph's digit in markup.
    if (!put(token, newLine, token + (newLine ? QStringLiteral("\n0") : QString()))) return;
}

void frmFieldInput::AddLineBreak() {
    put({}, true, QStringLiteral("\n0"));
}

void frmFieldInput::AddText(const QString& text) {
    put(text, false, text);
}

bool frmFieldInput::put(const QString& boxText, bool lineBreak, const QString& contText) {
    LabelDocument& doc = mEd.Document();
    // Moving to the selection's end collapses it without deleting the selected text. Tokens (text
    // starting with '{') go through InsertToken, spaces and commas as plain text.
    if (mCanvas.IsTextBoxOpen()) {
        RtfInput* box = mCanvas.rtfInput;
        // At the end of the selection; the caret stays after what was put there.
        QTextCursor c = box->textCursor();
        c.setPosition(c.selectionEnd());
        box->setTextCursor(c);
        if (!boxText.isEmpty()) {
            if (boxText.startsWith(QLatin1Char('{')))
                box->InsertToken(boxText);
            else
                box->insertPlainText(boxText);
        }
        if (lineBreak) {
            // The cursor is read again because the insertion moved the caret; the new paragraph
            // starts after the inserted text.
            c = box->textCursor();
            c.insertBlock();
            box->setTextCursor(c);
        }
        doc.DesignChanged = true;
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // mPreUndo is called before the content is touched, so the whole append is undone in one step.
    if (mEd.HasCurrent() && doc.Frames[size_t(mEd.wlCurObj)].Type == kFrameText) {
        mEd.mPreUndo(UndoStep::Field);
        QString& cont = doc.Frames[size_t(mEd.wlCurObj)].Cont;
        // An empty text starts as an empty line in the default font, so the token has a style.
        if (cont.isEmpty()) cont = QStringLiteral("0") + mCanvas.DefaultText.Header();
        cont += contText;
        doc.DesignChanged = true;
        // -1 repaints every object after the frame's content changed.
        mCanvas.wlPaintObj(-1, true);
        return true;
    }
    // The window is kept on top, so it is hidden first to leave the message visible.
    hide();
    mUi.Tell(wlGetText(2608) + QStringLiteral("\n") + wlGetText(2609), wlGetText(2610),
             Interaction::Icon::Information);
    close();
    return false;
}
