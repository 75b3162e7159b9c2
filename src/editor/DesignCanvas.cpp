/*
 * Provides the design work area, which draws the label into an off-screen image (mImage) and
 * copies it to the screen under an overlay of grid, snap guides, cut-text marks, frame outlines,
 * guide lines and selection marks. Mouse and key input is converted from pixels to twips and
 * passed to the DesignEditor (mEd), which holds the mode, selection and drag state. The canvas
 * then moves eight HandleLabel widgets to match. The file also holds the rulers, which follow the
 * scroll origin, and the shadow shape behind the label.
 */
#include "editor/DesignCanvas.h"

#include "document/FrameFields.h"

#include "app/Units.h"
#include "document/LabelDocument.h"
#include "editor/core/FrameGeometry.h"
#include "render/LabelPainter.h"
#include "render/Ruler.h"
#include "render/TextFramePainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kHandlePixels = 6;  // 90 screen twips
// One pace serves both auto-scrolling and arrow-key repeat, giving at most about ten steps a
// second.
constexpr qint64 kPaceMs = 100;

QPen overlayPen() {
    // Width 0 with cosmetic set draws one device pixel wide under any painter transform.
    QPen pen(Qt::black, 0, Qt::DotLine);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

// ---- Handles -------------------------------------------------------------------------------

HandleLabel::HandleLabel(DesignCanvas& canvas, int index)
    : QLabel(&canvas), mCanvas(canvas), mIndex(index) {
    setObjectName(QStringLiteral("lblHndl%1").arg(index));
    setFixedSize(kHandlePixels, kHandlePixels);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 192));
    setPalette(pal);
    // Indexed by the handle's index, so index must be 0..7. Handles four apart get the same cursor
    // shape.
    static const Qt::CursorShape cursors[8] = {
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor};
    setCursor(cursors[index]);
    // Stays hidden until PlaceHandles shows it.
    hide();
}

void HandleLabel::mousePressEvent(QMouseEvent* e) {
    // Where inside the handle the press fell, so a drag keeps that point under the cursor.
    mGrab = e->position();
    mCanvas.handlePressed(mIndex, e->button());
}

void HandleLabel::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Gives the handle's centre in canvas pixels. E.g. a press at (2,4) inside a handle whose
    // cursor is now at canvas (105,54) gives (103,50) as the top-left, and (106,53) after adding
    // the half size of 3.
    const QPointF inCanvas = mapTo(&mCanvas, e->position().toPoint()) - mGrab +
                             QPointF(kHandlePixels / 2.0, kHandlePixels / 2.0);
    mCanvas.handleMoved(inCanvas, e->modifiers());
}

void HandleLabel::mouseReleaseEvent(QMouseEvent*) {
    mCanvas.handleReleased();
}

void HandleLabel::paintEvent(QPaintEvent*) {
    // The style may ignore the palette; the handle is always a solid dark-blue square.
    QPainter(this).fillRect(rect(), QColor(0, 0, 192));
}

// ---- Work area -----------------------------------------------------------------------------

DesignCanvas::DesignCanvas(DesignEditor& editor, QWidget* parent) : QWidget(parent), mEd(editor) {
    setObjectName(QStringLiteral("picWork"));
    // paintEvent fills every exposed rectangle from mImage, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Move events therefore arrive only while a button is held, which is when the editor drags.
    setMouseTracking(false);
    for (int i = 0; i < 8; ++i) lblHndl[size_t(i)] = new HandleLabel(*this, i);
    initTextBox();
    mEd.SetHost(this);
}

QPointF DesignCanvas::ToTwips(const QPointF& px) const {
    // E.g. at 15 twips per pixel, 10 px becomes 150 twips.
    return {px.x() * mEd.State.TwipsPerPixelX, px.y() * mEd.State.TwipsPerPixelY};
}

QPointF DesignCanvas::ToPixels(const QPointF& tw) const {
    return {tw.x() / mEd.State.TwipsPerPixelX, tw.y() / mEd.State.TwipsPerPixelY};
}

void DesignCanvas::LayoutSize() {
    const QSizeF area = mEd.WorkArea();
    // Rounded half to even and at least 1 px. E.g. 3000 twips at 15 twips per pixel gives 200 px.
    const QSize px(std::max(1, RoundHalfEven(area.width() / mEd.State.TwipsPerPixelX)),
                   std::max(1, RoundHalfEven(area.height() / mEd.State.TwipsPerPixelY)));
    setFixedSize(px);
    // A full repaint follows, since the new size may replace the image anyway.
    wlPaintObj(-1, true);
}

