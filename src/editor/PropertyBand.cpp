/*
 * Builds the property band: a caption, four millimetre boxes for the selection's position and
 * size, and one panel per frame kind (picture, barcode, postal code, shape), all sharing one slot.
 * Text frames show no panel here; the font toolbar stands in for them. ShowPropertyBar fills the
 * caption and the matching panel from the current frame while UpdatingBar is set, and the change
 * handlers ignore anything that arrives in that state. User changes go through applyToSelected,
 * which records an undo step, edits every selected frame, marks the design changed and repaints
 * the canvas. Round-radius typing joins successive keystrokes into one undo step by tracking
 * mRadiusStep against the editor's undo history.
 */
#include "editor/PropertyBand.h"

#include "document/FrameFields.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/core/DesignEditor.h"
#include "editor/core/TextFormat.h"
#include "render/barcode/SymbologyTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

// Each panel starts hidden; showPanel decides which one is visible.
QWidget* panel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 0, 4, 0);
    l->setSpacing(4);
    w->hide();
    return w;
}

void add(QWidget* panel, QWidget* w) {
    panel->layout()->addWidget(w);
}

// The stored value is kept on the button, where swatchClicked reads it back as the colour picker's
// starting colour.
void showSwatch(QPushButton* b, qint32 stored) {
    const QColor c = StoredToColor(stored);
    b->setProperty("stored", stored);
    b->setStyleSheet(QStringLiteral("background-color: %1; min-width: 24px;").arg(c.name()));
}

// An empty message text falls back to the given wording.
QString text(int message, const char* fallback) {
    const QString t = wlGetText(message);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

}  // namespace

