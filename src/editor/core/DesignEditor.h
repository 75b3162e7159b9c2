#pragma once
// The design window's editing state and rules on the open design's frame list: the current frame
// and the selection, the tool, mouse gestures (create, move, rubber band), resizing with the eight
// handles, arrow-key steps, the Insert commands, the undo history, the frame clipboard and the
// arrangement commands. The window feeds it pointer positions in design twips and draws what it
// reports; everything that would open a window goes through `CanvasHost` and `FrameDialogs`.

#include "document/FrameRecord.h"
#include "editor/core/FrameArrange.h"
#include "editor/core/UndoHistory.h"
#include "render/RenderState.h"
#include "render/SerialNumber.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class Interaction;
struct LabelDocument;

// What the rules need from the window around them. Every hook does nothing until overridden.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // The in-place text box (opened on a text frame, closed by EndRtfInput).
    virtual bool IsTextBoxOpen() const { return false; }
    virtual void StartTextEdit() {}
    virtual void EndRtfInput() {}
    // Frame `index` (-1: all) painted again onto the work area, with the overlay and handles.
    virtual void Repaint(int index) {}
    // The overlay and handles changed (selection, drag outline); frames are unchanged.
    virtual void RefreshOverlay() {}
    virtual void ShowPropertyBar() {}
    virtual void UpdateEditCommands() {}
    virtual void ToolChanged() {}
    virtual void ShowFrameMenu() {}
    virtual void ScrollIntoView() {}
};

// A list field that a picture frame takes its picture from: its value on the current record
// (Null when there is no record) and whether it is a long binary field holding picture data.
struct ListPictureField {
    QVariant value;
    bool longBinary = false;
};

// The frame dialogs a new frame runs. The window opens the real dialogs; tests answer them.
class FrameDialogs {
public:
    virtual ~FrameDialogs() = default;
    // Fills `Tag`, `Tag2`, `Tag3` and `Cont` of a new barcode frame; false when cancelled.
    virtual bool GetBarCode(FrameRecord& frame) = 0;
    // The content of a new postal-barcode frame; empty when cancelled.
    virtual QString GetPostCode() = 0;
    // A serial-number code (increase preset to 1); nothing when cancelled.
    virtual std::optional<SerialCode> GetSerialNum() = 0;
    // A date code; empty when cancelled.
    virtual QString GetDateTime() = 0;
    // The picture dialog on a picture frame's `tag` (fit mode, plus kDesignOnlyOffset) and
    // `cont`, its source (PictureSource) and whether an existing frame is edited. Returns "File"
    // when `cont` now holds a picture file's path, the name of the chosen list field (also put in
    // `cont`) when the picture comes from the list, and "" when cancelled.
    virtual QString OpenPic(qint16& tag, QString& cont, int source, bool editing) { return {}; }
    // The bound list's field `name` on the current record, for a picture taken from the list;
    // nothing without a bound list or such a field.
    virtual std::optional<ListPictureField> PictureField(const QString& name) {
        return std::nullopt;
    }
    // The content of an existing postal-barcode frame edited; empty when cancelled.
    virtual QString EditPostCode(const QString& content) { return {}; }
    // The markup of an empty text in the default style.
    virtual QString EmptyTextMarkup();
    // A serial-number token of the text box edited with the serial-number dialog; nothing when
    // cancelled.
    virtual std::optional<SerialCode> EditSerialNum(const SerialCode& code) { return std::nullopt; }
};

enum class MouseMode { Idle, Create, Move, Resize };

// Names of undo steps: message numbers, shown in the Edit menu's undo and redo items.
namespace UndoStep {
constexpr int Edit = 4600;
constexpr int Move = 4601;
constexpr int Resize = 4602;
constexpr int NewFrame = 4603;
constexpr int Delete = 4604;
constexpr int Paste = 4605;
constexpr int ZOrder = 4606;
constexpr int CopyToAll = 4607;
constexpr int Unlink = 4608;
constexpr int Style = 4609;
constexpr int Picture = 4610;
constexpr int Properties = 4611;
constexpr int Font = 4612;
constexpr int TextInput = 4613;
constexpr int Field = 4614;
constexpr int FieldNames = 4615;
constexpr int TextProperties = 4616;
}  // namespace UndoStep

// One axis of the work area's scrolling, in pixels.
struct ScrollAxis {
    bool enabled = false;
    int value = 0;
    int maximum = 0;
    int visible = 0;  // visible length of the work area
};

