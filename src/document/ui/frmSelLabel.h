#pragma once
// The label-sheet catalogue dialog: categories, the sheets of a category, the values and a
// drawing of the chosen sheet; in template mode the template designs of a kind.

#include "document/SheetCatalogue.h"
#include "document/SheetPreview.h"

#include <QDialog>

#include <QImage>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class Interaction;
class SettingsStore;
class SheetPreviewBox;
struct LabelDocument;
struct ProgramEnvironment;

class frmSelLabel : public QDialog {
    Q_OBJECT
public:
    frmSelLabel(const ProgramEnvironment& env, Interaction& ui, QWidget* parent = nullptr);
    ~frmSelLabel() override;

    // Lets the user choose a sheet; on OK it becomes the document's sheet (with its shapes for
    // sheet kinds 5, 7 and 8). Returns whether a sheet was chosen.
    bool SelLabel(bool changeMode, LabelDocument& doc);
    // Lets the user choose a template design of a kind (3 address, 4 barcode); its path, or empty.
    QString SelTemplate(int kind);

    void SetShapePainter(ShapePainter painter);
    // Opens the dialog where and at the size it was left (within the screen), and remembers them.
    // Without it the dialog still opens within the screen. `settings` must outlive the dialog.
    void RememberPlacement(SettingsStore& settings) { mSettings = &settings; }
    // Draws a template design's label (the design window paints it with the renderer); the
    // template list previews each design with it on its sheet.
    using LabelRenderer = std::function<QImage(const LabelDocument& design)>;
    void SetLabelRenderer(LabelRenderer renderer) { mRenderer = std::move(renderer); }

    // The steps the dialog runs, public for the window that drives it and for tests.
    void setPSet();
    void FillSheetList(int categoryIndex);
    void ShowPreset(int landscapeChoice = -1);  // -1: the preset's own orientation
    void ShowTemplateSheet();
    void preSetting(const QString& sheetName);
    void Delete();
    void Add();
    void Accept();
    const SheetSettings& WorkingSheet() const { return mWorking; }
    const SheetCatalogue& Catalogue() const { return mCatalogue; }

    QComboBox* cboStyle = nullptr;
    QListWidget* lstPset = nullptr;
    QComboBox* cboDirect = nullptr;
    QComboBox* cboType = nullptr;
    SheetPreviewBox* picLabel = nullptr;
    // Values of the chosen sheet as the catalogue holds them: paper width, paper height, top
    // margin, left margin, columns, rows, label width, label height, vertical gap, horizontal
    // gap, shape.
    std::array<QLabel*, 11> lblValue{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSaveAs = nullptr;

private:
    void build();
    const SheetPreset* currentPreset() const;
    void showValues(const SheetPreset& p);
    void drawPreview();
    void place();

    const ProgramEnvironment& mEnv;
    Interaction& mUi;
    SheetCatalogue mCatalogue;
    std::vector<SheetPreset> mPresets;
    SheetSettings mWorking;
    bool mTemplateMode = false;
    bool mUpdating = false;
    bool mChosen = false;
    QString mTemplateResult;
    LabelDocument* mDoc = nullptr;
    ShapePainter mPainter;
    LabelRenderer mRenderer;
    SettingsStore* mSettings = nullptr;
    bool mPlaced = false;
};
