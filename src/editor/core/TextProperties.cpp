/*
 * Reads the toolbar state for a text frame's markup, finds which settings differ between two such
 * states, and writes only those to the selected text frames. TextPropertiesOfMarkup folds every
 * style block and paragraph line into one value per setting, marking disagreement as mixed.
 * ChangedTextProperties turns the difference into bits. ApplyTextProperties passes the markup bits
 * to ConvertMarkup and applies wrap, angle and vertical alignment itself, under one undo step.
 */
#include "editor/core/TextProperties.h"

#include "document/FrameFields.h"

#include "document/LabelDocument.h"
#include "editor/core/DesignEditor.h"
#include "render/TextMarkup.h"

namespace {

template <typename T>
void merge(T& into, const T& value, bool& first, bool& mixed) {
    // After the first value, a differing one only sets mixed; into keeps the first value.
    if (first)
        into = value;
    else if (into != value)
        mixed = true;
}

int mergeState(int state, bool on, bool first) {
    if (first) return on ? 1 : 0;
    // Once the state is 2 it stays 2, since int(on) is never 2. Example: bold on, off, on gives 1,
    // 2, 2.
    return state == int(on) ? state : 2;
}

}  // namespace

TextProperties TextPropertiesOfMarkup(const QString& markup, const TextProperties& fallback) {
    TextProperties p = fallback;
    if (markup.isEmpty()) return p;
    // Paragraph alignment digits: at the start and after every line feed.
    int align = -2;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        // Only the character at the start and after each line feed counts; any other character or
        // digit counts as 0.
        if (i != 0 && markup[i - 1] != QLatin1Char('\n')) continue;
        const int d = markup[i].digitValue();
        const int a = d == 1 || d == 2 ? d : 0;
        // -2 means no line seen yet and -1 that lines disagree; once -1, no later line can change
        // it.
        align = align == -2 ? a : align == a ? a : -1;
    }
    p.Align = align == -2 ? 0 : align;
    bool first = true, nameMixed = false, sizeMixed = false, colorMixed = false;
    for (qsizetype i = markup.indexOf(QLatin1String("{&")); i >= 0;
         i = markup.indexOf(QLatin1String("{&"), i + 1)) {
        const qsizetype end = CodeEnd(markup, i);
        // An unclosed block ends the scan; blocks read so far still count, and with none the
        // fallback's values stay.
        if (end < 0) break;
        const TextStyle s = TextStyle::FromHeader(markup.mid(i + 2, end - i - 2));
        merge(p.FontName, s.FontName, first, nameMixed);
        const QString size = QString::number(s.FontSize);
        merge(p.SizeText, size, first, sizeMixed);
        merge(p.Color, s.Color, first, colorMixed);
        p.Bold = mergeState(p.Bold, s.Bold, first);
        p.Italic = mergeState(p.Italic, s.Italic, first);
        p.Underline = mergeState(p.Underline, s.Underline, first);
        p.StrikeOut = mergeState(p.StrikeOut, s.StrikeOut, first);
        first = false;
        i = end;
    }
    if (nameMixed) p.FontName.clear();
    if (sizeMixed) p.SizeText.clear();
    p.ColorMixed = colorMixed;
    return p;
}

int ChangedTextProperties(const TextProperties& a, const TextProperties& b) {
    int bits = 0;
    // An empty name or size, and state 2, stand for mixed values in b, which have nothing to
    // apply.
    if (b.FontName != a.FontName && !b.FontName.isEmpty()) bits |= kConvFontName;
    if (b.SizeText != a.SizeText && !b.SizeText.isEmpty()) bits |= kConvSize;
    if (b.Bold != a.Bold && b.Bold != 2) bits |= kConvBold;
    if (b.Italic != a.Italic && b.Italic != 2) bits |= kConvItalic;
    if (b.Underline != a.Underline && b.Underline != 2) bits |= kConvUnderline;
    if (b.StrikeOut != a.StrikeOut && b.StrikeOut != 2) bits |= kConvStrikeOut;
    // A mixed old colour also sets the bit, so picking the colour already shown still unifies the
    // runs.
    if ((b.Color != a.Color || a.ColorMixed) && !b.ColorMixed) bits |= kConvColor;
    if (b.Align != a.Align && b.Align >= 0) bits |= kConvAlign;
    if (b.Wrap != a.Wrap) bits |= kPropWrap;
    if (b.Angle != a.Angle) bits |= kPropAngle;
    if (b.VAlign != a.VAlign) bits |= kPropVAlign;
    return bits;
}

FontToolbarState ToolbarStateOf(const TextProperties& p) {
    FontToolbarState s;
    s.FontName = p.FontName;
    s.SizeText = p.SizeText;
    s.Bold = p.Bold;
    s.Italic = p.Italic;
    s.Underline = p.Underline;
    s.StrikeOut = p.StrikeOut;
    s.Align = p.Align < 0 ? 0 : p.Align;
    s.Color = p.Color;
    return s;
}

bool ApplyTextProperties(DesignEditor& ed, const TextProperties& p, int bits) {
    if (bits == 0) return false;
    auto& frames = ed.Document().Frames;
    const FontToolbarState state = ToolbarStateOf(p);
    std::vector<std::pair<int, FrameRecord>> changed;
    for (int i : SelectedTextFrames(ed)) {
        const FrameRecord& old = frames[size_t(i)];
        FrameRecord f = old;
        if (!f.Cont.isEmpty())
            f.Cont = ConvertMarkup(f.Cont, bits & (kConvAllButAlign | kConvAlign), state);
        if (bits & kPropWrap) SetTextWraps(f, p.Wrap);
        if (bits & kPropAngle) SetTextRotation(f, p.Angle);
        if (bits & kPropVAlign) SetTextVerticalAlignment(f, TextVerticalAlign(p.VAlign));
        // Unlike changeTextFrames, this comparison also includes Tag2.
        if (f.Cont != old.Cont || f.Tag != old.Tag || f.Tag2 != old.Tag2 || f.Tag3 != old.Tag3)
            changed.emplace_back(i, std::move(f));
    }
    if (changed.empty()) return false;
    ed.mPreUndo(UndoStep::TextProperties);
    for (auto& [i, f] : changed) frames[size_t(i)] = std::move(f);
    ed.Document().DesignChanged = true;
    return true;
}
