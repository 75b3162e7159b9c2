/*
 * Checks the markup stored in text frames and its conversion to and from a Qt rich-text box. A
 * text is a set of CR LF paragraphs, each beginning with an alignment digit (0 left, 1 right, 2
 * centre). Within a paragraph, {&font,size,styles,colour} headers start runs, {#name} marks a
 * field reference and {$code} a serial code. ParseMarkup turns markup into TextRuns for a given
 * RenderState and FieldReader, and SetStyleField and SetParagraphAlignment rewrite headers and
 * digits in place. MarkupToRichText fills a QTextDocument at a zoom, and RichTextToMarkup reads it
 * back.
 */
#include "render/FieldReader.h"
#include "render/RenderState.h"
#include "render/RichTextMarkup.h"
#include "render/TextMarkup.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const FieldReader kNoRecord;

// Joining run texts with '|' lets one comparison check both the text and where the runs split.
QString texts(const QList<TextRun>& runs) {
    QStringList t;
    for (const TextRun& r : runs) t << r.Text;
    return t.join(QLatin1Char('|'));
}

}  // namespace

TEST(ParseMarkup, HeadersMakeRuns) {
    // A capital in the style field turns that style on, in the order bold, italic, underline,
    // strike-out, so BIuS means bold, italic and strike-out.
    const auto runs =
        ParseMarkup(QStringLiteral("1{&Arial,10.5,BIuS,255}AB{&굴림,9,bius,16711680}가{x}"),
                    RenderState(), kNoRecord);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].Text, QStringLiteral("AB"));  // the alignment digit is in no run
    EXPECT_EQ(runs[0].FontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(runs[0].FontSize, 10.5);
    EXPECT_TRUE(runs[0].Bold);
    EXPECT_TRUE(runs[0].Italic);
    EXPECT_FALSE(runs[0].Underline);
    EXPECT_TRUE(runs[0].StrikeOut);
    EXPECT_EQ(runs[0].Color, 255);
    // {x} starts no header, reference or code, so it stays in the second run's text.
    EXPECT_EQ(runs[1].Text, QStringLiteral("가{x}"));  // a brace that opens no code is text
    EXPECT_EQ(runs[1].Color, 16711680);
}

TEST(ParseMarkup, StyleLetters) {
    struct Case {
        const char* letters;
        bool bold, italic, underline, strikeOut;
    } cases[] = {
        {"biUs", false, false, true, false},  {"BIUS", true, true, true, true},
        {"bius", false, false, false, false}, {"Bxx", true, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto runs =
            ParseMarkup(QStringLiteral("0{&Arial,10,%1,0}x").arg(QLatin1String(c.letters)),
                        RenderState(), kNoRecord);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].Bold, c.bold) << c.letters;
        EXPECT_EQ(runs[0].Italic, c.italic) << c.letters;
        EXPECT_EQ(runs[0].Underline, c.underline) << c.letters;
        EXPECT_EQ(runs[0].StrikeOut, c.strikeOut) << c.letters;
    }
    // Missing or unreadable parts keep their defaults.
    const auto bare = ParseMarkup(QStringLiteral("0{&Arial,ten}x"), RenderState(), kNoRecord);
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare[0].FontSize, 0);
    EXPECT_EQ(bare[0].Color, 0);
}

TEST(ParseMarkup, FieldReferencesAndSerials) {
    MapRecord record{{QStringLiteral("성명"), QStringLiteral("홍길동")},
                     {QStringLiteral("나이"), 42.0},
                     {QStringLiteral("비고"), QVariant()},
                     {QStringLiteral("주소"), QStringLiteral("서울\r\n강남구")}};
    const FieldReader fields(&record);
    const QString markup =
        QStringLiteral("2{&굴림,9,bius,0}{#성명}/{#나이}/{#비고}/{#없음}/{$2,A-,7,,1,3}");
    RenderState editor;
    RenderState dataView;
    // The editor shows field names, the data view fills in values, and a pass fills in values and
    // also counts serials.
    dataView.DataView = true;
    RenderState pass;
    pass.MergeMode = true;
    pass.SerialCounter = 5;
    RenderState editorWithCounter;
    editorWithCounter.SerialCounter = 5;  // outside a pass the counter does not count

    EXPECT_EQ(texts(ParseMarkup(markup, editor, fields)),
              QStringLiteral("성명/나이/비고/없음/A-007"));
    EXPECT_EQ(texts(ParseMarkup(markup, editorWithCounter, fields)),
              QStringLiteral("성명/나이/비고/없음/A-007"));
    // The data view fills fields while the serial uses counter 0. 42.0 prints as 42, and the null
    // and missing fields print empty.
    EXPECT_EQ(texts(ParseMarkup(markup, dataView, fields)), QStringLiteral("홍길동/42///A-007"));
    // In a pass the serial becomes 7 + 5 × 1 = 12, shown as A-012.
    EXPECT_EQ(texts(ParseMarkup(markup, pass, fields)), QStringLiteral("홍길동/42///A-012"));
    // No record at all: nothing is filled in.
    EXPECT_EQ(texts(ParseMarkup(markup, pass, kNoRecord)), QStringLiteral("////A-012"));
    // A serial code that cannot be read shows its inside text.
    EXPECT_EQ(texts(ParseMarkup(QStringLiteral("0{&굴림,9,bius,0}{$x,y}"), pass, fields)),
              QStringLiteral("x,y"));
    // A line break inside a value keeps the paragraph's alignment digit after it, so the painter
    // skips that digit and not the value's next character.
    EXPECT_EQ(texts(ParseMarkup(QStringLiteral("2{&굴림,9,bius,0}{#주소}"), pass, fields)),
              QStringLiteral("서울\n2강남구"));
}

