/*
 * Builds the dialog for a new postal row and turns its boxes into a PostalRow. NewZip runs the
 * dialog modally and returns Values() only when it was accepted. The OK handler passes the same
 * values to tryAdd when one is set. A refusal keeps the dialog open and moves the focus to the box
 * that ZipBook::InvalidField names, and FieldBox maps that position to a widget.
 */
#include "postal/ui/frmZipAdd.h"

#include "app/Messages.h"
#include "postal/ZipBook.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmZipAdd::frmZipAdd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZipAdd"));
    setWindowTitle(QStringLiteral("우편번호 추가"));
    cboProvince = new QComboBox(this);
    cboProvince->setObjectName(QStringLiteral("cboProvince"));
    // The province comes only from this fixed list of sixteen names. Selecting the first entry
    // means the province is never empty.
    cboProvince->addItems({QStringLiteral("서울"), QStringLiteral("인천"), QStringLiteral("부산"),
                           QStringLiteral("대구"), QStringLiteral("광주"), QStringLiteral("대전"),
                           QStringLiteral("울산"), QStringLiteral("강원"), QStringLiteral("경기"),
                           QStringLiteral("경남"), QStringLiteral("경북"), QStringLiteral("전남"),
                           QStringLiteral("전북"), QStringLiteral("제주"), QStringLiteral("충남"),
                           QStringLiteral("충북")});
    cboProvince->setCurrentIndex(0);
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    txtDistrict = edit("txtDistrict", 50);
    txtDong = edit("txtDong", 50);
    txtBuilding = edit("txtBuilding", 100);
    txtLot = edit("txtLot", 50);
    // Each box's maximum length caps what can be typed. Clearing the input mask leaves the code
    // box as free text of up to seven characters.
    txtZip = edit("txtZip", 7);
    txtZip->setInputMask(QString());
    cmdOK = new QPushButton(wlGetText(9006), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter from any box.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9007), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("시/도"), cboProvince);
    form->addRow(QStringLiteral("시/군/구"), txtDistrict);
    form->addRow(QStringLiteral("동/읍/면"), txtDong);
    form->addRow(QStringLiteral("건물/기타"), txtBuilding);
    form->addRow(QStringLiteral("번지"), txtLot);
    form->addRow(QStringLiteral("우편번호"), txtZip);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(360, sizeHint().height());
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const PostalRow row = Values();
        // Without a tryAdd callback, every OK is accepted as typed.
        if (!tryAdd || tryAdd(row)) {
            accept();
            return;
        }
        // Refused: what was typed stays, the value in error (else the code) takes the focus.
        QWidget* box = FieldBox(ZipBook::InvalidField(row));
        box->setFocus();
        // Only line edits get their text selected, since the province box is a combo.
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every line edit is trimmed, so "  123 " becomes "123". The province is taken as listed.
PostalRow frmZipAdd::Values() const {
    return {txtZip->text().trimmed(),  cboProvince->currentText(),    txtDistrict->text().trimmed(),
            txtDong->text().trimmed(), txtBuilding->text().trimmed(), txtLot->text().trimmed()};
}

// Position 0 and any value outside 1..5 fall through to the code box, so an unexpected position
// still focuses the code.
QWidget* frmZipAdd::FieldBox(int position) const {
    switch (position) {
        case 1:
            return cboProvince;
        case 2:
            return txtDistrict;
        case 3:
            return txtDong;
        case 4:
            return txtBuilding;
        case 5:
            return txtLot;
        default:
            return txtZip;
    }
}

// Cancel, Esc and the close box all give nullopt. On OK the values are read again after exec, and
// they match what tryAdd saw.
std::optional<PostalRow> frmZipAdd::NewZip() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Values();
}
