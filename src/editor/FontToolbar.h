#pragma once
// The font toolbar (`tbFont`): font name and size boxes and the emphasis, colour, alignment,
// vertical alignment and rotate buttons. With the in-place box open they style its selection;
// otherwise they restyle the selected text frames as a whole.

#include "editor/core/TextFormat.h"

#include <QColor>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>

class QComboBox;
class QToolButton;
class DesignCanvas;
class DesignEditor;

class FontToolbar : public QToolBar {
    Q_OBJECT
public:
    FontToolbar(DesignEditor& editor, DesignCanvas& canvas, QWidget* parent = nullptr);
    ~FontToolbar() override;

    QComboBox* cboFontName = nullptr;
    QComboBox* cboFontSize = nullptr;
    // The button of a key ("keyBold", "keyColor", ...).
    QToolButton* Button(const QString& key) const;
    // A button's value: 0 up, 1 pressed, 2 mixed.
    int Value(const QString& key) const;

    // The colour chosen for a key or swatch below `at` (screen), starting at `current`; nothing
    // when closed without a choice. The window sets the colour picker; tests answer it.
    std::function<std::optional<QColor>(const QColor& current, const QPoint& at)> ChooseColor;
    qint32 CarrierColor = 0;
    FontToolbarState FormatCache;

    // The toolbar's state as the commands read it.
    FontToolbarState State() const;
    void SyncFontToolbar();
    void EnableFontToolbar(bool enabled);
    // With the box closed the toolbar carries the format the commands apply: the values of `bits`
    // (wlConvText bits) taken from `from`, the rest kept.
    void CarryFormat(const FontToolbarState& from, int bits);
    void FormatSelection(int bits, qint32 color = 0);
    void wlConvText(int bits);
    // A button pressed, by key.
    void Press(const QString& key);
    // The size box: a size chosen or entered.
    void FontSizeEntered();
    void FontNameChosen();

private:
    void setValue(const QString& key, int value);
    void showFormat(const FontToolbarState& s, int verticalAlign);
    void changedFrames();
    void showFrameFormat();

    DesignEditor& mEd;
    DesignCanvas& mCanvas;
    std::map<QString, QToolButton*> mButtons;
    std::map<QString, int> mValues;
    int mCacheVertical = -1;
};

// Colours as stored (decimal RGB, red in the low byte) and as Qt shows them.
QColor StoredToColor(qint32 stored);
qint32 ColorToStored(const QColor& c);
