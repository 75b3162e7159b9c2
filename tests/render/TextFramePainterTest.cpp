/*
 * Paints single text frames and whole labels onto test surfaces and checks the ink that was drawn.
 * The tests cover alignment, style letters, squeezing and wrapping of long lines, dropping of
 * lines that do not fit, vertical alignment and rotation. They also cover field values, Korean
 * font names, and matching layout on screen, under zoom and at 600 dpi. paintText draws one frame
 * at the surface origin through PaintFrame. inkLines splits the result into bands of rows that
 * hold ink, which the tests count as text lines. Several tests save PNGs through KeepPng for a
 * person to look at.
 */
#include "RenderFixtures.h"
#include "document/LabelDocument.h"
#include "render/FramePainter.h"
#include "render/LabelPainter.h"
#include "render/RenderState.h"
#include "render/TextFramePainter.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace {

const SheetSettings kSheet;  // 63.5 × 38.1 mm
const FieldReader kNoRecord;
const QString kCrLf = QStringLiteral("\r\n");

// Draws the frame at offset 0,0 with no record by default. On screen at full zoom each pixel is 15
// twips, so a frame's twips divide straight into pixels.
QImage paintText(const FrameRecord& f, const RenderState& s = RenderState::ForScreen(),
                 QSize size = {260, 160}, const FieldReader& fields = kNoRecord, double dpi = 96) {
    QImage img = Surface(size.width(), size.height(), dpi);
    QPainter p(&img);
    PaintFrame(p, f, PaintContext{s, kSheet, fields}, 0, 0);
    return img;
}

// Matches strong red with little green or blue, which is how colour 255 in a header paints.
bool isReddish(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120;
}
// Dark pixels that are not reddish; text painted only in red must leave none.
bool isDarkNotRed(QRgb c) {
    return IsDark(c) && !isReddish(c);
}

// Groups of consecutive ink rows: the text lines drawn.
QList<QPair<int, int>> inkLines(const QImage& img) {
    QList<QPair<int, int>> lines;
    int start = -1;
    // The loop runs one row past the bottom with ink forced off, so a band that touches the last
    // row is still closed and added.
    for (int y = 0; y <= img.height(); ++y) {
        const bool ink =
            y < img.height() && CountPixels(img, IsInk, QRect(0, y, img.width(), 1)) > 0;
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) {
            lines.append({start, y - 1});
            start = -1;
        }
    }
    return lines;
}

}  // namespace

TEST(TextFrame, RightAlignedBoldRed) {
    // Frame of 3000 × 600 twips: 200 × 40 px.
    const QImage img =
        paintText(Text(QStringLiteral("1{&Liberation Sans,10,Bius,255}AB"), 0, 0, 3000, 600));
    KeepPng(img, QStringLiteral("text_right_bold_red"));
    const QRect ink = InkBounds(img, IsInk);
    ASSERT_FALSE(ink.isNull());
    // 3000 twips is 200 px, so the frame's last column is 199. Alignment digit 1 puts the text
    // against it.
    EXPECT_NEAR(ink.right(), 199, 2);  // right-aligned
    EXPECT_GT(ink.left(), 170);
    EXPECT_GT(CountPixels(img, isReddish), 40);
    EXPECT_EQ(CountPixels(img, isDarkNotRed), 0);
    // 10 points at 96 dpi: capitals about 9 to 10 pixels tall.
    EXPECT_GE(ink.height(), 8);
    EXPECT_LE(ink.height(), 11);
    // Bold carries more ink than the same text plain.
    const QImage plain =
        paintText(Text(QStringLiteral("1{&Liberation Sans,10,bius,255}AB"), 0, 0, 3000, 600));
    // The plain version differs only in a lower-case b, and the bold one must show at least 15 %
    // more red pixels.
    EXPECT_GT(CountPixels(img, isReddish), CountPixels(plain, isReddish) * 1.15);
}