TEST(ParseMarkup, ValuesFromOtherProgramsArePaintedAsTheyRead) {
    MapRecord record{{QStringLiteral("메모"), QStringLiteral("가\r나\n다\r\n라")},
                     {QStringLiteral("값"), 1.5e-7},
                     {QStringLiteral("긴"), QString(1000000, QLatin1Char('x'))}};
    const FieldReader fields(&record);
    RenderState pass;
    pass.MergeMode = true;
    // A lone CR (old Mac files, quoted CSV fields) breaks the line like LF and CR LF.
    EXPECT_EQ(texts(ParseMarkup(QStringLiteral("1{&굴림,9,bius,0}{#메모}"), pass, fields)),
              QStringLiteral("가\n1나\n1다\n1라"));
    // Prints in the same exponent form the number test expects from ShortestNumberText, not as a
    // long decimal.
    EXPECT_EQ(texts(ParseMarkup(QStringLiteral("1{&굴림,9,bius,0}{#값}"), pass, fields)),
              QStringLiteral("1.5e-7"));
    // A value of a million characters is painted cut to what a label could show.
    EXPECT_EQ(fields.Text(QStringLiteral("긴"))->size(), FieldReader::kMaxPaintedFieldChars);
}

TEST(ParseMarkup, AveryFieldsByPosition) {
    const QStringList names = {QStringLiteral("wlPrnSel"), QStringLiteral("이름"),
                               QStringLiteral("주소")};
    MapRecord record{{QStringLiteral("PRCNT"), true},
                     {QStringLiteral("FLD1"), QStringLiteral("김철수")},
                     {QStringLiteral("FLD2"), QStringLiteral("부산")},
                     {QStringLiteral("FLD3"), QStringLiteral("남은 열")}};
    // Each name is read from the FLDn column matching its index in names: 주소 at index 2 reads FLD2
    // (부산), and 이름 at index 1 reads FLD1 (김철수).
    const FieldReader fields = FieldReader::ByPosition(&record, names);
    RenderState pass;
    pass.MergeMode = true;
    EXPECT_EQ(texts(ParseMarkup(QStringLiteral("0{&굴림,9,bius,0}{#주소} {#이름} {#없음}"), pass,
                                fields)),
              QStringLiteral("부산 김철수 "));
    EXPECT_EQ(FieldPositionByName(names, QStringLiteral("주소")), 2);
    // An unlisted name gets position 3, one past the last index, yet its reference above reads
    // empty even though the record has FLD3.
    EXPECT_EQ(FieldPositionByName(names, QStringLiteral("없음")), 3);
}

