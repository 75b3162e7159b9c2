/*
 * The font toolbar: a font-family box, an editable size box, and buttons for emphasis, colour,
 * horizontal and vertical alignment, and text angle. Each button keeps an int value in `mValues`
 * (0 off, 1 on, 2 mixed), which is kept apart from its check state and is what `State()` reads. A
 * command goes one of two ways. With the canvas's text box open, `FormatSelection` merges a
 * character format into the box. Otherwise `wlConvText` hands `State()` to `ConvertTextFrames` and
 * repaints. `SyncFontToolbar` reads the format back from the box's caret or selection, or from the
 * current frame's markup, and shows it through `showFormat`, caching the last state shown.
 */
#include "editor/FontToolbar.h"

#include "document/FrameFields.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "render/TextMarkup.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QToolButton>

#include <cmath>

// A stored colour has red in the low byte, green in the next byte and blue in bits 16 to 23;
// anything above is dropped. For example, 0x0000FF gives pure red.
QColor StoredToColor(qint32 stored) {
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// The inverse of `StoredToColor`, with alpha dropped: QColor(0, 128, 255) becomes 0xFF8000.
qint32 ColorToStored(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

namespace {

// A toolbar button's object name (also its key in `mButtons` and `mValues`), its caption, and its
// tooltip. An empty caption gets a drawn alignment icon instead.
struct Key {
    const char* key;
    const char* caption;
    const char* tip;
};
// The order here is the order on the toolbar. The constructor puts a separator before keyColor,
// keyLeft, keyVertTop and keyRotate.
const Key kKeys[] = {
    {"keyBold", "B", "굵게"},
    {"keyItalic", "I", "기울임"},
    {"keyUnderLine", "U", "밑줄"},
    {"keyStrikeThru", "S", "취소선"},
    {"keyColor", "A", "글자색"},
    {"keyLeft", "", "왼쪽 정렬"},
    {"keyCenter", "", "가운데 정렬"},
    {"keyRight", "", "오른쪽 정렬"},
    {"keyVertTop", "", "위로 정렬"},
    {"keyVertCenter", "", "가운데로 정렬"},
    {"keyVertBottom", "", "아래로 정렬"},
    {"keyVertBoth", "", "양쪽으로 정렬"},
    {"keyRotate", "↻", "문자열 각도"},
};
// Press pairs index i with the conversion bit `kConvBold << i`, so this order decides which bit
// each emphasis button sends.
const char* const kEmphasis[] = {"keyBold", "keyItalic", "keyUnderLine", "keyStrikeThru"};
const char* const kAlign[] = {"keyLeft", "", "keyCenter"};  // by alignment digit
// The index is the vertical alignment code that is passed to `SetVerticalAlignment` and compared
// with `TextVerticalAlignment`.
const char* const kVertical[] = {"keyVertTop", "", "keyVertBottom", "keyVertBoth"};

// Enter or Tab in the size box.
class SizeKeys : public QObject {
public:
    SizeKeys(QObject* parent, std::function<void()> entered)
        : QObject(parent), mEntered(std::move(entered)) {}
    // Returning true swallows the key, so the combo box does not also handle Enter and Tab does
    // not move the focus; `mEntered` runs the size command instead.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab) return false;
        mEntered();
        return true;
    }

private:
    std::function<void()> mEntered;
};

// Line pictures for the alignment buttons: `horizontal` 0 left, 1 right, 2 centre; `vertical`
// 0 top, 1 middle, 2 bottom, 3 both (-1: a horizontal button).
QIcon alignIcon(int horizontal, int vertical) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // Horizontal icon: four lines at y 2, 6, 10 and 14. Left lines start at x 1, right lines end
    // at x 14, and centred lines start at (16 - w) / 2, so a width of 9 spans x 3 to 11.
    if (vertical < 0) {
        const int widths[] = {14, 9, 12, 7};
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            const int x = horizontal == 0 ? 1 : horizontal == 1 ? 15 - w : (16 - w) / 2;
            p.drawLine(x, 2 + 4 * i, x + w - 1, 2 + 4 * i);
        }
    } else {
        // Vertical icon: a box, then 2-pixel lines every 3 pixels within a row range. For example,
        // top gives y 4 and 7, and both gives 4, 7 and 10.
        p.drawRect(1, 1, 13, 13);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        const int rows[4][2] = {{4, 7}, {6, 9}, {9, 12}, {4, 12}};
        for (int y = rows[vertical][0]; y <= rows[vertical][1]; y += 3) p.drawLine(4, y, 11, y);
    }
    return QIcon(pm);
}

