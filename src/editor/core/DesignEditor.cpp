/*
 * Carries the label design's editing: selection, making frames with the mouse or menu, moving and
 * resizing with snapping, alignment, exact sizes, arrow-key steps, clipboard, z-order, copies on
 * every label and undo. It works directly on the document's frame vector, whose order is the
 * drawing order (the last frame is on top), and keeps the current frame index in wlCurObj (-1 for
 * none) beside each frame's IsSelected flag and the MultiSelect switch. The view forwards mouse
 * events as MouseDown, MouseMove and MouseUp or the handle calls, and draws from DragStart,
 * DragNow, SnapGuides and the resize rectangle; the editor calls back through mHost to repaint,
 * end the text box and update commands. Each change calls mPreUndo just before it writes the
 * frames, and frames sharing a nonzero CopyGroup move and resize together.
 */
#include "editor/core/DesignEditor.h"

#include "document/FrameFields.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/Units.h"
#include "document/LabelDocument.h"
#include "editor/core/FrameArrange.h"
#include "editor/core/FrameGeometry.h"
#include "render/BarcodeFrame.h"
#include "render/FieldReader.h"
#include "render/RichTextMarkup.h"
#include "render/SerialNumber.h"
#include "render/barcode/BarcodeEncoder.h"
#include "render/barcode/SymbologyTable.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Hits on the border of an unfilled shape and on lines reach this far, in screen twips.
constexpr double kBorderReachScreenTwips = 30;

// Only rectangles and rounded rectangles count; an unfilled ellipse is hit anywhere in its bounds
// like a filled shape.
bool isUnfilledShape(const FrameRecord& f) {
    return (f.Type == kFrameRect || f.Type == kFrameRoundRect) && !ShapeIsFilled(f);
}

}  // namespace

// Markup of an empty rich text box at scale 1; menu-made serial and date texts start with it
// before their token is appended.
QString FrameDialogs::EmptyTextMarkup() {
    QTextDocument box;
    QTextCursor cursor(&box);
    return EmptyRichTextToMarkup(cursor, 1.0);
}

DesignEditor::DesignEditor(LabelDocument& doc, Interaction& ui) : mDoc(doc), mUi(ui) {}

// A whole-sheet design works on the page, any other on one label. E.g. a 50 mm width at 56.7 twips
// per mm gives 2835 twips.
QSizeF DesignEditor::WorkArea() const {
    const SheetSettings& s = mDoc.SheetSettings;
    const double w = s.IsWholeSheet() ? s.PageWidth : s.Width;
    const double h = s.IsWholeSheet() ? s.PageHeight : s.Height;
    // Whole twips, so that frames stepped against an edge end exactly on it.
    return {double(RoundHalfEven(w * State.TwipsPerMmX)),
            double(RoundHalfEven(h * State.TwipsPerMmY))};
}

int DesignEditor::FrameCount() const {
    return int(mDoc.Frames.size());
}

// ---- Selection -------------------------------------------------------------------------------

int DesignEditor::FrameAt(const QPointF& p) const {
    // The current frame wins wherever it is hit, even under another frame.
    if (HasCurrent() && BoxContains(FrameBounds(mDoc.Frames[size_t(wlCurObj)]), p)) return wlCurObj;
    // The reach is fixed on screen, so in design twips it shrinks as the zoom grows: 30 twips at
    // Zoom 1 is 15 at Zoom 2.
    const double reach = kBorderReachScreenTwips / State.Zoom;
    // Searched from the last frame down, so the topmost frame under the point wins.
    for (int i = FrameCount() - 1; i >= 0; --i) {
        const FrameRecord& f = mDoc.Frames[size_t(i)];
        const QRectF b = FrameBounds(f);
        const double l = b.left(), t = b.top(), r = l + b.width(), btm = t + b.height();
        const bool insideX = p.x() >= l && p.x() <= r;
        const bool insideY = p.y() >= t && p.y() <= btm;
        bool hit;
        // An unfilled rectangle is hit only within reach of one of its sides, so a click in its
        // middle reaches frames beneath; a horizontal or vertical line only within reach of its
        // one coordinate; every other frame, slanted lines included, anywhere in its bounds.
        if (isUnfilledShape(f))
            hit = (insideY && (std::abs(p.x() - l) <= reach || std::abs(p.x() - r) <= reach)) ||
                  (insideX && (std::abs(p.y() - t) <= reach || std::abs(p.y() - btm) <= reach));
        else if (f.Type == kFrameLine && LineDirectionOf(f) == kLineHorizontal)
            hit = insideX && std::abs(p.y() - t) <= reach;
        else if (f.Type == kFrameLine && LineDirectionOf(f) == kLineVertical)
            hit = insideY && std::abs(p.x() - l) <= reach;
        else
            hit = insideX && insideY;
        if (hit) return i;
    }
    return -1;
}

// Selects each frame whose bounds touch the band, whatever the drag direction. The loop runs
// downward and overwrites wlCurObj on each hit, so the lowest-index hit becomes current;
// MultiSelect is set only for two or more hits.
void DesignEditor::SelectInRect(const QPointF& a, const QPointF& b) {
    const QRectF band(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    int hits = 0;
    wlCurObj = -1;
    for (int i = FrameCount() - 1; i >= 0; --i) {
        FrameRecord& f = mDoc.Frames[size_t(i)];
        f.IsSelected = BoxesTouch(FrameBounds(f), band);
        if (f.IsSelected) {
            ++hits;
            wlCurObj = i;
        }
    }
    MultiSelect = hits > 1;
    mHost->RefreshOverlay();
}

// The whole selection is cleared first; an index out of range leaves nothing current.
void DesignEditor::SelectOnly(int index) {
    ClearSelection();
    if (index >= 0 && index < FrameCount()) {
        mDoc.Frames[size_t(index)].IsSelected = true;
        wlCurObj = index;
    } else {
        wlCurObj = -1;
    }
}

// Bad indexes are ignored; the current frame stays unless there was none.
void DesignEditor::AddToSelection(int index) {
    if (index < 0 || index >= FrameCount()) return;
    mDoc.Frames[size_t(index)].IsSelected = true;
    MultiSelect = true;
    if (!HasCurrent()) wlCurObj = index;
}

// Leaves wlCurObj as it is; callers that want no current frame reset it themselves.
void DesignEditor::ClearSelection() {
    for (FrameRecord& f : mDoc.Frames) f.IsSelected = false;
    MultiSelect = false;
}

void DesignEditor::SelectAll() {
    if (FrameCount() == 0) return;
    mHost->EndRtfInput();
    for (FrameRecord& f : mDoc.Frames) f.IsSelected = true;
    MultiSelect = FrameCount() > 1;
    // The topmost frame is current, so the selection's hit priority follows the drawing order.
    wlCurObj = FrameCount() - 1;
    mHost->RefreshOverlay();
    mHost->ShowPropertyBar();
}

// Steps forward in drawing order, wrapping from the last frame to the first; with none current it
// starts at frame 0. E.g. with 3 frames and frame 2 current, (2 + 1) % 3 selects frame 0.
void DesignEditor::SelectNext() {
    if (FrameCount() < 2) return;
    mHost->EndRtfInput();
    SelectOnly(HasCurrent() ? (wlCurObj + 1) % FrameCount() : 0);
    mHost->ScrollIntoView();
    mHost->RefreshOverlay();
    mHost->ShowPropertyBar();
}

// Steps backward, wrapping from frame 0, or from no current frame, to the last.
void DesignEditor::SelectPrev() {
    if (FrameCount() < 2) return;
    mHost->EndRtfInput();
    SelectOnly(HasCurrent() && wlCurObj > 0 ? wlCurObj - 1 : FrameCount() - 1);
    mHost->ScrollIntoView();
    mHost->RefreshOverlay();
    mHost->ShowPropertyBar();
}

std::vector<int> DesignEditor::SelectedFrames() const {
    std::vector<int> out;
    for (int i = 0; i < FrameCount(); ++i)
        if (mDoc.Frames[size_t(i)].IsSelected) out.push_back(i);
    return out;
}

// The other frames of the frame's copy group, itself excluded; group 0 means no group, so an
// ungrouped frame has no members.
std::vector<int> DesignEditor::groupMembers(int index) const {
    std::vector<int> out;
    if (index < 0 || index >= FrameCount()) return out;
    const qint16 g = mDoc.Frames[size_t(index)].CopyGroup;
    if (g == 0) return out;
    for (int i = 0; i < FrameCount(); ++i)
        if (i != index && mDoc.Frames[size_t(i)].CopyGroup == g) out.push_back(i);
    return out;
}

// One above the highest group in use while that fits in qint16; once 32767 is taken, the lowest
// free positive number is reused. E.g. groups {1, 4} give 5; groups {1, 32767} give 2.
qint16 DesignEditor::NewCopyGroup() const {
    int highest = 0;
    std::set<int> used;
    for (const FrameRecord& f : mDoc.Frames) {
        highest = std::max(highest, int(f.CopyGroup));
        if (f.CopyGroup > 0) used.insert(f.CopyGroup);
    }
    if (highest < 32767) return qint16(highest + 1);
    for (int g = 1; g <= 32767; ++g)
        if (!used.count(g)) return qint16(g);
    return 0;  // not reached: there are never more groups than frames
}

// ---- Mouse -----------------------------------------------------------------------------------

bool DesignEditor::IsClick(const QPointF& a, const QPointF& b) const {
    // Two pixels of travel in either direction together; a diagonal drag is no click.
    return std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) < 2 * State.TwipsPerPixelX;
}

