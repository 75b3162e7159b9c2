/*
 * Applies the font toolbar's settings to whole text frames, and parses the typed size and angle.
 * Each command filters the selection to text frames and builds changed copies through
 * changeTextFrames. The copies are written back only after a single undo snapshot. A command that
 * changes nothing therefore leaves no undo step and the design unmarked.
 */
#include "editor/core/TextFormat.h"

#include "document/FrameFields.h"

#include "document/LabelDocument.h"
#include "editor/core/DesignEditor.h"
#include "render/TextMarkup.h"

#include <cmath>

std::optional<double> ParseFontSize(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The ok flag rejects text with trailing characters; NaN and infinity fail isfinite before the
    // range test.
    if (!ok || !std::isfinite(v) || v < 1 || v > kMaxFontSize) return std::nullopt;
    return v;
}

QString ConvertMarkup(const QString& markup, int toWhat, const FontToolbarState& s) {
    QString m = markup;
    if (toWhat & kConvAlign) m = SetParagraphAlignment(m, TextAlign(s.Align));
    const QString on = QStringLiteral("1"), off = QStringLiteral("0");
    // Any state other than 1 writes "0"; state 2 never reaches here because the calls below skip
    // it.
    auto flag = [&](int state) { return state == 1 ? on : off; };
    if (toWhat & kConvFontName) m = SetStyleField(m, kStyleFontName, s.FontName);
    if (toWhat & kConvSize) m = SetStyleField(m, kStyleFontSize, s.SizeText);
    // A mixed button leaves that attribute of each run as it is.
    if ((toWhat & kConvBold) && s.Bold != 2) m = SetStyleField(m, kStyleBold, flag(s.Bold));
    if ((toWhat & kConvItalic) && s.Italic != 2) m = SetStyleField(m, kStyleItalic, flag(s.Italic));
    if ((toWhat & kConvUnderline) && s.Underline != 2)
        m = SetStyleField(m, kStyleUnderline, flag(s.Underline));
    if ((toWhat & kConvStrikeOut) && s.StrikeOut != 2)
        m = SetStyleField(m, kStyleStrikeOut, flag(s.StrikeOut));
    if (toWhat & kConvColor) m = SetStyleField(m, kStyleColor, QString::number(s.Color));
    return m;
}

std::vector<int> SelectedTextFrames(const DesignEditor& ed) {
    std::vector<int> out;
    const auto& frames = ed.Document().Frames;
    // Indices outside the frame list are dropped along with non-text frames.
    for (int i : ed.SelectedFrames())
        if (i >= 0 && i < int(frames.size()) && frames[size_t(i)].Type == kFrameText)
            out.push_back(i);
    return out;
}

namespace {
// Applies `change` to each selected text frame after one undo snapshot, when any would change.
template <typename Change>
bool changeTextFrames(DesignEditor& ed, Change change) {
    auto& frames = ed.Document().Frames;
    std::vector<std::pair<int, FrameRecord>> changed;
    for (int i : SelectedTextFrames(ed)) {
        const FrameRecord& old = frames[size_t(i)];
        FrameRecord f = old;
        change(f);
        // Only the fields these commands can alter are compared; a frame that ends up identical is
        // left out.
        if (f.Cont != old.Cont || f.Tag != old.Tag || f.Tag3 != old.Tag3)
            changed.emplace_back(i, std::move(f));
    }
    if (changed.empty()) return false;
    // The snapshot comes before the writes, so undo restores the frames as they were.
    ed.mPreUndo(UndoStep::Font);
    for (auto& [i, f] : changed) frames[size_t(i)] = std::move(f);
    ed.Document().DesignChanged = true;
    return true;
}
}  // namespace

bool ConvertTextFrames(DesignEditor& ed, int toWhat, const FontToolbarState& state) {
    return changeTextFrames(ed, [&](FrameRecord& f) {
        if (!f.Cont.isEmpty()) f.Cont = ConvertMarkup(f.Cont, toWhat, state);
    });
}

bool SetVerticalAlignment(DesignEditor& ed, int align) {
    if (align < 0 || align > 3) return false;
    return changeTextFrames(
        ed, [&](FrameRecord& f) { SetTextVerticalAlignment(f, TextVerticalAlign(align)); });
}

std::optional<int> ParseAngle(const QString& answer) {
    const QString t = answer.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is no number counts as 0, as an empty answer does.
    if (!ok || !std::isfinite(v)) return 0;
    // Example: "359.6" rounds to 360 and becomes 0; "-1" gives nothing; "-0.4" rounds to zero and
    // passes.
    const double r = std::nearbyint(v);
    if (r < 0 || r > 360) return std::nullopt;
    return r == 360 ? 0 : int(r);
}

bool SetTextAngle(DesignEditor& ed, int angle) {
    // 360 is refused here, while ParseAngle already maps it to 0.
    if (angle < 0 || angle >= 360) return false;
    return changeTextFrames(ed, [&](FrameRecord& f) { SetTextRotation(f, angle); });
}