// Centre is tested first, then right. Any other alignment, justified included, counts as left (0).
int alignDigit(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return 2;
    if (a & Qt::AlignRight) return 1;
    return 0;
}

}  // namespace

FontToolbar::FontToolbar(DesignEditor& editor, DesignCanvas& canvas, QWidget* parent)
    : QToolBar(parent), mEd(editor), mCanvas(canvas) {
    setObjectName(QStringLiteral("tbFont"));
    cboFontName = new QComboBox(this);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    // Families are sorted so the list order does not depend on the order the font database returns
    // them in.
    QStringList families = QFontDatabase::families();
    families.sort();
    cboFontName->addItems(families);
    cboFontName->setMinimumContentsLength(12);
    addWidget(cboFontName);
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    // Typed sizes are used but never added to the list.
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int s : {4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20,
                  22, 24, 26, 28, 30, 32, 36, 40, 48, 56, 62, 72})
        cboFontSize->addItem(QString::number(s));
    cboFontSize->setEditText(QStringLiteral("10"));
    addWidget(cboFontSize);
    // The filter goes on the line edit because that is where typed keys arrive.
    cboFontSize->lineEdit()->installEventFilter(
        new SizeKeys(cboFontSize, [this] { FontSizeEntered(); }));
    // `activated` fires only on a user's choice; the `setEditText` and `setCurrentIndex` calls in
    // `showFormat` do not emit it, so showing a format never runs a command.
    connect(cboFontSize, &QComboBox::activated, this, [this](int) { FontSizeEntered(); });
    connect(cboFontName, &QComboBox::activated, this, [this](int) { FontNameChosen(); });

    for (const Key& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (key == QLatin1String("keyColor") || key == QLatin1String("keyLeft") ||
            key == QLatin1String("keyVertTop") || key == QLatin1String("keyRotate"))
            addSeparator();
        auto* b = new QToolButton(this);
        b->setObjectName(key);
        b->setText(QString::fromUtf8(k.caption));
        // Captionless buttons: h is 0 for keyLeft, 1 for keyRight and 2 otherwise. v is the key's
        // index in `kVertical`, or -1, which draws a horizontal icon.
        if (b->text().isEmpty()) {
            const int h = key == QLatin1String("keyLeft")    ? 0
                          : key == QLatin1String("keyRight") ? 1
                                                             : 2;
            int v = -1;
            for (int i = 0; i < 4; ++i)
                if (key == QLatin1String(kVertical[i])) v = i;
            b->setIcon(alignIcon(h, v));
        }
        b->setToolTip(QString::fromUtf8(k.tip));
        // Colour and rotate run a one-shot command; all other buttons toggle.
        b->setCheckable(key != QLatin1String("keyColor") && key != QLatin1String("keyRotate"));
        if (key == QLatin1String("keyBold")) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        addWidget(b);
        mButtons[key] = b;
        mValues[key] = 0;
        // A click only reports the key; the value follows the command.
        connect(b, &QToolButton::clicked, this, [this, key] { Press(key); });
    }
    // Left and top start switched on, matching the defaults that `showFrameFormat` uses for a
    // frame with no alignment digit.
    setValue(QStringLiteral("keyLeft"), 1);
    setValue(QStringLiteral("keyVertTop"), 1);
    // This can be replaced. The default opens a modal colour dialog and ignores the anchor point;
    // a cancelled dialog returns an invalid colour, which becomes nullopt.
    ChooseColor = [this](const QColor& current, const QPoint&) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
}

