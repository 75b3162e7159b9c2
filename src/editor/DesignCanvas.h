#pragma once
// The design window's work area (`picWork`): the label painted into a kept image, with the overlay
// (frame areas, guide lines, rubber band, drag outlines) and the eight resize handles drawn over
// it, and the mouse and keys that drive the editing rules. Also the rulers and the label's shadow.

#include "editor/core/DesignEditor.h"
#include "render/FieldReader.h"
#include "render/TextMarkup.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QScrollArea;
class RtfInput;

class DesignCanvas;

// One of the eight resize handles.
class HandleLabel : public QLabel {
public:
    HandleLabel(DesignCanvas& canvas, int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    DesignCanvas& mCanvas;
    int mIndex;
    QPointF mGrab;  // where in the handle the button went down
};

class DesignCanvas : public QWidget, public CanvasHost {
    Q_OBJECT
public:
    DesignCanvas(DesignEditor& editor, QWidget* parent = nullptr);
    ~DesignCanvas() override;

    // The scrolling frame around the work area, for auto-scrolling during drags.
    void SetScrollArea(QScrollArea* area) { mScroll = area; }
    // Paints frame `vIndex` (-1: all) into the kept image; `IsCls` clears the label first.
    // The overlay and handles follow.
    void wlPaintObj(int vIndex, bool IsCls, bool NotDraw = false);
    void PlaceHandles();
    // Sizes the work area for the design and the zoom and paints it again.
    void LayoutSize();
    const QImage& Image() const { return mImage; }
    // How many frames have been painted into the image since start-up.
    qint64 FramePaints() const { return mFramePaints; }
    // Whether the text frame at `index` is drawn empty because its first line does not fit (the
    // work area marks it with a red corner).
    bool TextCutOff(int index) const;
    static constexpr int kCutMarkPixels = 12;

    QPointF ToTwips(const QPointF& pixels) const;
    QPointF ToPixels(const QPointF& twips) const;

    std::array<HandleLabel*, 8> lblHndl{};

    // The current record's fields, painted in place of field names while the data view is on.
    std::function<FieldReader()> DataFields;

    // The in-place text box and the text style a new, empty text starts with.
    RtfInput* rtfInput = nullptr;
    TextStyle DefaultText;
    // The frame whose text is in the box; -1 when the box is closed.
    int TextFrame() const { return mTextFrame; }
    // Widgets the focus may go to while the box stays open (the font toolbar, the property band).
    void KeepTextBoxFor(QWidget* w);
    // The box's double click: a selected serial-number token edited with its dialog.
    bool EditSerialToken();

    // CanvasHost
    void Repaint(int index) override { wlPaintObj(index, index < 0); }
    bool IsTextBoxOpen() const override { return mTextFrame >= 0; }
    void StartTextEdit() override;
    void EndRtfInput() override;
    void RefreshOverlay() override;
    void ShowFrameMenu() override;
    void ToolChanged() override;
    void UpdateEditCommands() override;
    void ShowPropertyBar() override;
    void ScrollIntoView() override;

    // From the handles.
    void handlePressed(int index, Qt::MouseButton button);
    void handleMoved(const QPointF& centrePixels, Qt::KeyboardModifiers modifiers = {});
    void handleReleased();

Q_SIGNALS:
    void frameMenuRequested();
    // A double click with one current frame: its properties edited.
    void objectEditRequested();
    // The box's menu: the text properties dialog at page 0 alignment, 1 rotation, 2 font.
    void textPropertiesRequested(int page);
    // The format at the box's caret may differ from the font toolbar.
    void textFormatChanged();
    // The selection changed: the property band follows it.
    void propertyBarRequested();
    void toolChanged();
    void editCommandsChanged();
    void scrolled();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void paintOverlay(QPainter& p) const;
    void paintGrid(QPainter& p) const;
    void paintSnapGuides(QPainter& p) const;
    // Which text frames have a first line too tall for them, read while they are painted.
    void markCutTexts(QPainter& p, const FieldReader& fields, int vIndex);
    std::vector<bool> mCutText;
    void autoScroll(const QPointF& twips);
    void placeHandlesAround(const QRectF& box);
    void initTextBox();
    void textFocusChanged(QWidget* old, QWidget* now);
    void showTextBoxMenu(const QPoint& globalPos);

    DesignEditor& mEd;
    QScrollArea* mScroll = nullptr;
    QImage mImage;
    qint64 mFramePaints = 0;
    QElapsedTimer mScrollPace;  // auto-scroll and key repeat: about ten steps a second
    QElapsedTimer mKeyPace;
    int mTextFrame = -1;
    QMetaObject::Connection mFocusWatch;
    std::vector<QPointer<QWidget>> mKeepFocus;
};

// A millimetre ruler beside the work area.
class RulerBar : public QWidget {
public:
    RulerBar(const DesignEditor& editor, bool horizontal, QWidget* parent = nullptr);
    // Where the label's edge, the ruler's zero, stands in the ruler, in pixels: beyond the start
    // when the label is centred in a larger work area, before it when the work area is scrolled.
    void SetOrigin(int pixels);
    int Origin() const { return mOrigin; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const DesignEditor& mEd;
    bool mHorizontal;
    int mOrigin = 0;
};

// The label's drop shadow.
class ShadowShape : public QWidget {
public:
    explicit ShadowShape(QWidget* parent = nullptr) : QWidget(parent) {}
    int shape = 0;  // 0 rectangle, 1 rounded rectangle, 2 round

protected:
    void paintEvent(QPaintEvent*) override;
};
