/*
 * Dialog for choosing a label sheet from the catalogue for a document, or a template design file.
 * In sheet mode, SelLabel opens the catalogue through setPSet, fills the category box and the
 * list, and selects the document's current sheet with preSetting. Each list or direction change
 * then rebuilds mWorking with MakeSheet and redraws the preview. Accept copies mWorking, and its
 * shapes when its kind keeps them, into the document. In template mode, SelTemplate lists design
 * files and ShowTemplateSheet reads the chosen file for its sheet and label image. mUpdating
 * silences the signal handlers while the code sets the controls itself, and mTemplateMode sends
 * the shared handlers down the template path.
 */
#include "document/ui/frmSelLabel.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/ui/WindowPlacement.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "document/ui/SheetPreviewBox.h"
#include "document/ui/frmSetLabel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The list sorts its entries, so rows do not follow mPresets; kIndexRole carries each entry's
// index back into mPresets. Template entries keep their file name under Qt::UserRole, which is the
// same role as kIdRole.
constexpr int kIdRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

QString mm(float v) {
    // Up to six significant digits, so 7.48f shows as 7.48 rather than the float's full binary
    // expansion.
    return QString::number(double(v), 'g', 6);
}
}  // namespace

frmSelLabel::frmSelLabel(const ProgramEnvironment& env, Interaction& ui, QWidget* parent)
    : QDialog(parent), mEnv(env), mUi(ui), mCatalogue(env) {
    setObjectName(QStringLiteral("frmSelLabel"));
    build();
}

frmSelLabel::~frmSelLabel() = default;

void frmSelLabel::SetShapePainter(ShapePainter painter) {
    // A copy is kept here as well as handed to the preview box.
    mPainter = painter;
    picLabel->SetShapePainter(std::move(painter));
}