class DesignEditor {
public:
    DesignEditor(LabelDocument& doc, Interaction& ui);

    void SetHost(CanvasHost* host) { mHost = host ? host : &mNoHost; }
    void SetDialogs(FrameDialogs* dialogs) { mDialogs = dialogs; }
    FrameDialogs* Dialogs() const { return mDialogs; }
    Interaction& Ui() { return mUi; }
    LabelDocument& Document() { return mDoc; }
    const LabelDocument& Document() const { return mDoc; }

    // Editor state.
    RenderState State = RenderState::ForScreen(1.0);
    int wlCurObj = -1;
    bool MultiSelect = false;
    int CurrentTool = 0;  // 0 pointer, else the frame kind the next drag makes
    int EditFrame = -1;
    MouseMode Mode = MouseMode::Idle;
    QPointF DragStart, DragNow;
    bool RubberBand = false;  // a left drag on empty space draws the selection rectangle
    bool GuideLines = true;   // "안내선"
    bool FrameAreas = true;   // "개체영역"
    // The millimetre grid (0: none) that drags and resizes snap to, and whether it is drawn.
    double GridMm = 0;
    bool ShowGrid = false;
    // Drags and resizes snap (to the frames, the label and the grid).
    bool Snapping = true;
    // The snap guides to draw while a drag or resize holds a snap.
    std::vector<SnapGuide> SnapGuides;

    // The work area in design twips: the label, or the page of a whole-sheet design.
    QSizeF WorkArea() const;
    int FrameCount() const;
    bool HasCurrent() const { return wlCurObj >= 0 && wlCurObj < FrameCount(); }

    // Selection.
    int FrameAt(const QPointF& p) const;
    void SelectInRect(const QPointF& a, const QPointF& b);
    void SelectOnly(int index);
    void AddToSelection(int index);
    void ClearSelection();
    void SelectAll();
    void SelectNext();
    void SelectPrev();
    std::vector<int> SelectedFrames() const;