TEST(TextFrame, ParagraphAlignmentPerLine) {
    // The digit after CR LF sets the second paragraph's alignment, here 2 for centre.
    const QString markup =
        QStringLiteral("0{&Liberation Sans,10,bius,0}x") + kCrLf + QStringLiteral("2y");
    const QImage img = paintText(Text(markup, 0, 0, 3000, 1200));
    KeepPng(img, QStringLiteral("text_paragraphs"));
    const auto lines = inkLines(img);
    ASSERT_EQ(lines.size(), 2);
    const QRect first =
        InkBounds(img, IsInk, QRect(0, lines[0].first, 200, lines[0].second - lines[0].first + 1));
    const QRect second =
        InkBounds(img, IsInk, QRect(0, lines[1].first, 200, lines[1].second - lines[1].first + 1));
    EXPECT_LT(first.right(), 10);              // «x» at the left edge
    EXPECT_NEAR(second.center().x(), 100, 4);  // «y» in the middle of 200 px
    EXPECT_LT(second.width(), 9);              // the «2» is not drawn
}

TEST(TextFrame, StyleLettersDrawUnderlineAndStrikeOut) {
    const FrameRecord plain =
        Text(QStringLiteral("0{&Liberation Sans,20,bius,0}i i"), 0, 0, 3000, 900);
    const FrameRecord underline =
        Text(QStringLiteral("0{&Liberation Sans,20,biUs,0}i i"), 0, 0, 3000, 900);
    const FrameRecord strike =
        Text(QStringLiteral("0{&Liberation Sans,20,biuS,0}i i"), 0, 0, 3000, 900);
    const QRect base = InkBounds(paintText(plain), IsDark);
    const QImage u = paintText(underline), s = paintText(strike);
    // A line joins the two letters across the gap, below them or through them.
    const int gapX = base.center().x();
    EXPECT_EQ(CountPixels(paintText(plain), IsDark, QRect(gapX, 0, 1, 60)), 0);
    const QRect underBar = InkBounds(u, IsDark, QRect(gapX, 0, 1, 60));
    const QRect strikeBar = InkBounds(s, IsDark, QRect(gapX, 0, 1, 60));
    ASSERT_FALSE(underBar.isNull());
    ASSERT_FALSE(strikeBar.isNull());
    // The underline sits at or below the letters' bottom, while the strike-out runs through the
    // letters, at least 3 px inside both top and bottom.
    EXPECT_GT(underBar.top(), base.bottom() - 2);
    EXPECT_LT(strikeBar.top(), base.bottom() - 3);
    EXPECT_GT(strikeBar.top(), base.top() + 3);
}

TEST(TextFrame, LineWiderThanAFrameWithoutWrapIsSqueezed) {
    const QString markup = QStringLiteral("0{&Liberation Sans,12,bius,0}가나다라마바사아자차");
    const QImage wide =
        paintText(Text(markup, 0, 0, 15000, 600, false), RenderState::ForScreen(), {1100, 60});
    const QRect full = InkBounds(wide, IsDark);
    // A frame of half that width: one line, drawn at least 2.1 times smaller.
    const float half = float(full.width() * 15 / 2);
    const QImage squeezed =
        paintText(Text(markup, 0, 0, half, 600, false), RenderState::ForScreen(), {1100, 60});
    KeepPng(squeezed, QStringLiteral("text_squeezed"));
    const QRect small = InkBounds(squeezed, IsDark);
    EXPECT_LE(small.width(), full.width() / 2.1 + 3);
    EXPECT_GE(small.width(), full.width() / 2.8);
    EXPECT_LT(small.height(), full.height() * 0.6);
    EXPECT_EQ(inkLines(squeezed).size(), 1);
    // Squeezed text stands on the line's bottom.
    EXPECT_NEAR(small.bottom(), full.bottom(), 2);
}

TEST(TextFrame, WordWrapBreaksALongWordBetweenCharacters) {
    const QString markup = QStringLiteral("0{&Liberation Sans,12,bius,0}ABCDEFGHIJKLMNOP");
    // 1200 × 2400 twips is 80 × 160 px. Sixteen 12-point capitals do not fit in 80 px, so the
    // single word must break between characters.
    const QImage img =
        paintText(Text(markup, 0, 0, 1200, 2400, true), RenderState::ForScreen(), {200, 200});
    KeepPng(img, QStringLiteral("text_wrapped"));
    const QRect ink = InkBounds(img, IsDark);
    EXPECT_LE(ink.right(), 80);          // within the 80-pixel frame
    EXPECT_GE(inkLines(img).size(), 3);  // broken into several lines
    // A character wider than the frame takes a line of its own instead of stalling the layout.
    const QImage narrow =
        paintText(Text(QStringLiteral("0{&Liberation Sans,12,bius,0}WWW"), 0, 0, 60, 3000, true));
    EXPECT_EQ(inkLines(narrow).size(), 3);
}

