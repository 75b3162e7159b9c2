/*
 * Converts between the editor's rich-text document and a flat markup. The markup holds an
 * alignment digit (0 left, 1 right, 2 centred), a style header wherever the style changes, the
 * text, and CR LF plus the next paragraph's digit between paragraphs. RichTextToMarkup walks
 * blocks and fragments through MarkupWriter. MarkupToRichText rebuilds the document with one
 * cursor, reading headers back from "{&" codes. Font sizes are stored unzoomed: styleOf divides by
 * zoom and formatOf multiplies by it.
 */
#include "render/RichTextMarkup.h"

#include "app/Units.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QChar alignmentDigit(const QTextBlockFormat& f) {
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Right is tested before centre; justified or any other alignment falls back to 0.
    if (a & Qt::AlignRight) return u'1';
    if (a & Qt::AlignHCenter) return u'2';
    return u'0';
}

Qt::Alignment alignmentOf(QChar digit) {
    if (digit == u'1') return Qt::AlignRight;
    if (digit == u'2') return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

TextStyle styleOf(const QTextCharFormat& f, const QTextDocument& doc, double zoom) {
    const QFont font = f.font().resolve(doc.defaultFont());
    TextStyle s;
    const QStringList families = font.families();
    s.FontName = families.isEmpty() ? font.family() : families.first();
    // The editor shows text zoomed: 15 pt at zoom 1.5 is stored as 10.
    s.FontSize = font.pointSizeF() / zoom;
    s.Bold = font.bold();
    s.Italic = font.italic();
    s.Underline = font.underline();
    s.StrikeOut = font.strikeOut();
    // Without an explicit text colour the stored colour is 0.
    s.Color =
        f.hasProperty(QTextFormat::ForegroundBrush) ? RgbValueFromColor(f.foreground().color()) : 0;
    // Headers write sizes in their shortest form; compare what will be written.
    s.FontSize = QString::number(s.FontSize, 'g', 7).toDouble();
    return s;
}

QTextCharFormat formatOf(const TextStyle& s, double zoom) {
    QTextCharFormat f;
    if (!s.FontName.isEmpty()) f.setFontFamilies({s.FontName});
    // Sizes below 1 point are raised to 1 before zooming.
    f.setFontPointSize(std::max(s.FontSize, 1.0) * zoom);
    f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.Italic);
    f.setFontUnderline(s.Underline);
    f.setFontStrikeOut(s.StrikeOut);
    f.setForeground(ColorFromRgbValue(s.Color));
    return f;
}

// Writes a header only before a character whose style differs from the last one written, and never
// inside a "{…}" code. A code's characters therefore stay together, and a style change inside one
// waits for the first character after '}'.
class MarkupWriter {
public:
    void Add(QChar c, const TextStyle& style) {
        if (!mInCode && (!mHasStyle || style != mStyle)) {
            mOut += style.Header();
            mStyle = style;
            mHasStyle = true;
        }
        mOut += c;
        if (c == u'{')
            mInCode = true;
        else if (c == u'}')
            mInCode = false;
    }
    void AddDigit(QChar digit) { mOut += digit; }
    QString mOut;

private:
    TextStyle mStyle;
    bool mHasStyle = false;
    bool mInCode = false;
};

}  // namespace

// Used for an empty document: the cursor's alignment and typing style, with no text.
QString EmptyRichTextToMarkup(const QTextCursor& box, double zoom) {
    const QTextDocument& doc = *box.document();
    return QString(alignmentDigit(box.blockFormat())) +
           styleOf(box.charFormat(), doc, zoom).Header();
}

QString RichTextToMarkup(const QTextCursor& box, double zoom) {
    const QTextDocument& doc = *box.document();
    if (doc.isEmpty()) return EmptyRichTextToMarkup(box, zoom);
    MarkupWriter w;
    QTextBlock block = doc.begin();
    w.AddDigit(alignmentDigit(block.blockFormat()));
    for (; block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const TextStyle style = styleOf(frag.charFormat(), doc, zoom);
            const QString text = frag.text();
            for (QChar c : text) {
                // Embedded objects have no markup form and are dropped.
                if (c == QChar::ObjectReplacementCharacter) continue;
                if (c == QChar::LineSeparator) {
                    // A soft line break becomes a paragraph break of the same alignment.
                    w.Add(u'\r', style);
                    w.Add(u'\n', style);
                    w.AddDigit(alignmentDigit(block.blockFormat()));
                    continue;
                }
                w.Add(c, style);
            }
        }
        const QTextBlock next = block.next();
        // No break follows the last paragraph.
        if (!next.isValid()) break;
        // The paragraph break carries the style the next paragraph was started with.
        const TextStyle style = styleOf(next.charFormat(), doc, zoom);
        w.Add(u'\r', style);
        w.Add(u'\n', style);
        w.AddDigit(alignmentDigit(next.blockFormat()));
    }
    return w.mOut;
}

void MarkupToRichText(const QString& markup, QTextCursor& box, const TextStyle& defaultStyle,
                      double zoom) {
    QTextDocument& doc = *box.document();
    // The document is cleared and the cursor replaced, so the caller's cursor ends up on the
    // rebuilt document.
    doc.clear();
    box = QTextCursor(&doc);
    QTextBlockFormat block;
    // Empty markup gives one left-aligned empty paragraph whose block and typing style are the
    // default style.
    if (markup.isEmpty()) {
        block.setAlignment(Qt::AlignLeft);
        box.setBlockFormat(block);
        box.setBlockCharFormat(formatOf(defaultStyle, zoom));
        box.setCharFormat(formatOf(defaultStyle, zoom));
        return;
    }
    block.setAlignment(alignmentOf(markup[0]));
    box.setBlockFormat(block);
    QTextCharFormat current = formatOf(defaultStyle, zoom);
    box.setBlockCharFormat(current);
    QString pending;  // text of one style, inserted in one go
    auto flush = [&] {
        if (!pending.isEmpty()) box.insertText(pending, current);
        pending.clear();
    };
    const qsizetype n = markup.size();
    qsizetype i = 1;
    while (i < n) {
        const QChar c = markup[i];
        // Only "{&" opens a style header; any other '{' is kept as text. A header with no closing
        // code takes the rest of the markup.
        if (c == u'{' && i + 1 < n && markup[i + 1] == u'&') {
            qsizetype end = CodeEnd(markup, i);
            if (end < 0) end = n;
            flush();
            current = formatOf(TextStyle::FromHeader(markup.mid(i + 2, end - i - 2)), zoom);
            i = end + 1;
            continue;
        }
        if (c == u'\r') {  // part of the CR LF between paragraphs
            ++i;
            continue;
        }
        if (c == u'\n') {
            flush();
            QTextBlockFormat nextBlock;
            // A '\n' as the last character gives a left-aligned paragraph, and i += 2 then ends
            // the loop.
            nextBlock.setAlignment(i + 1 < n ? alignmentOf(markup[i + 1]) : Qt::AlignLeft);
            box.insertBlock(nextBlock, current);
            i += 2;  // the next paragraph's alignment digit
            continue;
        }
        pending += c;
        ++i;
    }
    flush();
    // Text typed next continues in the last style read.
    box.setCharFormat(current);
}
