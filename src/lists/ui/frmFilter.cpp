/*
 * The record-selection dialog builds condition text one line per condition. AddCondition has
 * ListConditions::FilterCondition write a condition for the chosen field, operator and value,
 * prefixes it with "AND " or "OR " unless it is the first line, and appends it to the list.
 * DeleteCondition removes a line and strips the connective from whatever becomes the first line.
 * wlRSFilter seeds the list by splitting the current condition text, runs the dialog modally and
 * on acceptance returns Conditions(), the lines concatenated in order. The OR and AND buttons are
 * shown only while at least one condition exists, because the first condition takes no connective.
 */
#include "lists/ui/frmFilter.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "lists/ListConditions.h"
#include "lists/ListManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ListConditions::FilterOperator;

frmFilter::frmFilter(ListManager& manager, QWidget* parent) : QDialog(parent), mManager(manager) {
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(wlGetText(2611));
    lstConditions = new QListWidget(this);
    lstConditions->setObjectName(QStringLiteral("lstConditions"));
    cboField = new QComboBox(this);
    cboField->setObjectName(QStringLiteral("cboField"));
    cboField->addItems(mManager.Binding().FieldNames(false));
    // No field is chosen at first, so AddCondition refuses until the user picks one.
    cboField->setCurrentIndex(-1);
    cboOperator = new QComboBox(this);
    cboOperator->setObjectName(QStringLiteral("cboOperator"));
    // Each item carries its FilterOperator as int data, which AddCondition reads back through
    // currentData. The order shown here therefore need not follow the enum.
    cboOperator->addItem(wlGetText(2614), int(FilterOperator::Like));
    cboOperator->addItem(wlGetText(2615), int(FilterOperator::AtMost));
    cboOperator->addItem(wlGetText(2616), int(FilterOperator::AtLeast));
    cboOperator->addItem(wlGetText(2613), int(FilterOperator::NotLike));
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    optOr = new QRadioButton(wlGetText(2619), this);
    optOr->setObjectName(QStringLiteral("optOr"));
    optOr->setChecked(true);
    optAnd = new QRadioButton(wlGetText(2618), this);
    optAnd->setObjectName(QStringLiteral("optAnd"));
    cmdAdd = new QPushButton(wlGetText(2620), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = new QPushButton(wlGetText(2612), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setEnabled(false);
    cmdOK = new QPushButton(wlGetText(9002), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(wlGetText(9003), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // None of the buttons is auto-default, so Enter pressed while typing a value does not press
    // one of them.
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdOK, cmdCancel}) b->setAutoDefault(false);

    auto* pick = new QGridLayout;
    pick->addWidget(cboField, 0, 0);
    pick->addWidget(new QLabel(wlGetText(2621), this), 0, 1);
    pick->addWidget(txtValue, 1, 0);
    pick->addWidget(new QLabel(wlGetText(2622), this), 1, 1);
    pick->addWidget(cboOperator, 2, 0);
    pick->addWidget(new QLabel(wlGetText(2617), this), 2, 1);
    auto* connectives = new QHBoxLayout;
    connectives->addWidget(optOr);
    connectives->addWidget(optAnd);
    connectives->addStretch(1);
    connectives->addWidget(cmdAdd);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addLayout(connectives);
    layout->addWidget(new QLabel(wlGetText(2623), this));
    layout->addWidget(lstConditions, 1);
    layout->addLayout(buttons);
    resize(460, 380);

    connect(cmdAdd, &QPushButton::clicked, this, &frmFilter::AddCondition);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFilter::DeleteCondition);
    // currentRowChanged reports -1 when the list is cleared or emptied, which disables Delete.
    connect(lstConditions, &QListWidget::currentRowChanged, this,
            [this](int row) { cmdDelete->setEnabled(row >= 0); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Hidden on an empty list, since the next condition added will be the first and gets no
// connective.
void frmFilter::showConnectives() {
    const bool any = lstConditions->count() > 0;
    optOr->setVisible(any);
    optAnd->setVisible(any);
}

// The list is cleared first so that reopening the dialog does not pile up old lines. Cancelling
// and accepting an empty list both give an empty string.
QString frmFilter::wlRSFilter(const QString& current) {
    lstConditions->clear();
    lstConditions->addItems(ListConditions::SplitConditions(current));
    showConnectives();
    if (exec() != QDialog::Accepted) return {};
    return Conditions();
}

QString frmFilter::Conditions() const {
    QString joined;
    // Lines are concatenated directly with nothing between them, so any spacing comes from the
    // line texts themselves.
    for (int i = 0; i < lstConditions->count(); ++i) joined += lstConditions->item(i)->text();
    return joined;
}

void frmFilter::AddCondition() {
    const QString field = cboField->currentText();
    const QString value = txtValue->text();
    // A chosen field and a non-empty value are both required. Otherwise the user is told and
    // nothing is added.
    if (cboField->currentIndex() < 0 || field.isEmpty() || value.isEmpty()) {
        mManager.Ui().Tell(wlGetText(2624), windowTitle(), Interaction::Icon::Error);
        return;
    }
    const auto op = FilterOperator(cboOperator->currentData().toInt());
    // The field's type goes along so the condition can be written to suit it. No value comes back
    // when no condition can be made for this field, and the user is then told, with the field name
    // quoted.
    const auto condition =
        ListConditions::FilterCondition(field, mManager.FieldTypeOf(field), op, value);
    if (!condition) {
        mManager.Ui().Tell(QLatin1Char('\'') + field + wlGetText(2249), windowTitle(),
                           Interaction::Icon::Error);
        return;
    }
    QString text = *condition;
    // Only later lines get a connective. For example, with "A" listed and AND checked, adding B
    // appends "AND B".
    if (lstConditions->count() > 0)
        text = (optAnd->isChecked() ? QStringLiteral("AND ") : QStringLiteral("OR ")) + text;
    lstConditions->addItem(text);
    // Only the value is cleared; the field and operator stay as they are for the next condition.
    txtValue->clear();
    showConnectives();
}

void frmFilter::DeleteCondition() {
    const int row = lstConditions->currentRow();
    if (row < 0) return;
    delete lstConditions->takeItem(row);
    // Once the first line is gone, the new first line would begin with its connective. For
    // example, deleting row 0 of ["x", "OR y"] leaves "y".
    if (row == 0 && lstConditions->count() > 0)
        lstConditions->item(0)->setText(
            ListConditions::WithoutConnective(lstConditions->item(0)->text()));
    // takeItem moves the current row, or leaves none when the list empties, so Delete is
    // re-checked.
    cmdDelete->setEnabled(lstConditions->currentRow() >= 0);
    showConnectives();
}
