#include "ScriptedInteraction.h"
#include "app/Messages.h"
#include "app/Units.h"
#include "document/CurrentRecord.h"
#include "document/DesignFile.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/core/DesignEditor.h"
#include "editor/core/FrameArrange.h"
#include "editor/core/FrameGeometry.h"
#include "editor/core/TextFormat.h"
#include "render/barcode/BarcodeEncoder.h"
#include "render/barcode/BarcodeSymbol.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <deque>
#include <functional>
#include <set>

namespace {

// Builds a frame with only type, position, size and Tag set, all in twips; every other field keeps
// FrameRecord's defaults, so tests that need a Cont, CopyGroup or picture set it afterwards.
FrameRecord frame(qint16 type, float left, float top, float width, float height, qint16 tag = 0) {
    FrameRecord f;
    f.Type = type;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = tag;
    return f;
}

// Stands in for the canvas window: StartTextEdit sets textBoxOpen, and IsTextBoxOpen reports it
// back, so a test that opens a text frame resets the flag itself before its next gesture; undo,
// for one, is refused while the flag is true.
struct RecordingHost : CanvasHost {
    bool textBoxOpen = false;
    int textEdits = 0, frameMenus = 0, repaints = 0;
    bool IsTextBoxOpen() const override { return textBoxOpen; }
    void StartTextEdit() override {
        ++textEdits;
        textBoxOpen = true;
    }
    void EndRtfInput() override { textBoxOpen = false; }
    void Repaint(int) override { ++repaints; }
    void ShowFrameMenu() override { ++frameMenus; }
};

// GetBarCode consumes one queued Cont per call and stamps barcodeRow into Tag and barcodeBits into
// Tag2; an empty queue or an empty front entry returns false, and the editor then makes no barcode
// frame.
struct ScriptedDialogs : FrameDialogs {
    std::deque<QString> barcodes;  // Cont of each barcode; empty text cancels
    qint16 barcodeRow = 20;        // the symbology and option bits chosen
    float barcodeBits = 0;
    // Left empty, the postal-code tool and menu make no frame; a value such as "123-456" lets one
    // through.
    QString postCode;
    // std::nullopt answers the serial prompt as cancelled; InsertMenuPlacements resets it to show
    // that no frame is then made.
    std::optional<SerialCode> serial;
    QString date;
    bool GetBarCode(FrameRecord& f) override {
        if (barcodes.empty() || barcodes.front().isEmpty()) return false;
        f.Tag = barcodeRow;
        f.Tag2 = barcodeBits;
        f.Cont = barcodes.front();
        barcodes.pop_front();
        return true;
    }
    QString GetPostCode() override { return postCode; }
    std::optional<SerialCode> GetSerialNum() override { return serial; }
    QString GetDateTime() override { return date; }
    // New text content starts with this markup; the serial and date inserts expect their codes to
    // follow it directly.
    QString EmptyTextMarkup() override { return QStringLiteral("0{&,10,bius,0}"); }

    // The picture dialog: each answer is the returned text with the Tag and Cont it leaves;
    // cancelled when none is left. The calls are kept.
    struct PictureAnswer {
        // An empty result cancels even when an answer is queued, which lets a test cancel the
        // first frame and accept the next; a cancel writes nothing back to tag or cont.
        QString result;
        qint16 tag = 0;
        QString cont;
    };
    std::deque<PictureAnswer> pictures;
    // One entry per OpenPic call, holding tag and cont as the editor passed them in, before any
    // answer is written back.
    struct PictureCall {
        qint16 tag;
        QString cont;
        int source;
        bool editing;
    };
    std::vector<PictureCall> pictureCalls;
    MapRecord record;  // the bound list's current record
    // A name listed here comes back from PictureField with the long-binary flag set; the flag is
    // false for every other field of the record.
    QStringList longBinaryFields;
    // The call is recorded before the queue is looked at, so even a cancel leaves a trace; tests
    // use it to check that a new frame is asked with editing false and empty content, and an
    // existing one with its old tag and cont.
    QString OpenPic(qint16& tag, QString& cont, int source, bool editing) override {
        pictureCalls.push_back({tag, cont, source, editing});
        if (pictures.empty()) return {};
        const PictureAnswer a = pictures.front();
        pictures.pop_front();
        if (a.result.isEmpty()) return {};
        tag = a.tag;
        cont = a.cont;
        return a.result;
    }
    // Looks the name up in the current record: a missing field gives nullopt, otherwise its value
    // is paired with the long-binary flag, which the picture tests use to present one field as
    // stored bytes and another as a path.
    std::optional<ListPictureField> PictureField(const QString& name) override {
        const std::optional<QVariant> v = record.FieldValue(name);
        if (!v) return std::nullopt;
        return ListPictureField{*v, longBinaryFields.contains(name)};
    }
};

// A 64 × 38.1 mm label (3628 × 2160 twips) at 100 % on a 96-dpi screen: one pixel is 15 twips.
struct Editor {
    ScriptedInteraction ui;
    LabelDocument doc;
    RecordingHost host;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so doc and ui exist before ed's initializer takes
    // them.
    DesignEditor ed{doc, ui};

    // Gestures land where they are aimed; the snapping tests switch snapping on.
    explicit Editor(std::vector<FrameRecord> frames = {}) {
        doc.Frames = std::move(frames);
        // Host and dialogs are wired before any gesture; the tests that count text edits or answer
        // prompts depend on both.
        ed.SetHost(&host);
        ed.SetDialogs(&dialogs);
        ed.Snapping = false;
    }
    // Replaces the render state with a screen state at zoom z; at 2.0 one pixel is 7.5 twips
    // instead of 15, which halves every pixel-based tolerance measured in twips.
    void zoom(double z) { ed.State = RenderState::ForScreen(z); }
    // Turns the document into a sheet of cols × rows labels of 60 × 30 mm, with HPitch 5 and
    // VPitch 3 added to give cell steps of 65 mm (3685 twips) across and 33 mm (1871 twips) down,
    // starting 10 mm (567) from the left and 12 mm (680) from the top.
    void wholeSheet(int cols, int rows) {
        SheetSettings& s = doc.SheetSettings;
        s.형식 = 7;
        s.Cols = qint16(cols);
        s.Rows = qint16(rows);
        s.Width = 60;
        s.Height = 30;
        s.HPitch = 5;
        s.VPitch = 3;
        s.LeftMargin = 10;
        s.TopMargin = 12;
    }
    // A click is a drag of zero length, so a stationary press runs the same down, move, move, up
    // sequence as any drag.
    void click(QPointF p, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton) {
        drag(p, p, m, b);
    }
    // Two moves, the midpoint and then the end, go between press and release with the same button;
    // modifiers reach only the press and release, since MouseMove is called without them here.
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = {},
              Qt::MouseButton b = Qt::LeftButton) {
        ed.MouseDown(from, b, m);
        ed.MouseMove((from + to) / 2, b);
        ed.MouseMove(to, b);
        ed.MouseUp(to, b, m);
    }
    // Reads frame i back as a plain rectangle in twips, ignoring rotation; FrameBounds is used
    // instead where a turned box matters.
    QRectF rect(int i) const {
        const FrameRecord& f = doc.Frames[size_t(i)];
        return {f.Left, f.Top, f.Width, f.Height};
    }
};

}  // namespace

// The 1000 × 200 frame is centred at (600, 200). At 90° its box is 200 wide and 1000 high about
// that centre, giving (500, −300). At 45° each side is (1000 + 200) × cos 45° ≈ 849, so the left
// is 600 − 424 = 176 and the top 200 − 424 = −224. At 180° the box is unchanged.
TEST(FrameBounds, RotatedTextCoversItsTurnedBox) {
    struct Case {
        qint16 type, tag;
        QRectF expected;
    } cases[] = {
        {kFrameText, 0, {100, 100, 1000, 200}},   {kFrameText, 90, {500, -300, 200, 1000}},
        {kFrameText, 180, {100, 100, 1000, 200}}, {kFrameText, 45, {176, -224, 849, 849}},
        {kFrameRect, 90, {100, 100, 1000, 200}},  // only text turns
    };
    // A tolerance of one twip, because the 45° box does not fall on whole twips.
    for (const Case& c : cases) {
        const QRectF b = FrameBounds(frame(c.type, 100, 100, 1000, 200, c.tag));
        EXPECT_NEAR(b.left(), c.expected.left(), 1) << c.tag;
        EXPECT_NEAR(b.top(), c.expected.top(), 1) << c.tag;
        EXPECT_NEAR(b.width(), c.expected.width(), 1) << c.tag;
        EXPECT_NEAR(b.height(), c.expected.height(), 1) << c.tag;
    }
}

TEST(DesignEditor, FrameAtHitsBordersLinesAndTheCurrentFrameFirst) {
    // 0 a text under 2 a filled rectangle; 1 an unfilled rectangle; 3 a horizontal and 4 a
    // vertical line.
    const std::vector<FrameRecord> frames = {
        frame(kFrameText, 2600, 400, 300, 300), frame(kFrameRect, 1000, 500, 1200, 1000, 0),
        frame(kFrameRect, 2500, 100, 800, 800, 2), frame(kFrameLine, 100, 1800, 1500, 0, 2),
        frame(kFrameLine, 3400, 200, 0, 1500, 3)};
    struct Case {
        const char* what;
        double zoom;
        int current;
        QPointF at;
        int expected;
    } cases[] = {
        {"inside an unfilled rectangle", 1.0, -1, {1600, 1000}, -1},
        {"25 twips from its left edge at 100 %", 1.0, -1, {1025, 1000}, 1},
        {"25 twips from its left edge at 200 %", 2.0, -1, {1025, 1000}, -1},
        {"14 twips from its left edge at 200 %", 2.0, -1, {1014, 1000}, 1},
        {"near its bottom edge", 1.0, -1, {1600, 1520}, 1},
        {"just outside its left edge", 1.0, -1, {975, 1000}, 1},
        {"inside the filled rectangle", 1.0, -1, {2800, 300}, 2},
        {"near a horizontal line's top", 1.0, -1, {400, 1810}, 3},
        {"40 twips under a horizontal line", 1.0, -1, {400, 1840}, -1},
        {"near a vertical line", 1.0, -1, {3420, 1000}, 4},
        {"on the text, under the filled rectangle", 1.0, -1, {2800, 500}, 2},
        {"the same point with the text current", 1.0, 0, {2800, 500}, 0},
        {"a current frame elsewhere does not matter", 1.0, 3, {2800, 500}, 2},
        {"outside everything", 1.0, -1, {10, 10}, -1},
    };
    // A fresh editor per case, since zoom and wlCurObj differ; the current frame wins over the
    // stacking order only when the point lies on it.
    for (const Case& c : cases) {
        Editor t(frames);
        t.zoom(c.zoom);
        t.ed.wlCurObj = c.current;
        EXPECT_EQ(t.ed.FrameAt(c.at), c.expected) << c.what;
    }
}

