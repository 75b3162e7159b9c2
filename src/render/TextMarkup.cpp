/*
 * Reads and edits text-frame markup. Style headers "{&font,size,letters,color}" open runs, "{#…}"
 * field codes and "{$…}" serial codes expand into the current run, and plain characters are
 * appended to it. ParseMarkup walks the text once to build the runs. SetStyleField rewrites one
 * field in every header, and SetParagraphAlignment replaces each paragraph's first character.
 * CodeEnd gives headers and field codes the same closing-brace rule.
 */
#include "render/TextMarkup.h"

#include "app/Units.h"
#include "render/FieldReader.h"
#include "render/NumberText.h"
#include "render/RenderState.h"
#include "render/SerialNumber.h"

#include <QStringList>

#include <cmath>

namespace {

// Fixed order, capital for on: bold with underline gives "BiUs".
QString styleLetters(const TextStyle& s) {
    QString l;
    l += s.Bold ? u'B' : u'b';
    l += s.Italic ? u'I' : u'i';
    l += s.Underline ? u'U' : u'u';
    l += s.StrikeOut ? u'S' : u's';
    return l;
}

}  // namespace

QString TextStyle::Header() const {
    return QStringLiteral("{&") + FontName + u',' + ShortestNumberText(FontSize) + u',' +
           styleLetters(*this) + u',' + QString::number(Color) + u'}';
}

// Missing or unreadable fields keep TextStyle's defaults. Letters are read by position, so a short
// group or any character other than the capital means off. The colour must be below 2^31 in
// magnitude to fit an int after rounding.
TextStyle TextStyle::FromHeader(const QString& inside) {
    TextStyle s;
    const QStringList e = inside.split(QLatin1Char(','));
    if (e.size() > 0) s.FontName = e[0];
    if (e.size() > 1)
        if (const auto v = ParseNumber(e[1]); v && std::isfinite(*v)) s.FontSize = *v;
    if (e.size() > 2) {
        const QString& l = e[2];
        s.Bold = l.size() > 0 && l[0] == u'B';
        s.Italic = l.size() > 1 && l[1] == u'I';
        s.Underline = l.size() > 2 && l[2] == u'U';
        s.StrikeOut = l.size() > 3 && l[3] == u'S';
    }
    if (e.size() > 3)
        if (const auto v = ParseNumber(e[3]); v && std::isfinite(*v) && std::abs(*v) < 2147483648.0)
            s.Color = RoundHalfEven(*v);
    return s;
}

// The search starts one past the code's first inside character, so in "{&}x}" the code ends at the
// second brace. Gives −1 when fewer than three characters remain or no brace follows.
qsizetype CodeEnd(const QString& markup, qsizetype open) {
    return open + 3 <= markup.size() ? markup.indexOf(QLatin1Char('}'), open + 3) : -1;
}

