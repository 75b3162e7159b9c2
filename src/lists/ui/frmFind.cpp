/*
 * The non-modal find dialog turns the checked comparison button into a FindComparison and passes
 * it to ListManager::Find with the chosen field, the text and the mFirst flag. mFirst starts true
 * and is cleared after a successful find, so pressing Find again continues from there. Any change
 * to the text, the field or the comparison sets it back to true, which makes the next search a
 * first one again. Find is the default button, so Enter searches.
 */
#include "lists/ui/frmFind.h"

#include "app/Messages.h"
#include "lists/ListManager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmFind::frmFind(ListManager& manager, QWidget* parent) : QDialog(parent), mManager(manager) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(wlGetText(2631));
    // Not modal, so the list manager stays usable while the dialog is open.
    setModal(false);
    cboField = new QComboBox(this);
    cboField->setObjectName(QStringLiteral("cboField"));
    cboField->addItems(mManager.Binding().FieldNames(false));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    optEqual = new QRadioButton(wlGetText(2632), this);
    optEqual->setObjectName(QStringLiteral("optEqual"));
    optLess = new QRadioButton(wlGetText(2633), this);
    optLess->setObjectName(QStringLiteral("optLess"));
    optGreater = new QRadioButton(wlGetText(2634), this);
    optGreater->setObjectName(QStringLiteral("optGreater"));
    optContains = new QRadioButton(wlGetText(2635), this);
    optContains->setObjectName(QStringLiteral("optContains"));
    optContains->setChecked(true);
    cmdFind = new QPushButton(wlGetText(2639), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    cmdClose = new QPushButton(wlGetText(2640), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(cboField, 0, 0);
    grid->addWidget(new QLabel(wlGetText(2636), this), 0, 1);
    grid->addWidget(txtFind, 1, 0);
    grid->addWidget(new QLabel(wlGetText(2637), this), 1, 1);
    auto* options = new QHBoxLayout;
    for (QRadioButton* o : {optEqual, optLess, optGreater, optContains}) options->addWidget(o);
    options->addWidget(new QLabel(wlGetText(2638), this));
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // Each of these edits resets the search so that the next Find starts afresh rather than
    // continuing.
    connect(txtFind, &QLineEdit::textChanged, this, [this] { mFirst = true; });
    connect(cboField, &QComboBox::currentIndexChanged, this, [this] { mFirst = true; });
    for (QRadioButton* o : {optEqual, optLess, optGreater, optContains})
        connect(o, &QRadioButton::toggled, this, [this] { mFirst = true; });
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::Search);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmFind::Search() {
    // No search while no field is chosen, which is the case when the list has no fields.
    if (cboField->currentIndex() < 0) return;
    using C = ListConditions::FindComparison;
    // Contains is the fallback when none of the other three is checked. It is also the one checked
    // at start.
    const C comparison = optEqual->isChecked()     ? C::Equal
                         : optLess->isChecked()    ? C::AtMost
                         : optGreater->isChecked() ? C::AtLeast
                                                   : C::Contains;
    const auto result = mManager.Find(cboField->currentText(), comparison, txtFind->text(), mFirst);
    // Only a successful find clears the flag. Any other result leaves it as it was.
    if (result == ListManager::FindResult::Found) mFirst = false;
}
