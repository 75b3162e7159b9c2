#pragma once
// The design window's editing state and rules on the open design's frame list: the current frame
// and the selection, the tool, mouse gestures (create, move, rubber band), resizing with the eight
// handles, arrow-key steps, the Insert commands, one-step undo, the frame clipboard and the
// arrangement commands. The window feeds it pointer positions in design twips and draws what it
// reports; everything that would open a window goes through `CanvasHost` and `FrameDialogs`.

#include "document/FrameRecord.h"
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
    void MouseMove(const QPointF& p, Qt::MouseButtons buttons);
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
    void HandleMove(const QPointF& centre);
    void HandleUp();
    QRectF ResizeRect() const { return mResizeRect; }
    int ResizeHandle() const { return mResizeHandle; }

    // Arrow keys (Qt::Key_Left ...): one millimetre, five with Ctrl. True when frames moved.
    bool ArrowKey(int key, bool ctrl);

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

    // Undo.
    void mPreUndo();
    bool mTakeUndo();
    bool CanUndo() const { return mHasUndo; }
    // A design was created, opened or replaced: the undo buffer is emptied, the first frame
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
    // refused with a message), and applying a zoom text (outside 25-200 % it becomes "100%").
    bool ZoomTextEntered(QString& boxText);
    void ApplyZoom(QString& boxText);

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
    void applyResize(const QRectF& rect);
    std::vector<int> groupMembers(int index) const;
    QString fillSerialPositions(const SerialCode& code, int position) const;
    QPointF cellPosition(int col, int row) const;

    LabelDocument& mDoc;
    Interaction& mUi;
    CanvasHost mNoHost;
    CanvasHost* mHost = &mNoHost;
    FrameDialogs* mDialogs = nullptr;

    std::vector<FrameRecord> mUndo;
    bool mHasUndo = false;
    std::vector<FrameRecord> mClipboard;
    int mClipboardDesign = 0;  // the design the clipboard frames were copied from
    int mDesignNumber = 0;

    int mResizeHandle = -1;
    QRectF mResizeRect;
};
