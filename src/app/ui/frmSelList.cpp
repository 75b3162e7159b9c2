/*
 * Two modal list choosers built on one shared layout: frmSelList returns one entry, as its index
 * or its text, and frmMSelList returns the checked entries joined by commas. Each method fills the
 * list, runs exec(), then reads the result from the list or from mChosen, which choose() sets just
 * before accepting. frmSelList also closes as cancelled when another window takes activation,
 * through a check that event() defers to the event loop.
 */
#include "app/ui/frmSelList.h"

#include "app/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Creates the list and the OK/Cancel pair, with OK as the default button so Enter accepts, and
// stacks them vertically with the buttons pushed right by a stretch; the dialog owns the resulting
// QVBoxLayout, which the frmSelList constructor relies on to insert its prompt.
void buildButtons(QDialog* dialog, QListWidget*& list, QPushButton*& ok, QPushButton*& cancel) {
    list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("lstList"));
    ok = new QPushButton(wlGetText(9002), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel = new QPushButton(wlGetText(9003), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    dialog->resize(320, 360);
}

}  // namespace

frmSelList::frmSelList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelList"));
    buildButtons(this, lstList, cmdOK, cmdCancel);
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->hide();
    // Index 0 puts the prompt above the list; the cast holds because buildButtons gave the dialog
    // a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, lblPrompt);
    connect(lstList, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { choose(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A current item that is not selected counts as a cancel; otherwise the item's position in the
// caller's list, kept in UserRole, goes into mChosen before accept() ends exec().
void frmSelList::choose() {
    QListWidgetItem* item = lstList->currentItem();
    if (!item || !item->isSelected()) {
        reject();
        return;
    }
    mChosen = item->data(Qt::UserRole).toInt();
    accept();
}

bool frmSelList::event(QEvent* e) {
    // Losing activation chooses nothing, as Esc does.
    // Checked once the activation has settled: another window of the program (or of another
    // program) took over, not a passing focus change inside this one.
    if (e->type() == QEvent::WindowDeactivate && isVisible())
        QTimer::singleShot(0, this, [this] {
            QWidget* active = QApplication::activeWindow();
            if (isVisible() && active && active != this && !isAncestorOf(active)) reject();
        });
    return QDialog::event(e);
}

void frmSelList::SetPrompt(const QString& prompt) {
    lblPrompt->setText(prompt);
    lblPrompt->setVisible(!prompt.isEmpty());
}

QString frmSelList::SelectList(const QStringList& items, bool returnText, const QString& title) {
    setWindowTitle(title);
    lstList->clear();
    // Empty entries are skipped but each item still stores its index i, so for items {"A", "",
    // "C"} choosing C gives mChosen 2 and items[2] is "C".
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty()) continue;
        auto* item = new QListWidgetItem(items[i], lstList);
        item->setData(Qt::UserRole, i);
    }
    // Reset before every exec() so that no choice from an earlier call can be returned.
    mChosen = -1;
    if (exec() != QDialog::Accepted || mChosen < 0)
        return returnText ? QString() : QStringLiteral("-1");
    return returnText ? items[mChosen] : QString::number(mChosen);
}

frmMSelList::frmMSelList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMSelList"));
    buildButtons(this, lstList, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmMSelList::MSelList(const QStringList& items, const QString& title) {
    setWindowTitle(title);
    lstList->clear();
    for (const QString& text : items) {
        if (text.isEmpty()) continue;
        auto* item = new QListWidgetItem(text, lstList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (exec() != QDialog::Accepted) return {};
    QStringList checked;
    // Check states are read in list order, so the result follows the order of the non-empty
    // entries of items.
    for (int i = 0; i < lstList->count(); ++i)
        if (lstList->item(i)->checkState() == Qt::Checked) checked << lstList->item(i)->text();
    return checked.join(QLatin1Char(','));
}