    // Mouse on the work area; points in design twips.
    void MouseDown(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // While moving, the frames' edges and centres snap to the other frames, the label and the
    // grid within four screen pixels; a new frame's corners being drawn snap the same way. Alt
    // held suspends snapping.
    void MouseMove(const QPointF& p, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = {});
    void MouseUp(const QPointF& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // During a move: the frames that move and the (limited) offset.
    std::vector<int> MovingFrames() const;
    QPointF MoveOffset() const { return DragNow - DragStart; }
    bool IsClick(const QPointF& a, const QPointF& b) const;
    // Button down on the grey frame around the work area.
    void BorderClicked();

    // Resizing with handle `handle` (0-7); `centre` is where the handle's centre is now (design
    // twips). Refused (false) unless the left button, an unlocked design and a resizable frame.
    bool HandleDown(int handle, Qt::MouseButton button);
    void HandleMove(const QPointF& centre, Qt::KeyboardModifiers modifiers = {});
    void HandleUp();
    QRectF ResizeRect() const { return mResizeRect; }
    int ResizeHandle() const { return mResizeHandle; }

    // Align, spread, size alike or centre on the label the selected frames (see Arrangement); the
    // others align to the current frame, the one selected first. One undo step; false when
    // nothing changed, the design is locked or too few frames are selected.
    bool Arrange(Arrangement how);
    bool CanArrange(Arrangement how) const;

    // The box of the selected frames' own rectangles in design twips; nothing without a selection.
    std::optional<QRectF> SelectionRect() const;
    // Sets one side of that box (0 left, 1 top, 2 width, 3 height) to `mm` millimetres: the
    // frames move, or are scaled about the box's top-left corner, together (a frame's copies on
    // the other labels follow it). A value that would put the box past the work area, or a size
    // under 0.1 mm, is refused with a message; postal barcodes keep their size. One undo step;
    // false when refused or nothing changed.
    bool SetSelectionRect(int side, double mm);

    // Arrow keys (Qt::Key_Left ...): one millimetre, five with Ctrl, ten times as far with Shift.
    // True when frames moved (one undo step).
    bool ArrowKey(int key, bool ctrl, bool shift = false);

    // A new frame from DragStart-DragNow with CurrentTool. False when refused or cancelled.
    bool CreateFrame(bool textEditing = true);
    // Insert menu item 1-10.
    bool InsertFrame(int item);

    // The picture dialog on `frame`, then its picture from the chosen file or list field: true
    // with the frame changed, false when cancelled or when the picture could not be loaded (the
    // error shown; the frame as it was).
    bool LoadFramePicture(FrameRecord& frame, bool editing);
    // LoadFramePicture in edit mode for each picture frame of `frames`, with one undo snapshot
    // before the first change. True when any frame changed.
    bool LoadPictures(const std::vector<int>& frames);
    bool LoadSelectedPictures() { return LoadPictures(SelectedFrames()); }

    // Undo history. mPreUndo is called before a change to the frames, with the step's name
    // (UndoStep); it marks the design changed. A step whose change left the frames as they were is
    // dropped when the next step starts or an undo runs. Undo and redo are refused while the text
    // box is open (the box has its own).
    void mPreUndo(int name = UndoStep::Edit);
    bool mTakeUndo();
    bool Redo();
    bool CanUndo() const { return mHistory.CanUndo(); }
    bool CanRedo() const { return mHistory.CanRedo(); }
    // The texts of the Edit menu's items, with the name of the step they act on.
    QString UndoText() const;
    QString RedoText() const;
    const UndoHistory& History() const { return mHistory; }
    // A design was created, opened or replaced: the history is emptied, the first frame
    // selected, and clipboard frames pasted later get their own copy groups.
    void DesignReplaced();

    // Clipboard and arrangement.
    bool DeleteSelection();
    void CopySelection();
    bool PasteFrames();
    bool CanPaste() const { return !mClipboard.empty(); }
    bool ChangeZOrder(int toBack);
    bool CopyToAllLabels();
    void UnlinkCopies();
    // Bits: 1 delete enabled, 2 cut enabled, 8 paste enabled.
    int UpdateEditCommands() const;

    // The frame menu: style entries of the current frame's kind (message numbers), and choosing
    // style i.
    std::vector<int> FrameStyleEntries() const;
    bool SetFrameStyle(int i);

    // The zoom box: Enter with its text (a "%" is appended when missing; a non-numeric text is
    // refused with a message), and applying a zoom text (outside 10-800 % it becomes "100%").
    static constexpr int kMinZoomPercent = 10, kMaxZoomPercent = 800, kMaxFitPercent = 400;
    bool ZoomTextEntered(QString& boxText);
    void ApplyZoom(QString& boxText);
    // The whole percentage at which `content` (design twips) fits `viewPixels`, 10-400 %.
    int FitZoomPercent(QSizeF viewPixels, const QRectF& content) const;
    // The box around the selected frames; empty when none is selected.
    QRectF SelectionBox() const;

    // Scrolls one step (30 pixels) towards a point outside the visible part; true when it did.
    bool AutoScroll(const QPointF& p, ScrollAxis& h, ScrollAxis& v) const;

    // A group number no frame uses.
    qint16 NewCopyGroup() const;

private:
    bool limitFrames(int adding);
    // A two-dimensional barcode frame made from the Insert menu: its text off, and large enough
    // for its data at 0.5 mm modules.
    void sizeInsertedMatrixFrame(FrameRecord& f) const;
    bool mInsertingFromMenu = false;
    void limitMove();
    // DragNow snapped for a move from DragStart, unless Alt is held; the guides set.
    void snapMove(Qt::KeyboardModifiers modifiers);
    // `p` snapped on both axes to the frames, the label and the grid, unless Alt is held; the
    // guides of the snaps that hold are added to `guides`.
    QPointF snapCorner(QPointF p, Qt::KeyboardModifiers modifiers,
                       std::vector<SnapGuide>& guides) const;
    QPointF mCreatePress;                  // where the button went down for a new frame
    std::vector<SnapGuide> mCreateGuides;  // the guides its snapped first corner holds
    SnapTargets snapTargets(const std::vector<int>& moving) const;
    double snapReachX() const { return 4 * State.TwipsPerPixelX; }
    double snapReachY() const { return 4 * State.TwipsPerPixelY; }
    void applyResize(const QRectF& rect);
    std::vector<int> groupMembers(int index) const;
    QString fillSerialPositions(const SerialCode& code, int position) const;
    QPointF cellPosition(int col, int row) const;

    LabelDocument& mDoc;
    Interaction& mUi;
    CanvasHost mNoHost;
    CanvasHost* mHost = &mNoHost;
    FrameDialogs* mDialogs = nullptr;

    UndoHistory mHistory;
    void restoreFrames();
    std::vector<FrameRecord> mClipboard;
    int mClipboardDesign = 0;  // the design the clipboard frames were copied from
    int mDesignNumber = 0;

    int mResizeHandle = -1;
    QRectF mResizeRect;
};