// A size box that has the focus commits its text when it loses it, and it loses it while the
// toolbar is being taken down: nothing may reach the commands from then on.
FontToolbar::~FontToolbar() {
    cboFontSize->disconnect(this);
    cboFontName->disconnect(this);
}

// An unknown key gives nullptr, so `setValue` on a key with no button only updates `mValues`.
QToolButton* FontToolbar::Button(const QString& key) const {
    const auto it = mButtons.find(key);
    return it == mButtons.end() ? nullptr : it->second;
}

// A key that has never been set reads as 0.
int FontToolbar::Value(const QString& key) const {
    const auto it = mValues.find(key);
    return it == mValues.end() ? 0 : it->second;
}

// The signals are blocked so that showing a state never counts as a user click. Only 1 checks the
// button; 2 is exposed through the "mixed" property.
void FontToolbar::setValue(const QString& key, int value) {
    mValues[key] = value;
    if (QToolButton* b = Button(key)) {
        const QSignalBlocker quiet(b);
        b->setChecked(value == 1);
        // A mixed state shows as a half-pressed (sunken but unchecked) look.
        b->setDown(false);
        b->setProperty("mixed", value == 2);
    }
}

// Align is 0 when keyLeft is on, 2 when keyCenter is on, and 1 otherwise. The colour comes from
// `CarrierColor`, not from any button.
FontToolbarState FontToolbar::State() const {
    FontToolbarState s;
    s.FontName = cboFontName->currentText();
    s.SizeText = cboFontSize->currentText();
    s.Bold = Value(QStringLiteral("keyBold"));
    s.Italic = Value(QStringLiteral("keyItalic"));
    s.Underline = Value(QStringLiteral("keyUnderLine"));
    s.StrikeOut = Value(QStringLiteral("keyStrikeThru"));
    s.Align = Value(QStringLiteral("keyLeft")) == 1     ? 0
              : Value(QStringLiteral("keyCenter")) == 1 ? 2
                                                        : 1;
    s.Color = CarrierColor;
    return s;
}

// Only the fields whose bits are set are taken from `from`; the rest keep what the toolbar shows.
// Colour goes straight into `CarrierColor`. The vertical state is read back from the buttons (the
// last one that is on wins, or -1 for none) so that `showFormat` redisplays it unchanged.
void FontToolbar::CarryFormat(const FontToolbarState& from, int bits) {
    FontToolbarState s = State();
    if (bits & kConvFontName) s.FontName = from.FontName;
    if (bits & kConvSize) s.SizeText = from.SizeText;
    if (bits & kConvBold) s.Bold = from.Bold;
    if (bits & kConvItalic) s.Italic = from.Italic;
    if (bits & kConvUnderline) s.Underline = from.Underline;
    if (bits & kConvStrikeOut) s.StrikeOut = from.StrikeOut;
    if (bits & kConvAlign) s.Align = from.Align;
    if (bits & kConvColor) CarrierColor = from.Color;
    int vertical = -1;
    for (int v = 0; v < 4; ++v)
        if (Value(QString::fromLatin1(kVertical[v])) == 1) vertical = v;
    showFormat(s, vertical);
}

void FontToolbar::EnableFontToolbar(bool enabled) {
    cboFontName->setEnabled(enabled);
    cboFontSize->setEnabled(enabled);
    for (auto& [key, b] : mButtons) b->setEnabled(enabled);
}

// While the box is open the repaint is skipped; `EndRtfInput` repaints every frame when the box
// closes.
void FontToolbar::changedFrames() {
    if (!mCanvas.IsTextBoxOpen()) mCanvas.wlPaintObj(-1, true);
}

void FontToolbar::wlConvText(int bits) {
    if (ConvertTextFrames(mEd, bits, State())) changedFrames();
}