PropertyBand::PropertyBand(DesignEditor& editor, DesignCanvas& canvas, FontToolbar& font,
                           QWidget* parent)
    : QWidget(parent), mEd(editor), mCanvas(canvas), mFont(font) {
    setObjectName(QStringLiteral("tbProperty"));
    auto* band = new QHBoxLayout(this);
    band->setContentsMargins(2, 0, 2, 0);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setMinimumWidth(90);
    band->addWidget(lblCaption);
    fraGeometry = new QWidget(this);
    fraGeometry->setObjectName(QStringLiteral("fraGeometry"));
    auto* geometry = new QHBoxLayout(fraGeometry);
    geometry->setContentsMargins(0, 0, 6, 0);
    geometry->setSpacing(3);
    static const char* const geometryNames[] = {"txtLeft", "txtTop", "txtWidth", "txtHeight"};
    for (int side = 0; side < 4; ++side) {
        // Messages 4670 to 4673 label the boxes in the order of geometryNames. The same side index
        // tells SetSelectionRect which edge or size is set.
        auto* label = new QLabel(wlGetText(4670 + side), fraGeometry);
        auto* box = new QLineEdit(fraGeometry);
        box->setObjectName(QLatin1String(geometryNames[side]));
        // Limits input to 0 to 9999.9 with one decimal, in the C locale. A dot is then the
        // separator whatever the system locale, matching the QLocale::c() parse below.
        auto* numbers = new QDoubleValidator(0, 9999.9, 1, box);
        numbers->setNotation(QDoubleValidator::StandardNotation);
        numbers->setLocale(QLocale::c());
        box->setValidator(numbers);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 12);
        box->setToolTip(wlGetText(4670 + side) + QStringLiteral(" (mm)"));
        label->setBuddy(box);
        geometry->addWidget(label);
        geometry->addWidget(box);
        txtGeometry[size_t(side)] = box;
        connect(box, &QLineEdit::editingFinished, this, [this, box, side] {
            // Only a value the user typed is applied: the shown one is rounded to 0.1 mm.
            if (!box->isModified()) return;
            box->setModified(false);
            bool ok = false;
            const double mm = QLocale::c().toDouble(box->text().trimmed(), &ok);
            if (ok) mEd.SetSelectionRect(side, mm);
            // Rewrites every box with the editor's resulting rectangle, so a rejected or adjusted
            // value is replaced by what was actually applied.
            ShowGeometry();
        });
    }
    band->addWidget(fraGeometry);
    connect(&mCanvas, &DesignCanvas::editCommandsChanged, this, &PropertyBand::ShowGeometry);
    // The panels share one place in the band; only the current kind's one shows.
    mPanels = new QWidget(this);
    auto* row = new QHBoxLayout(mPanels);
    row->setContentsMargins(0, 0, 0, 0);

    fraPicture = panel(mPanels, "fraPicture");
    cboPicAttrib = new QComboBox(fraPicture);
    cboPicAttrib->setObjectName(QStringLiteral("cboPicAttrib"));
    cboPicAttrib->addItems({wlGetText(2138), wlGetText(2139), wlGetText(2140)});
    cmdTbGetPic = new QPushButton(QStringLiteral("그림 가져오기..."), fraPicture);
    cmdTbGetPic->setObjectName(QStringLiteral("cmdTbGetPic"));
    add(fraPicture, cboPicAttrib);
    add(fraPicture, cmdTbGetPic);
    // The combo index 0 to 2 is passed straight on as the PictureFit value.
    connect(cboPicAttrib, &QComboBox::activated, this, [this](int mode) {
        // A fit mode chosen here also clears the design-only mark.
        applyToSelected([mode](FrameRecord& f) { SetPictureFit(f, PictureFit(mode), false); });
    });
    connect(cmdTbGetPic, &QPushButton::clicked, this, [this] {
        if (GetPicture && !UpdatingBar) GetPicture();
    });

    fraBarcode = panel(mPanels, "fraBarcode");
    cboStyle = new QComboBox(fraBarcode);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    cboStyle->setMaxVisibleItems(kSymbologyCount);
    // The combo index is used as the symbology number in both directions (symbologyChosen and
    // ShowPropertyBar), so the table's row order must match those numbers.
    for (const SymbologyRow& row : SymbologyTable()) cboStyle->addItem(row.name);
    add(fraBarcode, cboStyle);
    connect(cboStyle, &QComboBox::activated, this, [this](int) { symbologyChosen(); });
    cboTextPos = new QComboBox(fraBarcode);
    cboTextPos->setObjectName(QStringLiteral("cboTextPos"));
    cboTextPos->addItems({text(1600, "문자위"), text(1601, "문자아래"), text(1602, "문자없음")});
    chkBCProp = new QCheckBox(QStringLiteral("바코드 속성"), fraBarcode);
    chkBCProp->setObjectName(QStringLiteral("chkBCProp"));
    chkBCProp2 = new QCheckBox(QStringLiteral("바코드 속성2"), fraBarcode);
    chkBCProp2->setObjectName(QStringLiteral("chkBCProp2"));
    add(fraBarcode, cboTextPos);
    add(fraBarcode, chkBCProp);
    add(fraBarcode, chkBCProp2);
    connect(cboTextPos, &QComboBox::activated, this, [this](int) { barcodeTextChosen(); });
    connect(chkBCProp, &QCheckBox::clicked, this, [this] { barcodeTextChosen(); });
    connect(chkBCProp2, &QCheckBox::clicked, this, [this] { barcodeTextChosen(); });
    // The barcode's text font: the font toolbar's lists.
    cboBcdFont = new QComboBox(fraBarcode);
    cboBcdFont->setObjectName(QStringLiteral("cboBcdFont"));
    cboBcdFontSize = new QComboBox(fraBarcode);
    cboBcdFontSize->setObjectName(QStringLiteral("cboBcdFontSize"));
    cboBcdFontSize->setEditable(true);
    cboBcdFontSize->setInsertPolicy(QComboBox::NoInsert);
    // The font toolbar's lists are copied once here; later changes to them are not mirrored.
    for (int i = 0; i < mFont.cboFontName->count(); ++i)
        cboBcdFont->addItem(mFont.cboFontName->itemText(i));
    for (int i = 0; i < mFont.cboFontSize->count(); ++i)
        cboBcdFontSize->addItem(mFont.cboFontSize->itemText(i));
    cboBcdFont->setMinimumContentsLength(12);
    cboBcdFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    add(fraBarcode, cboBcdFont);
    add(fraBarcode, cboBcdFontSize);
    connect(cboBcdFont, &QComboBox::activated, this,
            [this](int) { barcodeFontChosen(0, cboBcdFont->currentText()); });
    connect(cboBcdFontSize, &QComboBox::activated, this,
            [this](int) { barcodeFontChosen(1, cboBcdFontSize->currentText()); });
    // Picking from the list goes through activated. A typed size is applied only when the field
    // was edited, and the flag is cleared either way so a later focus loss does not repeat it.
    connect(cboBcdFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cboBcdFontSize->lineEdit()->isModified())
            barcodeFontChosen(1, cboBcdFontSize->currentText());
        cboBcdFontSize->lineEdit()->setModified(false);
    });

    fraPostCode = panel(mPanels, "fraPostCode");

    fraShape = panel(mPanels, "fraShape");
    cboShapeStyle = new QComboBox(fraShape);
    cboShapeStyle->setObjectName(QStringLiteral("cboShapeStyle"));
    cboShapeStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chkShpFil = new QCheckBox(QStringLiteral("채우기색"), fraShape);
    chkShpFil->setObjectName(QStringLiteral("chkShpFil"));
    cboLineWidth = new QComboBox(fraShape);
    cboLineWidth->setObjectName(QStringLiteral("cboLineWidth"));
    // Pen widths 1 to 10 sit at index width minus 1, which is the mapping used when applying and
    // showing them.
    for (int w = 1; w <= 10; ++w) cboLineWidth->addItem(QString::number(w));
    lblRoundRadius = new QLabel(QStringLiteral("지름비율"), fraShape);
    txtRoundRadius = new QLineEdit(fraShape);
    txtRoundRadius->setObjectName(QStringLiteral("txtRoundRadius"));
    txtRoundRadius->setMaximumWidth(40);
    auto* lineLabel = new QLabel(QStringLiteral("테두리색"), fraShape);
    lblColor1 = new QPushButton(fraShape);
    lblColor1->setObjectName(QStringLiteral("lblColor1"));
    lblColor2 = new QPushButton(fraShape);
    lblColor2->setObjectName(QStringLiteral("lblColor2"));
    for (QWidget* w : std::initializer_list<QWidget*>{cboShapeStyle, cboLineWidth, lblRoundRadius,
                                                      txtRoundRadius, lineLabel, lblColor1,
                                                      chkShpFil, lblColor2})
        add(fraShape, w);
    connect(cboShapeStyle, &QComboBox::activated, this, [this](int) { shapeStyleChosen(); });
    connect(chkShpFil, &QCheckBox::clicked, this, [this] { shapeStyleChosen(); });
    connect(cboLineWidth, &QComboBox::activated, this,
            [this](int i) { applyToSelected([i](FrameRecord& f) { SetPenWidth(f, i + 1); }); });
    connect(txtRoundRadius, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        // While typing, only a value in range is applied ("7" of "70" is; "70" waits).
        if (ok && v >= 1 && v <= 50) applyRoundRadius(QString::number(qRound(v)));
    });
    connect(txtRoundRadius, &QLineEdit::editingFinished, this, [this] { RoundRadiusEntered(); });
    connect(lblColor1, &QPushButton::clicked, this, [this] { swatchClicked(true); });
    connect(lblColor2, &QPushButton::clicked, this, [this] { swatchClicked(false); });

    for (QWidget* w : {fraPicture, fraBarcode, fraPostCode, fraShape}) row->addWidget(w);
    row->addStretch();
    band->addWidget(mPanels);
    band->addStretch();
    mCanvas.KeepTextBoxFor(this);
}

