// The design window's property commands: object edit by frame kind, the text properties dialog
// from the Format menu and the box's menu, and the default text font.

#include "editor/frmDesign.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "app/Units.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/core/TextProperties.h"
#include "editor/frmPropLine.h"
#include "editor/frmPropText.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>

namespace {

// Copies the combo box's items in order. The text dialog gets them so that it offers the same font
// names and sizes as the font toolbar.
QStringList entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// A name counts as installed if any font family matches it, ignoring case, or if Qt has
// substitutes registered for it.
bool fontInstalled(const QString& name) {
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive) ||
           !QFont::substitutes(name).isEmpty();
}

}  // namespace

// The work area's requests for the property dialogs, and the default text font of the settings.
void frmDesign::buildPropertyCommands() {
    // The work area's requests lead to the same two routines the Format menu uses. The default
    // text font is loaded here, once, while the commands are built.
    connect(picWork, &DesignCanvas::objectEditRequested, this, [this] { EditObject(); });
    connect(picWork, &DesignCanvas::textPropertiesRequested, this,
            [this](int page) { ShowTextProperties(page); });
    loadDefaultFont();
}

// Does nothing without a current frame. A text frame opens in-place editing, or keeps the box
// already open, and never gets a dialog. Every other kind is edited through a dialog on a copy.
// The copy goes back into the document, with an undo step, only when something changed. A
// cancelled dialog therefore leaves the frame untouched.
void frmDesign::EditObject() {
    DesignEditor& ed = *mEditor;
    if (!ed.HasCurrent()) return;
    const int index = ed.wlCurObj;
    const qint16 kind = mDoc.Frames[size_t(index)].Type;
    if (kind == kFrameText) {
        if (!picWork->IsTextBoxOpen()) picWork->StartTextEdit();
        return;
    }
    // The text in the box goes to its own frame before another frame changes.
    picWork->EndRtfInput();
    FrameDialogs* dialogs = ed.Dialogs();
    FrameRecord copy = mDoc.Frames[size_t(index)];
    bool changed = false;
    switch (kind) {
        case kFramePicture:
            // The picture dialog loads the picture and takes its own undo snapshot.
            ed.LoadPictures({index});
            break;
        case kFrameBarcode:
            // When there are no frame dialogs, nothing changes.
            changed = dialogs && dialogs->GetBarCode(copy);
            break;
        case kFramePostCode: {
            // An empty result, which is also what a missing dialog gives, or an unchanged content
            // counts as no change.
            const QString content = dialogs ? dialogs->EditPostCode(copy.Cont) : QString();
            changed = !content.isEmpty() && content != copy.Cont;
            if (changed) copy.Cont = content;
            break;
        }
        case kFrameRect:
        case kFrameRoundRect:
        case kFrameEllipse:
        case kFrameLine: {
            // The dialog edits these values in place and returns false on cancel. The style value
            // means the direction for a line and the shape style for the other kinds. The ratio is
            // written back only for rounded rectangles.
            int style = copy.Tag, width = PenWidth(copy), pen = PenStyleOf(copy);
            qint32 line = copy.ColorB, fill = copy.ColorF;
            QString ratio = copy.Cont;
            frmPropLine dlg(mUi, ChooseColorBelow, this);
            if (!dlg.wlProperty(kind, style, width, pen, line, fill, ratio)) break;
            if (kind == kFrameLine)
                SetLineDirection(copy, LineDirection(style));
            else
                SetShapeStyle(copy, ShapeStyle(style));
            SetPenWidth(copy, width);
            SetPenStyle(copy, PenStyle(pen));
            copy.ColorB = line;
            copy.ColorF = fill;
            if (kind == kFrameRoundRect) copy.Cont = ratio;
            changed = true;
            break;
        }
        default:
            break;
    }
    // The frame list may have changed under a dialog only through this window; check anyway.
    if (changed && index < int(mDoc.Frames.size()) && mDoc.Frames[size_t(index)].Type == kind) {
        // The undo snapshot is taken before the assignment, so it holds the frame as it was.
        ed.mPreUndo(UndoStep::Properties);
        mDoc.Frames[size_t(index)] = std::move(copy);
        mDoc.DesignChanged = true;
    }
    // Repainting and refreshing the property bar happen even when nothing changed, since a picture
    // may have been loaded.
    picWork->wlPaintObj(-1, true);
    tbProperty->ShowPropertyBar();
    RefreshEditCommands();
}