TEST(DesignEditor, RubberBandSelectsWhatItTouches) {
    Editor t({frame(kFrameRect, 100, 100, 400, 400, 2), frame(kFrameText, 1000, 100, 400, 400),
              frame(kFrameEllipse, 100, 1000, 400, 400),
              frame(kFrameEllipse, 2000, 1500, 400, 400)});
    // From empty space; the band's corner only touches frames 0 and 2 at their edges.
    t.drag({1200, 1000}, {500, 500});
    // The band spans 500..1200 × 500..1000. It meets frame 0 only at its corner (500, 500), frame
    // 1 along its bottom edge at y 500 and frame 2 at its corner (500, 1000), so touching counts.
    // The lowest index, 0, becomes current.
    EXPECT_EQ(t.ed.SelectedFrames(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(t.ed.MultiSelect);
    EXPECT_EQ(t.ed.wlCurObj, 0);
    // A diagonal band whose dx + dy cancel out is still a band, not a click.
    t.drag({1500, 1700}, {2100, 1100});
    // This band spans 1500..2100 × 1100..1700, with dx = 600 and dy = −600, and overlaps only
    // frame 3 (2000..2400 × 1500..1900); a single selected frame leaves MultiSelect off.
    EXPECT_EQ(t.ed.SelectedFrames(), (std::vector<int>{3}));
    EXPECT_FALSE(t.ed.MultiSelect);
    // A click on empty space selects nothing.
    t.click({1500, 1700});
    EXPECT_TRUE(t.ed.SelectedFrames().empty());
    EXPECT_EQ(t.ed.wlCurObj, -1);
}

TEST(DesignEditor, ClickingTextFrames) {
    Editor t({frame(kFrameText, 500, 500, 1000, 400), frame(kFrameText, 2000, 500, 1000, 400)});
    t.click({600, 600});  // selects only
    // The first click on a text frame that is not yet current only makes it current; the second
    // click, on the now-current frame, calls StartTextEdit.
    EXPECT_EQ(t.ed.wlCurObj, 0);
    EXPECT_EQ(t.host.textEdits, 0);
    t.click({610, 610});  // the second click opens the text
    EXPECT_EQ(t.host.textEdits, 1);
    // Reset so that the next gestures are not made while the host reports an open text box.
    t.host.textBoxOpen = false;

    // A diagonal drag of the current text frame moves it; it opens no text box.
    const int edits = t.host.textEdits;
    // The zero-length drag makes frame 1 current without opening it. The next drag starts on the
    // current frame yet moves it by (300, −300), from (2000, 500) to (2300, 200), and counts as a
    // change rather than a text opening.
    t.drag({2100, 600}, {2100, 600});
    t.drag({2100, 600}, {2400, 300});
    EXPECT_EQ(t.host.textEdits, edits);
    EXPECT_EQ(t.rect(1), QRectF(2300, 200, 1000, 400));
    EXPECT_TRUE(t.doc.DesignChanged);
}

TEST(DesignEditor, CreatingFrames) {
    struct Case {
        const char* what;
        int tool;
        QPointF from, to;
        bool made;
        QRectF rect;
        qint16 tag;
    } cases[] = {
        {"a click makes 80 % of the label",
         kFrameRect,
         {300, 200},
         {300, 200},
         true,
         {300, 200, 2902.68, 1728},
         0},
        {"a click near the edge reaches past it",
         kFrameEllipse,
         {3000, 2000},
         {3000, 2000},
         true,
         {3000, 2000, 2902.68, 1728},
         0},
        {"released outside: the edge",
         kFrameRect,
         {1000, 1000},
         {5000, -300},
         true,
         {1000, 0, 2628, 1000},
         0},
        {"3.5 mm wide is too small", kFrameRect, {100, 100}, {300, 1000}, false, {}, 0},
        {"2.8 mm high is too small", kFrameText, {100, 100}, {1000, 260}, false, {}, 0},
        {"a thin line is allowed",
         kFrameLine,
         {100, 100},
         {1100, 110},
         true,
         {100, 100, 1000, 10},
         2},
        {"a vertical line", kFrameLine, {100, 100}, {110, 1100}, true, {100, 100, 10, 1000}, 3},
        {"a line drawn left and up slopes down",
         kFrameLine,
         {1000, 1000},
         {400, 500},
         true,
         {400, 500, 600, 500},
         0},
        {"a line drawn right and up slopes up",
         kFrameLine,
         {400, 1000},
         {1000, 500},
         true,
         {400, 500, 600, 500},
         1},
    };
    // A click makes a frame 80 % of the label, 0.8 × 3628.35 = 2902.68 by 0.8 × 2160 = 1728 twips,
    // even when that runs past the edge. A release at (5000, −300) is clamped to the edges, so
    // from (1000, 1000) the frame is 2628 × 1000. Frames 200 twips (3.5 mm) wide or 160 (2.8 mm)
    // high are refused, but a line may be thin. The tool falls back to 0 either way.
    for (const Case& c : cases) {
        Editor t;
        t.ed.CurrentTool = c.tool;
        t.drag(c.from, c.to);
        ASSERT_EQ(t.doc.Frames.size(), c.made ? 1u : 0u) << c.what;
        EXPECT_EQ(t.ed.CurrentTool, 0) << c.what;
        // A refused frame shows exactly one message, two texts joined by a newline under a fixed
        // title.
        if (!c.made) {
            ASSERT_EQ(t.ui.shown.size(), 1u);
            EXPECT_EQ(t.ui.shown[0].text, wlGetText(2112) + QStringLiteral("\n") + wlGetText(2113));
            EXPECT_EQ(t.ui.shown[0].title, QStringLiteral("개체영역 오류"));
            continue;
        }
        EXPECT_TRUE(t.ui.shown.empty()) << c.what;
        const QRectF r = t.rect(0);
        EXPECT_NEAR(r.left(), c.rect.left(), 0.5) << c.what;
        EXPECT_NEAR(r.top(), c.rect.top(), 0.5) << c.what;
        EXPECT_NEAR(r.width(), c.rect.width(), 0.5) << c.what;
        EXPECT_NEAR(r.height(), c.rect.height(), 0.5) << c.what;
        // For lines Tag differs with direction: 2 for the flat line, 3 for the upright one, and 0
        // or 1 for the two slopes. A line drawn right and up has the same rectangle as one drawn
        // left and up, but Tag 1 instead of 0.
        EXPECT_EQ(t.doc.Frames[0].Tag, c.tag) << c.what;
        EXPECT_EQ(t.ed.wlCurObj, 0);
        EXPECT_TRUE(t.doc.DesignChanged);
    }
    // Ctrl keeps the tool; a text frame opens for typing; a cancelled dialog makes nothing.
    Editor t;
    t.ed.CurrentTool = kFrameText;
    // With Ctrl held the text tool stays selected; the new text frame opens for typing at once and
    // gets Tag2 −1.
    t.drag({100, 100}, {1500, 800}, Qt::ControlModifier);
    EXPECT_EQ(t.ed.CurrentTool, kFrameText);
    EXPECT_EQ(t.host.textEdits, 1);
    EXPECT_EQ(t.doc.Frames[0].Tag2, -1);
    t.host.textBoxOpen = false;
    // The barcode queue and postCode are both empty, so both dialogs cancel and neither drag adds
    // a frame.
    t.ed.CurrentTool = kFrameBarcode;
    t.drag({100, 1000}, {1500, 1800});
    t.ed.CurrentTool = kFramePostCode;
    t.drag({100, 1000}, {1500, 1800});
    EXPECT_EQ(t.doc.Frames.size(), 1u);
    t.dialogs.postCode = QStringLiteral("123-456");
    t.ed.CurrentTool = kFramePostCode;
    t.drag({100, 1000}, {1500, 1800});
    ASSERT_EQ(t.doc.Frames.size(), 2u);
    // A postal barcode ignores the dragged size: 70 × 56.6929 ≈ 3968.5 twips by 4 × 56.6929 ≈
    // 226.8, wider than the label itself.
    EXPECT_NEAR(t.rect(1).width(), 70 * 56.6929, 0.5);  // fixed 70 × 4 mm
    EXPECT_NEAR(t.rect(1).height(), 4 * 56.6929, 0.5);
}

TEST(DesignEditor, SerialBarcodesOnWholeSheetsBecomeOnePerLabel) {
    Editor t;
    t.wholeSheet(2, 2);
    // The whole-sheet drag takes only the first Cont and expands its serial code once for each
    // label of the 2 × 2 sheet, giving A001 to A004 in frames 0 to 3; the second Cont is left for
    // the next drag.
    t.dialogs.barcodes = {QStringLiteral("{$2,A,1,,1,3}-X"), QStringLiteral("B{$2,A,1,,1,3}")};
    t.ed.CurrentTool = kFrameBarcode;
    t.drag({1000, 1000}, {3000, 2000});
    // One frame per label, all sharing one non-zero CopyGroup.
    ASSERT_EQ(t.doc.Frames.size(), 4u);
    const QStringList conts = {QStringLiteral("A001-X"), QStringLiteral("A002-X"),
                               QStringLiteral("A003-X"), QStringLiteral("A004-X")};
    const qint16 group = t.doc.Frames[0].CopyGroup;
    EXPECT_NE(group, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.doc.Frames[size_t(i)].Cont, conts[i]);
        EXPECT_EQ(t.doc.Frames[size_t(i)].CopyGroup, group);
    }
    // Column 2, row 2: (10 + 2) mm + 65 mm across, (12 + 6) mm + 33 mm down.
    EXPECT_EQ(t.rect(3).topLeft(), QPointF(680 + 3685, 1020 + 1871));
    // The last copy made becomes the current frame.
    EXPECT_EQ(t.ed.wlCurObj, 3);
    // Text before the serial code: the barcode is kept as it is.
    t.ed.CurrentTool = kFrameBarcode;
    t.drag({1000, 1000}, {3000, 2000});
    ASSERT_EQ(t.doc.Frames.size(), 5u);
    // With text before the serial code nothing is spread over the labels: a single frame with
    // CopyGroup 0.
    EXPECT_EQ(t.doc.Frames[4].CopyGroup, 0);
}

TEST(DesignEditor, MovingTheSelectionStopsAtTheEdgesTogether) {
    Editor t({frame(kFrameRect, 300, 500, 500, 500, 2), frame(kFrameRect, 1500, 200, 500, 500, 2),
              frame(kFrameRect, 2500, 1500, 500, 500, 2)});
    t.click({400, 600});
    t.click({1600, 300}, Qt::ShiftModifier);
    // Shift-click adds frame 1 to the already selected frame 0.
    EXPECT_TRUE(t.ed.MultiSelect);
    // Dragged far up and left: frame 0 stops at the left edge, frame 1 at the top.
    t.drag({1600, 300}, {-2000, -2000});
    // The drag asks for (−3600, −2300). Frame 0 has only 300 twips of room to the left and frame 1
    // only 200 above, so both move by (−300, −200) and keep their distance. Frame 2 is not
    // selected and stays.
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(0, 300));
    EXPECT_EQ(t.rect(1).topLeft(), QPointF(1200, 0));
    EXPECT_EQ(t.rect(2).topLeft(), QPointF(2500, 1500));

    // The arrow keys stop the same way: one millimetre (57 twips) unless an edge is nearer.
    t.doc.Frames[0].Left = 20;
    t.doc.DesignChanged = false;
    EXPECT_TRUE(t.ed.ArrowKey(Qt::Key_Left, false));
    EXPECT_EQ(t.rect(0).left(), 0);
    EXPECT_EQ(t.rect(1).left(), 1180);
    EXPECT_TRUE(t.doc.DesignChanged);
    EXPECT_FALSE(t.ed.ArrowKey(Qt::Key_Left, false));
    // Ctrl makes the step five millimetres, 285 twips: frame 0 goes from 300 to 585 and frame 1
    // from 0 to 285.
    EXPECT_TRUE(t.ed.ArrowKey(Qt::Key_Down, true));
    EXPECT_EQ(t.rect(0).top(), 300 + 5 * 57);
    EXPECT_EQ(t.rect(1).top(), 5 * 57);
}

