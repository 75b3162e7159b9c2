#pragma once
// The values the text properties dialog shows and changes: paragraph alignment, wrap, vertical
// alignment, angle and the font of the text. Read from a frame's markup, and applied to the
// selected text frames change by change, so that what the user left alone stays as it was.

#include "editor/core/TextFormat.h"

#include <QString>

class DesignEditor;

struct TextProperties {
    int Align = 0;  // 0 left, 1 right, 2 centre; -1 mixed
    bool Wrap = false;
    int VAlign = 0;  // 0 top, 1 middle, 2 bottom, 3 both
    int Angle = 0;
    QString FontName;                                        // empty: mixed
    QString SizeText;                                        // empty: mixed
    int Bold = 0, Italic = 0, Underline = 0, StrikeOut = 0;  // 0 off, 1 on, 2 mixed
    qint32 Color = 0;
    bool ColorMixed = false;
};

// Bits of the changes, beyond the wlConvText bits (font name ... alignment).
enum TextPropertyBits { kPropWrap = 256, kPropAngle = 512, kPropVAlign = 1024 };

// The font and alignment of a markup: every style header and paragraph compared, mixed values
// marked as such. An empty markup gives `fallback`'s font.
TextProperties TextPropertiesOfMarkup(const QString& markup, const TextProperties& fallback);

// The bits of the values that differ between `before` and `after`.
int ChangedTextProperties(const TextProperties& before, const TextProperties& after);

// Applies the values of `bits` to the selected text frames after one undo snapshot; marks the
// design changed. False when nothing changed.
bool ApplyTextProperties(DesignEditor& ed, const TextProperties& p, int bits);

// The toolbar state that carries `p`'s font and alignment.
FontToolbarState ToolbarStateOf(const TextProperties& p);