void DesignCanvas::wlPaintObj(int vIndex, bool IsCls, bool NotDraw) {
    // A new image has undefined content, so a size change forces a cleared, complete redraw
    // whatever was asked.
    if (mImage.size() != size()) {
        mImage = QImage(size(), QImage::Format_RGB32);
        IsCls = true;
        vIndex = -1;
    }
    QPainter p(&mImage);
    const LabelDocument& doc = mEd.Document();
    EditorBackground background;
    background.area = mImage.rect();
    background.shadowPixels = 0;
    if (IsCls) ClearLabelBackground(p, doc.SheetSettings, mEd.State, background);
    if (!NotDraw) {
        // Field values come in only in data view and when a DataFields source is set. Otherwise
        // frames are painted with an empty reader.
        const FieldReader fields = mEd.State.DataView && DataFields ? DataFields() : FieldReader();
        PaintLabel(p, doc, mEd.State, fields, vIndex, 0, 0, false, background);
        // Counts frame paints: all frames for a full redraw, one for a single frame.
        mFramePaints += vIndex < 0 ? qint64(doc.Frames.size()) : 1;
        markCutTexts(p, fields, vIndex);
    }
    p.end();
    RefreshOverlay();
    Q_EMIT editCommandsChanged();
}

void DesignCanvas::markCutTexts(QPainter& p, const FieldReader& fields, int vIndex) {
    const LabelDocument& doc = mEd.Document();
    const PaintContext ctx{mEd.State, doc.SheetSettings, fields};
    auto check = [&](size_t i) {
        const FrameRecord& f = doc.Frames[i];
        mCutText[i] = f.Type == kFrameText && !f.IsDeleted() && !TextFirstLineFits(p, ctx, f);
    };
    // A single frame is rechecked only while mCutText matches the frame count, and an out-of-range
    // index is ignored. Otherwise every frame is checked again.
    if (vIndex >= 0 && mCutText.size() == doc.Frames.size()) {
        if (size_t(vIndex) < mCutText.size()) check(size_t(vIndex));
        return;
    }
    mCutText.assign(doc.Frames.size(), false);
    for (size_t i = 0; i < doc.Frames.size(); ++i) check(i);
}

bool DesignCanvas::TextCutOff(int index) const {
    return index >= 0 && size_t(index) < mCutText.size() && mCutText[size_t(index)];
}

void DesignCanvas::RefreshOverlay() {
    PlaceHandles();
    update();
}

void DesignCanvas::placeHandlesAround(const QRectF& box) {
    const std::array<QPointF, 8> points = HandlePoints(box);
    for (int i = 0; i < 8; ++i) {
        const QPointF c = ToPixels(points[size_t(i)]);
        // Handle points are in twips. After conversion each point is floored and shifted by half
        // the handle size, so the 6 px square is centred on it.
        lblHndl[size_t(i)]->move(int(std::floor(c.x())) - kHandlePixels / 2,
                                 int(std::floor(c.y())) - kHandlePixels / 2);
        lblHndl[size_t(i)]->show();
        lblHndl[size_t(i)]->raise();
    }
}

void DesignCanvas::PlaceHandles() {
    // During a resize the handles follow the rectangle being dragged, not the frame.
    if (mEd.Mode == MouseMode::Resize) {
        placeHandlesAround(mEd.ResizeRect());
        return;
    }
    for (HandleLabel* h : lblHndl) h->hide();
    // Otherwise handles show only for one current frame with no text box open and no
    // multi-selection. They stay hidden while a move has a non-zero offset.
    if (mEd.FrameCount() == 0 || IsTextBoxOpen() || mEd.MultiSelect || !mEd.HasCurrent()) return;
    if (mEd.Mode == MouseMode::Move && mEd.MoveOffset() != QPointF()) return;
    placeHandlesAround(FrameBounds(mEd.Document().Frames[size_t(mEd.wlCurObj)]));
}

void DesignCanvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only the exposed part is copied from the image.
    p.drawImage(e->rect(), mImage, e->rect());
    paintOverlay(p);
}