TEST(DesignEditor, ArrowStepsNeverMoveTheWrongWay) {
    struct Case {
        QRectF frame;
        int key;
        bool ctrl;
        QPointF expected;
    } cases[] = {
        {{100, 100, 500, 500}, Qt::Key_Right, false, {157, 100}},
        {{100, 100, 500, 500}, Qt::Key_Up, true, {100, 0}},
        {{-100, 100, 500, 500}, Qt::Key_Left, false, {-100, 100}},  // already past the edge
        {{-100, 100, 500, 500}, Qt::Key_Right, false, {-43, 100}},
        {{3300, 100, 500, 500}, Qt::Key_Right, false, {3300, 100}},  // past the right edge
        {{3100, 1650, 500, 500}, Qt::Key_Down, true, {3100, 1660}},
    };
    // Right from 100 gives 157. Ctrl+up from 100 uses only 100 of its 285 twips. A frame already
    // past an edge is neither pushed further out nor pulled back, but a step away from that edge
    // still moves the full 57. At top 1650 the 500-high frame has only 10 twips below it before
    // 2160.
    for (const Case& c : cases) {
        Editor t({frame(kFrameRect, float(c.frame.left()), float(c.frame.top()), 500, 500, 2)});
        t.ed.SelectOnly(0);
        t.doc.DesignLocked = true;  // the keys move locked designs too
        t.ed.ArrowKey(c.key, c.ctrl);
        EXPECT_EQ(t.rect(0).topLeft(), c.expected) << c.frame.left() << " " << c.key;
        // A step that moved takes one undo step; one that could not move takes none.
        EXPECT_EQ(t.ed.CanUndo(), c.expected != c.frame.topLeft());
    }
    // Shift: ten steps, still stopped by the edge.
    Editor t({frame(kFrameRect, 100, 100, 500, 500, 2)});
    t.ed.SelectOnly(0);
    // Shift multiplies the step by ten, 570 twips right. Ctrl+Shift down would be 2850 twips but
    // stops with the bottom at 2160, which puts the top at 1660.
    t.ed.ArrowKey(Qt::Key_Right, false, true);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(100 + 570, 100));
    t.ed.ArrowKey(Qt::Key_Down, true, true);
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(670, 2160 - 500));
}