// With a tool chosen the press starts a new frame; otherwise it picks the frame under the point or
// starts a rubber band on empty space.
void DesignEditor::MouseDown(const QPointF& p, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers) {
    DragStart = DragNow = p;
    RubberBand = false;
    // A press while the text box is open only ends the text input and records the current frame in
    // EditFrame.
    if (mHost->IsTextBoxOpen()) {
        EditFrame = wlCurObj;
        mHost->EndRtfInput();
        return;
    }
    if (CurrentTool != 0) {
        ClearSelection();
        Mode = MouseMode::Create;
        // mCreatePress keeps the unsnapped press, so MouseUp judges a click by real travel rather
        // than by distance from the snapped corner.
        mCreatePress = p;
        mCreateGuides.clear();
        // The start corner's guides are kept in mCreateGuides so that MouseMove shows them
        // together with the moving corner's.
        DragStart = DragNow = snapCorner(p, modifiers, mCreateGuides);
        mHost->RefreshOverlay();
        return;
    }
    const int i = FrameAt(p);
    // Empty space leaves nothing current; only the left button starts a rubber band.
    if (i < 0) {
        ClearSelection();
        wlCurObj = -1;
        Mode = MouseMode::Idle;
        RubberBand = button == Qt::LeftButton;
        mHost->RefreshOverlay();
        mHost->ShowPropertyBar();
        return;
    }
    FrameRecord& f = mDoc.Frames[size_t(i)];
    if (button == Qt::LeftButton) {
        Mode = MouseMode::Move;
        // Shift adds an ungrouped frame; Ctrl on a grouped frame selects its whole copy group; an
        // unselected frame is selected alone; in a single selection the clicked frame becomes
        // current, and in a multiple selection both the selection and its current frame stay for
        // the move.
        if (f.CopyGroup == 0 && (modifiers & Qt::ShiftModifier)) {
            AddToSelection(i);
        } else if (f.CopyGroup != 0 && (modifiers & Qt::ControlModifier)) {
            for (FrameRecord& o : mDoc.Frames) o.IsSelected = o.CopyGroup == f.CopyGroup;
            MultiSelect = true;
            wlCurObj = i;
        } else if (!f.IsSelected) {
            SelectOnly(i);
        } else if (!MultiSelect) {
            wlCurObj = i;
        }
        mHost->RefreshOverlay();
    } else if (button == Qt::RightButton) {
        SelectOnly(i);
        mHost->RefreshOverlay();
        mHost->ShowFrameMenu();
    }
    mHost->ShowPropertyBar();
}

// A multiple selection moves as selected; a single current frame takes its copy group along even
// though those copies are not selected.
std::vector<int> DesignEditor::MovingFrames() const {
    if (MultiSelect) return SelectedFrames();
    if (!HasCurrent()) return {};
    std::vector<int> out{wlCurObj};
    for (int m : groupMembers(wlCurObj)) out.push_back(m);
    return out;
}

// Pulls DragNow back so that no moving frame leaves the work area; each frame narrows the offset
// in turn, so the frame nearest an edge decides. E.g. a frame at left 200 dragged by -500 sets
// DragNow.x to DragStart.x - 200, an offset of -200.
void DesignEditor::limitMove() {
    const QSizeF area = WorkArea();
    for (int i : MovingFrames()) {
        const QRectF b = FrameBounds(mDoc.Frames[size_t(i)]);
        double dx = DragNow.x() - DragStart.x(), dy = DragNow.y() - DragStart.y();
        if (b.left() + dx < 0)
            DragNow.setX(DragStart.x() - b.left());
        else if (b.left() + b.width() + dx > area.width())
            DragNow.setX(area.width() - (b.left() + b.width() - DragStart.x()));
        if (b.top() + dy < 0)
            DragNow.setY(DragStart.y() - b.top());
        else if (b.top() + b.height() + dy > area.height())
            DragNow.setY(area.height() - (b.top() + b.height() - DragStart.y()));
    }
}

// Targets are the arrange boxes of every frame that is not moving, the work area and the grid
// spacing in twips.
SnapTargets DesignEditor::snapTargets(const std::vector<int>& moving) const {
    std::vector<QRectF> others;
    others.reserve(mDoc.Frames.size());
    for (int i = 0; i < FrameCount(); ++i)
        if (std::find(moving.begin(), moving.end(), i) == moving.end())
            others.push_back(ArrangeBox(mDoc.Frames[size_t(i)]));
    const double gx = GridMm * State.TwipsPerMmX, gy = GridMm * State.TwipsPerMmY;
    return MakeSnapTargets(others, WorkArea(), gx, gy);
}

// The moving frames snap as one box, the union of their arrange boxes, and the snapped offset
// replaces the dragged one; Alt turns snapping off for the drag.
void DesignEditor::snapMove(Qt::KeyboardModifiers modifiers) {
    SnapGuides.clear();
    // A click moves nothing, even next to a snap target.
    if (!Snapping || (modifiers & Qt::AltModifier) || IsClick(DragStart, DragNow)) return;
    const std::vector<int> moving = MovingFrames();
    if (moving.empty()) return;
    QRectF box = ArrangeBox(mDoc.Frames[size_t(moving.front())]);
    for (int i : moving) box = box.united(ArrangeBox(mDoc.Frames[size_t(i)]));
    const SnapResult r =
        SnapMove(box, DragNow - DragStart, snapTargets(moving), snapReachX(), snapReachY());
    DragNow = DragStart + r.offset;
    SnapGuides = r.guides;
}

// Each axis snaps on its own and adds a guide when it snapped; the result is then clamped to the
// work area.
QPointF DesignEditor::snapCorner(QPointF p, Qt::KeyboardModifiers modifiers,
                                 std::vector<SnapGuide>& guides) const {
    if (!Snapping || (modifiers & Qt::AltModifier)) return p;
    // Nothing is moving yet, so every frame's edges are targets.
    const SnapTargets targets = snapTargets({});
    std::optional<double> guide;
    p.rx() += SnapShift({p.x()}, targets.xs, targets.gridX, snapReachX(), &guide);
    if (guide) guides.push_back({true, *guide});
    guide.reset();
    p.ry() += SnapShift({p.y()}, targets.ys, targets.gridY, snapReachY(), &guide);
    if (guide) guides.push_back({false, *guide});
    const QSizeF area = WorkArea();
    return {std::clamp(p.x(), 0.0, area.width()), std::clamp(p.y(), 0.0, area.height())};
}

void DesignEditor::MouseMove(const QPointF& p, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers) {
    switch (Mode) {
        // The dragged corner is clamped to the work area before it snaps, and the start corner's
        // guides stay shown.
        case MouseMode::Create: {
            const QSizeF area = WorkArea();
            SnapGuides = mCreateGuides;
            DragNow = snapCorner(QPointF(std::clamp(p.x(), 0.0, area.width()),
                                         std::clamp(p.y(), 0.0, area.height())),
                                 modifiers, SnapGuides);
            mHost->RefreshOverlay();
            break;
        }
        case MouseMode::Move:
            // A locked design lets frames be selected but not dragged.
            if (mDoc.DesignLocked) break;
            // Snapping runs before limitMove, so a snap can never carry a frame past the edge.
            DragNow = p;
            snapMove(modifiers);
            limitMove();
            mHost->RefreshOverlay();
            break;
        case MouseMode::Idle:
            // Only a rubber band begun with the left button follows the pointer.
            if (RubberBand && (buttons & Qt::LeftButton)) {
                DragNow = p;
                mHost->RefreshOverlay();
            }
            break;
        // Resizing runs through HandleMove instead.
        case MouseMode::Resize:
            break;
    }
}