// Does nothing while the band is being filled, or when nothing is selected. The canvas's in-place
// text input is ended before any frame changes. Passing newStep false adds the change to the
// current undo step instead of opening a new one.
void PropertyBand::applyToSelected(const std::function<void(FrameRecord&)>& change, bool newStep) {
    if (UpdatingBar) return;
    const std::vector<int> selected = mEd.SelectedFrames();
    if (selected.empty()) return;
    mCanvas.EndRtfInput();
    if (newStep) mEd.mPreUndo(UndoStep::Properties);
    for (int i : selected) change(mEd.Document().Frames[size_t(i)]);
    mEd.Document().DesignChanged = true;
    mCanvas.wlPaintObj(-1, true);
}

// A null panel hides every panel and the panel slot. The font toolbar as panel shows only the
// caption, with the slot hidden.
void PropertyBand::showPanel(QWidget* shown, const QString& caption) {
    lblCaption->setText(caption);
    // The font toolbar keeps its place (the work area below it stays still) and is usable while
    // text frames are selected (its commands restyle those of a mixed selection).
    const bool texts = shown == &mFont || !SelectedTextFrames(mEd).empty();
    mFont.EnableFontToolbar(texts);
    if (texts) mFont.SyncFontToolbar();
    for (QWidget* p : {fraPicture, fraBarcode, fraPostCode, fraShape}) p->setVisible(p == shown);
    mPanels->setVisible(shown && shown != &mFont);
}

