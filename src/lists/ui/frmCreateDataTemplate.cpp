/*
 * Shows one check box for each entry of chkField, labelled from consecutive program messages
 * starting at 3100 and checked at first, plus a close button that accepts. GetAddingField runs the
 * dialog modally and returns the labels of the boxes still checked, in box order, however the
 * dialog was closed.
 */
#include "lists/ui/frmCreateDataTemplate.h"

#include "app/Messages.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

frmCreateDataTemplate::frmCreateDataTemplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCreateDataTemplate"));
    setWindowTitle(wlGetText(2573));
    auto* layout = new QVBoxLayout(this);
    // The loop covers all seven slots of chkField, so CheckedNames never meets a null box.
    for (int i = 0; i < int(chkField.size()); ++i) {
        auto* box = new QCheckBox(wlGetText(3100 + i), this);
        box->setObjectName(QStringLiteral("chkField%1").arg(i));
        box->setChecked(true);
        layout->addWidget(box);
        chkField[size_t(i)] = box;
    }
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    layout->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList frmCreateDataTemplate::CheckedNames() const {
    QStringList names;
    for (const QCheckBox* box : chkField)
        if (box->isChecked()) names << box->text();
    return names;
}

QStringList frmCreateDataTemplate::GetAddingField() {
    // Closing by the window's close box counts like the close button.
    exec();
    // The dialog's result is not looked at: the checked labels are returned for both accept and
    // reject.
    return CheckedNames();
}