TEST(DesignEditor, CopyGroupsMoveTogether) {
    Editor t({frame(kFrameRect, 100, 100, 300, 300, 2), frame(kFrameRect, 1000, 100, 300, 300, 2),
              frame(kFrameRect, 2000, 100, 300, 300, 2)});
    t.doc.Frames[0].CopyGroup = t.doc.Frames[2].CopyGroup = 5;
    // Dragging one member moves the other along, and both stop where the first meets the edge.
    t.drag({2100, 200}, {1900, 1000});
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(0, 900));
    EXPECT_EQ(t.rect(2).topLeft(), QPointF(1900, 900));
    EXPECT_EQ(t.rect(1).topLeft(), QPointF(1000, 100));
    // Ctrl+click selects the whole group; Shift does not add a member to the selection.
    t.click({1950, 1000}, Qt::ControlModifier);
    EXPECT_EQ(t.ed.SelectedFrames(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(t.ed.MultiSelect);
    EXPECT_EQ(t.ed.wlCurObj, 2);
    // Resizing one member resizes all.
    t.ed.SelectOnly(0);
    // Handle 6 is the bottom-right corner. Moving it to (500, 1500) makes frame 0, at (0, 900),
    // 500 × 600, and frame 2 takes the same size at its own top-left.
    ASSERT_TRUE(t.ed.HandleDown(6, Qt::LeftButton));
    t.ed.HandleMove({500, 1500});
    t.ed.HandleUp();
    EXPECT_EQ(t.rect(0), QRectF(0, 900, 500, 600));
    EXPECT_EQ(t.rect(2), QRectF(1900, 900, 500, 600));
}

TEST(DesignEditor, ResizingWithHandles) {
    struct Case {
        const char* what;
        int handle;
        QPointF to;
        QRectF expected;
    } cases[] = {
        {"bottom-right", 6, {1500, 1200}, {500, 500, 1000, 700}},
        {"top-left", 2, {300, 400}, {300, 400, 1200, 900}},
        {"bottom-right past the top-left corner", 6, {200, 200}, {500, 500, 0, 0}},  // refused
        {"right edge past the left edge", 7, {100, 800}, {500, 500, 0, 800}},
        {"top-left past the right edge", 2, {1500, 1200}, {1500, 1200, 0, 100}},
        {"bottom-middle down to zero height", 5, {900, 400}, {500, 500, 1000, 0}},
        {"past the label's edge", 0, {5000, -500}, {500, 0, 3128, 1800}},
        {"middle-left", 3, {100, 50}, {100, 500, 1400, 800}},
    };
    // Handle numbers as these cases use them: 0 top-right, 2 top-left, 3 middle-left, 5
    // bottom-middle, 6 bottom-right, 7 middle-right. A side moved past its opposite stops there
    // with zero width or height. A corner moved past the label is clamped, so handle 0 at (5000,
    // −500) gives right 3628 and top 0, a 3128 × 1800 frame.
    for (const Case& c : cases) {
        Editor t({frame(kFrameRect, 500, 500, 1000, 800, 2)});
        t.ed.SelectOnly(0);
        ASSERT_TRUE(t.ed.HandleDown(c.handle, Qt::LeftButton)) << c.what;
        t.ed.HandleMove(c.to);
        t.ed.HandleUp();
        QRectF expected = c.expected;
        // Both sides zero would make the frame vanish: refused at release.
        if (expected.width() + expected.height() == 0) expected = QRectF(500, 500, 1000, 800);
        EXPECT_EQ(t.rect(0), expected) << c.what;
    }
    // Refusals: a postal barcode, the lock, the right button.
    Editor t(
        {frame(kFramePostCode, 500, 500, 1000, 200), frame(kFrameRect, 500, 900, 1000, 800, 2)});
    t.ed.SelectOnly(0);
    // A postal barcode keeps its fixed size, so its handles are refused; the right button and the
    // lock refuse any frame.
    EXPECT_FALSE(t.ed.HandleDown(6, Qt::LeftButton));
    t.ed.SelectOnly(1);
    EXPECT_FALSE(t.ed.HandleDown(6, Qt::RightButton));
    t.doc.DesignLocked = true;
    EXPECT_FALSE(t.ed.HandleDown(6, Qt::LeftButton));
    // The lock stops mouse moves too.
    t.drag({600, 1000}, {1600, 1500});
    EXPECT_EQ(t.rect(1), QRectF(500, 900, 1000, 800));
}

TEST(DesignEditor, ZoomText) {
    struct Case {
        QString typed;
        QString box;
        double zoom;
        int message;  // 0 none
    } cases[] = {
        {QStringLiteral("300"), QStringLiteral("300%"), 3.0, 0},
        {QStringLiteral("800"), QStringLiteral("800%"), 8.0, 0},
        {QStringLiteral("801"), QStringLiteral("100%"), 1.0, 4662},
        {QStringLiteral("9"), QStringLiteral("100%"), 1.0, 4662},
        {QStringLiteral("10"), QStringLiteral("10%"), 0.1, 0},
        {QStringLiteral("abc"), QStringLiteral("abc%"), 1.0, 2107},
        {QStringLiteral("50"), QStringLiteral("50%"), 0.5, 0},
        {QStringLiteral("150%"), QStringLiteral("150%"), 1.5, 0},
        {QStringLiteral("0"), QStringLiteral("0%"), 1.0, 0},
    };
    // Values from 10 to 800 are accepted, with or without a trailing %, and the box is rewritten
    // with the sign. An out-of-range value resets the box to 100% with one message. Text that is
    // not a number keeps its box and the zoom, with another message. 0 changes nothing and shows
    // nothing.
    for (const Case& c : cases) {
        Editor t;
        t.zoom(1.0);
        QString box = c.typed;
        t.ed.ZoomTextEntered(box);
        EXPECT_EQ(box, c.box) << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(t.ed.State.Zoom, c.zoom) << c.typed.toStdString();
        // TwipsPerPixelX follows the zoom: 15 at 100 %, so 5 at 300 % and 150 at 10 %.
        EXPECT_DOUBLE_EQ(t.ed.State.TwipsPerPixelX, 15 / c.zoom);
        if (c.message == 0) {
            EXPECT_TRUE(t.ui.shown.empty()) << c.typed.toStdString();
        } else {
            ASSERT_EQ(t.ui.shown.size(), 1u) << c.typed.toStdString();
            EXPECT_TRUE(t.ui.shown[0].text.startsWith(wlGetText(c.message)));
        }
    }
}

TEST(DesignEditor, UndoAndRedoRestoreFramesAndSelection) {
    Editor t({frame(kFrameRect, 100, 100, 500, 500, 2), frame(kFrameRect, 1000, 100, 500, 500, 2)});
    EXPECT_FALSE(t.ed.CanUndo());
    EXPECT_FALSE(t.ed.mTakeUndo());  // nothing to undo: the frames stay
    EXPECT_FALSE(t.ed.Redo());
    EXPECT_EQ(t.doc.Frames.size(), 2u);
    t.drag({1100, 200}, {1600, 700});
    EXPECT_EQ(t.rect(1).topLeft(), QPointF(1500, 600));
    EXPECT_EQ(t.ed.UndoText(), wlGetText(4620, wlGetText(UndoStep::Move)));
    t.doc.DesignChanged = false;
    // Undo restores frame 1's place, clears the selection and sets DesignChanged again even though
    // the test had cleared it.
    ASSERT_TRUE(t.ed.mTakeUndo());
    EXPECT_EQ(t.rect(1).topLeft(), QPointF(1000, 100));
    EXPECT_EQ(t.ed.wlCurObj, -1);
    EXPECT_TRUE(t.ed.SelectedFrames().empty());
    EXPECT_TRUE(t.doc.DesignChanged);
    EXPECT_FALSE(t.ed.mTakeUndo());  // one step only was taken
    EXPECT_EQ(t.ed.RedoText(), wlGetText(4621, wlGetText(UndoStep::Move)));
    ASSERT_TRUE(t.ed.Redo());
    EXPECT_EQ(t.rect(1).topLeft(), QPointF(1500, 600));
    EXPECT_FALSE(t.ed.CanRedo());

    // After the undo of a deletion the kept index would point past the end.
    t.ed.SelectAll();
    t.ed.DeleteSelection();
    t.ed.mTakeUndo();
    t.ed.Redo();
    // The redone delete leaves no frames, so wlCurObj falls back to −1 rather than keep the index
    // from before.
    EXPECT_EQ(t.ed.wlCurObj, -1);
    EXPECT_TRUE(t.doc.Frames.empty());
    // A new step after an undo drops what could be redone.
    t.ed.mTakeUndo();
    t.ed.SelectOnly(0);
    t.ed.ArrowKey(Qt::Key_Right, false);
    EXPECT_FALSE(t.ed.CanRedo());
    // A design opened now cannot take the old frames back.
    t.doc.Frames = {frame(kFrameText, 0, 0, 500, 500)};
    // DesignReplaced drops both undo and redo and makes frame 0 of the new design current.
    t.ed.DesignReplaced();
    EXPECT_FALSE(t.ed.mTakeUndo());
    EXPECT_FALSE(t.ed.Redo());
    EXPECT_EQ(t.doc.Frames.size(), 1u);
    EXPECT_EQ(t.ed.wlCurObj, 0);
    // Refused while the text box is open: the box has its own undo.
    t.ed.ArrowKey(Qt::Key_Down, false);
    t.host.textBoxOpen = true;
    EXPECT_FALSE(t.ed.mTakeUndo());
    EXPECT_EQ(t.doc.Frames[0].Top, 57);
}

namespace {

// Writes the document through DesignFile and returns the file's bytes, so designs are compared as
// whole saved files; a failed write or open is reported, and whatever was read is still returned.
QByteArray savedDesign(const LabelDocument& doc, const QString& path) {
    EXPECT_TRUE(DesignFile::Write(doc, path).ok()) << path.toStdString();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST(DesignEditor, ThirtyMixedEditsUndoneAndRedoneGiveTheSameFiles) {
    QTemporaryDir dir;
    FrameRecord text = frame(kFrameText, 200, 200, 1500, 400);
    text.Cont = QStringLiteral("0{&,10,bius,0}가나다");
    FrameRecord line = frame(kFrameLine, 200, 1500, 2000, 0);
    SetLineDirection(line, kLineHorizontal);
    Editor t({text, frame(kFrameRect, 2000, 200, 800, 600, 2), line});
    t.dialogs.barcodes = {QStringLiteral("12345"), QStringLiteral("67890"),
                          QStringLiteral("13579")};
    // The file before any edit, which a full undo must reproduce byte for byte.
    const QByteArray first = savedDesign(t.doc, dir.filePath(QStringLiteral("first.ald")));

    // The first frame of one of `kinds`, selected alone.
    const auto selectKind = [&](std::initializer_list<int> kinds) {
        // Scans in index order; if no frame matches, nothing new is selected and the previous
        // selection stands.
        for (int i = 0; i < t.ed.FrameCount(); ++i)
            if (std::find(kinds.begin(), kinds.end(), t.doc.Frames[size_t(i)].Type) != kinds.end())
                return t.ed.SelectOnly(i);
    };
    // Each edit takes one step.
    const std::vector<std::function<void()>> edits = {
        [&] {
            // The frame drawn last, dragged by its centre towards the label's centre.
            const QRectF b = FrameBounds(t.doc.Frames.back());
            // Aiming 150 twips across and 90 down towards the label centre (1814, 1080) keeps the
            // frame on the label whichever side it started on, so the drag is never stopped by an
            // edge and always moves.
            const QPointF towards = QPointF(1814, 1080) - b.center();
            t.drag(b.center(),
                   b.center() + QPointF(towards.x() > 0 ? 150 : -150, towards.y() > 0 ? 90 : -90));
        },
        [&] { t.ed.ArrowKey(Qt::Key_Right, false); },
        [&] { t.ed.ArrowKey(Qt::Key_Down, true); },
        [&] {
            selectKind({kFrameRect});
            t.ed.HandleDown(6, Qt::LeftButton);
            const QRectF r = t.rect(t.ed.wlCurObj);
            // A rectangle wider than 900 shrinks by 300 and a narrower one grows by 300, so the
            // rounds swing its width back and forth instead of pushing it off the label.
            t.ed.HandleMove(r.bottomRight() + QPointF(r.width() > 900 ? -300 : 300, 100));
            t.ed.HandleUp();
        },
        [&] {
            selectKind({kFrameRect, kFrameEllipse});
            // Tag + 1 modulo 4 always picks a style that differs from the current one.
            t.ed.SetFrameStyle((t.doc.Frames[size_t(t.ed.wlCurObj)].Tag + 1) % 4);
        },
        [&] { t.ed.ChangeZOrder(1); },
        [&] {
            t.ed.CurrentTool = kFrameEllipse;
            t.drag({300, 1700}, {1200, 2100});
        },
        [&] {
            t.ed.SelectOnly(0);
            t.ed.CopySelection();
            // Copying alone takes no step; the paste is this edit's one step.
            t.ed.PasteFrames();
        },
        [&] {
            t.ed.SelectOnly(t.ed.FrameCount() - 1);
            // Deleting the frame at the end keeps the frame count from climbing with every round.
            t.ed.DeleteSelection();
        },
        [&] {
            selectKind({kFrameText});
            // Adds a quarter turn each time, so the saved text angle always changes.
            SetTextAngle(t.ed, t.doc.Frames[size_t(t.ed.wlCurObj)].Tag + 90);
        },
        [&] {
            selectKind({kFrameLine});
            t.ed.ArrowKey(Qt::Key_Up, false, true);
        },
        [&] {
            t.ed.SelectAll();
            t.ed.ArrowKey(Qt::Key_Left, false);
        },
        [&] {
            t.ed.CurrentTool = kFrameBarcode;
            t.drag({2000, 1400}, {3400, 2000});
        },
        [&] { t.ed.ChangeZOrder(1); },
    };
    // saved[k] is the file after k edits, with saved[0] the starting file; the fourteen edits run
    // in turn, so the thirty rounds take each of them twice and the first two a third time.
    std::vector<QByteArray> saved{first};
    for (int i = 0; i < 30; ++i) {
        const int before = t.ed.History().UndoCount();
        edits[size_t(i) % edits.size()]();
        // Each edit must leave exactly one new undo step and a file that differs from the one
        // before it.
        ASSERT_EQ(t.ed.History().UndoCount(), before + 1) << "edit " << i;
        saved.push_back(savedDesign(t.doc, dir.filePath(QStringLiteral("%1.ald").arg(i))));
        ASSERT_NE(saved.back(), saved[saved.size() - 2]) << "edit " << i << " changed nothing";
    }
    // Undone step by step, each file is the one saved before that edit.
    for (int i = 29; i >= 0; --i) {
        // Undoing edit i must give back saved[i], the bytes from before that edit.
        ASSERT_TRUE(t.ed.mTakeUndo());
        EXPECT_EQ(savedDesign(t.doc, dir.filePath(QStringLiteral("u%1.ald").arg(i))),
                  saved[size_t(i)])
            << "undo to " << i;
    }
    EXPECT_FALSE(t.ed.CanUndo());
    EXPECT_EQ(savedDesign(t.doc, dir.filePath(QStringLiteral("start.ald"))), first);
    // Redo until nothing is left; the result must equal the file after the thirtieth edit.
    while (t.ed.Redo()) {
    }
    EXPECT_EQ(savedDesign(t.doc, dir.filePath(QStringLiteral("end.ald"))), saved.back());
}

TEST(DesignEditor, GesturesThatChangeNothingTakeNoStep) {
    const struct Case {
        const char* what;
        std::function<void(Editor&)> gesture;
    } cases[] = {
        {"click on a frame",
         [](Editor& t) {
             t.click({1100, 200});
         }},
        {"shift-click on a frame",
         [](Editor& t) {
             t.click({200, 200}, Qt::ShiftModifier);
         }},
        {"click on empty space",
         [](Editor& t) {
             t.click({3000, 2000});
         }},
        {"drag back to where it started",
         [](Editor& t) {
             t.ed.MouseDown({1100, 200}, Qt::LeftButton, {});
             t.ed.MouseMove({1400, 500}, Qt::LeftButton);
             // The pointer goes away and comes back before release, so the net displacement is
             // zero even though the frame moved during the drag.
             t.ed.MouseUp({1100, 200}, Qt::LeftButton, {});
         }},
        {"rubber band",
         [](Editor& t) {
             t.drag({50, 50}, {3000, 2000});
         }},
        {"handle pressed and released",
         [](Editor& t) {
             t.ed.SelectOnly(1);
             t.ed.HandleDown(6, Qt::LeftButton);
             t.ed.HandleUp();
         }},
        {"arrow against the edge",
         [](Editor& t) {
             t.ed.SelectOnly(0);
             t.ed.ArrowKey(Qt::Key_Up, false);
         }},
        {"too small a new frame",
         [](Editor& t) {
             t.ed.CurrentTool = kFrameRect;
             t.drag({3000, 1500}, {3030, 1520});
         }},
        {"picture dialog cancelled",
         [](Editor& t) {
             t.ed.SelectAll();
             t.ed.LoadSelectedPictures();
         }},
    };
    // Each gesture runs on a fresh editor. Frame 0 already touches the top edge, so the arrow up
    // has no room, and the picture dialog has nothing queued, which ScriptedDialogs answers as a
    // cancel. None may leave an undo step or set DesignChanged.
    for (const Case& c : cases) {
        Editor t({frame(kFrameRect, 100, 0, 500, 500, 2), frame(kFrameRect, 1000, 100, 500, 500, 2),
                  frame(kFramePicture, 2000, 100, 500, 500)});
        c.gesture(t);
        EXPECT_FALSE(t.ed.CanUndo()) << c.what;
        EXPECT_FALSE(t.doc.DesignChanged) << c.what;
    }
}

TEST(DesignEditor, HistoryKeepsAHundredStepsAndItsMemoryBound) {
    Editor t({frame(kFrameRect, 0, 0, 500, 500, 2)});
    t.ed.SelectOnly(0);
    // 150 arrow steps alternate right and left by 57 twips, with SelectOnly after each keeping
    // frame 0 selected alone; only the newest kMaxSteps survive.
    for (int i = 0; i < 150; ++i) {
        t.ed.ArrowKey(i % 2 ? Qt::Key_Left : Qt::Key_Right, false);
        t.ed.SelectOnly(0);
    }
    EXPECT_EQ(t.ed.History().UndoCount(), UndoHistory::kMaxSteps);
    int undone = 0;
    while (t.ed.mTakeUndo()) ++undone;
    EXPECT_EQ(undone, UndoHistory::kMaxSteps);
    EXPECT_EQ(t.doc.Frames[0].Left, 0);  // 50 pairs of steps left and right are gone
    // Undone steps count against the bound too: redo brings all of them back.
    int redone = 0;
    while (t.ed.Redo()) ++redone;
    EXPECT_EQ(redone, UndoHistory::kMaxSteps);

    // Large texts, each step a new one: the oldest go before the memory bound is passed, and the
    // newest step can still be undone.
    FrameRecord big = frame(kFrameText, 0, 0, 500, 500);
    Editor m({big});
    const int steps = 40;
    // Each round snapshots the frames before a TextInput change, then replaces the text with 1 <<
    // 20 UTF-16 characters, about 2 MB, so every step adds one large copy.
    for (int i = 0; i < steps; ++i) {
        m.ed.mPreUndo(UndoStep::TextInput);
        m.doc.Frames[0].Cont = QString(1 << 20, QChar(u'가' + i));  // 2 MB each
    }
    // The byte bound trims old steps before the step count does: fewer than 40 remain, but more
    // than 10.
    EXPECT_LE(m.ed.History().Bytes(), UndoHistory::kMaxBytes);
    EXPECT_LT(m.ed.History().UndoCount(), steps);
    EXPECT_GT(m.ed.History().UndoCount(), 10);
    // The newest step undoes the last change, bringing back the text of round steps − 2, the round
    // before it.
    ASSERT_TRUE(m.ed.mTakeUndo());
    EXPECT_EQ(m.doc.Frames[0].Cont.at(0), QChar(u'가' + steps - 2));
}

TEST(DesignEditor, DeleteSelection) {
    auto three = [] {
        return std::vector<FrameRecord>{frame(kFrameRect, 0, 0, 300, 300, 2),
                                        frame(kFrameText, 400, 0, 300, 300),
                                        frame(kFrameEllipse, 800, 0, 300, 300)};
    };
    Editor middle(three());
    middle.ed.SelectOnly(1);
    ASSERT_TRUE(middle.ed.DeleteSelection());
    ASSERT_EQ(middle.doc.Frames.size(), 2u);
    EXPECT_EQ(middle.ed.wlCurObj, 1);  // the frame that took its place
    EXPECT_EQ(middle.doc.Frames[1].Type, kFrameEllipse);
    EXPECT_TRUE(middle.doc.Frames[1].IsSelected);

    Editor last(three());
    last.ed.SelectOnly(2);
    last.ed.DeleteSelection();
    // Deleting the last frame makes the one before it, index 1, current.
    EXPECT_EQ(last.ed.wlCurObj, 1);
    last.ed.SelectAll();
    last.ed.DeleteSelection();
    EXPECT_EQ(last.ed.wlCurObj, -1);
    // With no frames left, the two lowest bits of UpdateEditCommands are clear.
    EXPECT_EQ(last.ed.UpdateEditCommands() & 3, 0);

    Editor locked(three());
    locked.doc.DesignLocked = true;
    locked.ed.SelectOnly(0);
    // A locked design refuses the delete, keeps all three frames and records nothing.
    EXPECT_FALSE(locked.ed.DeleteSelection());
    EXPECT_EQ(locked.doc.Frames.size(), 3u);
    EXPECT_FALSE(locked.ed.CanUndo());
}

TEST(DesignEditor, ClipboardPastes) {
    Editor t({frame(kFrameRect, 1000, 700, 300, 300, 2), frame(kFrameText, 1500, 900, 300, 300),
              frame(kFrameEllipse, 2000, 1000, 300, 300)});
    // Pasting an empty clipboard changes nothing and takes no snapshot.
    EXPECT_FALSE(t.ed.PasteFrames());
    EXPECT_FALSE(t.ed.CanUndo());
    EXPECT_EQ(t.ed.UpdateEditCommands() & 8, 0);
    t.ed.SelectOnly(0);
    t.ed.AddToSelection(1);
    t.ed.CopySelection();
    t.ed.ClearSelection();
    t.ed.CopySelection();  // nothing selected: the clipboard keeps the two frames
    // Bit 8 of UpdateEditCommands follows whether the clipboard holds frames: clear before the
    // first copy, set after it.
    EXPECT_EQ(t.ed.UpdateEditCommands() & 8, 8);
    ASSERT_TRUE(t.ed.PasteFrames());
    ASSERT_TRUE(t.ed.PasteFrames());
    // Each paste appends both frames, the first at 3 and 4 and the second at 5 and 6.
    ASSERT_EQ(t.doc.Frames.size(), 7u);
    // Both pastes land at the label's top-left corner, on top, unselected.
    for (int i : {3, 5}) {
        // The pair keeps its layout but is shifted so that its top-left, (1000, 700), lands at (0,
        // 0); the second frame, 500 right and 200 below the first, goes to (500, 200).
        EXPECT_EQ(t.rect(i), QRectF(0, 0, 300, 300));
        EXPECT_EQ(t.rect(i + 1), QRectF(500, 200, 300, 300));
        EXPECT_FALSE(t.doc.Frames[size_t(i)].IsSelected);
    }
    EXPECT_TRUE(t.ed.SelectedFrames().empty());
}

TEST(DesignEditor, PastedCopyGroups) {
    Editor t(
        {frame(kFrameRect, 1000, 700, 300, 300, 2), frame(kFrameRect, 2000, 700, 300, 300, 2)});
    t.doc.Frames[0].CopyGroup = t.doc.Frames[1].CopyGroup = 1;
    t.ed.SelectOnly(0);
    t.ed.CopySelection();
    t.ed.PasteFrames();
    EXPECT_EQ(t.doc.Frames[2].CopyGroup, 1);  // same design: linked to its group
    // Another design with its own group 1: the pasted frame gets a group of its own.
    t.doc.Frames = {frame(kFrameRect, 0, 0, 300, 300, 2), frame(kFrameRect, 500, 0, 300, 300, 2)};
    t.doc.Frames[0].CopyGroup = t.doc.Frames[1].CopyGroup = 1;
    // After DesignReplaced the clipboard's frames count as coming from another design. This design
    // already has its own group 1, so the pasted frame gets a number of its own, 2 here.
    t.ed.DesignReplaced();
    t.ed.PasteFrames();
    EXPECT_EQ(t.doc.Frames[2].CopyGroup, 2);
}

TEST(DesignEditor, ZOrder) {
    Editor t({frame(kFrameRect, 0, 0, 300, 300, 2), frame(kFrameText, 400, 0, 300, 300),
              frame(kFrameEllipse, 800, 0, 300, 300)});
    t.ed.SelectOnly(2);
    // ChangeZOrder(0) brings a frame to the top, the end of Frames, and ChangeZOrder(1) sends it
    // to the bottom, index 0. A frame already there returns false and takes no step, and wlCurObj
    // follows the moved frame.
    EXPECT_FALSE(t.ed.ChangeZOrder(0));  // already on top
    t.ed.SelectOnly(0);
    EXPECT_FALSE(t.ed.ChangeZOrder(1));  // already at the bottom
    EXPECT_FALSE(t.ed.CanUndo());
    EXPECT_TRUE(t.ed.ChangeZOrder(0));
    EXPECT_EQ(t.doc.Frames[2].Type, kFrameRect);
    EXPECT_EQ(t.ed.wlCurObj, 2);
    EXPECT_TRUE(t.ed.ChangeZOrder(1));
    EXPECT_EQ(t.doc.Frames[0].Type, kFrameRect);
    EXPECT_EQ(t.doc.Frames[1].Type, kFrameText);
    EXPECT_EQ(t.ed.wlCurObj, 0);
}

TEST(DesignEditor, CopyToAllLabelsAndUnlink) {
    // 3 × 8 labels; the pitches are 65 mm (3685 twips) across and 33 mm (1871 twips) down.
    for (QPointF cell : {QPointF(0, 0), QPointF(2, 5)}) {
        Editor t({frame(kFrameText, 0, 0, 500, 300)});
        t.wholeSheet(3, 8);
        FrameRecord& f = t.doc.Frames[0];
        // The frame sits 100 twips right of and 50 below its cell's corner, which is at (567 +
        // 3685 × column, 680 + 1871 × row).
        f.Left = float(567 + 100 + 3685 * cell.x());
        f.Top = float(680 + 50 + 1871 * cell.y());
        t.ed.SelectOnly(0);
        ASSERT_TRUE(t.ed.CopyToAllLabels());
        // 24 frames in all: the original and one copy for each of the other 23 cells, each at the
        // same offset in its cell and all in one CopyGroup.
        ASSERT_EQ(t.doc.Frames.size(), 24u);
        std::set<std::pair<int, int>> places;
        for (const FrameRecord& c : t.doc.Frames) {
            EXPECT_EQ(c.CopyGroup, t.doc.Frames[0].CopyGroup);
            places.insert({int(c.Left), int(c.Top)});
        }
        EXPECT_EQ(places.size(), 24u);  // the frame's own cell is not copied again
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(places.count({667 + 3685 * k, 730 + 1871 * j})) << k << j;
        // Unlinking from any member, here index 17, clears the group of every frame back to 0.
        t.ed.SelectOnly(17);
        t.ed.UnlinkCopies();
        for (const FrameRecord& c : t.doc.Frames) EXPECT_EQ(c.CopyGroup, 0);
    }
}

TEST(DesignEditor, NoCommandPassesTheFrameLimit) {
    Editor t;
    t.wholeSheet(3, 8);
    // kMaxFrames − 1 frames leave room for exactly one more.
    t.doc.Frames.assign(LabelDocument::kMaxFrames - 1, frame(kFrameRect, 0, 0, 300, 300, 2));
    t.ed.SelectOnly(0);
    t.ed.AddToSelection(1);
    t.ed.CopySelection();
    t.ed.SelectOnly(0);
    // The two-frame paste, the 24-frame copy to all labels and the serial insert on the 3 × 8
    // sheet would each pass the limit. Each is refused before anything changes, with one message
    // apiece and no step.
    EXPECT_FALSE(t.ed.PasteFrames());
    EXPECT_FALSE(t.ed.CopyToAllLabels());
    t.dialogs.serial = SerialCode{};
    EXPECT_FALSE(t.ed.InsertFrame(9));
    EXPECT_EQ(t.doc.Frames.size(), size_t(LabelDocument::kMaxFrames - 1));
    EXPECT_EQ(t.doc.Frames[0].CopyGroup, 0);
    EXPECT_FALSE(t.ed.CanUndo());
    ASSERT_EQ(t.ui.shown.size(), 3u);
    EXPECT_EQ(t.ui.shown[0].text,
              QStringLiteral("개체는 한 디자인에 32767개까지만 만들 수 있습니다."));
    // One more frame still fits.
    EXPECT_TRUE(t.ed.InsertFrame(4));
    EXPECT_EQ(t.doc.Frames.size(), size_t(LabelDocument::kMaxFrames));
    EXPECT_FALSE(t.ed.InsertFrame(6));
}

// A two-dimensional frame from the Insert menu starts without its text and large enough for its
// data at 0.5 mm modules (the middle third of the label would hold it at a fraction of that);
// a linear barcode keeps the middle third and its text.
TEST(DesignEditor, InsertedTwoDimensionalFrameFitsItsDataAtHalfMillimetreModules) {
    const QString data = QStringLiteral("https://tavlo.kr/r/0001 홍길동");
    struct Case {
        qint16 row;
        QString cont;
        QString value;  // what the frame must hold at 0.5 mm modules
    } cases[] = {
        {kQrCode, QStringLiteral("NanumGothic,8,") + data, data},
        {kDataMatrix, QStringLiteral("NanumGothic,8,{$2,TV-,1,,1,6}"), QStringLiteral("TV-000001")},
        {kPdf417, QStringLiteral("NanumGothic,8,") + data, data},
    };
    // Each barcode is requested with bits 1 + 2, but the frame keeps only bit 2. Its size must
    // hold the encoded symbol at 0.5 mm per module, widthModules × 0.5 × kTwipsPerMm by
    // heightModules × 0.5 × kTwipsPerMm, less half a twip. The DataMatrix's serial code is checked
    // against its first value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Editor t;  // 64 × 38.1 mm: the middle third is 21.3 × 12.7 mm
        t.dialogs.barcodeRow = c.row;
        t.dialogs.barcodeBits = 1 + 2;  // text on, option 1
        t.dialogs.barcodes = {c.cont};
        ASSERT_TRUE(t.ed.InsertFrame(kFrameBarcode));
        const FrameRecord& f = t.doc.Frames.back();
        EXPECT_EQ(BarcodeOptionBits(f), 2);
        const BarcodeEncoding e = EncodeBarcode(c.row, c.value, QString(), 1);
        ASSERT_TRUE(e.symbol);
        EXPECT_GE(f.Width, e.symbol->widthModules * 0.5 * kTwipsPerMm - 0.5);
        EXPECT_GE(f.Height, e.symbol->heightModules * 0.5 * kTwipsPerMm - 0.5);
        if (c.row == kQrCode) {
            EXPECT_GT(f.Height, 2160.0 / 3 + 1);
        }  // larger than placed
        const QSizeF area = t.ed.WorkArea();
        EXPECT_GE(f.Left, 0);
        EXPECT_GE(f.Top, 0);
        // The frame starts on the label and, unless it is wider than the work area, also ends
        // inside it.
        EXPECT_LE(f.Left + f.Width, std::max<double>(area.width(), f.Width) + 0.5);
    }
    Editor linear;
    linear.dialogs.barcodeRow = kCode128B;
    linear.dialogs.barcodeBits = 1;
    linear.dialogs.barcodes = {QStringLiteral("NanumGothic,8,") + data};
    ASSERT_TRUE(linear.ed.InsertFrame(kFrameBarcode));
    EXPECT_EQ(BarcodeOptionBits(linear.doc.Frames.back()), 1);
    // A linear barcode keeps bit 1 and the middle third's height, 2160 / 3 = 720 twips.
    EXPECT_NEAR(linear.rect(0).height(), 2160.0 / 3, 1);
}

TEST(DesignEditor, InsertMenuPlacements) {
    Editor t;
    t.doc.SheetSettings.Width = 50;  // narrower than the 75 mm the postal barcode is placed from
    t.doc.SheetSettings.Height = 6;
    t.dialogs.postCode = QStringLiteral("123-456");
    // InsertFrame(8) asks for a postal code; on a 50 × 6 mm label the frame is placed at (0, 0),
    // and the tool stays 0.
    ASSERT_TRUE(t.ed.InsertFrame(8));
    EXPECT_EQ(t.rect(0).topLeft(), QPointF(0, 0));
    EXPECT_EQ(t.ed.CurrentTool, 0);

    Editor m;
    // InsertFrame(6) puts its frame in the middle third: left and width 3628.35 / 3 ≈ 1209.45, top
    // 2160 / 3 = 720.
    ASSERT_TRUE(m.ed.InsertFrame(6));
    EXPECT_NEAR(m.rect(0).left(), 3628.35 / 3, 0.5);
    EXPECT_NEAR(m.rect(0).width(), 3628.35 / 3, 0.5);
    EXPECT_NEAR(m.rect(0).top(), 720, 0.5);
    // Text keeps its tool and opens for typing; serial and date fill the content.
    ASSERT_TRUE(m.ed.InsertFrame(1));
    EXPECT_EQ(m.ed.CurrentTool, kFrameText);
    EXPECT_EQ(m.host.textEdits, 1);
    m.host.textBoxOpen = false;
    m.dialogs.serial = SerialCode::Parse(QStringLiteral("2,N,1,,1,4"));
    // Serial and date inserts place their code right after the empty-text markup and open no text
    // box: textEdits stays 1 and the tool returns to 0.
    ASSERT_TRUE(m.ed.InsertFrame(9));
    EXPECT_EQ(m.doc.Frames.back().Cont, QStringLiteral("0{&,10,bius,0}{$2,N,1,,1,4}"));
    m.dialogs.date = QStringLiteral("{@yyyy-mm-dd}");
    ASSERT_TRUE(m.ed.InsertFrame(10));
    EXPECT_EQ(m.doc.Frames.back().Cont, QStringLiteral("0{&,10,bius,0}{@yyyy-mm-dd}"));
    EXPECT_EQ(m.host.textEdits, 1);
    EXPECT_EQ(m.ed.CurrentTool, 0);
    m.dialogs.serial.reset();
    // With no serial answer the insert is cancelled, leaving the four frames made so far.
    EXPECT_FALSE(m.ed.InsertFrame(9));  // cancelled
    EXPECT_EQ(m.doc.Frames.size(), 4u);

    // Serial numbers on every label of a whole sheet.
    Editor w;
    w.wholeSheet(2, 3);
    w.dialogs.serial = SerialCode::Parse(QStringLiteral("0,No.,7,,1,1"));
    // On the 2 × 3 sheet there is one linked frame per label. The sixth holds number 12, at column
    // 1, row 2 (680 + 3685, 1020 + 2 × 1871), 0.8 × 60 mm wide and 280 twips high.
    ASSERT_TRUE(w.ed.InsertFrame(9));
    ASSERT_EQ(w.doc.Frames.size(), 6u);
    EXPECT_EQ(w.doc.Frames[5].Cont, QStringLiteral("0{&,10,bius,0}No.12"));
    EXPECT_EQ(w.rect(5), QRectF(680 + 3685, 1020 + 2 * 1871, float(0.8 * 60 * 56.692913), 280));
    EXPECT_NE(w.doc.Frames[0].CopyGroup, 0);
}

TEST(DesignEditor, SelectionCommands) {
    Editor one({frame(kFrameRect, 0, 0, 300, 300, 2)});
    one.ed.ClearSelection();
    one.ed.wlCurObj = -1;
    one.ed.SelectAll();
    EXPECT_EQ(one.ed.wlCurObj, 0);
    EXPECT_TRUE(one.doc.Frames[0].IsSelected);
    one.ed.SelectNext();  // one frame: nothing to step to
    EXPECT_EQ(one.ed.wlCurObj, 0);

    Editor t({frame(kFrameRect, 0, 0, 300, 300, 2), frame(kFrameText, 400, 0, 300, 300),
              frame(kFrameEllipse, 800, 0, 300, 300)});
    t.ed.SelectOnly(2);
    // SelectNext and SelectPrev wrap around: from 2 the next is 0, from 0 the previous is 2, and
    // each leaves just one frame selected.
    t.ed.SelectNext();
    EXPECT_EQ(t.ed.wlCurObj, 0);
    t.ed.SelectPrev();
    EXPECT_EQ(t.ed.wlCurObj, 2);
    t.ed.SelectPrev();
    EXPECT_EQ(t.ed.SelectedFrames(), std::vector<int>{1});
}

TEST(DesignEditor, AutoScrollSteps30Pixels) {
    Editor t;
    t.zoom(2.0);  // 7.5 design twips a pixel
    // As these cases use them, each axis holds whether it is enabled, its value, its maximum and
    // the visible extent in pixels. h starts at 100 of 400 with 300 pixels visible; v is disabled.
    ScrollAxis h{true, 100, 400, 300}, v{false, 0, 0, 500};
    // A point left of the view scrolls 30 pixels to the left, from 100 to 70.
    EXPECT_TRUE(t.ed.AutoScroll({-10, 100}, h, v));
    EXPECT_EQ(h.value, 70);
    EXPECT_FALSE(t.ed.AutoScroll({7.5 * 200, 100}, h, v));  // inside the visible part
    // At 7.5 twips a pixel, x = 2850 is pixel 380, past the visible 70..370, so h steps 30 right.
    // v stays 0 because it is disabled.
    EXPECT_TRUE(t.ed.AutoScroll({7.5 * 380, 5000}, h, v));
    EXPECT_EQ(h.value, 100);
    EXPECT_EQ(v.value, 0);  // disabled
    h.value = 390;
    // Steps are clamped: 390 + 30 stops at the maximum 400, and 10 − 30 stops at 0.
    EXPECT_TRUE(t.ed.AutoScroll({7.5 * 2000, 0}, h, v));
    EXPECT_EQ(h.value, 400);
    h.value = 10;
    EXPECT_TRUE(t.ed.AutoScroll({0, 0}, h, v));
    EXPECT_EQ(h.value, 0);
}

TEST(DesignEditor, FrameMenuStyles) {
    Editor t({frame(kFrameLine, 0, 0, 300, 300, 0), frame(kFrameBarcode, 400, 0, 300, 300)});
    // A right click on the line selects it and asks the host for the frame menu.
    t.click({100, 100}, {}, Qt::RightButton);
    EXPECT_EQ(t.host.frameMenus, 1);
    // A line offers four style entries, given as text numbers, and SetFrameStyle(2) writes the
    // chosen index to Tag; a barcode offers none and refuses any style.
    EXPECT_EQ(t.ed.FrameStyleEntries(), (std::vector<int>{2157, 2158, 2159, 2160}));
    EXPECT_TRUE(t.ed.SetFrameStyle(2));
    EXPECT_EQ(t.doc.Frames[0].Tag, 2);
    t.ed.SelectOnly(1);
    EXPECT_TRUE(t.ed.FrameStyleEntries().empty());
    EXPECT_FALSE(t.ed.SetFrameStyle(0));
}

namespace {

// Picture files for the picture tests: a 4 × 3 PNG, a text file named like a picture, a FIFO.
struct PictureFiles {
    // Members are built in order, so dir exists before the three paths below are made inside it.
    QTemporaryDir dir;
    QString png = dir.filePath(QStringLiteral("로고.png"));
    QString text = dir.filePath(QStringLiteral("글.bmp"));
    QString fifo = dir.filePath(QStringLiteral("fifo.bmp"));
    QByteArray pngBytes;
    // Saves a green 4 × 3 PNG and keeps its exact bytes to compare with later, writes plain text
    // into a file with a picture's extension, and makes a FIFO with owner-only access.
    PictureFiles() {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(png);
        QFile f(png);
        f.open(QIODevice::ReadOnly);
        pngBytes = f.readAll();
        QFile t(text);
        t.open(QIODevice::WriteOnly);
        t.write("hello");
        mkfifo(QFile::encodeName(fifo).constData(), 0600);
    }
};

}  // namespace

TEST(DesignEditor, NewPictureFramesTakeTheDialogsPictureOrAreNotMade) {
    PictureFiles files;
    Editor t;
    t.ed.CurrentTool = kFramePicture;
    // Cancelled: no frame, nothing changed.
    t.drag({100, 100}, {1500, 1000});
    EXPECT_TRUE(t.doc.Frames.empty());
    // A new frame asks the dialog once, with editing false and no content yet; with nothing queued
    // that is a cancel, and no frame is made.
    ASSERT_EQ(t.dialogs.pictureCalls.size(), 1u);
    EXPECT_FALSE(t.dialogs.pictureCalls[0].editing);
    EXPECT_TRUE(t.dialogs.pictureCalls[0].cont.isEmpty());
    // A file that is not a picture: the error, no frame.
    t.dialogs.pictures = {{QStringLiteral("File"), 0, files.text}};
    t.ed.CurrentTool = kFramePicture;
    t.drag({100, 100}, {1500, 1000});
    EXPECT_TRUE(t.doc.Frames.empty());
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].icon, Interaction::Icon::Error);
    EXPECT_TRUE(t.ui.lastText().contains(files.text));
    // A picture file, design only, keeping proportions.
    t.dialogs.pictures = {{QStringLiteral("File"), 102, files.png}};
    t.ed.CurrentTool = kFramePicture;
    t.drag({100, 100}, {1500, 1000});
    ASSERT_EQ(t.doc.Frames.size(), 1u);
    const FrameRecord& f = t.doc.Frames[0];
    EXPECT_EQ(f.Type, kFramePicture);
    EXPECT_EQ(f.Pic.bytes(), files.pngBytes);
    EXPECT_EQ(f.Cont, files.png);
    EXPECT_EQ(PictureSourceOf(f), kPictureEmbedded);
    EXPECT_TRUE(PictureDesignOnly(f));
    EXPECT_EQ(PictureFitMode(f), kFitKeepProportions);
    EXPECT_EQ(t.ed.wlCurObj, 0);
}