void DesignCanvas::paintGrid(QPainter& p) const {
    if (!mEd.ShowGrid || mEd.GridMm <= 0) return;
    // Grid step in pixels is GridMm times twips per mm, divided by twips per pixel. E.g. 1 mm at
    // 56.7 twips/mm and 15 twips/pixel is 3.78 px.
    const double stepX = mEd.GridMm * mEd.State.TwipsPerMmX / mEd.State.TwipsPerPixelX;
    const double stepY = mEd.GridMm * mEd.State.TwipsPerMmY / mEd.State.TwipsPerPixelY;
    // The negated test also rejects NaN.
    if (!(stepX > 0) || !(stepY > 0)) return;
    // Lines closer than five pixels are thinned to every second, fifth or tenth.
    auto every = [](double step) {
        // Picks the smallest multiplier that puts lines at least 5 px apart. E.g. 3.78 px takes
        // k=2, drawing a line every 7.56 px.
        for (int k : {1, 2, 5, 10, 20, 50})
            if (step * k >= 5) return k;
        return 100;
    };
    const int kx = every(stepX), ky = every(stepY);
    const QPointF end = ToPixels({mEd.WorkArea().width(), mEd.WorkArea().height()});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(160, 190, 230), 0, Qt::DotLine));
    // Lines start at the first step, so none is drawn on the label's left or top edge.
    for (int i = kx; i * stepX < end.x(); i += kx)
        p.drawLine(QPointF(std::floor(i * stepX), 0), QPointF(std::floor(i * stepX), end.y()));
    for (int j = ky; j * stepY < end.y(); j += ky)
        p.drawLine(QPointF(0, std::floor(j * stepY)), QPointF(end.x(), std::floor(j * stepY)));
    p.restore();
}

void DesignCanvas::paintSnapGuides(QPainter& p) const {
    if (mEd.SnapGuides.empty()) return;
    const QPointF end = ToPixels({mEd.WorkArea().width(), mEd.WorkArea().height()});
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(230, 0, 140), 0));
    for (const SnapGuide& g : mEd.SnapGuides) {
        if (g.vertical) {
            // Guide positions are in twips and are floored to whole pixels like the grid.
            const double x = std::floor(ToPixels({g.at, 0}).x());
            p.drawLine(QPointF(x, 0), QPointF(x, end.y()));
        } else {
            const double y = std::floor(ToPixels({0, g.at}).y());
            p.drawLine(QPointF(0, y), QPointF(end.x(), y));
        }
    }
    p.restore();
}