// A click on the text frame that was already current after the previous release opens text
// editing. Otherwise a create, a move or a rubber band is finished, the drag state reset and,
// unless Ctrl is held, the tool set back to the pointer.
void DesignEditor::MouseUp(const QPointF& p, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers) {
    const QPointF released = p;
    DragNow = p;
    // A create is judged from the raw press, a move from DragStart.
    const bool click = IsClick(Mode == MouseMode::Create ? mCreatePress : DragStart, DragNow);
    if (click && Mode == MouseMode::Move && button == Qt::LeftButton && HasCurrent() &&
        mDoc.Frames[size_t(wlCurObj)].Type == kFrameText && wlCurObj == EditFrame &&
        !mHost->IsTextBoxOpen()) {
        mHost->StartTextEdit();
        CurrentTool = 0;
        mHost->ToolChanged();
        Mode = MouseMode::Idle;
        return;
    }
    const QSizeF area = WorkArea();
    // The release point snaps afresh; these guides are not shown.
    if (Mode == MouseMode::Create && !click) {
        std::vector<SnapGuide> guides;
        DragNow = snapCorner(p, modifiers, guides);
    }
    // A click with a tool makes a frame 80 % of the label's size from the snapped corner: on a 50
    // × 30 mm label at 56.7 twips per mm, 2268 × about 1361 twips.
    if (Mode == MouseMode::Create && click)
        DragNow = DragStart + QPointF(0.8 * mDoc.SheetSettings.Width * State.TwipsPerMmX,
                                      0.8 * mDoc.SheetSettings.Height * State.TwipsPerMmY);
    if (Mode == MouseMode::Create) {
        // Released outside the work area: the frame ends at its edge. A click-made frame keeps
        // its size even where it reaches past the edge.
        if (released.x() < 0)
            DragNow.setX(0);
        else if (released.x() > area.width())
            DragNow.setX(area.width());
        if (released.y() < 0)
            DragNow.setY(0);
        else if (released.y() > area.height())
            DragNow.setY(area.height());
        CreateFrame();
    } else if (Mode == MouseMode::Move && !mDoc.DesignLocked) {
        snapMove(modifiers);
        limitMove();
        // Only whole twips count; an offset that rounds to zero moves nothing and leaves no undo
        // step.
        const double dx = RoundHalfEven(DragNow.x() - DragStart.x());
        const double dy = RoundHalfEven(DragNow.y() - DragStart.y());
        if (dx != 0 || dy != 0) {
            mHost->EndRtfInput();
            mPreUndo(UndoStep::Move);
            for (int i : MovingFrames()) {
                mDoc.Frames[size_t(i)].Left += float(dx);
                mDoc.Frames[size_t(i)].Top += float(dy);
            }
        }
    } else if (Mode == MouseMode::Idle && RubberBand && button == Qt::LeftButton && !click) {
        ClearSelection();
        SelectInRect(DragStart, DragNow);
    }
    RubberBand = false;
    Mode = MouseMode::Idle;
    SnapGuides.clear();
    mHost->Repaint(-1);
    // The text frame current after this release is the one a following click can open for typing.
    EditFrame = HasCurrent() && mDoc.Frames[size_t(wlCurObj)].Type == kFrameText ? wlCurObj : -1;
    // Ctrl keeps the tool chosen for another frame.
    if (!(modifiers & Qt::ControlModifier) && CurrentTool != 0) {
        CurrentTool = 0;
        mHost->ToolChanged();
    }
}

// A click on the grey border ends typing and drops any selection; clearing EditFrame stops the
// next click from opening a text box.
void DesignEditor::BorderClicked() {
    mHost->EndRtfInput();
    if (HasCurrent() || MultiSelect) {
        ClearSelection();
        wlCurObj = -1;
        mHost->RefreshOverlay();
        mHost->ShowPropertyBar();
    }
    Mode = MouseMode::Idle;
    EditFrame = -1;
}

// An axis scrolls 30 steps back when the pointer's pixel is at or before the visible start, or
// forward when at or past its end, kept within 0 and the maximum. E.g. value 100, visible 400,
// pointer at pixel 520 moves it to 130.
bool DesignEditor::AutoScroll(const QPointF& p, ScrollAxis& h, ScrollAxis& v) const {
    bool scrolled = false;
    auto axis = [&scrolled](ScrollAxis& a, double pixel) {
        if (!a.enabled) return;
        const int before = a.value;
        if (pixel <= a.value)
            a.value = std::max(0, a.value - 30);
        else if (pixel >= a.value + a.visible)
            a.value = std::min(a.maximum, a.value + 30);
        scrolled = scrolled || a.value != before;
    };
    axis(h, p.x() / State.TwipsPerPixelX);
    axis(v, p.y() / State.TwipsPerPixelY);
    return scrolled;
}

// A trailing % is optional and is added to the box text when missing, so "150" becomes "150%".
// Text that is not a number is refused with a message and the zoom stays.
bool DesignEditor::ZoomTextEntered(QString& boxText) {
    QString value = boxText.trimmed();
    if (value.endsWith(QLatin1Char('%')))
        value.chop(1);
    else
        boxText += QLatin1Char('%');
    bool numeric = false;
    value.trimmed().toDouble(&numeric);
    if (!numeric) {
        mUi.Tell(wlGetText(2107) + QStringLiteral("\n") + wlGetText(2108), wlGetText(2109),
                 Interaction::Icon::Warning);
        return false;
    }
    ApplyZoom(boxText);
    return true;
}

// Only a nonzero percent outside the allowed range is refused and reset to 100%; a percent of 0
// passes unchecked.
void DesignEditor::ApplyZoom(QString& boxText) {
    mHost->EndRtfInput();
    QString value = boxText.trimmed();
    if (value.endsWith(QLatin1Char('%'))) value.chop(1);
    const int percent = RoundHalfEven(value.trimmed().toDouble());
    if (percent != 0 && (percent < kMinZoomPercent || percent > kMaxZoomPercent)) {
        mUi.Tell(wlGetText(4662), wlGetText(2111), Interaction::Icon::Error);
        boxText = QStringLiteral("100%");
    }
    // The screen's dpi is taken from twips per pixel with the old zoom factored out, before
    // SetZoomFromText changes the zoom, and then handed to SetScreenScale.
    const double dpiX = kTwipsPerInch / (State.TwipsPerPixelX * State.Zoom);
    const double dpiY = kTwipsPerInch / (State.TwipsPerPixelY * State.Zoom);
    State.SetZoomFromText(boxText);
    State.SetScreenScale(dpiX, dpiY);
}

// The largest whole percent at which the content fits on both axes, from twips per pixel at 100 %.
// E.g. 800 pixels at 15 twips per pixel hold 12000 twips, so content 24000 twips wide fits at 50
// %. An empty view gives 100, an empty content kMaxFitPercent, and the result is clamped between
// kMinZoomPercent and kMaxFitPercent.
int DesignEditor::FitZoomPercent(QSizeF viewPixels, const QRectF& content) const {
    // Twips per pixel at 100 %.
    const double baseX = State.TwipsPerPixelX * State.Zoom,
                 baseY = State.TwipsPerPixelY * State.Zoom;
    if (!(viewPixels.width() > 0) || !(viewPixels.height() > 0)) return 100;
    double fit = kMaxFitPercent;
    if (content.width() > 0)
        fit = std::min(fit, 100 * viewPixels.width() * baseX / content.width());
    if (content.height() > 0)
        fit = std::min(fit, 100 * viewPixels.height() * baseY / content.height());
    return std::clamp(int(std::floor(fit)), kMinZoomPercent, kMaxFitPercent);
}

// Union of the selected frames' bounds; an empty rectangle when nothing is selected.
QRectF DesignEditor::SelectionBox() const {
    QRectF box;
    bool any = false;
    for (int i : SelectedFrames()) {
        const QRectF b = FrameBounds(mDoc.Frames[size_t(i)]);
        box = any ? box.united(b) : b;
        any = true;
    }
    return box;
}