// Converts the selection from twips to millimetres with the editor's per-axis factors. For
// example, a left edge of 567 twips at 56.7 twips per mm shows "10.0". Without a selection, the
// boxes are emptied and disabled.
void PropertyBand::ShowGeometry() {
    const std::optional<QRectF> box = mEd.SelectionRect();
    fraGeometry->setEnabled(box.has_value());
    const double mmX = mEd.State.TwipsPerMmX, mmY = mEd.State.TwipsPerMmY;
    const double values[] = {box ? box->left() / mmX : 0, box ? box->top() / mmY : 0,
                             box ? box->width() / mmX : 0, box ? box->height() / mmY : 0};
    for (int side = 0; side < 4; ++side) {
        QLineEdit* e = txtGeometry[size_t(side)];
        // A box the user is still typing in keeps its text.
        if (e->hasFocus() && e->isModified()) continue;
        e->setText(box ? QLocale::c().toString(values[side], 'f', 1) : QString());
    }
}

void PropertyBand::ShowPropertyBar() {
    ShowGeometry();
    // Every return path below clears UpdatingBar again; a new early return must do the same.
    UpdatingBar = true;
    const auto& frames = mEd.Document().Frames;
    if (!mEd.HasCurrent()) {
        showPanel(nullptr, text(8011, "객체를 새로 만들거나, 선택하세요."));
        UpdatingBar = false;
        return;
    }
    const FrameRecord& f = frames[size_t(mEd.wlCurObj)];
    // A multiple selection of mixed frame types gets no panel, only a caption.
    if (mEd.MultiSelect)
        for (int i : mEd.SelectedFrames())
            if (frames[size_t(i)].Type != f.Type) {
                showPanel(nullptr, wlGetText(8010));
                UpdatingBar = false;
                return;
            }
    switch (f.Type) {
        case kFrameText:
            showPanel(&mFont, wlGetText(1502));
            break;
        case kFramePicture:
            showPanel(fraPicture, wlGetText(1503));
            cboPicAttrib->setCurrentIndex(std::clamp(int(PictureFitMode(f)), 0, 2));
            break;
        case kFrameBarcode: {
            showPanel(fraBarcode, wlGetText(1504));
            const int bits = BarcodeOptionBits(f);
            // Bit 1 means text is shown and bit 8 picks index 0 over 1. This is the inverse of
            // barcodeTextChosen's 9, 1 and 0. For example, bits 11 gives 0, bits 3 gives 1, and
            // bits 2 gives 2.
            cboTextPos->setCurrentIndex(!(bits & 1) ? 2 : (bits & 8) ? 0 : 1);
            // A row of a later version shows no symbology until the user chooses one.
            cboStyle->setCurrentIndex(KnownSymbology(BarcodeSymbology(f)) ? BarcodeSymbology(f)
                                                                          : -1);
            fitBarcodeOptions(BarcodeSymbology(f));
            chkBCProp->setChecked(bits & 2);
            chkBCProp2->setChecked(bits & 4);
            // Cont holds "font,size,data" once it splits into at least three parts; otherwise both
            // font fields show empty.
            const QStringList parts = f.Cont.split(QLatin1Char(','));
            const QString font = parts.size() >= 3 ? parts[0] : QString();
            const int at = cboBcdFont->findText(font);
            // A font not in the list leaves no item chosen and shows its name as placeholder text.
            cboBcdFont->setPlaceholderText(at >= 0 ? QString() : font);
            cboBcdFont->setCurrentIndex(at);
            cboBcdFontSize->setEditText(parts.size() >= 3 ? parts[1] : QString());
            break;
        }
        case kFramePostCode:
            showPanel(fraPostCode, wlGetText(1510));
            break;
        case kFrameRect:
        case kFrameRoundRect:
        case kFrameEllipse:
        case kFrameLine: {
            const int caption = f.Type == kFrameRect        ? 1506
                                : f.Type == kFrameRoundRect ? 1507
                                : f.Type == kFrameEllipse   ? 8008
                                                            : 1509;
            showPanel(fraShape, wlGetText(caption));
            // The style items are rebuilt only when the shape kind's caption differs from the last
            // one built for.
            if (mShapeCaption != lblCaption->text()) {
                cboShapeStyle->clear();
                switch (f.Type) {
                    case kFrameRect:
                        cboShapeStyle->addItems(
                            {QStringLiteral("직사각형"), QStringLiteral("정사각형")});
                        break;
                    case kFrameRoundRect:
                        cboShapeStyle->addItems(
                            {QStringLiteral("둥근 직사각형"), QStringLiteral("둥근 정사각형")});
                        break;
                    case kFrameEllipse:
                        cboShapeStyle->addItems(
                            {QStringLiteral("타원"), QStringLiteral("동그라미")});
                        break;
                    default:
                        // Lines get four items (messages 2157 to 2160), matching the 0 to 3 clamp
                        // of the line direction below.
                        for (int m = 2157; m <= 2160; ++m) cboShapeStyle->addItem(wlGetText(m));
                }
                mShapeCaption = lblCaption->text();
            }
            const bool line = f.Type == kFrameLine;
            lblRoundRadius->setVisible(f.Type == kFrameRoundRect);
            txtRoundRadius->setVisible(f.Type == kFrameRoundRect);
            if (f.Type == kFrameRoundRect) txtRoundRadius->setText(f.Cont);
            chkShpFil->setVisible(!line);
            lblColor2->setVisible(!line);
            // Lines show their direction; other shapes show 1 when square and 0 otherwise.
            cboShapeStyle->setCurrentIndex(line ? std::clamp(int(LineDirectionOf(f)), 0, 3)
                                                : (ShapeIsSquare(f) ? 1 : 0));
            if (!line) chkShpFil->setChecked(ShapeIsFilled(f));
            cboLineWidth->setCurrentIndex(std::clamp(PenWidth(f) - 1, 0, 9));
            // The first swatch shows ColorB and the second ColorF, the same pairing swatchClicked
            // writes back.
            showSwatch(lblColor1, f.ColorB);
            showSwatch(lblColor2, f.ColorF);
            break;
        }
        default:
            showPanel(nullptr, QString());
    }
    UpdatingBar = false;
}