// Works on the frame in the open text box, or else on the current frame. It returns if the index
// is out of range or the frame is not text. Angle, wrap and vertical alignment always come from
// the frame. The font comes from the box's current format when the box is open, and otherwise from
// the defaults overlaid by the frame's markup.
void frmDesign::ShowTextProperties(int page) {
    DesignEditor& ed = *mEditor;
    const bool open = picWork->IsTextBoxOpen();
    const int index = open ? picWork->TextFrame() : ed.wlCurObj;
    if (index < 0 || index >= int(mDoc.Frames.size())) return;
    if (mDoc.Frames[size_t(index)].Type != kFrameText) return;
    const FrameRecord& f = mDoc.Frames[size_t(index)];
    RtfInput* box = picWork->rtfInput;

    TextProperties start;
    start.Angle = TextRotation(f);
    start.Wrap = TextWraps(f);
    start.VAlign = TextVerticalAlignment(f);
    if (open) {
        box->KeepOnFocusLoss = false;
        tbFont->SyncFontToolbar();
        const FontToolbarState& s = tbFont->FormatCache;
        start.FontName = s.FontName;
        start.SizeText = s.SizeText;
        start.Bold = s.Bold;
        start.Italic = s.Italic;
        start.Underline = s.Underline;
        start.StrikeOut = s.StrikeOut;
        // An alignment outside 0 to 2 is passed to the dialog as -1.
        start.Align = s.Align >= 0 && s.Align <= 2 ? s.Align : -1;
        start.Color = ColorToStored(box->currentCharFormat().foreground().color());
    } else {
        // From the frame's own markup; an empty text shows the default font.
        const TextStyle& d = picWork->DefaultText;
        start.FontName = d.FontName;
        start.SizeText = QString::number(d.FontSize);
        start.Bold = d.Bold;
        start.Italic = d.Italic;
        start.Underline = d.Underline;
        start.StrikeOut = d.StrikeOut;
        start.Color = d.Color;
        start = TextPropertiesOfMarkup(f.Cont, start);
    }

    frmPropText dlg(mUi, entries(tbFont->cboFontName), entries(tbFont->cboFontSize), this);
    TextProperties result = start;
    const QString pages = dlg.wlFontStyleMod(page, result);
    // The dialog returns one character per page, and a page not marked '1' drops its changes. With
    // "010", only the angle survives. pages must have at least three characters.
    int bits = ChangedTextProperties(start, result);
    if (pages[0] != QLatin1Char('1')) bits &= ~(int(kConvAlign) | kPropWrap | kPropVAlign);
    if (pages[1] != QLatin1Char('1')) bits &= ~kPropAngle;
    if (pages[2] != QLatin1Char('1')) bits &= ~kConvAllButAlign;

    // With no box open, the changes go through ApplyTextProperties, with a repaint only if it
    // reports a change. The toolbar then carries the new format.
    if (!open) {
        if (ApplyTextProperties(ed, result, bits)) picWork->wlPaintObj(-1, true);
        tbFont->CarryFormat(ToolbarStateOf(result), bits);
        return;
    }
    // The box's selection takes the font and alignment; the frame its angle, wrap and vertical
    // alignment.
    QTextCharFormat cf;
    if (bits & kConvFontName) cf.setFontFamilies({result.FontName});
    // The box shows text at the current zoom, so the size is scaled. "12" at zoom 1.5 becomes 18
    // points, and an unparsable size counts as 10.
    if (bits & kConvSize)
        cf.setFontPointSize(ParseFontSize(result.SizeText).value_or(10) * ed.State.Zoom);
    if (bits & kConvBold) cf.setFontWeight(result.Bold == 1 ? QFont::Bold : QFont::Normal);
    if (bits & kConvItalic) cf.setFontItalic(result.Italic == 1);
    if (bits & kConvUnderline) cf.setFontUnderline(result.Underline == 1);
    if (bits & kConvStrikeOut) cf.setFontStrikeOut(result.StrikeOut == 1);
    if (bits & kConvColor) cf.setForeground(StoredToColor(result.Color));
    if (!cf.properties().isEmpty()) box->mergeCurrentCharFormat(cf);
    // 0 gives left, 2 gives centre, and any other value, including 1, gives right.
    if (bits & kConvAlign)
        box->setAlignment(result.Align == 0   ? Qt::AlignLeft
                          : result.Align == 2 ? Qt::AlignHCenter
                                              : Qt::AlignRight);
    FrameRecord& edited = mDoc.Frames[size_t(index)];
    if (bits & kPropWrap) SetTextWraps(edited, result.Wrap);
    if (bits & kPropAngle) SetTextRotation(edited, result.Angle);
    if (bits & kPropVAlign) SetTextVerticalAlignment(edited, TextVerticalAlign(result.VAlign));
    // Any surviving change marks the design as changed. Focus then returns to the box so editing
    // can go on, and the toolbar is synced again.
    if (bits) mDoc.DesignChanged = true;
    box->setFocus(Qt::OtherFocusReason);
    tbFont->SyncFontToolbar();
}