// ---- Handles -------------------------------------------------------------------------------

bool DesignEditor::HandleDown(int handle, Qt::MouseButton button) {
    // Handles work only for a single current frame with the left button on an unlocked design;
    // postal barcode frames and handle numbers outside 0-7 are refused.
    if (button != Qt::LeftButton || mDoc.DesignLocked || !HasCurrent() || MultiSelect) return false;
    const FrameRecord& f = mDoc.Frames[size_t(wlCurObj)];
    if (f.Type == kFramePostCode || handle < 0 || handle > 7) return false;
    mResizeHandle = handle;
    // The rectangle is changed apart from the frame until HandleUp applies it.
    mResizeRect = QRectF(f.Left, f.Top, f.Width, f.Height);
    Mode = MouseMode::Resize;
    return true;
}

void DesignEditor::HandleMove(const QPointF& c, Qt::KeyboardModifiers modifiers) {
    if (Mode != MouseMode::Resize || mDoc.DesignLocked) return;
    double l = mResizeRect.left(), t = mResizeRect.top(), w = mResizeRect.width(),
           h = mResizeRect.height();
    double cx = c.x(), cy = c.y();
    // Handles go anticlockwise from the top-right corner: 0 top-right, 1 top, 2 top-left, 3 left,
    // 4 bottom-left, 5 bottom, 6 bottom-right, 7 right.
    const bool top = mResizeHandle <= 2, bottom = mResizeHandle >= 4 && mResizeHandle <= 6;
    const bool left = mResizeHandle >= 2 && mResizeHandle <= 4;
    const bool right = mResizeHandle == 0 || mResizeHandle == 6 || mResizeHandle == 7;
    // The edge the handle drags snaps like a moved frame's edges.
    SnapGuides.clear();
    // Only the axes the handle drags snap, and the frame's own copies are not targets.
    if (Snapping && !(modifiers & Qt::AltModifier)) {
        std::vector<int> moving{wlCurObj};
        for (int m : groupMembers(wlCurObj)) moving.push_back(m);
        const SnapTargets targets = snapTargets(moving);
        std::optional<double> guide;
        if (left || right) {
            cx += SnapShift({cx}, targets.xs, targets.gridX, snapReachX(), &guide);
            if (guide) SnapGuides.push_back({true, *guide});
        }
        if (top || bottom) {
            cy += SnapShift({cy}, targets.ys, targets.gridY, snapReachY(), &guide);
            if (guide) SnapGuides.push_back({false, *guide});
        }
    }
    // A dragged top or left edge moves the origin while the far edge stays; dragged past it, the
    // side stops at zero instead of flipping. E.g. top 1000, height 500, pointer at 1200 gives top
    // 1200, height 300.
    if (top) {
        h = std::max(0.0, h + t - cy);
        t = cy;
    }
    if (bottom) h = std::max(0.0, cy - t);
    if (left) {
        w = std::max(0.0, w + l - cx);
        l = cx;
    }
    if (right) w = std::max(0.0, cx - l);
    const QSizeF area = WorkArea();
    // The rectangle is then clipped to the work area.
    l = std::max(0.0, l);
    t = std::max(0.0, t);
    w = std::min(w, area.width() - l);
    h = std::min(h, area.height() - t);
    mResizeRect = QRectF(l, t, std::max(0.0, w), std::max(0.0, h));
    mHost->RefreshOverlay();
}

// Rounds to whole twips before applying; a design locked meanwhile or a lost current frame leaves
// the frame as it was.
void DesignEditor::HandleUp() {
    if (Mode != MouseMode::Resize) return;
    Mode = MouseMode::Idle;
    SnapGuides.clear();
    mResizeHandle = -1;
    if (mDoc.DesignLocked || !HasCurrent()) return;
    const QRectF r(RoundHalfEven(mResizeRect.left()), RoundHalfEven(mResizeRect.top()),
                   RoundHalfEven(mResizeRect.width()), RoundHalfEven(mResizeRect.height()));
    applyResize(r);
    mHost->Repaint(-1);
}

// No undo step when nothing changes; the copies move by the frame corner's shift and take its
// size.
void DesignEditor::applyResize(const QRectF& r) {
    FrameRecord& f = mDoc.Frames[size_t(wlCurObj)];
    if (r == QRectF(f.Left, f.Top, f.Width, f.Height) && r.width() == f.Width &&
        r.height() == f.Height)
        return;
    // A frame without extent would vanish when saved; one zero side is a thin line.
    if (r.width() + r.height() == 0) return;
    mPreUndo(UndoStep::Resize);
    const float dl = float(r.left()) - f.Left, dt = float(r.top()) - f.Top;
    f.Left = float(r.left());
    f.Top = float(r.top());
    f.Width = float(r.width());
    f.Height = float(r.height());
    for (int m : groupMembers(wlCurObj)) {
        FrameRecord& o = mDoc.Frames[size_t(m)];
        o.Left += dl;
        o.Top += dt;
        o.Width = f.Width;
        o.Height = f.Height;
    }
}

// ---- Arrangement ---------------------------------------------------------------------------

bool DesignEditor::CanArrange(Arrangement how) const {
    // Centring on the label needs one selected frame and spreading three; every other arrangement
    // needs two, with the current frame among them as the reference.
    if (mDoc.DesignLocked) return false;
    const size_t n = SelectedFrames().size();
    switch (how) {
        case Arrangement::LabelCentreX:
        case Arrangement::LabelCentreY:
            return n >= 1;
        case Arrangement::SpreadX:
        case Arrangement::SpreadY:
            return n >= 3;
        default:
            return n >= 2 && HasCurrent() && mDoc.Frames[size_t(wlCurObj)].IsSelected;
    }
}

// Works on a copy of the frames and writes it back only when something changed, so an arrangement
// that moves nothing leaves no undo step.
bool DesignEditor::Arrange(Arrangement how) {
    if (!CanArrange(how)) return false;
    mHost->EndRtfInput();
    const std::vector<int> selected = SelectedFrames();
    std::vector<QRectF> boxes;
    int reference = -1;
    for (int i : selected) {
        // The current frame's place in boxes, or -1 when it is not selected.
        if (i == wlCurObj) reference = int(boxes.size());
        boxes.push_back(ArrangeBox(mDoc.Frames[size_t(i)]));
    }
    const std::vector<QRectF> placed = ArrangeBoxes(how, boxes, reference, WorkArea());
    std::vector<FrameRecord> frames = mDoc.Frames;
    for (size_t k = 0; k < selected.size(); ++k) {
        FrameRecord& f = frames[size_t(selected[k])];
        const QRectF &from = boxes[k], &to = placed[k];
        // A size is taken by the frame's own side that makes the box's side: the other side of
        // a text turned a quarter, none of a text at another angle or of a line across it.
        const int angle = f.Type == kFrameText ? ((TextRotation(f) % 360) + 360) % 360 : 0;
        const bool quarter = angle == 90 || angle == 270;
        if (to.width() != from.width() && from.width() > 0 && (angle == 0 || quarter))
            (quarter ? f.Height : f.Width) = float(to.width());
        if (to.height() != from.height() && from.height() > 0 && (angle == 0 || quarter))
            (quarter ? f.Width : f.Height) = float(to.height());
        // Then the box's corner goes where it belongs (a turned text's box moves as it grows).
        const QRectF now = ArrangeBox(f);
        f.Left += float(RoundHalfEven(to.left() - now.left()));
        f.Top += float(RoundHalfEven(to.top() - now.top()));
    }
    if (UndoHistory::SameFrames(frames, mDoc.Frames)) return false;
    mPreUndo(ArrangementName(how));
    mDoc.Frames = std::move(frames);
    mHost->Repaint(-1);
    mHost->ShowPropertyBar();
    return true;
}

// ---- Exact position and size ---------------------------------------------------------------

std::optional<QRectF> DesignEditor::SelectionRect() const {
    std::optional<QRectF> box;
    for (int i : SelectedFrames()) {
        const FrameRecord& f = mDoc.Frames[size_t(i)];
        const QRectF r(f.Left, f.Top, f.Width, f.Height);
        box = box ? box->united(r) : r;
    }
    return box;
}