TEST(DesignEditor, PicturesChosenAgainFromFilesAndListFields) {
    PictureFiles files;
    // The bytes the frame holds before each case; every failure must leave exactly these.
    const QByteArray stored = Picture::FromImage(QImage(2, 2, QImage::Format_RGB32)).bytes();
    struct Case {
        const char* what;
        QString result, cont;
        bool accepted;
        PictureSource source;
        QByteArray pic;
    } cases[] = {
        {"a file", QStringLiteral("File"), files.png, true, kPictureEmbedded, files.pngBytes},
        {"long binary field", QStringLiteral("사진"), QStringLiteral("사진"), true,
         kPictureListData, files.pngBytes},
        {"empty long binary field",
         QStringLiteral("빈사진"),
         QStringLiteral("빈사진"),
         true,
         kPictureListData,
         {}},
        {"path field", QStringLiteral("경로"), QStringLiteral("경로"), true, kPictureListFilePath,
         files.pngBytes},
        {"empty path field",
         QStringLiteral("빈경로"),
         QStringLiteral("빈경로"),
         true,
         kPictureListFilePath,
         {}},
        // Failures keep the frame as it was.
        {"cancelled", QString(), QString(), false, kPictureEmbedded, stored},
        {"missing file", QStringLiteral("File"), files.dir.filePath(QStringLiteral("x.png")), false,
         kPictureEmbedded, stored},
        {"no such field", QStringLiteral("없는필드"), QStringLiteral("없는필드"), false,
         kPictureEmbedded, stored},
        {"field data not a picture", QStringLiteral("글자"), QStringLiteral("글자"), false,
         kPictureEmbedded, stored},
        {"path field names a FIFO", QStringLiteral("파이프"), QStringLiteral("파이프"), false,
         kPictureEmbedded, stored},
        {"path field names a text file", QStringLiteral("글경로"), QStringLiteral("글경로"), false,
         kPictureEmbedded, stored},
    };
    // Each case starts from a picture frame with Tag 1, the stored bytes and Cont "old.png",
    // selected together with a rectangle, and only the picture frame reaches the dialog. A result
    // of File loads the path in cont. Any other result names a list field: long-binary values
    // count as picture bytes, other values as paths, and an empty field is accepted with no
    // picture.
    for (const Case& c : cases) {
        FrameRecord old = frame(kFramePicture, 100, 100, 1500, 900, 1);
        old.Pic = Picture(stored);
        old.Cont = QStringLiteral("old.png");
        // A rectangle selected with the picture is left alone.
        Editor t({old, frame(kFrameRect, 2000, 100, 500, 500)});
        t.ed.SelectAll();
        t.dialogs.record = MapRecord{
            {QStringLiteral("사진"), files.pngBytes},    {QStringLiteral("빈사진"), QVariant()},
            {QStringLiteral("경로"), files.png},         {QStringLiteral("빈경로"), QString()},
            {QStringLiteral("글자"), QByteArray("abc")}, {QStringLiteral("파이프"), files.fifo},
            {QStringLiteral("글경로"), files.text}};
        t.dialogs.longBinaryFields = {QStringLiteral("사진"), QStringLiteral("빈사진"),
                                      QStringLiteral("글자")};
        // Every answer carries Tag 100, which only an accepted choice writes to the frame.
        t.dialogs.pictures = {{c.result, 100, c.cont}};
        EXPECT_EQ(t.ed.LoadSelectedPictures(), c.accepted) << c.what;
        ASSERT_EQ(t.dialogs.pictureCalls.size(), 1u) << c.what;
        EXPECT_TRUE(t.dialogs.pictureCalls[0].editing);
        EXPECT_EQ(t.dialogs.pictureCalls[0].cont, QStringLiteral("old.png"));
        EXPECT_EQ(t.dialogs.pictureCalls[0].tag, 1);
        const FrameRecord& f = t.doc.Frames[0];
        EXPECT_EQ(PictureSourceOf(f), c.source) << c.what;
        EXPECT_EQ(f.Pic.bytes(), c.pic) << c.what;
        EXPECT_EQ(f.Cont, c.accepted ? c.cont : QStringLiteral("old.png")) << c.what;
        EXPECT_EQ(f.Tag, c.accepted ? 100 : 1) << c.what;
        EXPECT_EQ(t.doc.DesignChanged, c.accepted) << c.what;
        EXPECT_EQ(t.ed.CanUndo(), c.accepted) << c.what;
        // An error is told (not a cancel).
        const bool told = !t.ui.shown.empty();
        EXPECT_EQ(told, !c.accepted && !c.result.isEmpty()) << c.what;
        if (c.accepted) {
            // The single step undoes back to the stored picture.
            ASSERT_TRUE(t.ed.mTakeUndo());
            EXPECT_EQ(t.doc.Frames[0].Pic.bytes(), stored) << c.what;
        }
    }
}

