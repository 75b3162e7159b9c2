#include "lists/ui/frmTextformat.h"

#include "app/Messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmTextformat::frmTextformat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTextformat"));
    setWindowTitle(wlGetText(3404));
    auto* frame = new QGroupBox(wlGetText(3401), this);
    optTab = new QRadioButton(wlGetText(3402), frame);
    optComma = new QRadioButton(wlGetText(3405), frame);
    optUser = new QRadioButton(wlGetText(3406), frame);
    txtSep = new QLineEdit(frame);
    // One character separates the fields.
    txtSep->setMaxLength(1);
    txtSep->setFixedWidth(40);
    optTab->setObjectName(QStringLiteral("optTab"));
    optComma->setObjectName(QStringLiteral("optComma"));
    optUser->setObjectName(QStringLiteral("optUser"));
    txtSep->setObjectName(QStringLiteral("txtSep"));
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(optUser);
    userRow->addWidget(txtSep);
    userRow->addStretch();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(optTab);
    frameLayout->addWidget(optComma);
    frameLayout->addLayout(userRow);

    chkFieldName = new QCheckBox(wlGetText(3403), this);
    chkFieldName->setObjectName(QStringLiteral("chkFieldName"));
    cmdOK = new QPushButton(wlGetText(9002), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(chkFieldName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);

    optTab->setChecked(true);
    onKindChanged();
    for (QRadioButton* b : {optTab, optComma, optUser})
        connect(b, &QRadioButton::toggled, this, &frmTextformat::onKindChanged);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmTextformat::onKindChanged() {
    txtSep->setEnabled(optUser->isChecked());
    if (optUser->isChecked()) txtSep->setFocus();
}

TextSource::Format frmTextformat::choices() const {
    TextSource::Format f;
    f.kind = optUser->isChecked()    ? TextSource::Format::User
             : optComma->isChecked() ? TextSource::Format::Comma
                                     : TextSource::Format::Tab;
    f.userSeparator = txtSep->text();
    f.firstRowNames = chkFieldName->isChecked();
    return f;
}

void frmTextformat::done(int result) {
    // The close box reads the choices like the button; a user separator must be given.
    if (optUser->isChecked() && txtSep->text().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), wlGetText(5089));
        txtSep->setFocus();
        return;
    }
    QDialog::done(result);
}

TextSource::Format frmTextformat::wlGetSepText() {
    exec();
    return choices();
}