// Side 0 and 1 set the left and top position, 2 and 3 the width and height, from millimetres. A
// position shifts every affected frame alike; a size goes to a single frame and its copies, or, in
// a multiple selection, scales each frame's offset from the box start and its size by target /
// length.
bool DesignEditor::SetSelectionRect(int side, double mm) {
    const std::optional<QRectF> now = SelectionRect();
    if (!now || side < 0 || side > 3 || mDoc.DesignLocked || !std::isfinite(mm)) return false;
    // Text typed in the box is kept first, as its own step.
    mHost->EndRtfInput();
    const QRectF box = *now;
    const bool across = side == 0 || side == 2;
    const double perMm = across ? State.TwipsPerMmX : State.TwipsPerMmY;
    const QSizeF area = WorkArea();
    const double extent = across ? area.width() : area.height();
    const double start = across ? box.left() : box.top();
    const double length = across ? box.width() : box.height();
    // The allowed range in twips: the box stays on the work area.
    const double low = side < 2 ? 0 : 0.1 * perMm;
    const double high = side < 2 ? extent - length : extent - start;
    const double value = mm * perMm;
    std::vector<int> frames = SelectedFrames();
    if (!MultiSelect && HasCurrent())
        for (int m : groupMembers(wlCurObj)) frames.push_back(m);
    // A selection holding a postal frame refuses a new size.
    const bool postal = std::any_of(frames.begin(), frames.end(), [this](int i) {
        return mDoc.Frames[size_t(i)].Type == kFramePostCode;
    });
    if (side >= 2 && postal) return false;
    // Half a twip of slack lets a value typed to one decimal reach the limit; out of range, the
    // message gives the allowed millimetres.
    if (value < low - 0.5 || value > high + 0.5 || high < low) {
        const auto mmText = [perMm](double twips) {
            return QString::number(std::max(0.0, twips) / perMm, 'f', 1);
        };
        mUi.Tell(wlGetText(4674, mmText(low), mmText(std::max(low, high))), wlGetText(2117),
                 Interaction::Icon::Warning);
        return false;
    }
    const double target = RoundHalfEven(std::clamp(value, low, std::max(low, high)));
    std::vector<FrameRecord> changed = mDoc.Frames;
    // An empty box keeps k at 1 rather than dividing by zero.
    const double k = length > 0 ? target / length : 1;
    for (int i : frames) {
        FrameRecord& f = changed[size_t(i)];
        float& pos = across ? f.Left : f.Top;
        float& size = across ? f.Width : f.Height;
        if (side < 2) {
            pos = float(RoundHalfEven(pos + (target - start)));
        } else if (!MultiSelect) {
            size = float(target);  // the frame and its copies take the size
        } else {
            // E.g. a box from 1000, 2000 long, set to 3000 (k = 1.5): a frame at 1400 and 400 long
            // goes to 1600 and 600.
            pos = float(RoundHalfEven(start + (pos - start) * k));
            size = float(RoundHalfEven(size * k));
        }
    }
    if (UndoHistory::SameFrames(changed, mDoc.Frames)) return false;
    mPreUndo(side < 2 ? UndoStep::Move : UndoStep::Resize);
    mDoc.Frames = std::move(changed);
    mHost->Repaint(-1);
    return true;
}

// ---- Keyboard ------------------------------------------------------------------------------

bool DesignEditor::ArrowKey(int key, bool ctrl, bool shift) {
    // Steps one millimetre in whole twips, five with Ctrl, ten with Shift, fifty with both. The
    // step is cut to the least room any selected frame has before the edge, so the selection keeps
    // its layout: at 56.7 twips per mm a step is 57, and a frame 30 twips from the left cuts a
    // left step to 30.
    if (!HasCurrent()) return false;
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!horizontal && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    double step = RoundHalfEven(horizontal ? State.TwipsPerMmX : State.TwipsPerMmY) *
                  (ctrl ? 5 : 1) * (shift ? 10 : 1);
    const QSizeF area = WorkArea();
    const std::vector<int> selected = SelectedFrames();
    for (int i : selected) {
        const QRectF b = FrameBounds(mDoc.Frames[size_t(i)]);
        double room = 0;
        switch (key) {
            case Qt::Key_Left:
                room = b.left();
                break;
            case Qt::Key_Up:
                room = b.top();
                break;
            case Qt::Key_Right:
                room = area.width() - (b.left() + b.width());
                break;
            default:
                room = area.height() - (b.top() + b.height());
                break;
        }
        // A frame already past the edge stops the step instead of turning it round.
        step = std::max(0.0, std::min(step, room));
    }
    // No room, or no selection, leaves the design and its history untouched.
    if (step <= 0 || selected.empty()) return false;
    mHost->EndRtfInput();
    mPreUndo(UndoStep::Move);
    const float sx = key == Qt::Key_Left ? -float(step) : key == Qt::Key_Right ? float(step) : 0;
    const float sy = key == Qt::Key_Up ? -float(step) : key == Qt::Key_Down ? float(step) : 0;
    for (int i : selected) {
        mDoc.Frames[size_t(i)].Left += sx;
        mDoc.Frames[size_t(i)].Top += sy;
    }
    mDoc.DesignChanged = true;
    mHost->Repaint(-1);
    return true;
}

// ---- New frames ----------------------------------------------------------------------------

bool DesignEditor::limitFrames(int adding) {
    // Adding past LabelDocument::kMaxFrames is refused after telling the user.
    if (FrameCount() + adding <= LabelDocument::kMaxFrames) return true;
    mUi.Tell(wlGetText(9101, QString::number(LabelDocument::kMaxFrames)), wlGetText(9102),
             Interaction::Icon::Warning);
    return false;
}

// Corner for a frame on label cell (col, row): 2 mm right and 6 mm down from the label's corner,
// stepping by label size plus gap, each part rounded to whole twips. E.g. left margin 8 mm, width
// 50 mm, gap 2 mm at 56.7 twips per mm: column 1 starts at 567 + 2948 = 3515.
QPointF DesignEditor::cellPosition(int col, int row) const {
    const SheetSettings& s = mDoc.SheetSettings;
    const double tx = State.TwipsPerMmX;
    return {double(RoundHalfEven((s.LeftMargin + 2) * tx) +
                   RoundHalfEven((s.Width + s.HPitch) * tx) * col),
            double(RoundHalfEven((s.TopMargin + 6) * tx) +
                   RoundHalfEven((s.Height + s.VPitch) * tx) * row)};
}