TEST(TextFrame, BoldWrapsAtANinthMoreWidth) {
    // Bold text counts 0.9 of its width against the frame: it fits where the measure says 105 %.
    const QString plain = QStringLiteral("0{&Liberation Sans,12,bius,0}MMMMMMMMMM");
    const QString bold = QStringLiteral("0{&Liberation Sans,12,Bius,0}MMMMMMMMMM");
    const QImage wide =
        paintText(Text(bold, 0, 0, 30000, 600, true), RenderState::ForScreen(), {1000, 60});
    // The frame is 97 % of the bold text's measured width, and bold still fits on one line. Plain
    // text in a frame 97 % of its own width wraps to two lines.
    const float width = float(InkBounds(wide, IsDark).width() * 15 * 0.97);
    EXPECT_EQ(inkLines(paintText(Text(bold, 0, 0, width, 3000, true))).size(), 1);
    const QImage plainWide =
        paintText(Text(plain, 0, 0, 30000, 600, true), RenderState::ForScreen(), {1000, 60});
    const float plainWidth = float(InkBounds(plainWide, IsDark).width() * 15 * 0.97);
    EXPECT_EQ(inkLines(paintText(Text(plain, 0, 0, plainWidth, 3000, true))).size(), 2);
}

TEST(TextFrame, LinesThatDoNotFitAreLeftOut) {
    const QString markup = QStringLiteral("0{&Liberation Sans,12,bius,0}a") + kCrLf +
                           QStringLiteral("0b") + kCrLf + QStringLiteral("0c");
    // 12 pt at 96 dpi: 16 px characters in lines of about 18 px; 40 px hold two.
    const QImage img = paintText(Text(markup, 0, 0, 1500, 600));
    KeepPng(img, QStringLiteral("text_cut"));
    EXPECT_EQ(inkLines(img).size(), 2);
    EXPECT_EQ(inkLines(paintText(Text(markup, 0, 0, 1500, 1200))).size(), 3);
}

TEST(TextFrame, VerticalAlignment) {
    const QString markup =
        QStringLiteral("0{&Liberation Sans,12,bius,0}a") + kCrLf + QStringLiteral("0b");
    // Vertical modes 0 to 3 are top, middle, bottom and spread.
    auto lines = [&](int vertical) {
        return inkLines(paintText(Text(markup, 0, 0, 1500, 1800, true, vertical)));
    };
    const auto top = lines(0), middle = lines(1), bottom = lines(2), spread = lines(3);
    ASSERT_EQ(top.size(), 2);
    ASSERT_EQ(bottom.size(), 2);
    // The frame is 120 px high and the two lines about 37 px.
    EXPECT_LT(top[0].first, 10);
    EXPECT_GT(bottom[1].second, 110);
    // Middle puts the centre of the two-line block at 60 px, half of the 120 px frame.
    EXPECT_NEAR((middle[0].first + middle[1].second) / 2.0, 60, 4);
    EXPECT_LT(spread[0].first, 10);    // spread: first line at the top...
    EXPECT_GT(spread[1].second, 110);  // ...last at the bottom
}