void FontToolbar::FormatSelection(int bits, qint32 color) {
    RtfInput* box = mCanvas.rtfInput;
    if (!mCanvas.IsTextBoxOpen()) return;
    if (box->textCursor().selectedText().startsWith(QLatin1Char('}'))) return;
    QTextCharFormat f;
    if (bits & kConvFontName) f.setFontFamilies({cboFontName->currentText()});
    if (bits & kConvSize) {
        const double size = ParseFontSize(cboFontSize->currentText()).value_or(10);
        f.setFontPointSize(size * mEd.State.Zoom);
    }
    auto state = [this](const char* key) { return Value(QString::fromLatin1(key)) == 1; };
    if (bits & kConvBold) f.setFontWeight(state("keyBold") ? QFont::Bold : QFont::Normal);
    if (bits & kConvItalic) f.setFontItalic(state("keyItalic"));
    if (bits & kConvUnderline) f.setFontUnderline(state("keyUnderLine"));
    if (bits & kConvStrikeOut) f.setFontStrikeOut(state("keyStrikeThru"));
    if (bits & kConvColor) f.setForeground(StoredToColor(color));
    // When only the alignment bit is set the format is empty, and the merge is skipped.
    if (!f.properties().isEmpty()) box->mergeCurrentCharFormat(f);
    if (bits & kConvAlign) {
        const int a = State().Align;
        box->setAlignment(a == 0 ? Qt::AlignLeft : a == 2 ? Qt::AlignHCenter : Qt::AlignRight);
    }
    mEd.Document().DesignChanged = true;
    // Focus goes back to the box so typing can continue after a toolbar click.
    if (box->isVisible()) box->setFocus(Qt::OtherFocusReason);
}

// The key is matched against the emphasis, horizontal and vertical groups in turn, then colour and
// rotate. Emphasis toggles: a value of 1 becomes 0, while 0 or a mixed 2 becomes 1. Within an
// alignment group every button is cleared before the pressed one is set, so only one stays on.
void FontToolbar::Press(const QString& key) {
    const bool open = mCanvas.IsTextBoxOpen();
    for (int i = 0; i < 4; ++i) {
        if (key != QLatin1String(kEmphasis[i])) continue;
        setValue(key, Value(key) == 1 ? 0 : 1);
        const int bit = kConvBold << i;
        open ? FormatSelection(bit) : wlConvText(bit);
        return;
    }
    for (int digit = 0; digit < 3; ++digit) {
        if (key != QLatin1String(kAlign[digit])) continue;
        for (const char* k : kAlign) setValue(QString::fromLatin1(k), 0);
        setValue(key, 1);
        open ? FormatSelection(kConvAlign) : wlConvText(kConvAlign);
        return;
    }
    for (int v = 0; v < 4; ++v) {
        if (key != QLatin1String(kVertical[v])) continue;
        for (const char* k : kVertical) setValue(QString::fromLatin1(k), 0);
        setValue(key, 1);
        if (SetVerticalAlignment(mEd, v)) changedFrames();
        return;
    }
    if (key == QLatin1String("keyColor")) {
        QToolButton* b = Button(key);
        // The starting colour is the caret's foreground when the box is open, and otherwise the
        // carried colour.
        const QColor current = open ? mCanvas.rtfInput->currentCharFormat().foreground().color()
                                    : StoredToColor(CarrierColor);
        const std::optional<QColor> c =
            ChooseColor ? ChooseColor(current, b->mapToGlobal(QPoint(0, b->height())))
                        : std::nullopt;
        if (!c) return;
        if (open) {
            FormatSelection(kConvColor, ColorToStored(*c));
        } else {
            CarrierColor = ColorToStored(*c);
            wlConvText(kConvColor);
        }
        return;
    }
    if (key == QLatin1String("keyRotate")) {
        Interaction& ui = mEd.Ui();
        // A cancelled prompt is parsed as an empty string; any text that `ParseAngle` rejects ends
        // with a warning and changes nothing.
        const std::optional<QString> answer =
            ui.AskText(wlGetText(2123), wlGetText(2125), QString());
        const std::optional<int> angle = ParseAngle(answer.value_or(QString()));
        if (!angle) {
            ui.Tell(wlGetText(2126), wlGetText(2125), Interaction::Icon::Warning);
            return;
        }
        if (SetTextAngle(mEd, *angle)) mCanvas.wlPaintObj(-1, true);
    }
}

