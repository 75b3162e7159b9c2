#pragma once
// Commands of the font toolbar on whole text frames (no in-place editing open): restyling every
// style block, paragraph alignment, vertical alignment and angle. They act on the selected text
// frames only; other kinds keep their content.

#include <QString>

#include <optional>
#include <vector>

class DesignEditor;

// What the font toolbar shows. Emphasis states: 0 off, 1 on, 2 mixed.
struct FontToolbarState {
    QString FontName;
    QString SizeText = QStringLiteral("10");
    int Bold = 0, Italic = 0, Underline = 0, StrikeOut = 0;
    int Align = 0;     // 0 left, 1 right, 2 centre
    qint32 Color = 0;  // the carrier colour, decimal RGB as stored
};

// Bits of wlConvText.
enum ConvTextBits {
    kConvFontName = 1,
    kConvSize = 2,
    kConvBold = 4,
    kConvItalic = 8,
    kConvUnderline = 16,
    kConvStrikeOut = 32,
    kConvColor = 64,
    kConvAlign = 128,
    kConvAllButAlign = 127
};

// Largest font size accepted anywhere a size is typed, in points.
constexpr double kMaxFontSize = 1638;
// A typed font size: a number from 1 to kMaxFontSize points; nothing otherwise.
std::optional<double> ParseFontSize(const QString& text);

// One text frame's markup restyled by the bits of `toWhat`.
QString ConvertMarkup(const QString& markup, int toWhat, const FontToolbarState& state);

// The selected frames that are text frames (every selected one with a multi-selection, else the
// current one).
std::vector<int> SelectedTextFrames(const DesignEditor& ed);

// wlConvText: restyles the selected text frames; one undo snapshot, marks the design changed.
// False when no text frame is selected or nothing changed.
bool ConvertTextFrames(DesignEditor& ed, int toWhat, const FontToolbarState& state);
// Vertical alignment (`Tag3`, 0-3) of the selected text frames.
bool SetVerticalAlignment(DesignEditor& ed, int align);
// The rotate command's answer: empty gives 0, the number is rounded, 360 becomes 0; nothing for
// an answer above 360 or below 0 (the caller shows the message).
std::optional<int> ParseAngle(const QString& answer);
// `Tag` (angle) of the selected text frames.
bool SetTextAngle(DesignEditor& ed, int angle);