QList<TextRun> ParseMarkup(const QString& markup, const RenderState& state,
                           const FieldReader& fields) {
    QList<TextRun> runs;
    const qsizetype n = markup.size();
    // The alignment digit of the paragraph being read: line breaks inside a field value keep it,
    // so the painter's "digit after LF" rule does not swallow the value's next character.
    QChar paragraphDigit = n > 0 ? markup[0] : QChar(u'0');
    bool digitNext = false;
    // Text before the first header has no run to join and is dropped. In "0{&…}Hi" the leading
    // digit goes, while digits after LF stay in the run text.
    auto append = [&](const QString& text) {
        if (!runs.isEmpty()) runs.last().Text += text;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = markup[i];
        const QChar next = i + 1 < n ? markup[i + 1] : QChar();
        if (c == u'{' && (next == u'&' || next == u'#')) {
            qsizetype end = CodeEnd(markup, i);
            if (end < 0) end = n;  // an unclosed code runs to the end of the text
            const QString inside = markup.mid(i + 2, end - i - 2);
            if (next == u'&') {
                const TextStyle s = TextStyle::FromHeader(inside);
                runs.append(TextRun{{},
                                    s.FontName,
                                    s.FontSize,
                                    s.Bold,
                                    s.Italic,
                                    s.Underline,
                                    s.StrikeOut,
                                    s.Color});
            } else if (state.MergeMode || state.DataView) {
                if (const auto value = fields.Text(inside)) {
                    QString v = *value;
                    // A line break of any system (CR LF, LF, a lone CR) starts a line.
                    v.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    v.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                    // The value "a\r\nb" in a paragraph starting with '1' becomes "a\n1b", so the
                    // character taken after LF is the paragraph's digit.
                    v.replace(QLatin1Char('\n'), QStringLiteral("\n") + paragraphDigit);
                    append(v);
                }
            } else {
                append(inside);
            }
            i = end + 1;
            continue;
        }
        if (c == u'{' && next == u'$') {
            // Unlike CodeEnd, the search starts right after "{$", so "{$}" gives an empty code. An
            // unreadable code shows its inside text, and outside merge mode the counter is 0,
            // which gives the start value.
            qsizetype end = markup.indexOf(QLatin1Char('}'), i + 2);
            if (end < 0) end = n;
            const QString code = markup.mid(i + 2, end - i - 2);
            append(
                FormatSerialNumber(code, state.MergeMode ? state.SerialCounter : 0).value_or(code));
            i = end + 1;
            continue;
        }
        // The character after LF is recorded as the paragraph digit and is still appended to the
        // run.
        if (digitNext) {
            paragraphDigit = c;
            digitNext = false;
        }
        if (c == u'\n') digitNext = true;
        append(QString(c));
        ++i;
    }
    return runs;
}

// Complete "{&" headers are rewritten and all other text is copied unchanged. Missing fields are
// padded as empty name, "0" size, "bius" and "0" colour, so "{&Arial}" with kStyleBold and value
// "1" becomes "{&Arial,0,Bius,0}".
QString SetStyleField(const QString& markup, int field, const QString& value) {
    QString out;
    out.reserve(markup.size());
    qsizetype i = 0;
    while (i < markup.size()) {
        const qsizetype open = markup.indexOf(QStringLiteral("{&"), i);
        const qsizetype end = open < 0 ? -1 : CodeEnd(markup, open);
        if (open < 0 || end < 0) {
            out += QStringView(markup).mid(i);
            break;
        }
        out += QStringView(markup).mid(i, open + 2 - i);
        QStringList e = markup.mid(open + 2, end - open - 2).split(QLatin1Char(','));
        while (e.size() < 4)
            e << (e.size() == 2   ? QStringLiteral("bius")
                  : e.size() == 0 ? QString()
                                  : QStringLiteral("0"));
        auto setLetter = [&](int at, QChar on, QChar off) {
            QString& l = e[2];
            while (l.size() < 4) l += QStringLiteral("bius")[l.size()];
            l[at] = LeadingNumber(value) != 0 ? on : off;
        };
        switch (field) {
            case kStyleFontName:
                e[0] = value;
                break;
            case kStyleFontSize:
                e[1] = value;
                break;
            case kStyleBold:
                setLetter(0, u'B', u'b');
                break;
            case kStyleItalic:
                setLetter(1, u'I', u'i');
                break;
            case kStyleUnderline:
                setLetter(2, u'U', u'u');
                break;
            case kStyleStrikeOut:
                setLetter(3, u'S', u's');
                break;
            case kStyleColor:
                e[3] = value;
                break;
            default:
                break;
        }
        out += e.join(QLatin1Char(','));
        out += u'}';
        i = end + 1;
    }
    return out;
}

QString SetParagraphAlignment(const QString& markup, TextAlign align) {
    // The digit is '0' plus the alignment, and empty paragraphs get none. With alignment 2,
    // "0ab\n0cd" becomes "2ab\n2cd".
    const QChar digit = QChar(u'0' + int(align));
    QStringList paragraphs = markup.split(QLatin1Char('\n'));
    for (QString& p : paragraphs)
        if (!p.isEmpty()) p[0] = digit;
    return paragraphs.join(QLatin1Char('\n'));
}
