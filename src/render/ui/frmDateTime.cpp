/*
 * Offers the current date and time written in each of kDateTimeFormatCount formats and returns the
 * text of the chosen one. The list is built from mClock; SetClock replaces the clock and rebuilds
 * the list at once. onOK formats again from the clock instead of copying the shown item, so the
 * text is the time at the moment of OK. wlGetDateTime shows the dialog modally and returns
 * mResult, which is empty after Cancel.
 */
#include "render/ui/frmDateTime.h"

#include "app/Messages.h"
#include "render/DateTimeFormats.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDateTime::frmDateTime(QWidget* parent)
    : QDialog(parent), mClock([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("frmDateTime"));
    setWindowTitle(wlGetText(2591));  // 날짜/시간 입력

    lstDateTime = new QListWidget(this);
    lstDateTime->setObjectName(QStringLiteral("lstDateTime"));
    cmdOK = new QPushButton(wlGetText(9006), this);  // 확인(&O)
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9007), this);  // 취소(&C)
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDateTime);
    layout->addLayout(buttons);
    resize(360, 260);

    connect(cmdOK, &QPushButton::clicked, this, &frmDateTime::onOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstDateTime, &QListWidget::itemDoubleClicked, this, &frmDateTime::onOK);
    fillList();
}

void frmDateTime::SetClock(std::function<QDateTime()> clock) {
    mClock = std::move(clock);
    fillList();
}

void frmDateTime::fillList() {
    // Keeps the selected row across a rebuild, so replacing the clock does not lose the choice; a
    // row of -1 stays -1.
    const int row = lstDateTime->currentRow();
    lstDateTime->clear();
    const QDateTime now = mClock();
    // Row i always shows format i, which onOK relies on when it formats again with the row number.
    for (int i = 0; i < kDateTimeFormatCount; ++i) lstDateTime->addItem(FormatDateTime(now, i));
    lstDateTime->setCurrentRow(row);
}

void frmDateTime::onOK() {
    // The current row must also be selected. A current row without a selection gives an empty
    // result, even though the dialog still closes as accepted.
    const int row = lstDateTime->currentRow();
    // The text is made again at the moment of OK, not taken from the list shown earlier.
    mResult = row >= 0 && lstDateTime->currentItem() && lstDateTime->currentItem()->isSelected()
                  ? FormatDateTime(mClock(), row)
                  : QString();
    accept();
}

QString frmDateTime::wlGetDateTime() {
    mResult.clear();
    if (exec() != QDialog::Accepted) return {};
    return mResult;
}

QString wlGetDateTime(QWidget* parent) {
    frmDateTime form(parent);
    return form.wlGetDateTime();
}
