/*
 * A dialog that edits a barcode frame's symbology, option bits, font, orientation and data, and
 * previews the result. wlGetBarCode calls Fill to load the frame's values, or the saved defaults
 * when it has no content, then runs the dialog and returns what Accept composed. Control changes
 * go to RefreshPreview, which builds a BarcodePaintRequest from the controls and hands it to the
 * preview box. The mFilling flag holds back refreshes and the symbology reset while Fill sets the
 * controls. Accept checks the data against the chosen row and writes the stored form
 * "font,size,data", with {#field} or {$serial} data.
 */
#include "render/barcode/ui/frmBarCodeTool.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "render/SerialNumber.h"
#include "render/barcode/SymbologyTable.h"
#include "render/barcode/ui/BarcodePreviewBox.h"
#include "render/ui/frmSerialNum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Keys under Settings::BarCode; Accept writes them and Fill reads them back as defaults when a
// frame has no content yet.
const QString kStyleKey = QStringLiteral("Style");
const QString kPropertyKey = QStringLiteral("Property");
const QString kFontNameKey = QStringLiteral("FontName");
const QString kFontSizeKey = QStringLiteral("FontSize");

// What a serial code holds when none was chosen yet: no fill, start 0, step 1, one digit.
SerialCode defaultSerialCode() {
    // Used when mSerialCode is empty or fails SerialCode::Parse, and as the stored code when the
    // serial tab is accepted without a code chosen.
    SerialCode c;
    c.mode = 0;
    c.start = QStringLiteral("0");
    c.increment = 1;
    c.digits = 1;
    return c;
}

// The editor's font-size list.
const QStringList kEditorFontSizes = {
    QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),
    QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
    QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
    QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
    QStringLiteral("28"), QStringLiteral("30"), QStringLiteral("32"), QStringLiteral("36"),
    QStringLiteral("40"), QStringLiteral("48"), QStringLiteral("56"), QStringLiteral("62"),
    QStringLiteral("72"),
};

// Digits-only codes take only digits: a sign, decimal point or exponent could not be encoded.
bool allDigits(const QString& s) {
    // Empty text counts as not all digits, so Accept refuses an empty value for a digits-only row;
    // ChooseSerialNumber calls this only on a non-empty prefix or suffix.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Drops the first entry; build puts an empty entry first in the installed-font list so that
// dropping it keeps every family.
QStringList fromSecondEntry(const QStringList& list) {
    return list.mid(1);
}

}  // namespace

frmBarCodeTool::frmBarCodeTool(Interaction& ui, SettingsStore& settings,
                               BarcodeDialogContext context, QWidget* parent)
    : QDialog(parent), mUi(ui), mSettings(settings), mContext(std::move(context)) {
    setObjectName(QStringLiteral("frmBarCodeTool"));
    // A context hook left null gets the program's own serial-number dialog or formatter, set
    // before build so that ChooseSerialNumber and previewValue can always call it; the prompt
    // lambda captures this and parents the dialog to it.
    if (!mContext.getSerialNumber)
        mContext.getSerialNumber = [this](QString& prefix, QString& start, QString& suffix,
                                          qint32& increment, int& digits, int& mode) {
            return snGetSerialNum(mUi, this, prefix, start, suffix, increment, digits, mode);
        };
    if (!mContext.formatSerialNumber)
        mContext.formatSerialNumber = [](const QString& code, int counter) {
            return FormatSerialNumber(code, counter);
        };
    build();
}

frmBarCodeTool::~frmBarCodeTool() = default;