TEST(DesignEditor, ChoosingPicturesForSeveralFramesTakesOneSnapshot) {
    PictureFiles files;
    FrameRecord a = frame(kFramePicture, 100, 100, 1500, 900);
    FrameRecord b = frame(kFramePicture, 100, 1100, 1500, 900);
    a.Cont = QStringLiteral("a");
    b.Cont = QStringLiteral("b");
    Editor t({a, b});
    t.ed.SelectAll();
    // The first is cancelled, the second takes the file.
    t.dialogs.pictures = {{}, {QStringLiteral("File"), 0, files.png}};
    // The first frame's dialog is cancelled and the second's loads the PNG; the call still returns
    // true because one frame changed.
    EXPECT_TRUE(t.ed.LoadSelectedPictures());
    EXPECT_TRUE(t.doc.Frames[0].Pic.isNull());
    EXPECT_EQ(t.doc.Frames[1].Pic.bytes(), files.pngBytes);
    // One undo step covers both frames, so the second frame loses its picture again.
    ASSERT_TRUE(t.ed.mTakeUndo());
    EXPECT_TRUE(t.doc.Frames[1].Pic.isNull());
}

TEST(FrameArrange, AlignSpreadAndSizeBoxes) {
    const QSizeF label(3628, 2160);
    // Reference is box 1; rounding to whole twips where centres fall between.
    const std::vector<QRectF> three = {
        {100, 100, 300, 200}, {1000, 500, 601, 401}, {500, 900, 200, 100}};
    const struct Case {
        Arrangement how;
        std::vector<QRectF> in;
        std::vector<QRectF> expected;
    } cases[] = {
        {Arrangement::Left,
         three,
         {{1000, 100, 300, 200}, {1000, 500, 601, 401}, {1000, 900, 200, 100}}},
        {Arrangement::Right,
         three,
         {{1301, 100, 300, 200}, {1000, 500, 601, 401}, {1401, 900, 200, 100}}},
        {Arrangement::Top,
         three,
         {{100, 500, 300, 200}, {1000, 500, 601, 401}, {500, 500, 200, 100}}},
        {Arrangement::Bottom,
         three,
         {{100, 701, 300, 200}, {1000, 500, 601, 401}, {500, 801, 200, 100}}},
        {Arrangement::CentreX,
         three,
         {{1150, 100, 300, 200}, {1000, 500, 601, 401}, {1200, 900, 200, 100}}},
        {Arrangement::CentreY,
         three,
         {{100, 600, 300, 200}, {1000, 500, 601, 401}, {500, 650, 200, 100}}},
        {Arrangement::SameWidth,
         three,
         {{100, 100, 601, 200}, {1000, 500, 601, 401}, {500, 900, 601, 100}}},
        {Arrangement::SameHeight,
         three,
         {{100, 100, 300, 401}, {1000, 500, 601, 401}, {500, 900, 200, 401}}},
        // Left to right 100..400, 500..700, 1000..1601: 400 twips of room, two gaps of 200.
        {Arrangement::SpreadX,
         three,
         {{100, 100, 300, 200}, {1000, 500, 601, 401}, {600, 900, 200, 100}}},
        // Top to bottom 100..300, 500..901, 900..1000: gaps of 99.5, the middle at 399.5 → 400.
        {Arrangement::SpreadY,
         three,
         {{100, 100, 300, 200}, {1000, 400, 601, 401}, {500, 900, 200, 100}}},
        // The selection's box (100..1601 × 100..1000) centred as a whole.
        {Arrangement::LabelCentreX,
         three,
         {{1064, 100, 300, 200}, {1964, 500, 601, 401}, {1464, 900, 200, 100}}},
        {Arrangement::LabelCentreY,
         three,
         {{100, 630, 300, 200}, {1000, 1030, 601, 401}, {500, 1430, 200, 100}}},
        // Too few boxes: unchanged.
        {Arrangement::SpreadX,
         {{0, 0, 10, 10}, {50, 0, 10, 10}},
         {{0, 0, 10, 10}, {50, 0, 10, 10}}},
        {Arrangement::Left, {{300, 0, 10, 10}}, {{300, 0, 10, 10}}},
    };
    // Box 1 spans 1000..1601 × 500..901. Right puts the other right edges at 1601 (lefts 1301 and
    // 1401), and Bottom the other bottoms at 901. Its centres 1300.5 and 700.5 give lefts 1150 and
    // 1200 and tops 600 and 650. LabelCentreX moves the 1501-wide selection to (3628 − 1501) / 2 =
    // 1063.5, kept as 1064, a shift of 964; LabelCentreY shifts the 900-high box 530 down, to 630.
    for (const Case& c : cases) {
        // With several boxes box 1 is the reference; a single box is its own reference and stays
        // put.
        const int reference = c.in.size() > 1 ? 1 : 0;
        EXPECT_EQ(ArrangeBoxes(c.how, c.in, reference, label), c.expected) << int(c.how);
    }
}

