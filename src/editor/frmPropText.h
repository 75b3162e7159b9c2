#pragma once
// The text properties dialog (`frmPropText`, "문자속성"): pages for the alignment (horizontal,
// vertical, wrap), the rotation (with a preview of a rotated sample text) and the font.

#include "editor/core/TextProperties.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Interaction;

// The sample text drawn by the text-frame painter, turned by an angle.
class RotationPreview : public QWidget {
public:
    explicit RotationPreview(QWidget* parent = nullptr);
    void SetAngle(int degrees);
    int Angle() const { return mAngle; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int mAngle = 0;
};

class frmPropText : public QDialog {
    Q_OBJECT
public:
    // `fontNames` and `sizes`: the entries of the font toolbar's boxes.
    frmPropText(Interaction& ui, const QStringList& fontNames, const QStringList& sizes,
                QWidget* parent = nullptr);

    // Shows page `FontTab` (0 alignment, 1 rotation, 2 font) with `values`; on OK `values` holds
    // what the pages show. Returns "0"/"1" for the alignment, rotation and font pages ("1": that
    // page was visited and OK pressed); "000" on Cancel, and `values` is unchanged.
    QString wlFontStyleMod(int FontTab, TextProperties& values);

    // Fills the pages without showing them (tests and screenshots look at them).
    void Fill(int FontTab, const TextProperties& values);
    TextProperties Values() const;
    // OK pressed: false (with a message) while a box holds an unusable value.
    bool Confirm();

    QTabWidget* tabProp = nullptr;
    std::array<QAbstractButton*, 3> optAlign{};   // left, centre, right
    std::array<QAbstractButton*, 4> optVAlign{};  // top, middle, bottom, both
    QCheckBox* chkWrap = nullptr;
    QLabel* lblWrapPreview = nullptr;
    std::array<QAbstractButton*, 5> optDegree{};  // 0, 90, 180, 270, other
    QLineEdit* txtDegree = nullptr;
    QToolButton* cmdDegreeUp = nullptr;
    QToolButton* cmdDegreeDown = nullptr;
    RotationPreview* picRotate = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboSize = nullptr;
    QComboBox* cboStyle = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QCheckBox* chkStrike = nullptr;
    QComboBox* cboColor = nullptr;
    QLabel* lblSample = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildAlignPage();
    void buildRotatePage();
    void buildFontPage();
    void degreeEdited();
    void stepDegree(int step);
    void colorChosen(int index);
    void showSample();
    void showWrapPreview();
    int angle() const;

    Interaction& mUi;
    std::array<bool, 3> mVisited{};
    TextProperties mStart;
    qint32 mColor = 0;
    bool mColorMixed = false;
    int mColorIndex = -1;
    QButtonGroup* mAlignGroup = nullptr;
    QButtonGroup* mVAlignGroup = nullptr;
    QButtonGroup* mDegreeGroup = nullptr;
};
