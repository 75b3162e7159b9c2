/*
 * A modal zoom dialog offering six fixed percentages and a seventh, typed ratio. Fill picks the
 * radio button that matches the starting percentage and updates the label, and Choose keeps the
 * text box and label in step with the clicked button. When OK is pressed, Accept turns the choice
 * into mResult, or keeps the dialog open if the typed text is unusable. wlGetReduce runs Fill,
 * then exec, and copies mResult to the caller only when the dialog is accepted.
 */
#include "editor/frmReduceRatio.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/Units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The captions and results of optRatio[0..5], by index; index 6 is the typed ratio, so these six
// values and the seven buttons must stay in this order.
constexpr int kRatios[6] = {100, 150, 200, 75, 50, 25};
}

frmReduceRatio::frmReduceRatio(Interaction& ui, QWidget* parent) : QDialog(parent), mUi(ui) {
    setObjectName(QStringLiteral("frmReduceRatio"));
    setWindowTitle(wlGetText(7111));  // 비율 입력
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        const QString caption = i < 6 ? QStringLiteral("%1%").arg(kRatios[i]) : wlGetText(7113);
        optRatio[size_t(i)] = new QRadioButton(caption, this);
        optRatio[size_t(i)]->setObjectName(QStringLiteral("optRatio%1").arg(i));
        // Row i % 4 and column i / 4 put buttons 0–3 in the first column and 4–6 in the second.
        grid->addWidget(optRatio[size_t(i)], i % 4, i / 4);
        connect(optRatio[size_t(i)], &QRadioButton::clicked, this, [this, i] { Choose(i); });
    }
    txtReduceRatio = new QLineEdit(this);
    txtReduceRatio->setObjectName(QStringLiteral("txtReduceRatio"));
    grid->addWidget(txtReduceRatio, 3, 2);
    lblRatio = new QLabel(this);
    lblRatio->setObjectName(QStringLiteral("lblRatio"));
    cmdOK = new QPushButton(wlGetText(9006), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9007), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblRatio, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Typing only updates the label while the typed-ratio button is checked; otherwise the label
    // keeps showing the fixed ratio.
    connect(txtReduceRatio, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (optRatio[6]->isChecked()) showRatio(t);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // accept() runs only when Accept succeeds, so a rejected typed value leaves the dialog
        // open for another try.
        if (Accept()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmReduceRatio::showRatio(const QString& ratio) {
    lblRatio->setText(wlGetText(7112) + QStringLiteral(": ") + ratio);
}

void frmReduceRatio::Fill(int percent) {
    // Any percentage that is not one of kRatios falls to the typed option, e.g. 120 checks
    // optRatio[6] and puts "120%" into the box.
    int option = 6;
    for (int i = 0; i < 6; ++i)
        if (kRatios[i] == percent) option = i;
    optRatio[size_t(option)]->setChecked(true);
    txtReduceRatio->setText(option == 6 ? QStringLiteral("%1%").arg(percent) : QString());
    // The box is editable only for the typed option, and it is cleared when a fixed ratio is
    // chosen.
    txtReduceRatio->setEnabled(option == 6);
    showRatio(QStringLiteral("%1%").arg(percent));
}

void frmReduceRatio::Choose(int option) {
    optRatio[size_t(option)]->setChecked(true);
    txtReduceRatio->setEnabled(option == 6);
    if (option < 6)
        showRatio(QStringLiteral("%1%").arg(kRatios[option]));
    else
        showRatio(txtReduceRatio->text());
}

bool frmReduceRatio::Accept() {
    // A checked fixed button wins, whatever text the box still holds.
    for (int i = 0; i < 6; ++i)
        if (optRatio[size_t(i)]->isChecked()) {
            mResult = kRatios[i];
            return true;
        }
    QString text = txtReduceRatio->text().trimmed();
    // The trailing percent sign is optional: " 120 % " is trimmed to "120 %", chopped to "120 ",
    // trimmed again and read as 120.
    if (text.endsWith(QLatin1Char('%'))) text.chop(1);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The negated comparison also rejects NaN, as well as zero, negative and non-numeric text. The
    // box is reset to "100" before the dialog reopens.
    if (!ok || !(value > 0)) {
        mUi.Tell(wlGetText(5081), windowTitle(), Interaction::Icon::Warning);
        txtReduceRatio->setText(QStringLiteral("100"));
        return false;
    }
    // Large values are left to the zoom's own range check; only an int must hold them.
    mResult = value > 1e6 ? 1000000 : RoundHalfEven(value);
    return true;
}

bool frmReduceRatio::wlGetReduce(int& ReduceRatio) {
    Fill(ReduceRatio);
    // On Cancel, ReduceRatio keeps its value on entry.
    if (exec() != QDialog::Accepted) return false;
    ReduceRatio = mResult;
    return true;
}

bool wlGetReduce(Interaction& ui, QWidget* parent, int& ReduceRatio) {
    // One dialog per call, destroyed on return, so no state carries over between zooms.
    frmReduceRatio dlg(ui, parent);
    return dlg.wlGetReduce(ReduceRatio);
}