void PropertyBand::shapeStyleChosen() {
    const int i = cboShapeStyle->currentIndex();
    const bool fill = chkShpFil->isChecked();
    // Shapes get the style index offset by the filled or plain base; lines take the same index as
    // their direction.
    applyToSelected([i, fill](FrameRecord& f) {
        if (f.Type == kFrameLine)
            SetLineDirection(f, LineDirection(i));
        else
            SetShapeStyle(f, ShapeStyle(i + (fill ? kShapeFilled : kShapePlain)));
    });
}

void PropertyBand::barcodeTextChosen() {
    const int pos = cboTextPos->currentIndex();
    // The position gives 9, 1 or 0, and the check boxes add 2 and 4. For example, "index 1" with
    // chkBCProp checked gives 3. Each frame keeps its symbology and orientation.
    const int bits = (pos == 0   ? 9
                      : pos == 1 ? 1
                                 : 0) +
                     (chkBCProp->isChecked() ? 2 : 0) + (chkBCProp2->isChecked() ? 4 : 0);
    applyToSelected([bits](FrameRecord& f) {
        SetBarcodeFields(f, BarcodeSymbology(f), bits, BarcodeOrientation(f));
    });
}

// Both boxes are hidden first, and only the symbologies listed here show any, each with its own
// wording.
void PropertyBand::fitBarcodeOptions(int symbology) {
    chkBCProp->setVisible(false);
    chkBCProp2->setVisible(false);
    if (symbology == kCode39) {
        chkBCProp->setText(wlGetText(7033));
        chkBCProp2->setText(wlGetText(7034));
        chkBCProp->setVisible(true);
        chkBCProp2->setVisible(true);
    } else if (symbology == kInterleaved2of5) {
        chkBCProp->setText(wlGetText(7034));
        chkBCProp->setVisible(true);
    } else if (symbology == kEan13Plus5) {
        chkBCProp->setText(wlGetText(7035));
        chkBCProp->setVisible(true);
    } else if (symbology == kDataMatrix || symbology == kGs1DataMatrix) {
        chkBCProp->setText(wlGetText(2544));  // "직사각형"
        chkBCProp->setVisible(true);
    }
}