TEST(TextFrame, RotationIgnoresVerticalAlignment) {
    const QString markup = QStringLiteral("0{&Liberation Sans,12,bius,0}회전 ABC");
    // 1500, 300 twips is 100, 20 px, and the frame is 120 × 100 px. The two images differ only in
    // vertical alignment 0 against 2 at 90 degrees, so they must be identical.
    const QImage top = paintText(Text(markup, 1500, 300, 1800, 1500, false, 0, 90));
    const QImage bottom = paintText(Text(markup, 1500, 300, 1800, 1500, false, 2, 90));
    KeepPng(top, QStringLiteral("text_rotated90"));
    EXPECT_EQ(top, bottom);
    // Turned a quarter counter-clockwise about the frame's centre: tall and narrow, reading upward
    // along the frame's rotated left edge.
    const QRect ink = InkBounds(top, IsDark);
    EXPECT_GT(ink.height(), ink.width() * 2);
    EXPECT_NEAR(ink.bottom(), 20 + 50 + 60, 4);  // centre y 70 + half the width 60
}

TEST(TextFrame, FieldReferencesInEditorAndPass) {
    MapRecord record{{QStringLiteral("성명"), QStringLiteral("홍길동")}};
    // FieldReader reads the one-entry MapRecord by field name.
    const FieldReader fields(&record);
    const FrameRecord f = Text(QStringLiteral("0{&굴림,12,bius,0}{#성명}"), 0, 0, 3000, 600);
    const FrameRecord missing =
        Text(QStringLiteral("0{&굴림,12,bius,0}{#없는필드}"), 0, 0, 3000, 600);
    RenderState pass = RenderState::ForScreen();
    pass.MergeMode = true;

    const QImage name = paintText(Text(QStringLiteral("0{&굴림,12,bius,0}성명"), 0, 0, 3000, 600));
    const QImage value =
        paintText(Text(QStringLiteral("0{&굴림,12,bius,0}홍길동"), 0, 0, 3000, 600));
    // Each result is compared with a frame painted with the literal name or value, so the images
    // must match pixel for pixel.
    EXPECT_EQ(paintText(f, RenderState::ForScreen(), {260, 160}, fields),
              name);                                           // the editor shows the name
    EXPECT_EQ(paintText(f, pass, {260, 160}, fields), value);  // a pass shows the value
    // In a pass, a name the record lacks paints no ink at all.
    EXPECT_TRUE(InkBounds(paintText(missing, pass, {260, 160}, fields)).isNull());
}

TEST(TextFrame, KoreanFontNamesDrawKoreanGlyphs) {
    for (const char* face : {"바탕체", "굴림", "돋움", "궁서"}) {
        const QString name = QString::fromUtf8(face);
        QFont font(name);
        // Relies on the machine's font matching to resolve each Korean face name to a family whose
        // name starts with Nanum.
        EXPECT_TRUE(QFontInfo(font).family().startsWith(QLatin1String("Nanum"))) << face;
        const QImage img = paintText(
            Text(QStringLiteral("0{&%1,20,bius,0}한국어 라벨").arg(name), 0, 0, 3000, 900));
        KeepPng(img, QStringLiteral("korean_%1").arg(name));
        // Real glyphs carry plenty of ink; missing-glyph boxes or nothing carry little.
        EXPECT_GT(CountPixels(img, IsDark), 250) << face;
    }
    // 바탕체 draws as NanumMyeongjo.
    const QImage batang =
        paintText(Text(QStringLiteral("0{&바탕체,20,bius,0}한글"), 0, 0, 3000, 900));
    const QImage myeongjo =
        paintText(Text(QStringLiteral("0{&NanumMyeongjo,20,bius,0}한글"), 0, 0, 3000, 900));
    // Pixel equality shows that 바탕체 resolves to the same face as NanumMyeongjo.
    EXPECT_EQ(batang, myeongjo);
}