TEST(DesignEditor, ArrangeMovesFramesByTheirBoxesInOneStep) {
    // A text turned a quarter (its box is its height wide), a horizontal line (its box is the
    // line along its top), a rectangle; the rectangle is selected first.
    FrameRecord turned = frame(kFrameText, 1000, 1000, 600, 200);
    SetTextRotation(turned, 90);
    FrameRecord line = frame(kFrameLine, 200, 1500, 1000, 300);
    SetLineDirection(line, kLineHorizontal);
    const auto make = [&] {
        return std::vector<FrameRecord>{frame(kFrameRect, 300, 400, 500, 400, 2), turned, line};
    };
    // The turned 600 × 200 text at (1000, 1000) has a 200 × 600 box about its centre (1300, 1100),
    // that is (1200, 800, 200, 600).
    const QRectF turnedBox = FrameBounds(turned);
    const struct Case {
        Arrangement how;
        std::vector<QRectF> boxes;  // ArrangeBox of each frame afterwards
    } cases[] = {
        {Arrangement::Left,
         {{300, 400, 500, 400},
          {300, turnedBox.top(), turnedBox.width(), turnedBox.height()},
          {300, 1500, 1000, 0}}},
        {Arrangement::Bottom,
         {{300, 400, 500, 400},
          {turnedBox.left(), 800 - turnedBox.height(), turnedBox.width(), turnedBox.height()},
          {200, 800, 1000, 0}}},
        // The turned text takes the width with its height; the line keeps its thickness.
        {Arrangement::SameWidth,
         {{300, 400, 500, 400},
          {turnedBox.left(), turnedBox.top(), 500, turnedBox.height()},
          {200, 1500, 500, 0}}},
    };
    for (const Case& c : cases) {
        Editor t(make());
        t.ed.SelectOnly(0);
        t.ed.AddToSelection(1);
        t.ed.AddToSelection(2);
        // The rectangle, selected first, is the reference. Left puts every box's left at 300.
        // Bottom puts every bottom at 800, so the turned box's top becomes 800 − 600 = 200, and
        // the line, whose box is only its top, moves to 800.
        ASSERT_TRUE(t.ed.Arrange(c.how)) << int(c.how);
        for (size_t i = 0; i < 3; ++i) {
            const QRectF b = ArrangeBox(t.doc.Frames[i]);
            EXPECT_NEAR(b.left(), c.boxes[i].left(), 1) << int(c.how) << " frame " << i;
            EXPECT_NEAR(b.top(), c.boxes[i].top(), 1) << int(c.how) << " frame " << i;
            EXPECT_NEAR(b.width(), c.boxes[i].width(), 1) << int(c.how) << " frame " << i;
            EXPECT_NEAR(b.height(), c.boxes[i].height(), 1) << int(c.how) << " frame " << i;
        }
        // All three frames move in one step, named after the arrangement.
        EXPECT_EQ(t.ed.History().UndoCount(), 1);
        EXPECT_EQ(t.ed.UndoText(), wlGetText(4620, wlGetText(ArrangementName(c.how))));
        ASSERT_TRUE(t.ed.mTakeUndo());
        // Undo brings all three back exactly as made.
        EXPECT_TRUE(UndoHistory::SameFrames(t.doc.Frames, make()));
    }
    // Already aligned: no step. Locked or too few frames: refused.
    Editor t({frame(kFrameRect, 300, 400, 500, 400, 2), frame(kFrameRect, 300, 1000, 500, 400, 2)});
    t.ed.SelectAll();
    // Two frames already left-aligned: Arrange returns false and takes no step. SpreadX needs
    // three frames, and with one frame selected Right is unavailable while centring on the label
    // still works. The lock refuses.
    EXPECT_FALSE(t.ed.Arrange(Arrangement::Left));
    EXPECT_FALSE(t.ed.CanUndo());
    EXPECT_FALSE(t.ed.CanArrange(Arrangement::SpreadX));
    t.ed.SelectOnly(0);
    EXPECT_FALSE(t.ed.CanArrange(Arrangement::Right));
    EXPECT_TRUE(t.ed.Arrange(Arrangement::LabelCentreX));
    t.doc.DesignLocked = true;
    EXPECT_FALSE(t.ed.Arrange(Arrangement::LabelCentreY));
}

