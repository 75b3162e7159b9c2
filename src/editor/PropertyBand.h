#pragma once
// The property band (second band of the top tool area): a caption and the panel of the current
// frame's kind — the font toolbar for texts, `fraPicture`, `fraBarcode`, `fraShape`,
// `fraPostCode` — whose controls change the selected frames at once, each change after one undo
// snapshot.

#include "document/FrameRecord.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DesignCanvas;
class DesignEditor;
class FontToolbar;

class PropertyBand : public QWidget {
    Q_OBJECT
public:
    PropertyBand(DesignEditor& editor, DesignCanvas& canvas, FontToolbar& font,
                 QWidget* parent = nullptr);

    QLabel* lblCaption = nullptr;
    QWidget* fraPicture = nullptr;
    QComboBox* cboPicAttrib = nullptr;
    QPushButton* cmdTbGetPic = nullptr;
    QWidget* fraBarcode = nullptr;
    QComboBox* cboStyle = nullptr;
    QComboBox* cboTextPos = nullptr;
    QCheckBox* chkBCProp = nullptr;
    QCheckBox* chkBCProp2 = nullptr;
    QComboBox* cboBcdFont = nullptr;
    QComboBox* cboBcdFontSize = nullptr;
    QWidget* fraPostCode = nullptr;
    QWidget* fraShape = nullptr;
    QComboBox* cboShapeStyle = nullptr;
    QCheckBox* chkShpFil = nullptr;
    QComboBox* cboLineWidth = nullptr;
    QLabel* lblRoundRadius = nullptr;
    QLineEdit* txtRoundRadius = nullptr;
    QPushButton* lblColor1 = nullptr;
    QPushButton* lblColor2 = nullptr;
    // The selection's position and size in millimetres (X, Y, 너비, 높이), edited in place.
    QWidget* fraGeometry = nullptr;
    std::array<QLineEdit*, 4> txtGeometry{};

    bool UpdatingBar = false;
    // The colour chosen below a swatch; nothing when closed without a choice.
    std::function<std::optional<QColor>(const QColor& current, const QPoint& at)> ChooseColor;
    // "그림 가져오기...": the picture of each selected frame chosen again.
    std::function<void()> GetPicture;

    void ShowPropertyBar();
    // The corner ratio box left or confirmed with Enter.
    void RoundRadiusEntered();
    // The position and size boxes filled from the selection (a box being typed in is left alone).
    void ShowGeometry();

private:
    void showPanel(QWidget* panel, const QString& caption);
    void shapeStyleChosen();
    void barcodeTextChosen();
    void symbologyChosen();
    // The option boxes' captions and visibility for a symbology.
    void fitBarcodeOptions(int symbology);
    // The barcode's font (part 0) or size (part 1) in its content.
    void barcodeFontChosen(int part, const QString& value);
    void swatchClicked(bool line);
    // Applies `change` to the selected frames after one undo snapshot; ignored while filling.
    // With `newStep` false the change joins the newest step instead.
    void applyToSelected(const std::function<void(FrameRecord&)>& change, bool newStep = true);
    // The corner ratio typed in the box, applied as it is typed; one edit of the box, from its
    // first keystroke until it is left, is one undo step.
    void applyRoundRadius(const QString& value);
    // The history's step count after the box's edit took its step; -1 when no edit is open.
    int mRadiusStep = -1;

    DesignEditor& mEd;
    DesignCanvas& mCanvas;
    FontToolbar& mFont;
    QString mShapeCaption;
    QWidget* mPanels = nullptr;
};