void PropertyBand::symbologyChosen() {
    if (UpdatingBar) return;
    const int symbology = cboStyle->currentIndex();
    // -1 means no symbology is chosen, which is how a frame with an unknown one is shown.
    if (symbology < 0) return;
    fitBarcodeOptions(symbology);
    // The options mean something else for the new symbology: both are cleared, as the barcode
    // dialog clears them; QR codes start at error-correction level M, as in the dialog. The
    // hidden check boxes keep the bits for the text position's changes.
    const int options = symbology == kQrCode || symbology == kMicroQr ? kEccM * 2 : 0;
    chkBCProp->setChecked(options & 2);
    chkBCProp2->setChecked(options & 4);
    applyToSelected([symbology, options](FrameRecord& f) {
        if (f.Type != kFrameBarcode) return;
        // Only bits 2 and 4 are replaced; the text-position bits stay. For example, old bits 15
        // become 15 & ~6 = 9, then the new options are added in.
        SetBarcodeFields(f, symbology, (BarcodeOptionBits(f) & ~(2 | 4)) | options,
                         BarcodeOrientation(f));
    });
}

void PropertyBand::barcodeFontChosen(int part, const QString& value) {
    if (UpdatingBar) return;
    QString v = value.trimmed();
    // A size that does not parse is warned about, replaced by "10", and that "10" is still
    // applied.
    if (part == 1 && !ParseFontSize(v)) {
        mEd.Ui().Tell(wlGetText(2115) + QLatin1Char('\n') + wlGetText(2116), wlGetText(2122),
                      Interaction::Icon::Warning);
        v = QStringLiteral("10");
        cboBcdFontSize->setEditText(v);
    }
    // The comma separates font, size and data in Cont, so a value containing one is refused.
    if (v.isEmpty() || v.contains(QLatin1Char(','))) return;
    applyToSelected([part, v](FrameRecord& f) {
        if (f.Type != kFrameBarcode) return;
        // Font, size and data: the data keeps any commas of its own.
        QStringList parts = f.Cont.split(QLatin1Char(','));
        // Cont without three parts is taken as pure data. For example, size "9" on "12345" gives
        // ",9,12345". Data with its own commas splits into more parts, and join puts them back.
        if (parts.size() < 3) parts = {QString(), QString(), f.Cont};
        parts[part] = v;
        f.Cont = parts.join(QLatin1Char(','));
    });
}

