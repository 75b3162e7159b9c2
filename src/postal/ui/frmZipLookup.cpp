/*
 * Shows the lookup hits and remembers the two output choices. The static readers WideCode and
 * KeepTypedAddress read section Zip with their defaults, and the constructor uses them to preset
 * the check box and the radio buttons. accept writes both choices back and sets mChosen, but only
 * when a line is current. Otherwise mChosen stays -1, which callers read as cancelled.
 */
#include "postal/ui/frmZipLookup.h"

#include "app/Messages.h"
#include "app/SettingsStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Zip");
const QString kWideKey = QStringLiteral("LookupWide");
const QString kKeepKey = QStringLiteral("LookupKeepAddress");

}  // namespace

// Any stored text other than exactly 0 means wide, so a missing key, read as 1, means wide too.
bool frmZipLookup::WideCode(const SettingsStore& settings) {
    return settings.Read(kSection, kWideKey, QStringLiteral("1")) != QLatin1String("0");
}

// The opposite rule applies here: only exactly 1 keeps the typed address, and a missing key or any
// other text means the table's address.
bool frmZipLookup::KeepTypedAddress(const SettingsStore& settings) {
    return settings.Read(kSection, kKeepKey, QStringLiteral("0")) == QLatin1String("1");
}

frmZipLookup::frmZipLookup(const QStringList& lines, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), mSettings(settings) {
    setObjectName(QStringLiteral("frmZipLookup"));
    setWindowTitle(wlGetText(2253));
    lstHits = new QListWidget(this);
    lstHits->setObjectName(QStringLiteral("lstHits"));
    lstHits->addItems(lines);
    // The first hit starts out current, so OK or Enter picks it without a click. With no lines
    // there is no current row.
    lstHits->setCurrentRow(0);
    chkWide = new QCheckBox(wlGetText(4420), this);
    chkWide->setObjectName(QStringLiteral("chkWide"));
    chkWide->setChecked(WideCode(settings));
    auto* address = new QGroupBox(wlGetText(4423), this);
    optTableAddress = new QRadioButton(wlGetText(4421), address);
    optTableAddress->setObjectName(QStringLiteral("optTableAddress"));
    optTypedAddress = new QRadioButton(wlGetText(4422), address);
    optTypedAddress->setObjectName(QStringLiteral("optTypedAddress"));
    (KeepTypedAddress(settings) ? optTypedAddress : optTableAddress)->setChecked(true);
    auto* addressLayout = new QVBoxLayout(address);
    addressLayout->addWidget(optTableAddress);
    addressLayout->addWidget(optTypedAddress);
    cmdOK = new QPushButton(wlGetText(9006), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9007), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstHits, 1);
    layout->addWidget(chkWide);
    layout->addWidget(address);
    layout->addLayout(buttons);
    // Wide enough for the longest line (a road-name line carries the lot address too), within
    // the screen the dialog opens on; a smaller size remembered from before gives way to it.
    const int longest = lstHits->sizeHintForColumn(0) + 2 * lstHits->frameWidth() + 24;
    const QScreen* on = parent ? parent->screen() : screen();
    const int room = on ? on->availableGeometry().width() * 9 / 10 - 40 : 1000;
    lstHits->setMinimumWidth(std::min(longest, std::max(room, 200)));
    resize(420, 320);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the same accept override as OK.
    connect(lstHits, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    lstHits->setFocus();
}

// With no current row, the window stays open and nothing is written, so the settings change only
// when a line is actually chosen.
void frmZipLookup::accept() {
    mChosen = lstHits->currentRow();
    if (mChosen < 0) return;
    mSettings.Write(kSection, kWideKey, QString::number(chkWide->isChecked() ? 1 : 0));
    mSettings.Write(kSection, kKeepKey, QString::number(optTypedAddress->isChecked() ? 1 : 0));
    QDialog::accept();
}