void frmBarCodeTool::build() {
    setWindowTitle(wlGetText(2501));
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    cboStyle = new QComboBox(this);
    named(cboStyle, "cboStyle");
    // Rows are added in table order, so a combo index is the symbology number that optionBits,
    // RefreshPreview and Accept read straight from currentIndex.
    for (const SymbologyRow& row : SymbologyTable()) cboStyle->addItem(row.name);
    cboStyle->setMaxVisibleItems(kSymbologyCount);
    lblBarCodeHelp = new QLabel(this);
    named(lblBarCodeHelp, "lblBarCodeHelp");
    lblBarCodeHelp->setWordWrap(true);
    // Three lines: the longest hint (GS1 Data Matrix with its example) takes them.
    lblBarCodeHelp->setMinimumHeight(lblBarCodeHelp->fontMetrics().height() * 3);

    chkText = new QCheckBox(wlGetText(2512), this);
    named(chkText, "chkText");
    chkTop = new QCheckBox(wlGetText(2510), this);
    named(chkTop, "chkTop");
    chkProp1 = new QCheckBox(this);
    named(chkProp1, "chkProp1");
    chkProp2 = new QCheckBox(this);
    named(chkProp2, "chkProp2");
    lblEccLevel = new QLabel(wlGetText(2543), this);
    named(lblEccLevel, "lblEccLevel");
    cboEccLevel = new QComboBox(this);
    named(cboEccLevel, "cboEccLevel");
    // The index of these four items is the level 0 to 3 of QrErrorCorrection; ChooseSymbology
    // trims the list to three items for Micro QR.
    cboEccLevel->addItems({QStringLiteral("L (7%)"), QStringLiteral("M (15%)"),
                           QStringLiteral("Q (25%)"), QStringLiteral("H (30%)")});

    cboFontName = new QComboBox(this);
    named(cboFontName, "cboFontName");
    QStringList names = mContext.editorFontNames;
    // With no editor list, the installed families are sorted and an empty entry is put first for
    // fromSecondEntry to remove again.
    if (names.isEmpty()) {
        names = QFontDatabase::families();
        names.sort();
        names.prepend(QString());
    }
    cboFontName->addItems(fromSecondEntry(names));
    cboFontSize = new QComboBox(this);
    named(cboFontSize, "cboFontSize");
    // Editable, so any size can be typed; RefreshPreview turns text that does not parse as a
    // number into size 0.
    cboFontSize->setEditable(true);
    cboFontSize->addItems(fromSecondEntry(
        mContext.editorFontSizes.isEmpty() ? kEditorFontSizes : mContext.editorFontSizes));
    cboOrientation = new QComboBox(this);
    named(cboOrientation, "cboOrientation");
    // The index 0 to 3 is the orientation stored in the frame; Fill maps any other value to 0.
    cboOrientation->addItems(
        {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});

    // Pages go in the order fixed value, list field, serial number; previewValue, onTabChanged and
    // Accept switch on the current index.
    tabData = new QTabWidget(this);
    named(tabData, "tabData");
    txtValue = new QLineEdit(this);
    named(txtValue, "txtValue");
    auto* fixedPage = new QWidget(this);
    auto* fixedLayout = new QVBoxLayout(fixedPage);
    fixedLayout->addWidget(txtValue);
    fixedLayout->addStretch();
    tabData->addTab(fixedPage, wlGetText(2503));

    lblFile = new QLabel(this);
    named(lblFile, "lblFile");
    lstField = new QListWidget(this);
    named(lstField, "lstField");
    auto* fieldPage = new QWidget(this);
    auto* fieldLayout = new QVBoxLayout(fieldPage);
    fieldLayout->addWidget(lblFile);
    fieldLayout->addWidget(lstField);
    tabData->addTab(fieldPage, wlGetText(2504));

    cmdSerial = new QPushButton(wlGetText(2506), this);
    named(cmdSerial, "cmdSerial");
    lblSerial = new QLabel(this);
    named(lblSerial, "lblSerial");
    auto* serialPage = new QWidget(this);
    auto* serialLayout = new QVBoxLayout(serialPage);
    serialLayout->addWidget(new QLabel(wlGetText(2507), this));
    serialLayout->addWidget(lblSerial);
    serialLayout->addWidget(cmdSerial, 0, Qt::AlignLeft);
    serialLayout->addStretch();
    tabData->addTab(serialPage, wlGetText(2505));

    picBCode = new BarcodePreviewBox(this);
    named(picBCode, "picBCode");
    // A fixed 320 by 120 box, and the error label below wraps at the same width.
    picBCode->setFixedSize(320, 120);
    lblBarCodeError = new QLabel(this);
    named(lblBarCodeError, "lblBarCodeError");
    lblBarCodeError->setWordWrap(true);
    lblBarCodeError->setMaximumWidth(320);
    lblBarCodeError->setVisible(false);

    cmdOK = new QPushButton(wlGetText(9002), this);
    named(cmdOK, "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9003), this);
    named(cmdCancel, "cmdCancel");

    auto* typeBox = new QGroupBox(wlGetText(2509), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->addWidget(cboStyle);
    typeLayout->addWidget(lblBarCodeHelp);

    auto* optionBox = new QGroupBox(wlGetText(2513), this);
    auto* optionLayout = new QGridLayout(optionBox);
    optionLayout->addWidget(chkText, 0, 0);
    optionLayout->addWidget(chkTop, 0, 1);
    optionLayout->addWidget(chkProp1, 1, 0);
    optionLayout->addWidget(chkProp2, 1, 1);
    // The level row sits below the orientation row; it is shown only for QR Code and Micro QR,
    // where ChooseSymbology hides chkProp1 and chkProp2.
    optionLayout->addWidget(lblEccLevel, 5, 0);
    optionLayout->addWidget(cboEccLevel, 5, 1);
    optionLayout->addWidget(new QLabel(wlGetText(7138), this), 2, 0);
    optionLayout->addWidget(cboFontName, 2, 1);
    optionLayout->addWidget(new QLabel(wlGetText(7139), this), 3, 0);
    optionLayout->addWidget(cboFontSize, 3, 1);
    optionLayout->addWidget(new QLabel(wlGetText(1528), this), 4, 0);
    optionLayout->addWidget(cboOrientation, 4, 1);

    auto* dataBox = new QGroupBox(wlGetText(2502), this);
    auto* dataLayout = new QVBoxLayout(dataBox);
    dataLayout->addWidget(tabData);

    auto* previewBox = new QGroupBox(wlGetText(2521), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(picBCode, 0, Qt::AlignCenter);
    previewLayout->addWidget(lblBarCodeError);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(typeBox);
    left->addWidget(optionBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(dataBox);
    right->addWidget(previewBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);

    // Fill calls ChooseSymbology itself after setting the row, so the signal is ignored while it
    // fills.
    connect(cboStyle, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!mFilling) ChooseSymbology(row);
    });
    // Each of these controls only repaints the preview; RefreshPreview returns at once while Fill
    // runs.
    for (QCheckBox* box : {chkText, chkTop, chkProp1, chkProp2})
        connect(box, &QCheckBox::toggled, this, &frmBarCodeTool::RefreshPreview);
    connect(cboFontName, &QComboBox::currentTextChanged, this, &frmBarCodeTool::RefreshPreview);
    connect(cboFontSize, &QComboBox::currentTextChanged, this, &frmBarCodeTool::RefreshPreview);
    connect(cboOrientation, &QComboBox::currentIndexChanged, this, &frmBarCodeTool::RefreshPreview);
    connect(cboEccLevel, &QComboBox::currentIndexChanged, this, &frmBarCodeTool::RefreshPreview);
    connect(txtValue, &QLineEdit::textChanged, this, &frmBarCodeTool::RefreshPreview);
    connect(lstField, &QListWidget::currentRowChanged, this, &frmBarCodeTool::RefreshPreview);
    // A tab change can open the serial-number dialog before repainting.
    connect(tabData, &QTabWidget::currentChanged, this, &frmBarCodeTool::onTabChanged);
    connect(cmdSerial, &QPushButton::clicked, this, &frmBarCodeTool::ChooseSerialNumber);
    connect(cmdOK, &QPushButton::clicked, this, &frmBarCodeTool::Accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBarCodeTool::Fill(int style, int properties, int orientation, const QString& content) {
    mFilling = true;
    QString fontName, fontSize, data;
    // Content splits at its first two commas only, so the data may itself hold commas:
    // "Arial,10,{#Code,1}" gives font Arial, size 10 and data {#Code,1}. With no comma the whole
    // text is the font name, and size and data stay empty. Empty content takes style, option bits
    // and font from the saved settings, with the passed style and bits as fallbacks, and
    // orientation 0.
    if (!content.isEmpty()) {
        const qsizetype first = content.indexOf(QLatin1Char(','));
        const qsizetype second = first < 0 ? -1 : content.indexOf(QLatin1Char(','), first + 1);
        fontName = first < 0 ? content : content.left(first);
        if (first >= 0)
            fontSize =
                second < 0 ? content.mid(first + 1) : content.mid(first + 1, second - first - 1);
        if (second >= 0) data = content.mid(second + 1);
    } else {
        style = mSettings.ReadInt(Settings::BarCode, kStyleKey, style);
        properties = mSettings.ReadInt(Settings::BarCode, kPropertyKey, properties);
        fontName = mSettings.Read(Settings::BarCode, kFontNameKey, mContext.defaultFontName);
        fontSize = mSettings.Read(Settings::BarCode, kFontSizeKey, mContext.defaultFontSize);
        orientation = 0;
    }

    // A row of a later version is shown as no choice, with a word on it, until one is made.
    const int row = KnownSymbology(style) ? style : -1;
    // Index -1 shows no selection in the box.
    cboStyle->setCurrentIndex(row);
    // mFilling is lowered around ChooseSymbology so that it sets up the row's controls and
    // repaints; it also clears the option boxes and resets the level, so the stored bits are
    // applied only after it.
    mFilling = false;
    ChooseSymbology(row);
    // ChooseSymbology gave the hint for row -1; this replaces it with the hint naming the stored
    // number.
    if (row < 0) lblBarCodeHelp->setText(SymbologyHint(style));
    mFilling = true;
    // Bit 1 is chkText, 2 chkProp1, 4 chkProp2 and 8 chkTop, the same layout optionBits writes
    // back.
    chkText->setChecked(properties & 1);
    chkProp1->setChecked(properties & 2);
    chkProp2->setChecked(properties & 4);
    chkTop->setChecked(properties & 8);
    // For QR rows bits 2 and 4 hold the level: properties 6 gives level 3 (H), and on Micro QR,
    // whose list has three items, the min turns it into 2 (Q).
    cboEccLevel->setCurrentIndex(std::min(((properties & 2) ? 1 : 0) + ((properties & 4) ? 2 : 0),
                                          cboEccLevel->count() - 1));

    // A stored font missing from the list is inserted first so that it is selected and written
    // back unchanged; an empty name is not inserted.
    if (!fontName.isEmpty() && cboFontName->findText(fontName) < 0)
        cboFontName->insertItem(0, fontName);
    cboFontName->setCurrentIndex(cboFontName->findText(fontName));
    cboFontSize->setCurrentText(fontSize);
    cboOrientation->setCurrentIndex((orientation >= 0 && orientation <= 3) ? orientation : 0);

    lstField->clear();
    lstField->addItems(mContext.list.fields);
    lblFile->setText(mContext.list.bound ? mContext.list.fileName : QString());
    // The field page is hidden when no list is bound, so a stored field reference cannot be
    // selected.
    tabData->setTabVisible(kFieldTab, mContext.list.bound);

    Tab tab = kFixedTab;
    // For "{#Name}", mid(2, size - 3) strips the "{#" and the closing brace to find "Name" in the
    // list. A field reference while no list is bound matches none of the branches, leaving the
    // fixed page with empty text.
    if (data.startsWith(QLatin1String("{#")) && mContext.list.bound) {
        tab = kFieldTab;
        const auto found = lstField->findItems(data.mid(2, data.size() - 3), Qt::MatchExactly);
        if (!found.isEmpty()) lstField->setCurrentItem(found.first());
    } else if (data.startsWith(QLatin1String("{$"))) {
        tab = kSerialTab;
        mSerialCode = data.mid(2, data.size() - 3);
        // A loaded serial code counts as asked, so moving to the serial page does not open the
        // dialog again.
        mSerialAsked = true;
    } else if (!data.startsWith(QLatin1String("{#"))) {
        txtValue->setText(data);
    }
    tabData->setCurrentIndex(tab);
    mFilling = false;
    // One repaint after every control is set.
    RefreshPreview();
}

void frmBarCodeTool::ChooseSymbology(int row) {
    // The blockers keep the resets below from each starting a repaint; the RefreshPreview at the
    // end covers them all.
    const QSignalBlocker b1(chkProp1), b2(chkProp2), b3(cboEccLevel);
    chkProp1->setVisible(false);
    chkProp2->setVisible(false);
    const bool levels = row == kQrCode || row == kMicroQr;
    lblEccLevel->setVisible(levels);
    cboEccLevel->setVisible(levels);
    // Micro QR has no level H.
    cboEccLevel->setMaxCount(row == kMicroQr ? 3 : 4);
    if (cboEccLevel->count() < 4) cboEccLevel->addItem(QStringLiteral("H (30%)"));
    // Every row change starts at level M.
    cboEccLevel->setCurrentIndex(kEccM);
    // Text under PDF417's and Aztec's long data would make no sense.
    const bool text = !KnownSymbology(row) || SymbologyShowsText(row);
    chkText->setEnabled(text);
    chkTop->setEnabled(text);
    // Only these rows show option boxes: one for the Data Matrix rows, whose bit 2 becomes
    // MatrixOption 1, two for Code 39, and one each for Interleaved 2 of 5 and EAN-13 + 5.
    if (row == kDataMatrix || row == kGs1DataMatrix) {
        chkProp1->setText(wlGetText(2544));
        chkProp1->setVisible(true);
    } else if (row == kCode39) {
        chkProp1->setText(wlGetText(7033));
        chkProp2->setText(wlGetText(7034));
        chkProp1->setVisible(true);
        chkProp2->setVisible(true);
    } else if (row == kInterleaved2of5) {
        chkProp1->setText(wlGetText(7034));
        chkProp1->setVisible(true);
    } else if (row == kEan13Plus5) {
        chkProp1->setText(wlGetText(7035));
        chkProp1->setVisible(true);
    }
    // The options are cleared on every row change, so a bit meant for one row never carries over
    // to another row's meaning.
    chkProp1->setChecked(false);
    chkProp2->setChecked(false);
    lblBarCodeHelp->setText(SymbologyHint(row));
    RefreshPreview();
}

void frmBarCodeTool::onTabChanged(int index) {
    // Opens the serial dialog the first time the user picks the serial page, not when Fill selects
    // it, and not once a code was chosen or loaded.
    if (!mFilling && index == kSerialTab && !mSerialAsked) ChooseSerialNumber();
    RefreshPreview();
}

void frmBarCodeTool::ChooseSerialNumber() {
    // Set before the prompt, so a cancelled prompt also counts as asked; the button still reopens
    // it.
    mSerialAsked = true;
    if (!mContext.getSerialNumber) return;
    // An empty or unreadable code starts from the defaults.
    SerialCode code = SerialCode::Parse(mSerialCode).value_or(defaultSerialCode());
    int mode = code.mode;
    QString prefix = code.prefix, start = code.start, suffix = code.suffix;
    qint32 increment = code.increment;
    int digits = code.digits;
    // A cancelled prompt keeps the previous code.
    if (!mContext.getSerialNumber(prefix, start, suffix, increment, digits, mode)) return;

    // For digits-only rows a prefix or suffix must be all digits, and mode 1 is refused; each
    // refusal tells the user why and leaves mSerialCode unchanged.
    if (!SymbologyAt(cboStyle->currentIndex()).alphanumeric) {
        const QString again = QLatin1Char('\n') + wlGetText(2526);
        if ((!prefix.isEmpty() && !allDigits(prefix)) ||
            (!suffix.isEmpty() && !allDigits(suffix))) {
            mUi.Tell(wlGetText(8019) + again, wlGetText(2524), Interaction::Icon::Information);
            return;
        }
        if (mode == 1) {
            mUi.Tell(wlGetText(8020) + again, wlGetText(2524), Interaction::Icon::Information);
            return;
        }
    }
    code.mode = mode;
    code.prefix = prefix;
    code.start = start;
    code.suffix = suffix;
    code.increment = increment;
    code.digits = digits;
    // This text is what Accept wraps in {$ and } and what Fill reads back.
    mSerialCode = code.ToText();
    RefreshPreview();
}

QString frmBarCodeTool::previewValue() const {
    // Fixed page: the text, or "0" when empty; serial page: the code formatted at counter 0, or
    // "0" when there is no code or it cannot be read; field page: always "0".
    switch (tabData->currentIndex()) {
        case kFixedTab:
            return txtValue->text().isEmpty() ? QStringLiteral("0") : txtValue->text();
        case kSerialTab:
            if (!mSerialCode.isEmpty() && mContext.formatSerialNumber)
                if (auto v = mContext.formatSerialNumber(mSerialCode, 0)) return *v;
            return QStringLiteral("0");
        default:
            return QStringLiteral("0");
    }
}

// For QR rows the level takes bits 2 and 4 in place of the hidden option boxes: level Q (2) with
// chkText checked gives 1 + 4 = 5. The max guards the index -1 of an empty list.
int frmBarCodeTool::optionBits() const {
    const int row = cboStyle->currentIndex();
    if (row == kQrCode || row == kMicroQr) {
        const int level = std::max(0, cboEccLevel->currentIndex());
        return (chkText->isChecked() ? 1 : 0) + (chkTop->isChecked() ? 8 : 0) +
               ((level & 1) ? 2 : 0) + ((level & 2) ? 4 : 0);
    }
    return (chkText->isChecked() ? 1 : 0) + (chkTop->isChecked() ? 8 : 0) +
           (chkProp1->isChecked() ? 2 : 0) + (chkProp2->isChecked() ? 4 : 0);
}

QString frmBarCodeTool::fontSizeText() const {
    return cboFontSize->currentText().trimmed();
}

// Why the barcode would not be drawn in its frame on a 300-dpi grid, as a PDF holds it.
QString frmBarCodeTool::frameProblem(const BarcodePaintRequest& request) const {
    // The frame's millimetres become pixels at this resolution, so 50.8 mm gives a box of 1200 px.
    // The request is painted in printer mode on the kPdfBarcodeGridDpi grid into a 1-by-1 image
    // that is thrown away; only the error text written through r.error is kept.
    constexpr double kDpi = 600;
    BarcodePaintRequest r = request;
    r.boxPx = QRectF(0, 0, mContext.frameSizeMm.width() / 25.4 * kDpi,
                     mContext.frameSizeMm.height() / 25.4 * kDpi);
    r.dpiX = r.dpiY = kDpi;
    r.printerMode = true;
    r.gridDpi = kPdfBarcodeGridDpi;
    r.zoom = 1;
    r.layout = nullptr;
    QString problem;
    r.error = &problem;
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    PaintBarcode(painter, r, nullptr);
    return problem;
}

void frmBarCodeTool::RefreshPreview() {
    // During Fill nothing is painted; Fill calls this once at its end.
    if (mFilling) return;
    const QString first = mSerialCode.isEmpty() ? QString() : previewValue();
    lblSerial->setText(mSerialCode.isEmpty() ? QString() : first);
    BarcodePaintRequest r;
    r.symbology = cboStyle->currentIndex();
    const int bits = optionBits();
    r.options = {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
    r.orientation = cboOrientation->currentIndex();
    r.fontName = cboFontName->currentText();
    bool ok = false;
    // Text that is not a number gives font size 0.
    r.fontSize = fontSizeText().toDouble(&ok);
    if (!ok) r.fontSize = 0;
    r.data = previewValue();
    // SetBarcode paints once off-screen, so Problem is current for this request right after it.
    picBCode->SetBarcode(r);
    // Refused data draws nothing; the reason, as the barcode library gives it, goes below.
    // (An unknown row has its word in the hint line already.)
    QString problem = KnownSymbology(r.symbology) ? picBCode->Problem() : QString();
    // The frame check runs only for two-dimensional rows, with a known frame size, and only when
    // the preview itself gave no problem.
    if (problem.isEmpty() && MatrixSymbology(r.symbology) && !mContext.frameSizeMm.isEmpty())
        problem = frameProblem(r);
    lblBarCodeError->setText(problem.isEmpty() ? QString() : wlGetText(2546, problem));
    lblBarCodeError->setVisible(!problem.isEmpty());
}

void frmBarCodeTool::Accept() {
    const int row = cboStyle->currentIndex();
    // An unknown row is refused with the hint text that Fill put in the label.
    if (!KnownSymbology(row)) {
        mUi.Tell(lblBarCodeHelp->text(), wlGetText(2524), Interaction::Icon::Information);
        return;
    }
    const SymbologyRow& info = SymbologyAt(row);
    QString data;
    switch (tabData->currentIndex()) {
        case kFixedTab: {
            data = txtValue->text();
            // Digits-only rows take only digits, so an empty value is refused too.
            if (!info.alphanumeric && !allDigits(data)) {
                mUi.Tell(wlGetText(5002), QString(), Interaction::Icon::None);
                return;
            }
            // A length other than digits to enter plus add-on asks first: EAN-13 + 5 expects 12 +
            // 5 = 17 characters. Choosing OK keeps the value as typed.
            if (info.FixedLength() && data.size() != info.DigitsEntered() + info.addOnLength) {
                const QString first = info.addOnLength > 0
                                          ? wlGetText(2527, QString::number(info.DigitsEntered()),
                                                      QString::number(info.addOnLength))
                                          : wlGetText(2530, QString::number(info.DigitsEntered()));
                const auto answer =
                    mUi.Ask(first + QLatin1Char('\n') + wlGetText(2528), wlGetText(2529),
                            Interaction::Buttons::OkCancel, Interaction::Icon::Question);
                if (answer != Interaction::Answer::Ok) return;
            }
            break;
        }
        case kFieldTab:
            // The field page needs a bound list and a selected field.
            if (!mContext.list.bound || !lstField->currentItem()) {
                mUi.Tell(wlGetText(8021), wlGetText(8018), Interaction::Icon::Error);
                return;
            }
            data = QStringLiteral("{#") + lstField->currentItem()->text() + QLatin1Char('}');
            break;
        default:
            // A serial page left without a code stores the default code: no fill, start 0, step 1,
            // one digit.
            data = QStringLiteral("{$") +
                   (mSerialCode.isEmpty() ? defaultSerialCode().ToText() : mSerialCode) +
                   QLatin1Char('}');
            break;
    }
    mStyle = row;
    mProperties = optionBits();
    mOrientation = cboOrientation->currentIndex();
    // The stored form Fill splits again, such as "Arial,10,{#Name}".
    mContent =
        cboFontName->currentText() + QLatin1Char(',') + fontSizeText() + QLatin1Char(',') + data;

    // Orientation is not saved, so Fill starts new frames at 0.
    mSettings.Write(Settings::BarCode, kStyleKey, mStyle);
    mSettings.Write(Settings::BarCode, kPropertyKey, mProperties);
    mSettings.Write(Settings::BarCode, kFontNameKey, cboFontName->currentText());
    mSettings.Write(Settings::BarCode, kFontSizeKey, fontSizeText());
    accept();
}

bool frmBarCodeTool::wlGetBarCode(int& vStyle, int& vBarCodeProp, int& vLineWeight,
                                  const QString& vValidate, QString& vValue) {
    Q_UNUSED(vValidate);
    // vLineWeight carries the orientation index both ways; the out values are written only when
    // the dialog is accepted.
    Fill(vStyle, vBarCodeProp, vLineWeight, vValue);
    if (exec() != QDialog::Accepted) return false;
    vStyle = mStyle;
    vBarCodeProp = mProperties;
    vLineWeight = mOrientation;
    vValue = mContent;
    return true;
}