TEST(SetStyleField, ChangesEveryHeader) {
    const QString m = QStringLiteral("0{&굴림,9,bius,0}가\r\n1{&Arial,12,BIUS,255}B");
    struct Case {
        int field;
        const char* value;
        const char* expected;
    } cases[] = {
        {kStyleFontName, "돋움", "0{&돋움,9,bius,0}가\r\n1{&돋움,12,BIUS,255}B"},
        {kStyleFontSize, "10.5", "0{&굴림,10.5,bius,0}가\r\n1{&Arial,10.5,BIUS,255}B"},
        {kStyleBold, "1", "0{&굴림,9,Bius,0}가\r\n1{&Arial,12,BIUS,255}B"},
        {kStyleItalic, "0", "0{&굴림,9,bius,0}가\r\n1{&Arial,12,BiUS,255}B"},
        {kStyleUnderline, "1", "0{&굴림,9,biUs,0}가\r\n1{&Arial,12,BIUS,255}B"},
        {kStyleStrikeOut, "0", "0{&굴림,9,bius,0}가\r\n1{&Arial,12,BIUs,255}B"},
        {kStyleColor, "65280", "0{&굴림,9,bius,65280}가\r\n1{&Arial,12,BIUS,65280}B"},
    };
    // Each change reaches both headers. Bold 1 capitalises the first style letter and italic 0
    // lower-cases the second; every other letter and all paragraph text stay as they were.
    for (const Case& c : cases)
        EXPECT_EQ(SetStyleField(m, c.field, QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << c.field;
    // Field references and serial codes are left alone.
    EXPECT_EQ(SetStyleField(QStringLiteral("0{&굴림,9,bius,0}{#이름}{$0,,1,,1,1}"), kStyleBold,
                            QStringLiteral("1")),
              QStringLiteral("0{&굴림,9,Bius,0}{#이름}{$0,,1,,1,1}"));
}

TEST(SetParagraphAlignment, RewritesEveryParagraphDigit) {
    // The first digit and the digit after each CR LF all take the new alignment: Center writes 2
    // and Right writes 1.
    EXPECT_EQ(SetParagraphAlignment(QStringLiteral("0{&굴림,9,bius,0}가\r\n1나\r\n0다"),
                                    TextAlign::Center),
              QStringLiteral("2{&굴림,9,bius,0}가\r\n2나\r\n2다"));
    EXPECT_EQ(SetParagraphAlignment(QStringLiteral("2{&굴림,9,bius,0}가"), TextAlign::Right),
              QStringLiteral("1{&굴림,9,bius,0}가"));
}

namespace {

QString roundTrip(const QString& markup, double zoom) {
    QTextDocument doc;
    QTextCursor box(&doc);
    // Fills a fresh document through the cursor at the given zoom with 굴림 10 as the default style,
    // then reads markup back through the same cursor.
    MarkupToRichText(markup, box, TextStyle{QStringLiteral("굴림"), 10}, zoom);
    return RichTextToMarkup(box, zoom);
}

}  // namespace

TEST(RichTextMarkup, RoundTripGivesTheSameMarkup) {
    const QString cases[] = {
        QStringLiteral("0{&굴림,15,bius,0}이 문자열은 회전이 \r\n0 되는 문자열입니다."),
        QStringLiteral("1{&Arial,10,Bius,255}AB"),
        QStringLiteral("0{&Arial,10,bius,0}x\r\n2y"),
        QStringLiteral(
            "2{&굴림,10.5,bIUs,16711680}성명: {&돋움,9,BiuS,32768}{#성명}\r\n1{$2,A-,7,,1,3}번"),
        QStringLiteral(
            "0{&굴림,9,bius,0}가{&굴림,12,bius,0}\r\n0\r\n2나"),  // empty paragraph, style change
                                                                  // at its break
    };
    // Each markup must come back unchanged at zooms 1, 1.5 and 0.5, so sizes scaled into the box
    // are divided by the zoom on the way out.
    for (const QString& m : cases)
        for (double zoom : {1.0, 1.5, 0.5})
            EXPECT_EQ(roundTrip(m, zoom), m) << qPrintable(m) << " zoom " << zoom;
}

TEST(RichTextMarkup, BoxShowsZoomedSizesAndAlignment) {
    QTextDocument doc;
    QTextCursor box(&doc);
    MarkupToRichText(QStringLiteral("0{&Arial,10,Bius,255}AB\r\n2{&굴림,8,bius,0}y"), box,
                     TextStyle{}, 2.0);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("AB\ny"));
    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat ab = first.begin().fragment().charFormat();
    // Size 10 at zoom 2 shows as 20 points in the box, and colour 255 shows as pure red.
    EXPECT_DOUBLE_EQ(ab.fontPointSize(), 20);
    EXPECT_EQ(ab.fontWeight(), QFont::Bold);
    EXPECT_EQ(ab.foreground().color(), QColor(255, 0, 0));
}

TEST(RichTextMarkup, TypedCodesStayWhole) {
    // Styles applied inside a code the user typed do not split it with a header.
    QTextDocument doc;
    QTextCursor box(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("굴림")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    box.insertText(QStringLiteral("이름: {#성"), plain);
    // Bold begins inside the {#성명} reference. The output keeps the whole reference in the plain
    // run and starts the bold header only after it.
    box.insertText(QStringLiteral("명}"), bold);
    box.insertText(QStringLiteral(" 님"), bold);
    EXPECT_EQ(RichTextToMarkup(box, 1.0),
              QStringLiteral("0{&굴림,10,bius,0}이름: {#성명}{&굴림,10,Bius,0} 님"));
}

TEST(RichTextMarkup, EmptyBox) {
    QTextDocument doc;
    QTextCursor box(&doc);
    MarkupToRichText(QString(), box,
                     TextStyle{QStringLiteral("바탕체"), 12, true, false, false, false, 255}, 1.5);
    // Empty markup leaves the document empty. Both readers still return a header for the default
    // style, with size 12 unchanged under zoom 1.5.
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(RichTextToMarkup(box, 1.5), QStringLiteral("0{&바탕체,12,Bius,255}"));
    EXPECT_EQ(EmptyRichTextToMarkup(box, 1.5), QStringLiteral("0{&바탕체,12,Bius,255}"));
}