void FontToolbar::FontNameChosen() {
    if (mCanvas.IsTextBoxOpen())
        FormatSelection(kConvFontName);
    else
        wlConvText(kConvFontName);
}

// A size that does not parse is reported, reset to 10 and refocused, and the command still runs.
// For example, "abc" ends up applying size 10.
void FontToolbar::FontSizeEntered() {
    if (!ParseFontSize(cboFontSize->currentText())) {
        mEd.Ui().Tell(wlGetText(2115) + QLatin1Char('\n') + wlGetText(2116), wlGetText(2122),
                      Interaction::Icon::Warning);
        cboFontSize->setEditText(QStringLiteral("10"));
        cboFontSize->setFocus(Qt::OtherFocusReason);
    }
    if (mCanvas.IsTextBoxOpen())
        FormatSelection(kConvSize);
    else
        wlConvText(kConvSize);
}

void FontToolbar::showFrameFormat() {
    // A frame selected without the box open: its own font as the design names it (not the one
    // the system substitutes) and the style of its first run.
    const auto& frames = mEd.Document().Frames;
    int index = mEd.wlCurObj;
    // When the current frame is missing or not a text frame, the first selected text frame is
    // used. With none selected, the toolbar is left as it is.
    if (index < 0 || index >= int(frames.size()) || frames[size_t(index)].Type != kFrameText) {
        const std::vector<int> texts = SelectedTextFrames(mEd);
        if (texts.empty()) return;
        index = texts.front();
    }
    const FrameRecord& f = frames[size_t(index)];
    const QString& markup = f.Cont;
    TextStyle first = mCanvas.DefaultText;
    const qsizetype open = markup.indexOf(QLatin1String("{&"));
    // `end > open` also rejects a missing "{&" (both -1), so the canvas's default style is shown.
    const qsizetype end = open >= 0 ? CodeEnd(markup, open) : -1;
    if (end > open) first = TextStyle::FromHeader(markup.mid(open + 2, end - open - 2));
    FontToolbarState s;
    s.FontName = first.FontName;
    // A style with no positive size shows 10.
    s.SizeText = QString::number(first.FontSize > 0 ? first.FontSize : 10);
    s.Bold = first.Bold;
    s.Italic = first.Italic;
    s.Underline = first.Underline;
    s.StrikeOut = first.StrikeOut;
    s.Color = first.Color;
    // The markup's first character is the alignment digit: "2…" shows centre and "1…" right. A
    // non-digit gives -1, and -1 or an empty markup falls back to left.
    const int digit = markup.isEmpty() ? 0 : markup[0].digitValue();
    s.Align = digit == 1 || digit == 2 ? digit : 0;
    const int vertical = int(TextVerticalAlignment(f));
    showFormat(s, vertical);
    // The cache is filled here too, so the next `SyncFontToolbar` compares against what is
    // actually on display.
    FormatCache = s;
    mCacheVertical = vertical;
}