// Makes one frame of the current tool from the rectangle between DragStart and DragNow, after the
// tool's dialog where it has one; a cancelled dialog, a too small rectangle or a full frame list
// makes nothing. Pushed last, the new frame is on top and the only selection; with textEditing a
// new text frame opens the text box at once.
bool DesignEditor::CreateFrame(bool textEditing) {
    ClearSelection();
    mHost->RefreshOverlay();
    const double w = std::abs(DragNow.x() - DragStart.x()),
                 h = std::abs(DragNow.y() - DragStart.y());
    // At 56.7 twips per mm a frame needs at least 226.8 × 170.1 twips; a line may be any size.
    if (CurrentTool != kFrameLine && (w / State.TwipsPerMmX < 4 || h / State.TwipsPerMmY < 3)) {
        mUi.Tell(wlGetText(2112) + QStringLiteral("\n") + wlGetText(2113), wlGetText(2114),
                 Interaction::Icon::Information);
        return false;
    }
    FrameRecord f;
    f.Type = qint16(CurrentTool);
    f.Left = float(std::min(DragNow.x(), DragStart.x()));
    f.Top = float(std::min(DragNow.y(), DragStart.y()));
    f.Width = float(w);
    f.Height = float(h);
    f.ColorB = 0;
    f.ColorF = 0xFFFFFF;
    f.IsSelected = true;
    // The text box is ended only after the size check, so a refused size leaves the typing open.
    mHost->EndRtfInput();
    switch (CurrentTool) {
        case kFrameText:
            SetTextWraps(f, true);
            break;
        case kFramePicture:
            f.Cont.clear();
            if (!LoadFramePicture(f, false)) return false;
            break;
        case kFrameBarcode: {
            if (!mDialogs || !mDialogs->GetBarCode(f)) return false;
            // A matrix barcode inserted from the menu grows to fit its symbol; one drawn with the
            // mouse keeps the drawn size.
            if (mInsertingFromMenu && MatrixSymbology(BarcodeSymbology(f)))
                sizeInsertedMatrixFrame(f);
            const SheetSettings& s = mDoc.SheetSettings;
            const int close = f.Cont.indexOf(QLatin1Char('}'));
            // On a whole-sheet design a serial barcode becomes one barcode per label, each with
            // its own number.
            if (s.IsWholeSheet() && f.Cont.startsWith(QLatin1String("{$")) && close > 0) {
                // The code between "{$" and the first "}" is parsed and the text after "}" follows
                // each number; an unparsable code falls back to one ordinary barcode frame.
                const std::optional<SerialCode> code = SerialCode::Parse(f.Cont.mid(2, close - 2));
                if (!code) break;
                const QString rest = f.Cont.mid(close + 1);
                const int cells = s.CellCount();
                if (cells <= 0 || !limitFrames(cells)) return false;
                mPreUndo(UndoStep::NewFrame);
                const qint16 group = NewCopyGroup();
                // Cells count row by row, so pos is the serial offset: on a 3-column sheet the
                // first label of the second row gets offset 3.
                for (int row = 0, pos = 0; row < s.Rows; ++row)
                    for (int col = 0; col < s.Cols; ++col, ++pos) {
                        FrameRecord copy = f;
                        const QPointF at = cellPosition(col, row);
                        copy.Left = float(at.x());
                        copy.Top = float(at.y());
                        copy.Cont = FormatSerialNumber(*code, pos).value_or(QString()) + rest;
                        copy.CopyGroup = group;
                        copy.IsSelected = false;
                        mDoc.Frames.push_back(copy);
                    }
                // The last copy becomes current and the only one selected.
                SelectOnly(FrameCount() - 1);
                mHost->Repaint(-1);
                mHost->ShowPropertyBar();
                mHost->UpdateEditCommands();
                return true;
            }
            break;
        }
        case kFrameRoundRect:
            SetPenWidth(f, 1);
            f.Cont = QStringLiteral("20");
            break;
        case kFrameLine: {
            const double dx = DragNow.x() - DragStart.x(), dy = DragNow.y() - DragStart.y();
            // A line more than four times as long one way as the other is vertical or horizontal;
            // otherwise it slants, falling when drawn down-right or up-left. E.g. 1000 × 200 is
            // horizontal, 1000 × 300 slants.
            if (h > 4 * w)
                SetLineDirection(f, kLineVertical);
            else if (w > 4 * h)
                SetLineDirection(f, kLineHorizontal);
            else
                SetLineDirection(f, (dx >= 0) == (dy >= 0) ? kLineFalling : kLineRising);
            SetPenWidth(f, 1);
            break;
        }
        // A postal frame keeps only the drawn corner and always measures 70 × 4 mm.
        case kFramePostCode:
            f.Cont = mDialogs ? mDialogs->GetPostCode() : QString();
            if (f.Cont.isEmpty()) return false;
            f.Width = float(70 * State.TwipsPerMmX);
            f.Height = float(4 * State.TwipsPerMmY);
            break;
        case kFrameRect:
        case kFrameEllipse:
            SetPenWidth(f, 1);
            break;
        // Any other tool makes nothing.
        default:
            return false;
    }
    if (!limitFrames(1)) return false;
    mPreUndo(UndoStep::NewFrame);
    mDoc.Frames.push_back(f);
    SelectOnly(FrameCount() - 1);
    mHost->Repaint(FrameCount() - 1);
    if (f.Type == kFrameText && textEditing) mHost->StartTextEdit();
    mHost->ShowPropertyBar();
    mHost->UpdateEditCommands();
    return true;
}

namespace {

// Turns a picture read error into its message, with the path and, for an unreadable file, the
// reason.
QString pictureFileErrorText(PictureFileError error, const QString& path, const QString& reason) {
    switch (error) {
        case PictureFileError::None:
            return {};
        case PictureFileError::Missing:
            return wlGetText(9140, path);
        case PictureFileError::NotRegularFile:
            return wlGetText(9141, path);
        case PictureFileError::TooLarge:
            return wlGetText(9142, path);
        case PictureFileError::Unreadable:
            return wlGetText(9143, path, reason);
        case PictureFileError::NotAPicture:
            return wlGetText(9144, path);
    }
    return {};
}

}  // namespace

// Runs the picture dialog on copies of Tag and Cont and loads into a copy of the frame, so the
// frame changes only when everything succeeds; an error is reported once and leaves it as it was.
// The answer "File" embeds the picture read from the chosen path; any other binds the frame to the
// list field named in cont.
bool DesignEditor::LoadFramePicture(FrameRecord& frame, bool editing) {
    if (!mDialogs) return false;
    qint16 tag = frame.Tag;
    QString cont = frame.Cont;
    const QString how = mDialogs->OpenPic(tag, cont, PictureSourceOf(frame), editing);
    if (how.isEmpty()) return false;

    FrameRecord result = frame;
    result.Tag = tag;
    result.Cont = cont;
    QString error;
    auto readFile = [&](const QString& path) {
        PictureFileError e = PictureFileError::None;
        QString reason;
        result.Pic = Picture::ReadFile(path, &e, &reason);
        error = pictureFileErrorText(e, path, reason);
    };
    if (how == QLatin1String("File")) {
        readFile(cont);
        SetPictureSource(result, kPictureEmbedded);
    } else {
        // The design shows the picture of the current record; printing reads each record's own.
        const std::optional<ListPictureField> field = mDialogs->PictureField(cont);
        if (!field) {
            error = wlGetText(9145, cont);
        } else if (field->longBinary) {
            SetPictureSource(result, kPictureListData);
            result.Pic = Picture(field->value.toByteArray());
            // Bytes from a long binary field meet the same size limit as a file; data present but
            // unusable counts as no picture, while an empty value is accepted.
            if (result.Pic.bytes().size() >= kMaxPictureFileBytes)
                error = wlGetText(9142, cont);
            else if (!result.Pic.isNull() && !result.Pic.IsUsable())
                error = wlGetText(9144, cont);
        } else {
            SetPictureSource(result, kPictureListFilePath);
            const QString path = FieldValueText(field->value);
            // A record without a path shows no picture; the frame still follows the field.
            if (path.isEmpty())
                result.Pic = Picture();
            else
                readFile(path);
        }
    }
    if (!error.isEmpty()) {
        mUi.Tell(error, wlGetText(2651), Interaction::Icon::Error);
        return false;
    }
    frame = result;
    return true;
}

// Re-picks the picture of each listed picture frame, skipping other frames and bad indexes. Only
// the first success pushes an undo step, so one undo restores every picture this call changed.
bool DesignEditor::LoadPictures(const std::vector<int>& frames) {
    mHost->EndRtfInput();
    bool changed = false;
    for (int index : frames) {
        if (index < 0 || index >= FrameCount()) continue;
        if (mDoc.Frames[size_t(index)].Type != kFramePicture) continue;
        FrameRecord edited = mDoc.Frames[size_t(index)];
        if (!LoadFramePicture(edited, true)) continue;
        if (!changed) mPreUndo(UndoStep::Picture);
        changed = true;
        mDoc.Frames[size_t(index)] = edited;
    }
    if (changed) {
        mDoc.DesignChanged = true;
        mHost->Repaint(-1);
        mHost->ShowPropertyBar();
    }
    return changed;
}