TEST(TextFrame, SameLayoutOnScreenAndAtPrinterResolution) {
    const FrameRecord f =
        Text(QStringLiteral("2{&굴림,14,bius,0}가운데 정렬된 긴 문장이 줄을 넘깁니다"), 150, 150,
             2400, 1800, true);
    const QImage screen = paintText(f, RenderState::ForScreen(), {260, 160});
    // The one-pixel 600 dpi surface gives ForPrinter its resolution. The paper surface of 1625 ×
    // 1000 is the screen's 260 × 160 times 600 / 96 = 6.25.
    QImage probe = Surface(1, 1, 600);
    const QImage paper = paintText(f, RenderState::ForPrinter(probe), {1625, 1000}, kNoRecord, 600);
    KeepPng(screen, QStringLiteral("text_screen"));
    KeepPng(paper, QStringLiteral("text_600dpi"));
    const QRect a = InkBounds(screen, IsDark);
    const QRect b = InkBounds(paper, IsDark);
    // Printer coordinates divided by 6.25 must land within 2 to 3 px of the screen's. An equal
    // line count shows that wrapping gives the same number of lines at both resolutions.
    const double k = 600.0 / 96;
    EXPECT_EQ(inkLines(screen).size(), inkLines(paper).size());
    EXPECT_NEAR(b.left() / k, a.left(), 2);
    EXPECT_NEAR(b.top() / k, a.top(), 2);
    EXPECT_NEAR(b.right() / k, a.right(), 3);
    EXPECT_NEAR(b.bottom() / k, a.bottom(), 3);
}

TEST(TextFrame, ZoomScalesTheLayout) {
    const FrameRecord f =
        Text(QStringLiteral("0{&굴림,12,bius,0}확대 축소 ABC"), 300, 150, 2400, 900, true);
    const QRect at100 = InkBounds(paintText(f, RenderState::ForScreen(1.0)), IsDark);
    // The surface doubles to 520 × 320 so the doubled frame still fits.
    const QRect at200 = InkBounds(paintText(f, RenderState::ForScreen(2.0), {520, 320}), IsDark);
    EXPECT_NEAR(at200.width(), at100.width() * 2, 4);
    // The frame's offset doubles too: 300, 150 twips is 20, 10 px at full zoom and 40, 20 px at
    // zoom 2.
    EXPECT_NEAR(at200.left(), at100.left() * 2, 2);
    EXPECT_NEAR(at200.top(), at100.top() * 2, 3);
}

TEST(TextFrame, ShowcaseLabel) {
    // A label with the common kinds of text, kept as a PNG for a person to look at.
    LabelDocument doc;
    doc.Frames = {
        Text(QStringLiteral("0{&굴림,9,bius,0}우편번호 {&굴림,9,Bius,255}135-792"), 150, 150, 3200,
             300),
        Text(QStringLiteral(
                 "0{&바탕체,11,bius,0}서울특별시 강남구 테헤란로 123, 가나다빌딩 4층 401호"),
             150, 450, 3300, 700),
        Text(QStringLiteral("1{&돋움,16,Bius,0}홍길동 {&돋움,10,bius,8421504}귀하"), 150, 1200,
             3300, 450, false),
        Text(QStringLiteral("2{&궁서,10,biUs,16711680}가운데") + kCrLf +
                 QStringLiteral("2{&굴림,8,bIus,0}정렬"),
             150, 1700, 1500, 500, true, 1),
        Text(QStringLiteral("0{&굴림,9,bius,0}회전된 글자"), 2600, 1500, 1200, 400, false, 0, 30),
        Text(QStringLiteral("0{&굴림,12,bius,0}아주 길어서 줄어드는 한 줄짜리 문장입니다"), 150,
             1800, 1200, 300, false),
    };
    doc.Frames.push_back(Shape(kFrameRoundRect, 60, 60, 3480, 2000, 0, 1, 1));
    // The label is 63.5 × 38.1 mm, which is 3600 × 2160 twips. That is 240 × 144 px at 96 dpi, 480
    // × 288 px at zoom 2 inside the 500 × 300 surface, and exactly 1500 × 900 px at 600 dpi.
    const RenderState s = RenderState::ForScreen(2.0);
    QImage img = Surface(500, 300);
    QPainter p(&img);
    PaintLabel(p, doc, s, kNoRecord, -1, 0, 0, true);
    p.end();
    KeepPng(img, QStringLiteral("showcase_200"));
    QImage paper = Surface(1500, 900, 600);
    QPainter pp(&paper);
    PaintLabel(pp, doc, RenderState::ForPrinter(paper), kNoRecord, -1, 0, 0, false);
    pp.end();
    KeepPng(paper, QStringLiteral("showcase_600dpi"));
    // Only the screen image is checked for ink; the 600 dpi image is only saved.
    EXPECT_GT(CountPixels(img, IsDark), 2000);
}