void DesignCanvas::paintOverlay(QPainter& p) const {
    const LabelDocument& doc = mEd.Document();
    // The grid and the snap guides belong to the work area only; the label image never has them.
    paintGrid(p);
    paintSnapGuides(p);
    // A text whose first line does not fit is drawn empty: a red corner shows where it is. Only
    // the work area shows it; it is never part of the label.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    // Both sizes are checked because mCutText can lag behind a changed frame count until the next
    // full paint.
    for (size_t i = 0; i < mCutText.size() && i < doc.Frames.size(); ++i) {
        if (!mCutText[i]) continue;
        const QRectF r = FrameBounds(doc.Frames[i]);
        const QPointF corner = ToPixels(r.topRight());
        const double side = kCutMarkPixels;
        // A right triangle in the frame's top-right corner, with legs kCutMarkPixels long going
        // left and down.
        const QPointF poly[3] = {corner, corner - QPointF(side, 0), corner + QPointF(0, side)};
        p.drawPolygon(poly, 3);
    }
    p.restore();
    const bool areas = mEd.FrameAreas, guides = mEd.GuideLines;
    if (!areas && !guides) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(overlayPen());
    const QSizeF area = mEd.WorkArea();
    auto px = [this](const QPointF& t) { return ToPixels(t); };
    auto box = [&](const QRectF& r) { p.drawRect(QRectF(px(r.topLeft()), px(r.bottomRight()))); };
    auto guideLines = [&](const QRectF& r) {
        if (!guides) return;
        p.drawLine(px({r.left(), 0}), px(r.topLeft()));
        p.drawLine(px({r.right(), 0}), px(r.topRight()));
        p.drawLine(px({0, r.top()}), px(r.topLeft()));
        p.drawLine(px({0, r.bottom()}), px(r.bottomLeft()));
    };
    auto turned = [&](const FrameRecord& f) {
        // Only text frames turned by an angle that is not a multiple of 90 get an extra outline of
        // their turned corners.
        if (f.Type != kFrameText || TextRotation(f) % 90 == 0) return;
        std::array<QPointF, 4> c;
        FrameBounds(f, &c);
        const QPointF poly[4] = {px(c[0]), px(c[1]), px(c[3]), px(c[2])};
        p.drawPolygon(poly, 4);
    };
    Q_UNUSED(area);
    switch (mEd.Mode) {
        case MouseMode::Create: {
            // Normalized so a drag up or to the left still gives a positive rectangle.
            const QRectF r = QRectF(mEd.DragStart, mEd.DragNow).normalized();
            box(r);
            guideLines(r);
            break;
        }
        case MouseMode::Move: {
            const std::vector<int> moving = mEd.MovingFrames();
            const QPointF off = mEd.MoveOffset();
            for (int i : moving) {
                const QRectF r = FrameBounds(doc.Frames[size_t(i)]).translated(off);
                box(r);
                // Guide lines would be confusing for several frames at once, so they are drawn for
                // a lone moving frame only.
                if (moving.size() == 1) guideLines(r);
            }
            break;
        }
        case MouseMode::Resize:
            if (areas) box(mEd.ResizeRect());
            break;
        case MouseMode::Idle:
            if (mEd.RubberBand && mEd.DragNow != mEd.DragStart) {
                const QRectF r = QRectF(mEd.DragStart, mEd.DragNow).normalized();
                box(r);
                guideLines(r);
            }
            break;
    }
    if (mEd.Mode == MouseMode::Idle || mEd.Mode == MouseMode::Resize) {
        for (int i = 0; i < mEd.FrameCount(); ++i) {
            const FrameRecord& f = doc.Frames[size_t(i)];
            // Outlines go on selected frames and on every text frame.
            if (!f.IsSelected && f.Type != kFrameText) continue;
            if (areas) {
                box(FrameBounds(f));
                turned(f);
            }
        }
        // Guide lines for the current frame are drawn only when it alone is selected, the editor
        // is idle and no rubber band is being dragged.
        if (!mEd.MultiSelect && mEd.HasCurrent() && doc.Frames[size_t(mEd.wlCurObj)].IsSelected &&
            mEd.Mode == MouseMode::Idle && !(mEd.RubberBand && mEd.DragNow != mEd.DragStart))
            guideLines(FrameBounds(doc.Frames[size_t(mEd.wlCurObj)]));
        if (mEd.MultiSelect) {
            // Yellow marks at the eight handle points of every selected frame.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 0));
            // XOR keeps the yellow marks visible over any colour beneath them.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            for (int i : mEd.SelectedFrames())
                for (const QPointF& c : HandlePoints(FrameBounds(doc.Frames[size_t(i)]))) {
                    const QPointF d = px(c);
                    p.drawRect(QRectF(std::floor(d.x()) - kHandlePixels / 2,
                                      std::floor(d.y()) - kHandlePixels / 2, kHandlePixels,
                                      kHandlePixels));
                }
        }
    }
    p.restore();
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    // A new press lets the first auto-scroll step happen at once.
    mScrollPace.invalidate();
    mEd.MouseDown(ToTwips(e->position()), e->button(), e->modifiers());
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPointF t = ToTwips(e->position());
    // Auto-scrolling happens only while a drag mode is active.
    if (mEd.Mode != MouseMode::Idle) autoScroll(t);
    mEd.MouseMove(t, e->buttons(), e->modifiers());
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    mEd.MouseUp(ToTwips(e->position()), e->button(), e->modifiers());
    // A release can end a move or resize, so handles and overlay are redone.
    PlaceHandles();
    update();
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    // A left double-click on a single current frame asks to edit it. Any other double-click acts
    // as a press.
    if (e->button() == Qt::LeftButton && mEd.HasCurrent() && !mEd.MultiSelect) {
        Q_EMIT objectEditRequested();
        return;
    }
    mousePressEvent(e);
}

void DesignCanvas::autoScroll(const QPointF& t) {
    if (!mScroll) return;
    // Paced by the clock, without sleeping: a step at most every tenth of a second.
    if (mScrollPace.isValid() && mScrollPace.elapsed() < kPaceMs) return;
    QScrollBar* hs = mScroll->horizontalScrollBar();
    QScrollBar* vs = mScroll->verticalScrollBar();
    const QSize view = mScroll->viewport()->size();
    ScrollAxis h{hs->maximum() > 0, hs->value(), hs->maximum(), view.width()};
    ScrollAxis v{vs->maximum() > 0, vs->value(), vs->maximum(), view.height()};
    // The editor decides the new values from both axes and reports whether anything should move.
    if (!mEd.AutoScroll(t, h, v)) return;
    hs->setValue(h.value);
    vs->setValue(v.value);
    mScrollPace.start();
}

void DesignCanvas::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // Held keys repeat at about ten steps a second.
    if (e->isAutoRepeat() && mKeyPace.isValid() && mKeyPace.elapsed() < kPaceMs) return;
    mKeyPace.start();
    // The Ctrl and Shift states go along with the key. The canvas scrolls to the current frame
    // only when the editor reports a change.
    if (mEd.ArrowKey(key, e->modifiers() & Qt::ControlModifier, e->modifiers() & Qt::ShiftModifier))
        ScrollIntoView();
}