// A stored name is used only if it is installed; otherwise message 9001 is used, or the fixed name
// when that message is empty. A size outside 1 to kMaxFontSize becomes 12. Style bits 2, 4, 8 and
// 16 are bold, italic, underline and strike-out, so a style of 6 gives bold italic. The colour
// keeps only its low 24 bits.
void frmDesign::loadDefaultFont() {
    const Settings::ViewFont stored = Settings::ViewFont::Load(mSettings);
    TextStyle& d = picWork->DefaultText;
    const QString fallback = wlGetText(9001).isEmpty() ? QStringLiteral("바탕체") : wlGetText(9001);
    d.FontName = fontInstalled(stored.name) ? stored.name : fallback;
    d.FontSize = stored.size >= 1 && stored.size <= kMaxFontSize ? stored.size : 12;
    d.Bold = stored.style & 2;
    d.Italic = stored.style & 4;
    d.Underline = stored.style & 8;
    d.StrikeOut = stored.style & 16;
    d.Color = stored.color & 0xFFFFFF;
}

// The dialog title is message 1030 with its dots removed. On cancel, nothing changes. Otherwise
// the box document's default font is rebuilt at the current zoom, so new text in the box matches
// the choice.
void frmDesign::ChooseDefaultFont() {
    TextStyle& d = picWork->DefaultText;
    Interaction::FontChoice font;
    font.name = d.FontName;
    font.size = d.FontSize;
    font.bold = d.Bold;
    font.italic = d.Italic;
    font.underline = d.Underline;
    font.strikeOut = d.StrikeOut;
    font.color = StoredToColor(d.Color);
    QString title = wlGetText(1030);
    title.remove(QLatin1Char('.'));
    if (!mUi.ChooseFont(font, title)) return;
    d.FontName = font.name;
    // Whole points, within the sizes every size box accepts.
    d.FontSize = std::clamp<double>(RoundHalfEven(font.size), 1, kMaxFontSize);
    d.Bold = font.bold;
    d.Italic = font.italic;
    d.Underline = font.underline;
    d.StrikeOut = font.strikeOut;
    d.Color = ColorToStored(font.color);
    QFont base(d.FontName);
    base.setPointSizeF(d.FontSize * mEditor->State.Zoom);
    base.setBold(d.Bold);
    base.setItalic(d.Italic);
    base.setUnderline(d.Underline);
    base.setStrikeOut(d.StrikeOut);
    picWork->rtfInput->document()->setDefaultFont(base);
}

// Encodes the default font with the same style bits that loadDefaultFont decodes, so a saved
// setting reads back as the same style.
Settings::ViewFont frmDesign::DefaultFontSetting() const {
    const TextStyle& d = picWork->DefaultText;
    Settings::ViewFont f;
    f.name = d.FontName;
    f.size = int(d.FontSize);
    f.style =
        (d.Bold ? 2 : 0) | (d.Italic ? 4 : 0) | (d.Underline ? 8 : 0) | (d.StrikeOut ? 16 : 0);
    f.color = d.Color;
    return f;
}
