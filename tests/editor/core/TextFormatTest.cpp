// The font toolbar's commands on whole text frames.

#include "ScriptedInteraction.h"
#include "document/LabelDocument.h"
#include "editor/core/DesignEditor.h"
#include "editor/core/TextFormat.h"

#include <gtest/gtest.h>

namespace {

// Builds a frame of the given type and content at a fixed place and size (1000 by 500), so each
// test varies only type, content and tag.
FrameRecord frame(qint16 type, const QString& cont, qint16 tag = 0) {
    FrameRecord f;
    f.Type = type;
    f.Left = 100;
    f.Top = 100;
    f.Width = 1000;
    f.Height = 500;
    f.Tag = tag;
    f.Cont = cont;
    return f;
}

// Three runs over two lines. Each line opens with an alignment digit, and each run's b, i, u, s
// flags are capitalised when set, as the expected strings below show.
const QString kThreeRuns =
    QStringLiteral("0{&굴림,10,bius,0}가{&돋움,14,bIus,255}나\n2{&바탕,9,biuS,0}다");

// ui and doc are declared before ed so they exist when ed is given them. The frames are put in
// only after ed is built.
struct Editor {
    ScriptedInteraction ui;
    LabelDocument doc;
    DesignEditor ed{doc, ui};
    explicit Editor(std::vector<FrameRecord> frames) { doc.Frames = std::move(frames); }
};

}  // namespace

TEST(TextFormat, ToolbarBitsRestyleEveryRunInOneAttribute) {
    FontToolbarState s;
    s.FontName = QStringLiteral("궁서");
    s.SizeText = QStringLiteral("20");
    s.Bold = 1;
    s.StrikeOut = 0;
    s.Italic = 2;  // mixed: left alone
    s.Align = 2;
    s.Color = 65280;
    // Only the attributes named by the bits change. For example, kConvColor | kConvStrikeOut sets
    // every colour to 65280 and, with StrikeOut 0, turns the 바탕 run's S into s.
    struct Case {
        int bits;
        QString expected;
    } cases[] = {
        {kConvBold,
         QStringLiteral("0{&굴림,10,Bius,0}가{&돋움,14,BIus,255}나\n2{&바탕,9,BiuS,0}다")},
        {kConvItalic, kThreeRuns},
        {kConvFontName | kConvSize,
         QStringLiteral("0{&궁서,20,bius,0}가{&궁서,20,bIus,255}나\n2{&궁서,20,biuS,0}다")},
        {kConvColor | kConvStrikeOut,
         QStringLiteral(
             "0{&굴림,10,bius,65280}가{&돋움,14,bIus,65280}나\n2{&바탕,9,bius,65280}다")},
        {kConvAlign,
         QStringLiteral("2{&굴림,10,bius,0}가{&돋움,14,bIus,255}나\n2{&바탕,9,biuS,0}다")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertMarkup(kThreeRuns, c.bits, s), c.expected) << c.bits;
}

TEST(TextFormat, OnlySelectedTextFramesChangeWithOneUndoSnapshot) {
    const QString barcode = QStringLiteral("굴림,10,123");
    // The barcode and the rectangle hold contents that are not styled text, so the conversion must
    // pass over them even though they are selected. The last text frame stays unselected.
    Editor e({frame(kFrameText, kThreeRuns), frame(kFrameBarcode, barcode, 9),
              frame(kFrameRect, QStringLiteral("20"), 2), frame(kFrameText, kThreeRuns)});
    e.ed.SelectOnly(0);
    e.ed.AddToSelection(1);
    e.ed.AddToSelection(2);
    FontToolbarState s;
    s.Align = 1;
    s.Bold = 1;
    EXPECT_TRUE(ConvertTextFrames(e.ed, kConvAlign | kConvBold, s));
    EXPECT_TRUE(e.doc.DesignChanged);
    EXPECT_TRUE(e.doc.Frames[0].Cont.startsWith(QStringLiteral("1{&굴림,10,Bius,0}")));
    EXPECT_EQ(e.doc.Frames[1].Cont, barcode);  // not "1림,10,123"
    EXPECT_EQ(e.doc.Frames[2].Cont, QStringLiteral("20"));
    EXPECT_EQ(e.doc.Frames[3].Cont, kThreeRuns);  // not selected

    // Tag3 takes the vertical alignment and Tag the angle, on text frames only.
    EXPECT_TRUE(SetVerticalAlignment(e.ed, 2));
    EXPECT_TRUE(SetTextAngle(e.ed, 90));
    EXPECT_EQ(e.doc.Frames[0].Tag3, 2);
    EXPECT_EQ(e.doc.Frames[0].Tag, 90);
    EXPECT_EQ(e.doc.Frames[1].Tag, 9);  // the barcode's symbology and the shape's style stay
    EXPECT_EQ(e.doc.Frames[2].Tag, 2);
    EXPECT_EQ(e.doc.Frames[1].Tag3, 0);

    // One undo goes back over the last command only.
    EXPECT_TRUE(e.ed.mTakeUndo());
    EXPECT_EQ(e.doc.Frames[0].Tag, 0);
    EXPECT_EQ(e.doc.Frames[0].Tag3, 2);
    // A command that changes nothing takes no snapshot.
    e.doc.DesignChanged = false;
    e.ed.SelectOnly(1);
    EXPECT_FALSE(SetTextAngle(e.ed, 45));
    EXPECT_FALSE(e.doc.DesignChanged);
}

TEST(TextFormat, TypedSizesAndAngles) {
    // Sizes are trimmed and may be fractional, from 1 to 1638. Zero, 1639, exponents, signs, NaN
    // and non-numbers give no value.
    struct Size {
        const char* text;
        std::optional<double> size;
    } sizes[] = {{"10", 10}, {" 300 ", 300}, {"1638", 1638}, {"1", 1},
                 {"0", {}},  {"1639", {}},   {"1e6", {}},    {"abc", {}},
                 {"", {}},   {"-5", {}},     {"nan", {}},    {"10.5", 10.5}};
    for (const Size& c : sizes)
        EXPECT_EQ(ParseFontSize(QString::fromUtf8(c.text)), c.size) << c.text;

    // 360 and 359.6 both give 0, and 44.5 gives 44. Empty or non-numeric text reads as 0, while
    // 400 and -10 are refused.
    struct Angle {
        const char* text;
        std::optional<int> angle;
    } angles[] = {{"90", 90},  {"", 0},     {"360", 0}, {"359.6", 0}, {"44.5", 44},
                  {"400", {}}, {"-10", {}}, {"abc", 0}, {"270", 270}};
    for (const Angle& c : angles)
        EXPECT_EQ(ParseAngle(QString::fromUtf8(c.text)), c.angle) << c.text;
}