void FontToolbar::SyncFontToolbar() {
    if (!mCanvas.IsTextBoxOpen()) {
        showFrameFormat();
        return;
    }
    RtfInput* box = mCanvas.rtfInput;
    const QTextCursor c = box->textCursor();
    // With a selection, `first` is filled from the first fragment that overlaps it.
    QTextCharFormat first = c.hasSelection() ? QTextCharFormat() : box->currentCharFormat();
    // Emphasis over the selection: 1 or 0, or 2 where it mixes both.
    int states[4] = {-1, -1, -1, -1};
    // Each emphasis slot starts at -1, takes the first value seen, and turns to 2 once any
    // fragment disagrees. Bold text followed by plain text gives 2.
    auto take = [&states](const QTextCharFormat& f) {
        const bool on[4] = {f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                            f.fontStrikeOut()};
        for (int i = 0; i < 4; ++i)
            states[i] = states[i] < 0 ? int(on[i]) : states[i] == int(on[i]) ? states[i] : 2;
    };
    int align = -1;
    if (c.hasSelection()) {
        const int from = c.selectionStart(), to = c.selectionEnd();
        bool haveFirst = false;
        // Blocks are walked from the one holding the selection start to the last one starting at
        // or before its end. Differing alignments give 3, which `showFormat` leaves alone.
        for (QTextBlock b = box->document()->findBlock(from); b.isValid() && b.position() <= to;
             b = b.next()) {
            const int a = alignDigit(b.blockFormat().alignment());
            align = align < 0 ? a : align == a ? a : 3;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                // Fragments wholly before `from` or starting at or after `to` are outside the
                // selection.
                if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
                if (!haveFirst) first = frag.charFormat(), haveFirst = true;
                take(frag.charFormat());
            }
        }
    } else {
        take(first);
        align = alignDigit(c.blockFormat().alignment());
    }
    FontToolbarState s;
    const QStringList fam = first.fontFamilies().toStringList();
    // With no family list in the format, the family of the resolved font is shown.
    s.FontName = fam.isEmpty() ? first.font().family() : fam.first();
    const double zoom = mEd.State.Zoom > 0 ? mEd.State.Zoom : 1;
    // Box sizes are zoomed, so they are divided back and rounded: 18 points at zoom 1.5 shows as
    // 12. A zoom of zero or less counts as 1.
    s.SizeText = QString::number(std::lround(first.fontPointSize() / zoom));
    // A slot still at -1 (no overlapping fragment) shows as off.
    s.Bold = std::max(0, states[0]);
    s.Italic = std::max(0, states[1]);
    s.Underline = std::max(0, states[2]);
    s.StrikeOut = std::max(0, states[3]);
    s.Align = align;
    const int vertical =
        mCanvas.TextFrame() >= 0
            ? int(TextVerticalAlignment(mEd.Document().Frames[size_t(mCanvas.TextFrame())]))
            : 0;
    // Arrow keys held down do not redraw the toolbar while the format stays the same.
    if (s.FontName == FormatCache.FontName && s.SizeText == FormatCache.SizeText &&
        s.Bold == FormatCache.Bold && s.Italic == FormatCache.Italic &&
        s.Underline == FormatCache.Underline && s.StrikeOut == FormatCache.StrikeOut &&
        s.Align == FormatCache.Align && vertical == mCacheVertical)
        return;
    // Colour is not part of the cache comparison, so a colour-only change does not redraw the
    // toolbar.
    showFormat(s, vertical);
    FormatCache = s;
    mCacheVertical = vertical;
}

void FontToolbar::showFormat(const FontToolbarState& s, int verticalAlign) {
    // A font that is not installed still shows its name.
    const int at = cboFontName->findText(s.FontName);
    cboFontName->setPlaceholderText(at >= 0 ? QString() : s.FontName);
    cboFontName->setCurrentIndex(at);
    cboFontSize->setEditText(s.SizeText);
    setValue(QStringLiteral("keyBold"), s.Bold);
    setValue(QStringLiteral("keyItalic"), s.Italic);
    setValue(QStringLiteral("keyUnderLine"), s.Underline);
    setValue(QStringLiteral("keyStrikeThru"), s.StrikeOut);
    if (s.Align >= 0 && s.Align <= 2)  // mixed alignment leaves the buttons as they are
        for (int d = 0; d < 3; ++d) setValue(QString::fromLatin1(kAlign[d]), d == s.Align ? 1 : 0);
    // A vertical value of -1 clears all four buttons.
    for (int v = 0; v < 4; ++v)
        setValue(QString::fromLatin1(kVertical[v]), v == verticalAlign ? 1 : 0);
}