void DesignCanvas::handlePressed(int index, Qt::MouseButton button) {
    if (mEd.HandleDown(index, button)) RefreshOverlay();
}

void DesignCanvas::handleMoved(const QPointF& centrePixels, Qt::KeyboardModifiers modifiers) {
    // The handle's centre is converted to twips so the editor works in document units.
    mEd.HandleMove(ToTwips(centrePixels), modifiers);
}

void DesignCanvas::handleReleased() {
    mEd.HandleUp();
    RefreshOverlay();
}

void DesignCanvas::ShowFrameMenu() {
    Q_EMIT frameMenuRequested();
}
void DesignCanvas::ToolChanged() {
    // Tool 0 uses the normal cursor, and any other tool uses the cross.
    if (mEd.CurrentTool == 0)
        unsetCursor();
    else
        setCursor(Qt::CrossCursor);
    Q_EMIT toolChanged();
}
void DesignCanvas::UpdateEditCommands() {
    Q_EMIT editCommandsChanged();
}
void DesignCanvas::ShowPropertyBar() {
    Q_EMIT propertyBarRequested();
}

void DesignCanvas::ScrollIntoView() {
    if (!mScroll || !mEd.HasCurrent()) return;
    const QRectF b = FrameBounds(mEd.Document().Frames[size_t(mEd.wlCurObj)]);
    const QRectF r(ToPixels(b.topLeft()), ToPixels(b.bottomRight()));
    const QSize view = mScroll->viewport()->size();
    auto axis = [](QScrollBar* s, double lo, double hi, int visible) {
        if (s->maximum() <= 0) return;
        // E.g. value 100 with 300 px visible and a frame spanning 350..450 px gives value ceil(450
        // - 300) = 150. A frame starting left of the view scrolls to its start instead.
        if (lo < s->value())
            s->setValue(int(lo));
        else if (hi > s->value() + visible)
            s->setValue(int(std::ceil(hi - visible)));
    };
    axis(mScroll->horizontalScrollBar(), r.left(), r.right(), view.width());
    axis(mScroll->verticalScrollBar(), r.top(), r.bottom(), view.height());
}

// ---- Rulers and shadow ---------------------------------------------------------------------

RulerBar::RulerBar(const DesignEditor& editor, bool horizontal, QWidget* parent)
    : QWidget(parent), mEd(editor), mHorizontal(horizontal) {
    setObjectName(horizontal ? QStringLiteral("picHRuler") : QStringLiteral("picVRuler"));
    if (horizontal)
        setFixedHeight(20);
    else
        setFixedWidth(20);
}

void RulerBar::SetOrigin(int pixels) {
    // The origin is the label's edge in ruler pixels and is negative once scrolled. An unchanged
    // origin causes no repaint.
    if (pixels == mOrigin) return;
    mOrigin = pixels;
    update();
}

void RulerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const RenderState& s = mEd.State;
    const double pixelsPerMm =
        (mHorizontal ? s.TwipsPerMmX / s.TwipsPerPixelX : s.TwipsPerMmY / s.TwipsPerPixelY);
    // Scrolled: the ruler starts at the last whole millimetre before its start, drawn that many
    // pixels earlier, so each tick stands exactly over its place on the label. Nothing is drawn
    // before the label's edge.
    const int startMm = mOrigin >= 0 ? 0 : int(std::floor(-mOrigin / pixelsPerMm));
    const int shift = mOrigin + RoundHalfEven(startMm * pixelsPerMm);
    const int length = (mHorizontal ? width() : height()) - shift;
    // Nothing is drawn when the label's edge lies at or past the ruler's end.
    if (length <= 0) return;
    if (mHorizontal)
        p.translate(shift, 0);
    else
        p.translate(0, shift);
    DrawRuler(p, mHorizontal ? QSize(length, height()) : QSize(width(), length), mHorizontal,
              startMm, s);
}

void ShadowShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = rect();
    // Shape 1 is a rounded rectangle with a radius of 7.5% of the shorter side (e.g. 7.5 px for
    // 200×100), shape 2 an ellipse, and any other value a plain rectangle.
    if (shape == 1)
        p.drawRoundedRect(r, std::min(r.width(), r.height()) * 0.075,
                          std::min(r.width(), r.height()) * 0.075);
    else if (shape == 2)
        p.drawEllipse(r);
    else
        p.fillRect(r, Qt::black);
}