// Items 1-8 make a frame of that type, 9 a serial-number text and 10 a date text. On a whole-sheet
// design item 9 instead puts one serial text on every label, each with its own number, all in one
// copy group.
bool DesignEditor::InsertFrame(int item) {
    if (item < 1 || item > 10) return false;
    mHost->EndRtfInput();
    const SheetSettings& s = mDoc.SheetSettings;
    const QSizeF area = WorkArea();
    if (item == 9 && s.IsWholeSheet()) {
        // One serial-number text on every label of the page.
        const std::optional<SerialCode> code = mDialogs ? mDialogs->GetSerialNum() : std::nullopt;
        // The tool goes back to the pointer whether or not the dialog was accepted.
        CurrentTool = 0;
        mHost->ToolChanged();
        if (!code) return false;
        const int cells = s.CellCount();
        if (cells <= 0 || !limitFrames(cells)) return false;
        mPreUndo(UndoStep::NewFrame);
        ClearSelection();
        const qint16 group = NewCopyGroup();
        for (int row = 0, pos = 0; row < s.Rows; ++row)
            for (int col = 0; col < s.Cols; ++col, ++pos) {
                FrameRecord f;
                f.Type = kFrameText;
                const QPointF at = cellPosition(col, row);
                f.Left = float(at.x());
                f.Top = float(at.y());
                f.Width = float(0.8 * s.Width * State.TwipsPerMmX);
                f.Height = 280;
                f.ColorB = 0;
                f.ColorF = 0xFFFFFF;
                SetTextWraps(f, true);
                // A number that cannot be formatted leaves only the fixed prefix.
                f.Cont = QStringLiteral("0{&,10,bius,0}") +
                         FormatSerialNumber(*code, pos).value_or(QString());
                f.CopyGroup = group;
                mDoc.Frames.push_back(f);
            }
        SelectOnly(FrameCount() - 1);
        mHost->Repaint(-1);
        mHost->UpdateEditCommands();
        return true;
    }
    const int kind = item >= 9 ? kFrameText : item;
    CurrentTool = kind;
    if (kind == kFramePostCode) {
        // 70 × 4 mm, 5 mm from the bottom-right corner; never left of or above the label.
        const double mmX = State.TwipsPerMmX, mmY = State.TwipsPerMmY;
        // E.g. an area of 5669 × 2835 twips at 56.7 per mm puts the frame's corner at 1416.5,
        // 2324.7.
        DragStart =
            QPointF(std::max(0.0, area.width() - 75 * mmX), std::max(0.0, area.height() - 9 * mmY));
        DragNow = DragStart + QPointF(70 * mmX, 4 * mmY);
    } else {
        // Other frames span the middle third of the work area each way.
        DragStart = QPointF(area.width() / 3, area.height() / 3);
        DragNow = QPointF(area.width() * 2 / 3, area.height() * 2 / 3);
    }
    bool made = false;
    // Serial and date texts are made without opening the text box; their content then becomes
    // empty markup followed by the serial token or the date text. A cancelled dialog makes no
    // frame.
    if (item == 9) {
        const std::optional<SerialCode> code = mDialogs ? mDialogs->GetSerialNum() : std::nullopt;
        if (code && CreateFrame(false)) {
            mDoc.Frames[size_t(wlCurObj)].Cont = mDialogs->EmptyTextMarkup() +
                                                 QStringLiteral("{$") + code->ToText() +
                                                 QStringLiteral("}");
            made = true;
        }
    } else if (item == 10) {
        const QString date = mDialogs ? mDialogs->GetDateTime() : QString();
        if (!date.isEmpty() && CreateFrame(false)) {
            mDoc.Frames[size_t(wlCurObj)].Cont = mDialogs->EmptyTextMarkup() + date;
            made = true;
        }
    } else {
        // mInsertingFromMenu is on only during this call, so only menu inserts size matrix
        // barcodes to their symbol; item 1 opens the text box.
        mInsertingFromMenu = true;
        made = CreateFrame(item == 1);
        mInsertingFromMenu = false;
    }
    // Item 1 keeps the text tool chosen.
    if (item != 1) {
        CurrentTool = 0;
        mHost->ToolChanged();
    }
    if (made) mHost->Repaint(wlCurObj);
    return made;
}

// Grows a new matrix barcode frame to at least the symbol its data makes at 0.5 mm per module,
// then pulls it back onto the work area. The lowest option bit is cleared and stored back in the
// frame first.
void DesignEditor::sizeInsertedMatrixFrame(FrameRecord& f) const {
    const int symbology = BarcodeSymbology(f);
    const int bits = BarcodeOptionBits(f) & ~1;  // no text under a symbol of its own size
    SetBarcodeFields(f, symbology, bits, BarcodeOrientation(f));
    // The data as a label will hold it: the value itself, a serial code's first number; a list
    // field's values are not at hand, so thirty characters stand for them.
    const QString data = BarcodeContent::Split(f.Cont).data;
    std::optional<QString> value;
    if (data.startsWith(QLatin1String("{$")))
        value = FormatSerialNumber(data.mid(2, data.size() - 3), 0);
    else if (!data.startsWith(QLatin1String("{#")))
        value = data;
    if (!value || value->isEmpty()) value = QString(30, QLatin1Char('0'));
    // The first option is always off; the other three come from bits 2, 4 and 8.
    const std::array<bool, 4> options{false, bool(bits & 2), bool(bits & 4), bool(bits & 8)};
    const BarcodeEncoding e = EncodeBarcode(symbology, *value, QString(), MatrixOption(options));
    if (!e.symbol) return;  // refused data: the dialog has told why
    constexpr double kModuleMm = 0.5;
    // An odd orientation turns the symbol a quarter, swapping width and height: 40 × 10 modules
    // give 20 × 5 mm, or 5 × 20 turned.
    const bool turned = BarcodeOrientation(f) % 2 == 1;
    const double along = e.symbol->widthModules * kModuleMm,
                 across = e.symbol->heightModules * kModuleMm;
    const double widthMm = turned ? across : along, heightMm = turned ? along : across;
    const QSizeF area = WorkArea();
    // The frame only grows, never below its drawn size.
    f.Width = float(std::max<double>(f.Width, widthMm * State.TwipsPerMmX));
    f.Height = float(std::max<double>(f.Height, heightMm * State.TwipsPerMmY));
    // Kept on the label where it has room, moved up and left as far as needed.
    f.Left = float(std::max(0.0, std::min<double>(f.Left, area.width() - f.Width)));
    f.Top = float(std::max(0.0, std::min<double>(f.Top, area.height() - f.Height)));
}

// ---- Undo ----------------------------------------------------------------------------------

void DesignEditor::mPreUndo(int name) {
    // Called just before the frames change, so the pushed copy is the state an undo returns to; it
    // also marks the design changed.
    mHistory.DropUnchanged(mDoc.Frames);
    mHistory.Push(name, mDoc.Frames);
    mDoc.DesignChanged = true;
}

bool DesignEditor::mTakeUndo() {
    // Undo and Redo are refused while the text box is open.
    if (mHost->IsTextBoxOpen()) return false;
    mHistory.DropUnchanged(mDoc.Frames);
    if (!mHistory.Undo(mDoc.Frames)) return false;
    restoreFrames();
    return true;
}

bool DesignEditor::Redo() {
    if (mHost->IsTextBoxOpen()) return false;
    mHistory.DropUnchanged(mDoc.Frames);
    if (!mHistory.Redo(mDoc.Frames)) return false;
    restoreFrames();
    return true;
}

void DesignEditor::restoreFrames() {
    for (FrameRecord& f : mDoc.Frames) f.IsSelected = false;
    MultiSelect = false;
    // The kept index could name a frame that the restored list does not have.
    wlCurObj = -1;
    EditFrame = -1;
    mDoc.DesignChanged = true;
    mHost->Repaint(-1);
    mHost->ShowPropertyBar();
    mHost->UpdateEditCommands();
}

QString DesignEditor::UndoText() const {
    const int name = mHistory.UndoName();
    // With no step to undo, a fixed text stands in the menu instead of a step name.
    return name ? wlGetText(4620, wlGetText(name)) : wlGetText(1012);
}

QString DesignEditor::RedoText() const {
    const int name = mHistory.RedoName();
    return name ? wlGetText(4621, wlGetText(name)) : wlGetText(4622);
}

// A new or loaded design starts with an empty history and its first frame current; the new design
// number lets PasteFrames tell frames copied from an earlier design.
void DesignEditor::DesignReplaced() {
    mHistory.Clear();
    ++mDesignNumber;
    MultiSelect = false;
    Mode = MouseMode::Idle;
    EditFrame = -1;
    for (FrameRecord& f : mDoc.Frames) f.IsSelected = false;
    SelectOnly(FrameCount() > 0 ? 0 : -1);
}

// ---- Clipboard and arrangement -------------------------------------------------------------

