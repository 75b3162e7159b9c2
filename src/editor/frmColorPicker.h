#pragma once
// The colour picker (`frmColorPicker`): a small borderless tool window of 40 swatches opened below
// the button or swatch that asked for it, with the current colour and the system colour dialog
// ("사용자 정의 색"). Esc, or activating another window, closes it without a choice.

#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class Interaction;

class frmColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit frmColorPicker(Interaction& ui, QWidget* parent = nullptr);

    // The 40 swatch colours, row by row.
    static const std::array<QColor, 40>& SwatchColors();

    // Opens at `at` (screen) and waits: the colour chosen, or `vColor` when closed without one.
    QColor GetColor(const QColor& vColor, const QPoint& at);
    // The same, telling a choice from none.
    std::optional<QColor> ChooseColor(const QColor& vColor, const QPoint& at);

    // Opening without waiting; `closed` follows the choice or the closing.
    void Open(const QColor& vColor, const QPoint& at);
    bool IsOpen() const { return mOpen; }
    std::optional<QColor> Choice() const { return mChoice; }
    // Swatch `i` and the marker, in the window's pixels; the marker's swatch (-1: none).
    QRect SwatchRect(int i) const;
    QRect MarkerRect() const;
    int MarkerIndex() const { return mMarker; }

    QLabel* lblCurrent = nullptr;
    QLabel* picCurrent = nullptr;
    QPushButton* cmdUserColor = nullptr;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int swatchAt(const QPoint& p) const;
    void finish(std::optional<QColor> choice);
    void userColor();

    Interaction& mUi;
    QColor mColor;
    std::optional<QColor> mChoice;
    int mMarker = -1;
    bool mOpen = false;
    bool mInSystemDialog = false;
};
