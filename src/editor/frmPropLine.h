#pragma once
// The shape and line properties dialog (`frmPropLine`, "속성"): style, line width, line and fill
// colours and, for rounded rectangles, the corner ratio.

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Interaction;

// A colour chosen below a point (screen); nothing when closed without a choice.
using ColorBelowChooser = std::function<std::optional<QColor>(const QColor&, const QPoint&)>;

class frmPropLine : public QDialog {
    Q_OBJECT
public:
    frmPropLine(Interaction& ui, ColorBelowChooser chooseColor, QWidget* parent = nullptr);

    // `wlObjStyle` the frame kind (rectangle, rounded rectangle, ellipse, line); the others are
    // the frame's style, pen width, pen style, line colour, fill colour and corner ratio text,
    // changed in place on OK. False on Cancel, and nothing changes.
    bool wlProperty(int wlObjStyle, int& wlSelStyle, int& wlLineWidth, int& wlLineStyle,
                    qint32& wlFColor, qint32& wlBColor, QString& wlRoundRadius);

    QComboBox* cboStyle = nullptr;
    QComboBox* cboLineWidth = nullptr;
    QLabel* lblLineColor = nullptr;
    QPushButton* picLineColor = nullptr;
    QLabel* lblFillColor = nullptr;
    QPushButton* picFillColor = nullptr;
    QWidget* fraRound = nullptr;
    QLineEdit* txtRoundRadius = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void styleChosen();
    void swatchClicked(QPushButton* swatch);
    void okClicked();

    Interaction& mUi;
    ColorBelowChooser mChooseColor;
    int mKind = 0;
};

// A swatch button showing a stored colour (decimal RGB, red in the low byte).
void ShowStoredColor(QPushButton* swatch, qint32 stored);
qint32 StoredColorOf(const QPushButton* swatch);