void frmSelLabel::build() {
    setWindowTitle(wlGetText(8001));
    cboStyle = new QComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    lstPset = new QListWidget(this);
    lstPset->setObjectName(QStringLiteral("lstPset"));
    lstPset->setSortingEnabled(true);
    QFont mono = lstPset->font();
    mono.setFamilies({QStringLiteral("NanumGothicCoding"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Monospace")});
    mono.setStyleHint(QFont::Monospace);
    lstPset->setFont(mono);
    lstPset->setMinimumWidth(380);

    cboDirect = new QComboBox(this);
    cboDirect->setObjectName(QStringLiteral("cboDirect"));
    // Index 1 of cboDirect means landscape throughout, as ShowPreset reads and sets it.
    cboDirect->addItems({wlGetText(8004), wlGetText(8003)});
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    // Index 1 of cboType stands for continuous paper; the box only shows the kind, since nothing
    // reacts to its changes.
    cboType->addItems({wlGetText(8006), wlGetText(8005)});

    picLabel = new SheetPreviewBox(this);
    picLabel->setObjectName(QStringLiteral("picLabel"));
    // The sheet is drawn to fit the box, which grows and shrinks with the dialog: at 200 % on a
    // small screen the dialog with its buttons still fits.
    picLabel->setMinimumSize(90, 120);
    picLabel->SetPreferredSize(QSize(230, 300));
    picLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* values = new QGridLayout;
    // Captions of the eleven values, in the order showValues fills them. The grid places two per
    // row, each caption left of its value, so i = 5 goes to row 2, columns 2 and 3.
    const int captions[11] = {2421, 2420, 2412, 2413, 2414, 2415, 2416, 2417, 2419, 2418, 2425};
    for (int i = 0; i < 11; ++i) {
        lblValue[size_t(i)] = new QLabel(this);
        lblValue[size_t(i)]->setObjectName(QStringLiteral("lblValue%1").arg(i));
        lblValue[size_t(i)]->setMinimumWidth(60);
        QString caption = wlGetText(captions[i]);
        // The first two captions, for page width and height, get the first two characters of text
        // 2401 in front.
        if (i < 2) caption = wlGetText(2401).left(2) + QLatin1Char(' ') + caption;
        values->addWidget(new QLabel(caption, this), i / 2, (i % 2) * 2);
        values->addWidget(lblValue[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    values->addWidget(new QLabel(wlGetText(2423), this), 6, 0);
    values->addWidget(cboDirect, 6, 1);
    values->addWidget(new QLabel(wlGetText(2424), this), 6, 2);
    values->addWidget(cboType, 6, 3);
    values->addWidget(new QLabel(wlGetText(2422), this), 7, 0, 1, 4);
    auto* valueBox = new QGroupBox(wlGetText(2410), this);
    valueBox->setLayout(values);

    cmdOK = new QPushButton(wlGetText(9002), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9003), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdAdd = new QPushButton(wlGetText(2403), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDel = new QPushButton(wlGetText(2402), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdSaveAs = new QPushButton(wlGetText(2404), this);
    cmdSaveAs->setObjectName(QStringLiteral("cmdSaveAs"));
    cmdSaveAs->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(wlGetText(2405), this));
    left->addWidget(cboStyle);
    left->addWidget(new QLabel(wlGetText(2407), this));
    left->addWidget(lstPset, 1);
    auto* right = new QVBoxLayout;
    auto* previewBox = new QGroupBox(wlGetText(2406), this);
    auto* pv = new QVBoxLayout(previewBox);
    pv->addWidget(picLabel);
    right->addWidget(previewBox, 1);
    right->addWidget(valueBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDel);
    buttons->addWidget(cmdSaveAs);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    // Changing the category reloads the list; the change is ignored in template mode.
    connect(cboStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mUpdating && !mTemplateMode) FillSheetList(i);
    });
    connect(lstPset, &QListWidget::currentRowChanged, this, [this] {
        if (mUpdating) return;
        if (mTemplateMode)
            ShowTemplateSheet();
        else
            ShowPreset();
    });
    // A direction choice rebuilds the working sheet from the same preset, turned or not.
    connect(cboDirect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mUpdating && !mTemplateMode) ShowPreset(i);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmSelLabel::Accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDel, &QPushButton::clicked, this, &frmSelLabel::Delete);
    connect(cmdAdd, &QPushButton::clicked, this, &frmSelLabel::Add);
}

void frmSelLabel::setPSet() {
    const QString missing = mCatalogue.Open();
    {
        // Signals are blocked so that filling the box does not load the list before the
        // catalogue's state is known; FillSheetList is called once at the end.
        QSignalBlocker block(cboStyle);
        cboStyle->clear();
        cboStyle->addItems(mCatalogue.Categories());
        // Without the system database, the categories are dropped.
        if (!mCatalogue.HasSystem()) cboStyle->clear();
    }
    if (!missing.isEmpty()) {
        mUi.Tell(missing + wlGetText(2447) + QStringLiteral("\r\n") + wlGetText(2448),
                 mEnv.ProductName, Interaction::Icon::Error);
        // A missing user database is reported, but the presets are still listed; the list is left
        // empty only when the system database is missing.
        if (!mCatalogue.HasSystem()) {
            lstPset->clear();
            mPresets.clear();
            return;
        }
    }
    {
        QSignalBlocker block(cboStyle);
        cboStyle->setCurrentIndex(0);
    }
    // Called directly because the index change above was silent.
    FillSheetList(0);
}

void frmSelLabel::FillSheetList(int categoryIndex) {
    mPresets = mCatalogue.Presets(categoryIndex);
    {
        QSignalBlocker block(lstPset);
        lstPset->clear();
        for (size_t i = 0; i < mPresets.size(); ++i) {
            auto* item = new QListWidgetItem(SheetCatalogue::ListText(mPresets[i]));
            item->setData(kIdRole, mPresets[i].Id);
            item->setData(kIndexRole, int(i));
            lstPset->addItem(item);
        }
    }
    // The list was just cleared, so row 0 is a change, and its signal shows the first entry in
    // sorted order. With no presets, the preview shows the previous working sheet again.
    if (lstPset->count() > 0)
        lstPset->setCurrentRow(0);
    else
        drawPreview();
}

// Maps the current list entry back to mPresets through kIndexRole, giving null when there is no
// current entry or the index is out of range. The pointer is into mPresets and stays good only
// until FillSheetList replaces the vector.
const SheetPreset* frmSelLabel::currentPreset() const {
    const QListWidgetItem* item = lstPset->currentItem();
    if (!item) return nullptr;
    const int i = item->data(kIndexRole).toInt();
    return i >= 0 && i < int(mPresets.size()) ? &mPresets[size_t(i)] : nullptr;
}

void frmSelLabel::showValues(const SheetPreset& p) {
    const QString shapes[3] = {wlGetText(1506), wlGetText(1507), wlGetText(8007)};
    // The shape's name is shown only when LabelShapeFromValue returns the stored value unchanged;
    // otherwise the field stays empty.
    const QString v[11] = {mm(p.PageWidth),
                           mm(p.PageHeight),
                           mm(p.TopMargin),
                           mm(p.LeftMargin),
                           QString::number(p.Cols),
                           QString::number(p.Rows),
                           mm(p.Width),
                           mm(p.Height),
                           mm(p.VPitch),
                           mm(p.HPitch),
                           LabelShapeFromValue(p.Shape) == p.Shape ? shapes[p.Shape] : QString()};
    for (int i = 0; i < 11; ++i) lblValue[size_t(i)]->setText(v[i]);
}

void frmSelLabel::ShowPreset(int landscapeChoice) {
    const SheetPreset* p = currentPreset();
    if (!p) return;
    // A negative choice (the default) takes the preset's own direction; otherwise 1 means
    // landscape.
    const bool landscape = landscapeChoice < 0 ? p->direct : landscapeChoice == 1;
    // Setting cboDirect below would call back into ShowPreset; mUpdating stops that.
    mUpdating = true;
    mWorking = mCatalogue.MakeSheet(*p, landscape);
    // The value fields show the catalogue form, while mWorking may be turned.
    showValues(*p);  // as the catalogue holds them, not turned
    cboDirect->setCurrentIndex(landscape ? 1 : 0);
    cboType->setCurrentIndex(SheetKindFromValue(p->Type) == kSheetContinuous ? 1 : 0);
    // Whole-page kinds have a fixed direction and kind, so both boxes are locked.
    const bool whole = IsWholePageKind(SheetKindFromValue(p->Type));
    cboDirect->setEnabled(!whole);
    cboType->setEnabled(!whole);
    mUpdating = false;
    drawPreview();
}

void frmSelLabel::drawPreview() {
    // Sheet mode has no label image; for the same reason, ShowTemplateSheet sets its image after
    // this call.
    picLabel->SetLabelImage(QImage());
    // Only shape-overlay sheets fetch their shapes, by sheet name, from the catalogue.
    const bool shapes = mWorking.Kind() == kSheetShapeOverlay;
    picLabel->SetSheet(mWorking,
                       shapes ? mCatalogue.Shapes(mWorking.이름) : std::vector<FrameRecord>{},
                       shapes ? kSheetShapeOverlay : kSheetCut);
}

void frmSelLabel::ShowTemplateSheet() {
    const QListWidgetItem* item = lstPset->currentItem();
    if (!item) return;
    LabelDocument design;
    // When Read returns true, the working sheet and the preview stay as they were.
    if (DesignFile::Read(mCatalogue.TemplatePath(item->data(Qt::UserRole).toString()), true,
                         design))
        return;
    mUpdating = true;
    mWorking = design.SheetSettings;
    // A template always starts printing at the first cell.
    mWorking.StartCell = 1;
    // The values as a catalogue entry holds them: a landscape design turned back.
    SheetSettings shown = mWorking;
    // The value fields show the unturned form, as for catalogue entries, while the preview draws
    // mWorking as the design holds it.
    if (shown.방향) shown.Turn();
    SheetPreset p;
    p.PageWidth = shown.PageWidth;
    p.PageHeight = shown.PageHeight;
    p.TopMargin = shown.TopMargin;
    p.LeftMargin = shown.LeftMargin;
    p.Cols = shown.Cols;
    p.Rows = shown.Rows;
    p.Width = shown.Width;
    p.Height = shown.Height;
    p.VPitch = shown.VPitch;
    p.HPitch = shown.HPitch;
    p.Shape = shown.Shape;
    showValues(p);
    cboDirect->setCurrentIndex(mWorking.방향 ? 1 : 0);
    cboType->setCurrentIndex(mWorking.Kind() == kSheetContinuous ? 1 : 0);
    mUpdating = false;
    drawPreview();
    // Set after drawPreview, which clears the label image; with no renderer, the cells stay empty.
    picLabel->SetLabelImage(mRenderer ? mRenderer(design) : QImage());
}

void frmSelLabel::place() {
    // Size and position are set once, on the dialog's first showing.
    if (mPlaced) return;
    mPlaced = true;
    resize(sizeHint());
    if (mSettings) {
        // With settings, placement is left to PlaceWindow under the dialog's object name.
        PlaceWindow(this, *mSettings, objectName());
        return;
    }
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    // Otherwise the hinted size is fitted into the available area of the parent's screen, or the
    // dialog's own screen.
    const QRect r = FitWindowRect(QRect(QPoint(), size()), screen->availableGeometry(), true);
    resize(r.size());
    move(r.topLeft());
}

void frmSelLabel::preSetting(const QString& sheetName) {
    int row = 0;
    // The first entry whose text starts with the name is chosen; user sheets are listed by name
    // and presets begin with their code. With no name or no match, row 0 is used.
    if (!sheetName.isEmpty())
        for (int i = 0; i < lstPset->count(); ++i)
            if (lstPset->item(i)->text().startsWith(sheetName)) {
                row = i;
                break;
            }
    if (lstPset->count() > 0) {
        // Selecting the row that is already current emits no signal, so the preset is shown
        // directly.
        if (lstPset->currentRow() == row)
            ShowPreset();
        else
            lstPset->setCurrentRow(row);
    }
}

bool frmSelLabel::SelLabel(bool changeMode, LabelDocument& doc) {
    // changeMode has no effect.
    Q_UNUSED(changeMode);
    mTemplateMode = false;
    mChosen = false;
    // Accept writes into the document through mDoc only while the dialog runs.
    mDoc = &doc;
    setWindowTitle(wlGetText(8001));
    cmdAdd->show();
    cmdDel->show();
    cmdSaveAs->hide();
    cboStyle->setEnabled(true);
    setPSet();
    preSetting(doc.SheetSettings.이름);
    place();
    exec();
    mDoc = nullptr;
    return mChosen;
}

QString frmSelLabel::SelTemplate(int kind) {
    mTemplateMode = true;
    mTemplateResult.clear();
    mChosen = false;
    mDoc = nullptr;
    // The missing-file result of Open is ignored here.
    mCatalogue.Open();
    cmdAdd->hide();
    cmdDel->hide();
    const QStringList files = mCatalogue.Templates(kind);
    {
        QSignalBlocker b1(cboStyle), b2(lstPset);
        cboStyle->clear();
        lstPset->clear();
        mPresets.clear();
    }
    // With no templates, an error is shown and the dialog still opens with an empty list; OK then
    // returns an empty path.
    if (files.isEmpty()) {
        mUi.Tell(wlGetText(2427), mEnv.ProductName, Interaction::Icon::Error);
    } else {
        QSignalBlocker b1(cboStyle);
        cboStyle->addItem(wlGetText(2426));
        cboStyle->setEnabled(false);
        cboDirect->setEnabled(false);
        cboType->setEnabled(false);
        {
            // Listed by name; the file name stays with the entry.
            QSignalBlocker b2(lstPset);
            for (const QString& file : files) {
                auto* item = new QListWidgetItem(QFileInfo(file).completeBaseName(), lstPset);
                item->setData(Qt::UserRole, file);
            }
        }
        // Done outside the list's blocker, so the row change reaches ShowTemplateSheet.
        lstPset->setCurrentRow(0);
    }
    setWindowTitle(wlGetText(2428));
    place();
    exec();
    // Cleared after the dialog closes, so the shared handlers act in sheet mode again.
    mTemplateMode = false;
    return mTemplateResult;
}

void frmSelLabel::Accept() {
    if (mTemplateMode) {
        // Template files live in the program's template folder, whatever its letter case.
        if (QListWidgetItem* item = lstPset->currentItem())
            mTemplateResult = mCatalogue.TemplatePath(item->data(Qt::UserRole).toString());
        // With no current entry, the result stays empty, but the dialog still closes as accepted.
        accept();
        return;
    }
    // Without a chosen preset, OK acts as Cancel and SelLabel returns false.
    if (!currentPreset()) {
        reject();
        return;
    }
    if (mDoc) {
        mDoc->SheetSettings = mWorking;
        // Shapes are copied only for kinds 5, 7 and 8; for other kinds, the document's earlier
        // SheetShapes are left untouched.
        if (mWorking.HasShapes()) mDoc->SheetShapes = mCatalogue.Shapes(mWorking.이름);
    }
    mChosen = true;
    accept();
}

void frmSelLabel::Delete() {
    if (mUi.Ask(wlGetText(2429), windowTitle(), Interaction::Buttons::OkCancel,
                Interaction::Icon::Question) != Interaction::Answer::Ok)
        return;
    const SheetPreset* p = currentPreset();
    if (!p) return;
    // A sheet that is not a user sheet gets a message; a failed delete shows nothing here.
    switch (mCatalogue.DeleteSheet(*p)) {
        case SheetCatalogue::DeleteResult::Deleted:
            // The category is reloaded, so the removed sheet leaves the list and row 0 is shown.
            FillSheetList(cboStyle->currentIndex());
            break;
        case SheetCatalogue::DeleteResult::NotUserSheet:
            mUi.Tell(wlGetText(2431), wlGetText(2432), Interaction::Icon::Error);
            break;
        case SheetCatalogue::DeleteResult::Failed:
            break;
    }
}

void frmSelLabel::Add() {
    frmSetLabel dlg(mCatalogue, mUi, this);
    if (dlg.exec() != QDialog::Accepted) return;
    // The new sheet's name is read from the dialog's title field before the catalogue is reopened.
    const QString name = dlg.txtTitle->text().trimmed();
    // setPSet reopens the catalogue so the new sheet is listed, and it resets the dialog to the
    // first category.
    setPSet();
    const int user = cboStyle->findText(wlGetText(2430));
    // Switching to the user category (text 2430) reloads the list through the cboStyle handler,
    // since mUpdating is off.
    if (user >= 0) cboStyle->setCurrentIndex(user);
    // The new sheet is then selected by its name.
    preSetting(name);
}