bool DesignEditor::DeleteSelection() {
    // Refused while typing or on a locked design; the other frames keep their order.
    if (mHost->IsTextBoxOpen() || mDoc.DesignLocked) return false;
    if (SelectedFrames().empty()) return false;
    mPreUndo(UndoStep::Delete);
    std::vector<FrameRecord> kept;
    kept.reserve(mDoc.Frames.size());
    for (FrameRecord& f : mDoc.Frames)
        if (!f.IsSelected) kept.push_back(std::move(f));
    mDoc.Frames = std::move(kept);
    MultiSelect = false;
    // E.g. 5 frames, frame 4 current, frames 3 and 4 deleted: frame 2, now last, becomes current
    // and selected alone.
    if (wlCurObj >= FrameCount()) wlCurObj = FrameCount() - 1;
    if (HasCurrent())
        SelectOnly(wlCurObj);
    else
        wlCurObj = -1;
    EditFrame = -1;
    mHost->Repaint(-1);
    mHost->ShowPropertyBar();
    mHost->UpdateEditCommands();
    return true;
}

void DesignEditor::CopySelection() {
    std::vector<FrameRecord> copied;
    for (const FrameRecord& f : mDoc.Frames)
        if (f.IsSelected) copied.push_back(f);
    // An empty selection keeps the previous clipboard.
    if (copied.empty()) return;
    mClipboard = std::move(copied);
    mClipboardDesign = mDesignNumber;
    mHost->UpdateEditCommands();
}

// Pastes the clipboard shifted so its leftmost and topmost edges land on the work area's origin:
// frames at left 1500 and 2200 paste at 0 and 700. The clipboard itself is shifted and renumbered,
// so a second paste lands at the same place with the same groups; afterwards nothing is selected
// or current.
bool DesignEditor::PasteFrames() {
    if (mClipboard.empty()) return false;
    if (!limitFrames(int(mClipboard.size()))) return false;
    mHost->EndRtfInput();
    mPreUndo(UndoStep::Paste);
    float minLeft = mClipboard.front().Left, minTop = mClipboard.front().Top;
    for (const FrameRecord& f : mClipboard) {
        minLeft = std::min(minLeft, f.Left);
        minTop = std::min(minTop, f.Top);
    }
    const float dl = float(RoundHalfEven(minLeft)), dt = float(RoundHalfEven(minTop));
    for (FrameRecord& f : mClipboard) {
        f.Left -= dl;
        f.Top -= dt;
        f.IsSelected = false;
    }
    // Group numbers of another design mean nothing here: each group gets a number of its own.
    if (mClipboardDesign != mDesignNumber) {
        std::vector<std::pair<qint16, qint16>> renumbered;
        for (FrameRecord& f : mClipboard) {
            if (f.CopyGroup == 0) continue;
            auto it = std::find_if(renumbered.begin(), renumbered.end(),
                                   [&](const auto& p) { return p.first == f.CopyGroup; });
            if (it == renumbered.end()) {
                // A new number goes above NewCopyGroup's and above those already given in this
                // paste, since the pasted frames are not in the document yet.
                qint16 fresh = NewCopyGroup();
                for (const auto& p : renumbered)
                    fresh = std::max<qint16>(fresh, qint16(p.second + 1));
                renumbered.emplace_back(f.CopyGroup, fresh);
                f.CopyGroup = fresh;
            } else {
                f.CopyGroup = it->second;
            }
        }
        mClipboardDesign = mDesignNumber;
    }
    ClearSelection();
    wlCurObj = -1;
    for (const FrameRecord& f : mClipboard) mDoc.Frames.push_back(f);
    mHost->Repaint(-1);
    mHost->UpdateEditCommands();
    return true;
}

// toBack 0 moves the current frame to the end of the list, on top; any other value to the start,
// beneath the rest. A frame already there makes no step.
bool DesignEditor::ChangeZOrder(int toBack) {
    if (!HasCurrent()) return false;
    const int c = wlCurObj;
    if (toBack == 0 ? c == FrameCount() - 1 : c == 0) return false;
    mHost->EndRtfInput();
    mPreUndo(UndoStep::ZOrder);
    FrameRecord f = std::move(mDoc.Frames[size_t(c)]);
    mDoc.Frames.erase(mDoc.Frames.begin() + c);
    if (toBack == 0) {
        mDoc.Frames.push_back(std::move(f));
        SelectOnly(FrameCount() - 1);
        mHost->Repaint(FrameCount() - 1);
    } else {
        mDoc.Frames.insert(mDoc.Frames.begin(), std::move(f));
        SelectOnly(0);
        mHost->Repaint(-1);
    }
    return true;
}

// Copies the current frame onto every other label of the sheet at the same place within its label,
// all in one new copy group with the original. The frame's cell comes from its corner, clamped
// into the sheet: with pitch 2948 and the first label at 454, a frame at left 3600 is in column 1,
// and its copy in column 0 lands at 652.
bool DesignEditor::CopyToAllLabels() {
    if (!HasCurrent()) return false;
    const SheetSettings& s = mDoc.SheetSettings;
    const int cells = s.CellCount();
    if (cells <= 1) return false;
    if (!limitFrames(cells - 1)) return false;
    mHost->EndRtfInput();
    mPreUndo(UndoStep::CopyToAll);
    const int hp = RoundHalfEven((s.Width + s.HPitch) * State.TwipsPerMmX);
    const int vp = RoundHalfEven((s.Height + s.VPitch) * State.TwipsPerMmX);
    FrameRecord& f = mDoc.Frames[size_t(wlCurObj)];
    f.CopyGroup = NewCopyGroup();
    // The cell the frame sits in: the labels start at the margins; a frame before the first
    // label counts as in it.
    const double firstLeft = RoundHalfEven(s.LeftMargin * State.TwipsPerMmX);
    const double firstTop = RoundHalfEven(s.TopMargin * State.TwipsPerMmX);
    const int col =
        hp > 0 ? std::clamp(int(std::floor((f.Left - firstLeft) / hp)), 0, s.Cols - 1) : 0;
    const int row =
        vp > 0 ? std::clamp(int(std::floor((f.Top - firstTop) / vp)), 0, s.Rows - 1) : 0;
    const FrameRecord base = f;
    const double left = RoundHalfEven(base.Left), top = RoundHalfEven(base.Top);
    for (int j = 0; j < s.Rows; ++j)
        for (int k = 0; k < s.Cols; ++k) {
            if (j == row && k == col) continue;
            FrameRecord copy = base;
            copy.Left = float(left + double(hp) * (k - col));
            copy.Top = float(top + double(vp) * (j - row));
            mDoc.Frames.push_back(copy);
        }
    mHost->Repaint(-1);
    mHost->UpdateEditCommands();
    return true;
}

// Dissolves the current frame's whole copy group; the frames stay where they are.
void DesignEditor::UnlinkCopies() {
    if (!HasCurrent()) return;
    const qint16 g = mDoc.Frames[size_t(wlCurObj)].CopyGroup;
    if (g == 0) return;
    mPreUndo(UndoStep::Unlink);
    for (FrameRecord& f : mDoc.Frames)
        if (f.CopyGroup == g) f.CopyGroup = 0;
    mHost->Repaint(-1);
}

// Bits 1 and 2 when the design has frames, 8 when the clipboard holds frames; bit 4 is never set
// here.
int DesignEditor::UpdateEditCommands() const {
    int bits = 0;
    if (FrameCount() > 0) bits |= 1 | 2;
    if (!mClipboard.empty()) bits |= 8;
    return bits;
}

std::vector<int> DesignEditor::FrameStyleEntries() const {
    // The style entries of the current frame's type; none for a multiple selection or for barcode
    // and postal frames.
    if (!HasCurrent() || MultiSelect) return {};
    switch (mDoc.Frames[size_t(wlCurObj)].Type) {
        case kFrameText:
            return {2141, 2142, 2143, 2144};
        case kFramePicture:
            return {2138, 2139, 2140};
        case kFrameRect:
            return {2145, 2146, 2147, 2148};
        case kFrameRoundRect:
            return {2149, 2150, 2151, 2152};
        case kFrameEllipse:
            return {2153, 2154, 2155, 2156};
        case kFrameLine:
            return {2157, 2158, 2159, 2160};
        default:
            return {};
    }
}

bool DesignEditor::SetFrameStyle(int i) {
    if (!HasCurrent()) return false;
    FrameRecord& f = mDoc.Frames[size_t(wlCurObj)];
    const int entries = int(FrameStyleEntries().size());
    // The style is stored as its entry index in Tag; text frames take no style here, and an index
    // past the type's entries is refused.
    if (f.Type == kFrameText || i < 0 || i >= entries) return false;
    mHost->EndRtfInput();
    mPreUndo(UndoStep::Style);
    f.Tag = qint16(i);
    mHost->Repaint(-1);
    return true;
}