void PropertyBand::swatchClicked(bool line) {
    QPushButton* b = line ? lblColor1 : lblColor2;
    const qint32 current = b->property("stored").toInt();
    // Without a colour picker set, the click does nothing.
    if (!ChooseColor) return;
    const std::optional<QColor> c =
        ChooseColor(StoredToColor(current), b->mapToGlobal(QPoint(0, b->height())));
    if (!c) return;
    const qint32 stored = ColorToStored(*c);
    showSwatch(b, stored);
    applyToSelected([line, stored](FrameRecord& f) { (line ? f.ColorB : f.ColorF) = stored; });
}

void PropertyBand::RoundRadiusEntered() {
    // Runs only for a round-rectangle selection, where the box is visible, and never while the
    // band is being filled.
    if (UpdatingBar || !txtRoundRadius->isVisible()) return;
    bool ok = false;
    const double v = txtRoundRadius->text().trimmed().toDouble(&ok);
    QString message, title = wlGetText(2116);
    // A value that is not a finite number gets its own title; values below 1 or above 50 get range
    // messages. Each of these cases resets the box to "20" and applies "20".
    if (!ok || !std::isfinite(v)) {
        message = wlGetText(2115) + QLatin1Char('\n') + wlGetText(2116);
        title = wlGetText(2117);
    } else if (v < 1) {
        message = wlGetText(2118) + QLatin1Char('\n') + wlGetText(2119);
    } else if (v > 50) {
        message = wlGetText(2120) + QLatin1Char('\n') + wlGetText(2119);
    }
    if (!message.isEmpty()) {
        mEd.Ui().Tell(message, title, Interaction::Icon::Warning);
        txtRoundRadius->setText(QStringLiteral("20"));
    }
    // A valid value is rounded to a whole number, so "12.6" is stored as "13".
    const QString value = message.isEmpty() ? QString::number(qRound(v)) : QStringLiteral("20");
    applyRoundRadius(value);
    mRadiusStep = -1;  // the edit is over: the next keystroke starts a new step
}

void PropertyBand::applyRoundRadius(const QString& value) {
    const std::vector<int> selected = mEd.SelectedFrames();
    bool same = true;
    // When every selected frame already holds the value, no undo step is made. An empty selection
    // counts as the same.
    for (int i : selected) same = same && mEd.Document().Frames[size_t(i)].Cont == value;
    if (same) return;
    // The edit's step holds while nothing else took or undid a step since.
    const UndoHistory& history = mEd.History();
    // Joins the previous keystroke's step only if the undo count is still the one recorded after
    // it, the top step is a properties step and nothing can be redone. For example, typing "1"
    // leaves the count at 5, and "12" then finds 5 and joins.
    const bool joining = mRadiusStep >= 0 && history.UndoCount() == mRadiusStep &&
                         history.UndoName() == UndoStep::Properties && !history.CanRedo();
    applyToSelected([value](FrameRecord& f) { f.Cont = value; }, !joining);
    // The count is not recorded while the band is being filled, since applyToSelected changed
    // nothing then.
    if (!UpdatingBar) mRadiusStep = history.UndoCount();
}