TEST(FrameArrange, SnapShiftPrefersTheNearestFrameOrLabelEdge) {
    // The targets are the edges and centres of one frame, 1000..1400 × 500..800, the 3628 × 2160
    // label, and a grid of 56.7 twips each way.
    const SnapTargets targets = MakeSnapTargets({{1000, 500, 400, 300}}, {3628, 2160}, 56.7, 56.7);
    const struct Case {
        const char* what;
        QRectF box;
        QPointF offset;
        QPointF expected;
        std::vector<SnapGuide> guides;
    } cases[] = {
        {"left onto a frame's right edge, bottom onto its bottom",
         {0, 0, 200, 100},
         {1430, 700},
         {1400, 700},
         {{true, 1400}, {false, 800}}},
        {"centre onto the label's centre, bottom onto its middle",
         {0, 0, 200, 100},
         {1700, 1000},
         {1714, 980},
         {{true, 1814}, {false, 1080}}},
        // Grid lines at multiples of 56.7: 2494.8 and 1757.7 are the nearest.
        {"out of reach of frames: the grid", {0, 0, 200, 100}, {2300, 1760}, {2294.8, 1757.7}, {}},
        {"right onto the label's right edge; the grid across",
         {0, 0, 200, 100},
         {3400, 300},
         {3428, 296.9},
         {{true, 3628}}},
    };
    for (const Case& c : cases) {
        const SnapResult r = SnapMove(c.box, c.offset, targets, 60, 60);
        EXPECT_NEAR(r.offset.x(), c.expected.x(), 0.5) << c.what;
        EXPECT_NEAR(r.offset.y(), c.expected.y(), 0.5) << c.what;
        EXPECT_EQ(r.guides, c.guides) << c.what;
    }
}

TEST(DesignEditor, DragsAndResizesSnapUnlessAltIsHeld) {
    const auto make = [] {
        return std::vector<FrameRecord>{frame(kFrameRect, 1000, 500, 500, 400, 2),
                                        frame(kFrameRect, 200, 1400, 300, 300, 2)};
    };
    // Frame 1 dragged so that its left edge lands 2 pixels (30 twips) right of frame 0's left.
    for (bool alt : {false, true}) {
        Editor t(make());
        t.ed.Snapping = true;
        const Qt::KeyboardModifiers m = alt ? Qt::AltModifier : Qt::NoModifier;
        // Frame 1's left, at 200, is dragged 830 twips right to 1030, 30 twips (2 pixels) right of
        // frame 0's left at 1000. Without Alt it snaps to 1000 and a guide shows during the move;
        // with Alt it stays at 1030 and no guide appears. The guides are cleared on release.
        t.ed.MouseDown({300, 1500}, Qt::LeftButton, m);
        t.ed.MouseMove({1130, 1500}, Qt::LeftButton, m);
        EXPECT_EQ(t.ed.SnapGuides.empty(), alt);
        t.ed.MouseUp({1130, 1500}, Qt::LeftButton, m);
        EXPECT_EQ(t.rect(1).left(), alt ? 1030 : 1000) << alt;
        EXPECT_TRUE(t.ed.SnapGuides.empty());
    }
    // The top edge dragged to 20 twips below frame 0's bottom snaps onto it.
    Editor t(make());
    t.ed.Snapping = true;
    t.ed.SelectOnly(1);
    // Handle 1 moves the top edge. 920 is 20 below frame 0's bottom at 900, so the top snaps to
    // 900, the bottom stays at 1700 and the height becomes 800.
    ASSERT_TRUE(t.ed.HandleDown(1, Qt::LeftButton));
    t.ed.HandleMove({350, 920});
    EXPECT_EQ(t.ed.SnapGuides, (std::vector<SnapGuide>{{false, 900}}));
    t.ed.HandleUp();
    EXPECT_EQ(t.rect(1), QRectF(200, 900, 300, 800));
}

TEST(DesignEditor, ExactPositionAndSizeOfTheSelection) {
    // A 64 × 38.1 mm label (3628 × 2160 twips); 56.69 twips to the millimetre.
    const auto two = [] {
        return std::vector<FrameRecord>{frame(kFrameRect, 567, 567, 1134, 567, 2),
                                        frame(kFrameRect, 1701, 1134, 567, 567, 2)};
    };
    const struct Case {
        const char* what;
        bool both;
        int side;
        double mm;
        std::vector<QRectF> expected;  // empty: refused, the frames as they were
        bool message;
    } cases[] = {
        {"X of one", false, 0, 5, {{283, 567, 1134, 567}, {1701, 1134, 567, 567}}, 0},
        {"height of one", false, 3, 20.5, {{567, 567, 1134, 1162}, {1701, 1134, 567, 567}}, 0},
        {"Y of both moves them together",
         true,
         1,
         0,
         {{567, 0, 1134, 567}, {1701, 567, 567, 567}},
         0},
        // The box 567..2268 (1701 twips, 30 mm) to 45 mm (2551): scaled about its left edge.
        {"width of both scales them",
         true,
         2,
         45,
         {{567, 567, 1701, 567}, {2268, 1134, 850, 567}},
         0},
        {"past the right edge", false, 0, 50, {}, true},
        {"too small", false, 2, 0.05, {}, true},
        {"the box wider than the room left", true, 2, 60.1, {}, true},
    };
    // side picks what is set, in millimetres: 0 X, 1 Y, 2 width, 3 height. 5 mm is 283.5 twips,
    // kept as 283, and 20.5 mm is 1162. With both frames selected their box moves or scales as
    // one: Y 0 moves both up 567, and width 45 mm scales the 1701-twip box by 1.5 about its left
    // edge, so frame 1's left goes to 567 + 1134 × 1.5 = 2268 and its width to 850.
    for (const Case& c : cases) {
        Editor t(two());
        t.ed.SelectOnly(0);
        if (c.both) t.ed.AddToSelection(1);
        const bool done = t.ed.SetSelectionRect(c.side, c.mm);
        // Each refusal leaves the frames unchanged, shows one message and takes no step. X 50 mm
        // would put the 1134-wide frame's right at 3969, past 3628. 0.05 mm is about 3 twips. A
        // 60.1 mm box starting at 567 would end near 3974.
        EXPECT_EQ(done, !c.expected.empty()) << c.what;
        const std::vector<QRectF> expected =
            c.expected.empty() ? std::vector<QRectF>{t.rect(0), t.rect(1)} : c.expected;
        if (c.expected.empty()) {
            EXPECT_TRUE(UndoHistory::SameFrames(t.doc.Frames, two())) << c.what;
        }
        EXPECT_EQ(t.rect(0), expected[0]) << c.what;
        EXPECT_EQ(t.rect(1), expected[1]) << c.what;
        EXPECT_EQ(t.ed.History().UndoCount(), done ? 1 : 0) << c.what;
        if (c.message) {
            ASSERT_EQ(t.ui.shown.size(), 1u) << c.what;
            EXPECT_EQ(t.ui.shown[0].title, wlGetText(2117)) << c.what;
        }
    }
    Editor t(two());
    // With nothing selected there is no rectangle; with frame 1 alone it is that frame's own
    // rectangle.
    ASSERT_FALSE(t.ed.SelectionRect());  // nothing selected
    t.ed.SelectOnly(1);
    EXPECT_EQ(*t.ed.SelectionRect(), QRectF(1701, 1134, 567, 567));
}
