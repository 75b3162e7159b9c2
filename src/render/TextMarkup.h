#pragma once
// The inline markup of a text frame's content: a paragraph alignment digit at the start and after
// every LF, style headers "{&name,size,BIUS,colour}", list-field references "{#name}" and serial
// codes "{$...}". Reading it into styled runs, and the whole-text style changes of the editor.

#include <QList>
#include <QString>

class FieldReader;
struct RenderState;

// One stretch of text in one style, with references already filled in.
struct TextRun {
    QString Text;
    QString FontName;
    double FontSize = 0;  // points at 100 % zoom
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    qint32 Color = 0;  // &H00BBGGRR
};

// The style written in a header.
struct TextStyle {
    QString FontName;
    double FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    qint32 Color = 0;

    bool operator==(const TextStyle&) const = default;
    // "{&name,size,letters,colour}"
    QString Header() const;
    // The inside of a header ("name,size,letters,colour"); unreadable parts keep their defaults.
    static TextStyle FromHeader(const QString& inside);
};

// Paragraph alignment digits.
enum class TextAlign { Left = 0, Right = 1, Center = 2 };

// Reads the markup into runs. Field references give the current record's value in a print pass or
// in the editor's data view, the bare field name otherwise; serial codes give the number at the
// pass's counter (0 outside a pass). Characters before the first header are not part of any run.
QList<TextRun> ParseMarkup(const QString& markup, const RenderState& state,
                           const FieldReader& fields);

// Index of the "}" that closes a header or field reference opened by the "{" at `open`: the first
// one from three characters after the "{"; -1 when there is none.
qsizetype CodeEnd(const QString& markup, qsizetype open);

// Style attributes that SetStyleField changes.
enum StyleField {
    kStyleFontName = 1,
    kStyleFontSize = 2,
    kStyleBold = 4,
    kStyleItalic = 8,
    kStyleUnderline = 16,
    kStyleStrikeOut = 32,
    kStyleColor = 64
};
// Changes one attribute in every header. Style letters are switched on by a non-zero number.
QString SetStyleField(const QString& markup, int field, const QString& value);
// Rewrites the alignment digit of every paragraph.
QString SetParagraphAlignment(const QString& markup, TextAlign align);
