/*
 * Lets the user give a postal-barcode frame either a typed value or a field of the bound list, and
 * turns that choice into the frame's content text. GetPostCode runs Fill with the current content,
 * shows the dialog modally and returns mResult, which Accept sets only once the chosen input
 * passes its checks. A field is stored as "{#" followed by the field name, which is why Fill looks
 * for that prefix to reselect the field. The two radio buttons decide which input Accept reads,
 * and typing in the box or picking in the list checks the matching button.
 */
#include "render/barcode/ui/frmPostCodeTool.h"

#include "app/Interaction.h"
#include "app/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPostCodeTool::frmPostCodeTool(Interaction& ui, ListFieldChoice list, QWidget* parent)
    : QDialog(parent), mUi(ui), mList(std::move(list)) {
    setObjectName(QStringLiteral("frmPostCodeTool"));
    setWindowTitle(wlGetText(2681));

    optValue = new QRadioButton(wlGetText(2682), this);
    optValue->setObjectName(QStringLiteral("optValue"));
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    optField = new QRadioButton(wlGetText(2683), this);
    optField->setObjectName(QStringLiteral("optField"));
    lstField = new QListWidget(this);
    lstField->setObjectName(QStringLiteral("lstField"));
    lstField->addItems(mList.fields);
    // The barcode is defined for six-digit codes only; the five-digit code draws nothing.
    lblFiveDigits = new QLabel(wlGetText(4500), this);
    lblFiveDigits->setObjectName(QStringLiteral("lblFiveDigits"));
    lblFiveDigits->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("취소"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Without a bound list the field option is greyed out. Accept still refuses a field choice by
    // itself, because Fill can check optField from "{#" content even while it is disabled.
    optField->setEnabled(mList.bound);
    lstField->setEnabled(mList.bound);
    optValue->setChecked(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(optValue);
    main->addWidget(txtValue);
    main->addWidget(optField);
    main->addWidget(lstField);
    main->addWidget(lblFiveDigits);
    main->addLayout(buttons);

    connect(txtValue, &QLineEdit::textEdited, this, [this] { optValue->setChecked(true); });
    connect(lstField, &QListWidget::itemClicked, this, [this] { optField->setChecked(true); });
    // Keyboard moves and setCurrentItem also switch to the field option; a row of -1 means no
    // current item and leaves the option as it is.
    connect(lstField, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) optField->setChecked(true);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmPostCodeTool::Accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPostCodeTool::Fill(const QString& content) {
    // Clears any earlier result, so Result() holds nothing from a previous run until Accept sets
    // it.
    mResult.clear();
    // Example: "{#ZIP" makes the item "ZIP" current if the list has it. An unknown name still
    // checks the field option and leaves the list's current item as it was.
    if (content.startsWith(QLatin1String("{#"))) {
        const auto found = lstField->findItems(content.mid(2), Qt::MatchExactly);
        if (!found.isEmpty()) lstField->setCurrentItem(found.first());
        optField->setChecked(true);
    } else {
        txtValue->setText(content);
        optValue->setChecked(true);
    }
}

void frmPostCodeTool::Accept() {
    if (optValue->isChecked()) {
        if (txtValue->text().isEmpty()) {
            mUi.Tell(wlGetText(2684), QString(), Interaction::Icon::Error);
            return;
        }
        mResult = txtValue->text();
        // Only digit characters are counted, so "123-45" counts five and shows the notice, but the
        // value is still accepted exactly as typed.
        int digits = 0;
        for (QChar c : mResult)
            if (c.isDigit()) ++digits;
        if (digits == 5) mUi.Tell(wlGetText(4500), wlGetText(2681), Interaction::Icon::Information);
    } else {
        // A field choice without a field would give a content that names no field.
        if (!mList.bound || !lstField->currentItem()) {
            mUi.Tell(wlGetText(8021), wlGetText(8018), Interaction::Icon::Error);
            return;
        }
        mResult = QStringLiteral("{#") + lstField->currentItem()->text();
    }
    accept();
}

QString frmPostCodeTool::GetPostCode(const QString& wlPostCodeValue) {
    Fill(wlPostCodeValue);
    // An accepted result is never empty: a typed value must be non-empty, and a field result
    // starts with "{#". An empty return therefore always means the dialog was not accepted.
    if (exec() != QDialog::Accepted) return {};
    return mResult;
}
