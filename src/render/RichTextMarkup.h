#pragma once
// Conversions between a text frame's markup and the rich-text editing box (a QTextDocument, as a
// QTextEdit holds it). The box shows text at the zoomed size; markup keeps sizes at 100 %.

#include "render/TextMarkup.h"

#include <QString>

class QTextCursor;

// The box's text as markup: the first paragraph's alignment digit, a header wherever the style
// changes (never inside a code in braces, so typed codes stay whole), CR LF and the next
// paragraph's digit between paragraphs. An empty box gives EmptyRichTextToMarkup.
// `box` is the box's cursor: its document is the text, its character format the typing style.
QString RichTextToMarkup(const QTextCursor& box, double zoom);
// The markup of an empty text: alignment digit and one header of the box's current style.
QString EmptyRichTextToMarkup(const QTextCursor& box, double zoom);
// Fills the box from markup; an empty markup leaves the box empty in `defaultStyle`, left-aligned.
// The cursor ends after the text.
void MarkupToRichText(const QString& markup, QTextCursor& box, const TextStyle& defaultStyle,
                      double zoom);
