/*
 * Implements the Interaction interface with Qt's modal dialogs, most of them parented to the
 * window returned by dialogParent. Ask builds a message box and maps the clicked button back to an
 * Answer, and Tell is Ask with a single OK. SetBusy nests a wait cursor by depth, while each
 * dialog pushes an arrow cursor over it for as long as it is open. ShowProgress and EndProgress
 * share two timers, the dialog pointer and the stop flag: the first call starts the clock, the
 * dialog appears only after the delay, and EndProgress resets everything for the next run.
 */
#include "app/ui/QtInteraction.h"

#include "app/Messages.h"
#include "app/ui/frmSelList.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Any icon not listed shows no icon.
QMessageBox::Icon qtIcon(Interaction::Icon icon) {
    switch (icon) {
        case Interaction::Icon::Information:
            return QMessageBox::Information;
        case Interaction::Icon::Warning:
            return QMessageBox::Warning;
        case Interaction::Icon::Error:
            return QMessageBox::Critical;
        case Interaction::Icon::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

QWidget* QtInteraction::dialogParent() const {
    // The window the command came from: a dialog open over it, else the active window; the
    // program's main window only when none of the program's windows is active.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // A hidden active window is passed over. mParent may be null, and then the dialog opens
    // without a parent.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return mParent;
}

Interaction::Answer QtInteraction::Ask(const QString& text, const QString& title, Buttons buttons,
                                       Icon icon) {
    // The box starts with NoButton so only the buttons added below appear. map pairs each created
    // button with its Answer, because clickedButton returns a button pointer rather than a
    // standard code.
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, dialogParent());
    QList<std::pair<QAbstractButton*, Answer>> map;
    auto add = [&](QMessageBox::StandardButton b, const QString& caption, Answer a) {
        QAbstractButton* btn = box.addButton(b);
        if (!caption.isEmpty()) btn->setText(caption);
        map.append({btn, a});
        return btn;
    };
    // Yes, No, Retry, Abort and Ignore use fixed captions with & mnemonics; OK and Cancel take
    // their text from wlGetText. An empty caption keeps Qt's own text.
    const QString yes = QStringLiteral("예(&Y)"), no = QStringLiteral("아니오(&N)");
    switch (buttons) {
        case Buttons::Ok:
            add(QMessageBox::Ok, wlGetText(9002), Answer::Ok);
            break;
        case Buttons::OkCancel:
            add(QMessageBox::Ok, wlGetText(9002), Answer::Ok);
            add(QMessageBox::Cancel, wlGetText(9003), Answer::Cancel);
            break;
        case Buttons::YesNo:
            add(QMessageBox::Yes, yes, Answer::Yes);
            add(QMessageBox::No, no, Answer::No);
            break;
        case Buttons::YesNoCancel:
            add(QMessageBox::Yes, yes, Answer::Yes);
            add(QMessageBox::No, no, Answer::No);
            add(QMessageBox::Cancel, wlGetText(9003), Answer::Cancel);
            break;
        case Buttons::RetryCancel:
            add(QMessageBox::Retry, QStringLiteral("다시 시도(&R)"), Answer::Retry);
            add(QMessageBox::Cancel, wlGetText(9003), Answer::Cancel);
            break;
        case Buttons::AbortRetryIgnore:
            add(QMessageBox::Abort, QStringLiteral("중단(&A)"), Answer::Abort);
            add(QMessageBox::Retry, QStringLiteral("다시 시도(&R)"), Answer::Retry);
            add(QMessageBox::Ignore, QStringLiteral("무시(&I)"), Answer::Ignore);
            break;
    }
    // An arrow cursor is pushed so a wait cursor from SetBusy does not show over the box. Popping
    // it afterwards leaves mBusyDepth untouched.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (auto& [btn, a] : map)
        if (box.clickedButton() == btn) return a;
    // Reached when no added button was clicked, for example when the box is closed. The answer is
    // Ok for Ok, No for YesNo, and Cancel otherwise.
    return buttons == Buttons::Ok ? Answer::Ok
                                  : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
}

void QtInteraction::Tell(const QString& text, const QString& title, Icon icon) {
    Ask(text, title, Buttons::Ok, icon);
}

QStringList QtInteraction::QtFilters(const QString& filter) {
    QStringList out;
    for (const auto& [desc, pattern] : ParseFileFilter(filter)) {
        QString p = pattern;
        // QFileDialog separates patterns with spaces, so "*.txt;*.csv" becomes "(*.txt *.csv)".
        // The description "Text files" then becomes "Text files (*.txt *.csv)".
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "Tavlo 데이터 파일(*.adb)" already names its pattern: not shown twice.
        const QString named = QLatin1Char('(') + p + QLatin1Char(')');
        out << (desc.endsWith(named) ? desc : desc + QLatin1Char(' ') + named);
    }
    return out;
}

std::optional<QString> QtInteraction::pickFile(FileDialog& d, bool save) {
    QFileDialog dlg(dialogParent(), d.title, d.initialFolder);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtFilters(d.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1. An index out of range leaves Qt's first filter selected.
        if (d.filterIndex >= 1 && d.filterIndex <= filters.size())
            dlg.selectNameFilter(filters[d.filterIndex - 1]);
    }
    QString ext = d.defaultExtension;
    // Both "*.txt" and ".txt" become "txt".
    ext.remove(QStringLiteral("*")).remove(QLatin1Char('.'));
    if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
    // Overwrite is confirmed only when saving with overwritePrompt set.
    if (!save || !d.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setOption(QFileDialog::ReadOnly, false);
    if (!d.initialName.isEmpty()) dlg.selectFile(d.initialName);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int rc = dlg.exec();
    QApplication::restoreOverrideCursor();
    // On cancel, d is left unchanged.
    if (rc != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    // Writes back the chosen filter's 1-based position, or 0 when there were no filters (indexOf
    // returns -1).
    d.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return dlg.selectedFiles().first();
}

std::optional<QString> QtInteraction::PickFileToOpen(FileDialog& dialog) {
    return pickFile(dialog, false);
}
std::optional<QString> QtInteraction::PickFileToSave(FileDialog& dialog) {
    return pickFile(dialog, true);
}

std::optional<QString> QtInteraction::AskText(const QString& prompt, const QString& title,
                                              const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while OK with an empty field gives an empty string.
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QColor> QtInteraction::ChooseColor(const QColor& initial, const QString& title) {
    const QColor c = QColorDialog::getColor(initial, dialogParent(), title);
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtInteraction::ChooseFont(FontChoice& font, const QString& title) {
    // Qt's font dialog has no colour; the colour is asked for after the font, and Cancel there
    // keeps the font chosen with the old colour.
    QFont start(font.name);
    // A size of zero or less starts the dialog at 10 points.
    start.setPointSizeF(font.size > 0 ? font.size : 10);
    start.setBold(font.bold);
    start.setItalic(font.italic);
    start.setUnderline(font.underline);
    start.setStrikeOut(font.strikeOut);
    bool ok = false;
    const QFont f =
        QFontDialog::getFont(&ok, start, dialogParent(), title, QFontDialog::ScalableFonts);
    if (!ok) return false;
    font.name = f.family();
    font.size = f.pointSizeF();
    font.bold = f.bold();
    font.italic = f.italic();
    font.underline = f.underline();
    font.strikeOut = f.strikeOut();
    const QColor c = QColorDialog::getColor(font.color, dialogParent(), title);
    if (c.isValid()) font.color = c;
    return true;
}

// Only the outermost pair changes the cursor. The sequence true, true, false keeps the wait
// cursor; the second false restores it. An unmatched false at depth 0 is ignored.
void QtInteraction::SetBusy(bool busy) {
    if (busy) {
        if (mBusyDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (mBusyDepth > 0) {
        if (--mBusyDepth == 0) QApplication::restoreOverrideCursor();
    }
}

void QtInteraction::ProcessEvents() {
    // User input is held back, so clicks and keys made during long work are not acted on here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtInteraction::ShowProgress(const QString& title, const QString& text, int percent) {
    if (!mProgressStarted.isValid()) {
        mProgressStarted.start();
        mProgressStopped = false;
    }
    // With the default 500 ms delay, work that finishes sooner never shows a dialog.
    if (!mProgress && mProgressStarted.elapsed() >= mProgressDelay) {
        // The dialog is parented to mParent, not dialogParent. QPointer becomes null if the dialog
        // is destroyed elsewhere.
        mProgress = new QProgressDialog(mParent);
        mProgress->setWindowTitle(title);
        mProgress->setCancelButtonText(wlGetText(9003));
        mProgress->setWindowModality(Qt::ApplicationModal);
        // With auto close and auto reset off, reaching 100 neither hides nor resets the dialog, so
        // canceled fires only from the button.
        mProgress->setAutoClose(false);
        mProgress->setAutoReset(false);
        mProgress->setMinimumDuration(0);
        mProgress->setMinimumWidth(360);
        QObject::connect(mProgress, &QProgressDialog::canceled, mProgress,
                         [this] { mProgressStopped = true; });
        mProgress->show();
        // Invalidating the timer makes the first update after showing draw at once.
        mProgressShown.invalidate();
    }
    // The label and bar change a few times a second; the stop button is heard at every call.
    if (mProgress && (!mProgressShown.isValid() || mProgressShown.elapsed() >= 100)) {
        mProgressShown.start();
        mProgress->setLabelText(text);
        // A negative percent turns the bar into a busy indicator; other values are clamped, so 130
        // shows as 100.
        if (percent < 0) {
            mProgress->setRange(0, 0);
        } else {
            mProgress->setRange(0, 100);
            mProgress->setValue(std::clamp(percent, 0, 100));
        }
    }
    // Unlike ProcessEvents, user input is included here so the Cancel click can arrive.
    if (mProgress) QApplication::processEvents();
    return !mProgressStopped;
}

void QtInteraction::EndProgress() {
    // If no dialog was shown, mProgress is null and the delete does nothing.
    delete mProgress;
    // Invalidating the start timer makes the next ShowProgress start a fresh delay.
    mProgressStarted.invalidate();
    mProgressStopped = false;
}

QString QtInteraction::SelectList(const QStringList& items, bool returnText, const QString& title) {
    frmSelList dialog(dialogParent());
    return dialog.SelectList(items, returnText, title);
}

QString QtInteraction::SelectListAsking(const QStringList& items, bool returnText,
                                        const QString& title, const QString& prompt) {
    // This list is parented to mParent, not to dialogParent.
    frmSelList dialog(mParent);
    dialog.SetPrompt(prompt);
    return dialog.SelectList(items, returnText, title);
}

QString QtInteraction::MSelList(const QStringList& items, const QString& title) {
    frmMSelList dialog(dialogParent());
    return dialog.MSelList(items, title);
}
