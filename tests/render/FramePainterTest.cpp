#include "RenderFixtures.h"
#include "app/Units.h"
#include "app/db/Database.h"
#include "document/DesignFile.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "render/BarcodeFrame.h"
#include "render/FramePainter.h"
#include "render/LabelPainter.h"
#include "render/PicturePainter.h"
#include "render/RenderState.h"
#include "render/Ruler.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace {

const SheetSettings kSheet;
const FieldReader kNoRecord;

QImage paintFrames(const std::vector<FrameRecord>& frames, const RenderState& state, QSize size,
                   const FieldReader& fields = kNoRecord, double dpi = 96) {
    QImage img = Surface(size.width(), size.height(), dpi);
    QPainter p(&img);
    const PaintContext ctx{state, kSheet, fields};
    for (const FrameRecord& f : frames) PaintFrame(p, f, ctx, 0, 0);
    return img;
}

bool isRed(QRgb c) {
    return c == qRgb(255, 0, 0);
}
bool isBlue(QRgb c) {
    return c == qRgb(0, 0, 255);
}

struct Scale {
    const char* name;
    RenderState state;
    double dpi;
    QRect outline;  // expected device corners of a 3000 × 1500 twips frame at (1500, 750)
    int penWidth;
};

RenderState printer600() {
    QImage probe = Surface(1, 1, 600);
    return RenderState::ForPrinter(probe);
}

class ShapeScales : public ::testing::TestWithParam<Scale> {};

}  // namespace

// A filled rectangle's outline lies on the frame's device corners and its fill inside, at every
// zoom of the screen and at printer resolution, where the line is twice as wide.
TEST_P(ShapeScales, RectangleLandsOnItsDeviceCorners) {
    const Scale& s = GetParam();
    FrameRecord f = Shape(kFrameRect, 1500, 750, 3000, 1500, 2);
    f.ColorB = 0xFF0000;  // blue (&H00BBGGRR)
    f.ColorF = 0x0000FF;  // red
    const QSize size(s.outline.right() + 20, s.outline.bottom() + 20);
    const QImage img = paintFrames({f}, s.state, size, kNoRecord, s.dpi);
    KeepPng(img, QStringLiteral("rect_%1").arg(QLatin1String(s.name)));
    const int half = s.penWidth / 2;
    EXPECT_EQ(InkBounds(img, isBlue),
              s.outline.adjusted(-half, -half, s.penWidth - 1 - half, s.penWidth - 1 - half));
    EXPECT_TRUE(isRed(img.pixel(s.outline.center())));
    // The outline is penWidth pixels wide along the top edge.
    const int x = s.outline.center().x();
    EXPECT_EQ(CountPixels(img, isBlue, QRect(x, 0, 1, s.outline.top() + s.penWidth + 2)),
              s.penWidth);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ShapeScales,
                         ::testing::Values(Scale{"zoom100", RenderState::ForScreen(1.0), 96,
                                                 QRect(QPoint(100, 50), QPoint(300, 150)), 1},
                                           Scale{"zoom50", RenderState::ForScreen(0.5), 96,
                                                 QRect(QPoint(50, 25), QPoint(150, 75)), 1},
                                           Scale{"zoom200", RenderState::ForScreen(2.0), 96,
                                                 QRect(QPoint(200, 100), QPoint(600, 300)), 1},
                                           // 750 twips ÷ 2.4 = 312.5 rounds to the even 312.
                                           Scale{"printer600", printer600(), 600,
                                                 QRect(QPoint(625, 312), QPoint(1875, 937)), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged design's float tags reach the accessors before any check: each gives a value inside
// int (the text's vertical alignment was converted unchecked, found by fuzzing design files).
TEST(FrameFields, DamagedTagsStayInRange) {
    struct Case {
        float tag3;
        int alignment;
    };
    const float huge = std::numeric_limits<float>::max();
    const Case cases[] = {{2.0f, kAlignBottom},
                          {1.7f, kAlignMiddle},
                          {-huge, -32768},
                          {huge, 32767},
                          {std::nanf(""), kAlignTop}};
    for (const Case& c : cases) {
        FrameRecord f;
        f.Tag3 = c.tag3;
        EXPECT_EQ(int(TextVerticalAlignment(f)), c.alignment) << c.tag3;
        f.Tag2 = c.tag3;
        EXPECT_GE(PenWidth(f), 0) << c.tag3;
    }
}

TEST(PaintFrame, SquaresAndCirclesTakeTheShorterSide) {
    const RenderState s = RenderState::ForScreen();
    for (qint16 type : {kFrameRect, kFrameRoundRect, kFrameEllipse}) {
        // 2000 × 1000 twips: a 1000-twip (67 px) square anchored at the frame's top-left corner.
        const QImage img = paintFrames({Shape(type, 150, 150, 2000, 1000, 1)}, s, {200, 120});
        EXPECT_EQ(InkBounds(img), QRect(10, 10, 68, 68)) << type;
    }
}

TEST(PaintFrame, RoundedRectangleCornerRatio) {
    const RenderState s = RenderState::ForScreen();
    auto rounded = [&](const QString& ratio) {
        FrameRecord f = Shape(kFrameRoundRect, 150, 150, 3000, 1500);
        f.Cont = ratio;
        return paintFrames({f}, s, {230, 130});
    };
    const QImage abc = rounded(QStringLiteral("abc")), twenty = rounded(QStringLiteral("20"));
    const QImage half = rounded(QStringLiteral("50")), none = rounded(QStringLiteral("0"));
    KeepPng(abc, QStringLiteral("roundrect_abc"));
    EXPECT_EQ(abc, twenty);  // a ratio that is not a number is 20 %
    EXPECT_EQ(InkBounds(abc), QRect(QPoint(10, 10), QPoint(210, 110)));
    EXPECT_FALSE(IsInk(abc.pixel(10, 10)));  // the corner is cut
    EXPECT_TRUE(IsInk(abc.pixel(10, 60)));   // the left edge is straight in the middle...
    EXPECT_TRUE(IsInk(abc.pixel(10, 35)));
    EXPECT_FALSE(IsInk(half.pixel(10, 35)));  // ...and with 50 % the shorter side is all arc
    EXPECT_TRUE(IsInk(none.pixel(10, 10)));   // 0 % keeps square corners
}

TEST(PaintFrame, LinesByDirection) {
    const RenderState s = RenderState::ForScreen();
    struct Case {
        qint16 tag;
        QPoint a, b;  // pixels expected to be drawn; (-1,-1) for none
    } cases[] = {
        {0, {10, 10}, {110, 60}},
        {1, {110, 10}, {10, 60}},
        {2, {10, 10}, {110, 10}},
        {3, {10, 10}, {10, 60}},
    };
    for (const Case& c : cases) {
        const QImage img =
            paintFrames({Shape(kFrameLine, 150, 150, 1500, 750, c.tag)}, s, {130, 80});
        EXPECT_TRUE(IsInk(img.pixel(c.a))) << c.tag;
        EXPECT_TRUE(IsInk(img.pixel(c.b))) << c.tag;
        EXPECT_EQ(InkBounds(img),
                  QRect(QPoint(std::min(c.a.x(), c.b.x()), std::min(c.a.y(), c.b.y())),
                        QPoint(std::max(c.a.x(), c.b.x()), std::max(c.a.y(), c.b.y()))))
            << c.tag;
    }
    EXPECT_TRUE(
        InkBounds(paintFrames({Shape(kFrameLine, 150, 150, 1500, 750, 4)}, s, {130, 80})).isNull());
}

TEST(PaintFrame, LineWidthDoublesOnThePrinter) {
    const FrameRecord f = Shape(kFrameLine, 150, 150, 1500, 0, 2, 3);
    const QImage screen = paintFrames({f}, RenderState::ForScreen(), {130, 30});
    EXPECT_EQ(CountPixels(screen, IsInk, QRect(50, 0, 1, 30)), 3);
    const RenderState printer = printer600();
    const QImage paper = paintFrames({f}, printer, {800, 100}, kNoRecord, 600);
    EXPECT_EQ(CountPixels(paper, IsInk, QRect(300, 0, 1, 100)), 6);
}

TEST(PaintFrame, PenStyles) {
    const RenderState s = RenderState::ForScreen();
    auto inkAlong = [&](int style) {
        const QImage img =
            paintFrames({Shape(kFrameLine, 150, 150, 3000, 0, 2, 1, style)}, s, {230, 20});
        return CountPixels(img, IsInk, QRect(10, 10, 200, 1));
    };
    EXPECT_EQ(inkAlong(0), 200);
    const int dash = inkAlong(1), dot = inkAlong(2), dashDot = inkAlong(3),
              dashDotDot = inkAlong(4);
    EXPECT_GT(dash, 130);  // 18 on, 6 off
    EXPECT_LT(dash, 170);
    EXPECT_GT(dot, 80);  // 3 on, 3 off
    EXPECT_LT(dot, 120);
    EXPECT_LT(dashDot, dash);
    EXPECT_GT(dashDot, dot);
    EXPECT_GT(dashDotDot, dot);
    EXPECT_LT(dashDotDot, dash);
    EXPECT_EQ(inkAlong(5), 0);

    // Style 5 leaves a filled shape without outline.
    FrameRecord filled = Shape(kFrameEllipse, 150, 150, 1500, 1500, 2, 1, 5);
    filled.ColorF = 0x0000FF;
    const QImage img = paintFrames({filled}, s, {130, 130});
    EXPECT_EQ(CountPixels(img, [](QRgb c) { return IsInk(c) && !isRed(c); }), 0);
    EXPECT_TRUE(isRed(img.pixel(60, 60)));
}

TEST(PaintFrame, PicturesByFitModeAndSource) {
    const RenderState s = RenderState::ForScreen();
    QImage source(40, 30, QImage::Format_RGB32);  // 96 dpi: 600 × 450 twips
    source.fill(Qt::blue);
    const Picture pic = Picture::FromImage(source);

    auto picture = [&](qint16 tag, const FieldReader& fields = kNoRecord, float width = 1200,
                       float height = 1800) {
        FrameRecord f = Shape(kFramePicture, 150, 150, width, height, tag, 0);
        f.Pic = pic;
        return paintFrames({f}, s, {150, 150}, fields);
    };
    EXPECT_EQ(InkBounds(picture(kFitStretch)), QRect(10, 10, 80, 120));
    // Natural size: the picture keeps its 40 × 30 pixels and the frame's remainder stays empty.
    EXPECT_EQ(InkBounds(picture(kFitNaturalSize)), QRect(10, 10, 40, 30));
    // ... and is cropped to a smaller frame.
    EXPECT_EQ(InkBounds(picture(kFitNaturalSize, kNoRecord, 300, 300)), QRect(10, 10, 20, 20));
    // Keep proportions: 80 px wide, 60 px high, from the top-left corner.
    EXPECT_EQ(InkBounds(picture(kFitKeepProportions)), QRect(10, 10, 80, 60));
    EXPECT_TRUE(InkBounds(picture(7)).isNull());

    // List-field sources: picture data, a file path, a path that does not exist, no record.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("사진.png"));
    ASSERT_TRUE(source.save(path));
    // A FIFO named in a record is never opened: painting it would wait for a writer for ever.
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    MapRecord record{{QStringLiteral("사진"), pic.bytes()},
                     {QStringLiteral("경로"), path},
                     {QStringLiteral("없는경로"), dir.filePath(QStringLiteral("없음.png"))},
                     {QStringLiteral("파이프"), fifo},
                     {QStringLiteral("장치"), QStringLiteral("/dev/zero")}};
    const FieldReader fields(&record);
    auto fromField = [&](float sourceKind, const QString& field, const FieldReader& reader) {
        FrameRecord f = Shape(kFramePicture, 150, 150, 1200, 1800, kFitStretch, sourceKind);
        f.Cont = field;
        return InkBounds(paintFrames({f}, s, {150, 150}, reader));
    };
    EXPECT_EQ(fromField(1, QStringLiteral("사진"), fields), QRect(10, 10, 80, 120));
    EXPECT_EQ(fromField(2, QStringLiteral("경로"), fields), QRect(10, 10, 80, 120));
    EXPECT_TRUE(fromField(2, QStringLiteral("없는경로"), fields).isNull());
    EXPECT_TRUE(fromField(2, QStringLiteral("파이프"), fields).isNull());
    EXPECT_TRUE(fromField(2, QStringLiteral("장치"), fields).isNull());
    EXPECT_TRUE(fromField(1, QStringLiteral("사진"), kNoRecord).isNull());
}

// A picture at natural size keeps its size on paper: 40 × 30 pixels at 96 dpi are 250 × 187.5
// pixels at 600 dpi, not 40 × 30 printer pixels.
TEST(PaintFrame, NaturalSizeKeepsItsSizeOnPaper) {
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(Qt::blue);
    FrameRecord f = Shape(kFramePicture, 0, 0, 1200, 1800, kFitNaturalSize, 0);
    f.Pic = Picture::FromImage(source);
    const QRect ink = InkBounds(paintFrames({f}, printer600(), {600, 800}, kNoRecord, 600));
    EXPECT_EQ(ink.topLeft(), QPoint(0, 0));
    EXPECT_NEAR(ink.width(), 250, 1);
    EXPECT_NEAR(ink.height(), 187.5, 1);
}

TEST(PaintFrame, DesignOnlyPictureNeverReachesThePrinter) {
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(Qt::blue);
    FrameRecord f = Shape(kFramePicture, 150, 150, 1200, 1800, 102, 0);
    f.Pic = Picture::FromImage(source);
    // On screen it shows with fit mode 2 (proportional)...
    EXPECT_EQ(InkBounds(paintFrames({f}, RenderState::ForScreen(), {150, 150})),
              QRect(10, 10, 80, 60));
    // ...in a preview pass too...
    RenderState preview = RenderState::ForScreen();
    preview.MergeMode = true;
    EXPECT_FALSE(InkBounds(paintFrames({f}, preview, {150, 150})).isNull());
    // ...but not on the printer.
    EXPECT_TRUE(InkBounds(paintFrames({f}, printer600(), {800, 800}, kNoRecord, 600)).isNull());
}

namespace {

LabelDocument labelWith(std::vector<FrameRecord> frames) {
    LabelDocument doc;
    doc.SheetSettings.Width = 50;   // 2834.6 twips: 189 px
    doc.SheetSettings.Height = 30;  // 113 px
    doc.SheetSettings.Shape = 0;
    doc.Frames = std::move(frames);
    return doc;
}

QImage paintLabel(const LabelDocument& doc, const RenderState& s, int frameIndex, bool clear,
                  QSize size = {200, 120}, QRgb background = qRgb(255, 255, 255), double dpi = 96) {
    QImage img = Surface(size.width(), size.height(), dpi);
    img.fill(background);
    QPainter p(&img);
    PaintLabel(p, doc, s, kNoRecord, frameIndex, 0, 0, clear);
    return img;
}

}  // namespace

TEST(PaintLabel, OneFrameOrAllAndClearing) {
    const LabelDocument doc =
        labelWith({Shape(kFrameRect, 150, 150, 300, 300), Shape(kFrameRect, 750, 150, 300, 300),
                   Shape(kFrameRect, 1350, 150, 300, 300)});
    const RenderState s = RenderState::ForScreen();
    const QRgb grey = qRgb(200, 200, 200);
    const QImage all = paintLabel(doc, s, -1, true, {200, 120}, grey);
    EXPECT_EQ(InkBounds(all, IsDark), QRect(QPoint(10, 10), QPoint(110, 30)));
    EXPECT_EQ(all.pixel(150, 100), qRgb(255, 255, 255));  // cleared to white

    const QImage only = paintLabel(doc, s, 1, true, {200, 120}, grey);
    EXPECT_EQ(InkBounds(only, IsDark), QRect(QPoint(50, 10), QPoint(70, 30)));
    EXPECT_EQ(only.pixel(150, 100), qRgb(255, 255, 255));  // still cleared

    // A print or preview pass never clears.
    RenderState pass = s;
    pass.MergeMode = true;
    EXPECT_EQ(paintLabel(doc, pass, -1, true, {200, 120}, grey).pixel(150, 100), grey);
}

TEST(PaintLabel, HigherFramesPaintOverLowerOnes) {
    FrameRecord below = Shape(kFrameRect, 150, 150, 1500, 750, 2);
    below.ColorF = 0x0000FF;
    FrameRecord above = Shape(kFrameRect, 450, 300, 300, 150, 2);
    above.ColorF = 0xFF0000;
    const QImage img = paintLabel(labelWith({below, above}), RenderState::ForScreen(), -1, false);
    EXPECT_TRUE(isBlue(img.pixel(40, 25)));
    EXPECT_TRUE(isRed(img.pixel(20, 40)));
}

TEST(PaintLabel, EditorMarksStayOffPaper) {
    const RenderState screen = RenderState::ForScreen();
    const RenderState paper = printer600();

    // The CD centre hole: 41 mm on a plain CD label, black in the middle of the label.
    LabelDocument cd = labelWith({});
    cd.SheetSettings.이름 = QStringLiteral("CD 라벨");
    cd.SheetSettings.Width = cd.SheetSettings.Height = 116;  // 438 px
    const QImage hole = paintLabel(cd, screen, -1, false, {450, 450});
    KeepPng(hole, QStringLiteral("cd_hole"));
    const QRect holeBounds = InkBounds(hole, IsDark);
    EXPECT_NEAR(holeBounds.width(), 41 / 25.4 * 96, 2);
    EXPECT_NEAR(holeBounds.center().x(), 219, 1);
    cd.SheetSettings.Shape = 1;
    EXPECT_NEAR(InkBounds(paintLabel(cd, screen, -1, false, {450, 450}), IsDark).width(),
                23 / 25.4 * 96, 2);
    EXPECT_TRUE(InkBounds(paintLabel(cd, paper, -1, false, {2800, 2800}, qRgb(255, 255, 255), 600))
                    .isNull());

    // The round label's outline.
    LabelDocument round = labelWith({});
    round.SheetSettings.Shape = 2;
    const QImage outline = paintLabel(round, screen, -1, false);
    EXPECT_EQ(InkBounds(outline), QRect(0, 0, 190, 114));
    EXPECT_TRUE(
        InkBounds(paintLabel(round, paper, -1, false, {1300, 800}, qRgb(255, 255, 255), 600))
            .isNull());
}

TEST(PaintLabel, SheetShapesAndCellsOfWholeSheetDesigns) {
    LabelDocument doc = labelWith({});
    SheetSettings& sheet = doc.SheetSettings;
    sheet.형식 = 8;
    sheet.Cols = 2;
    sheet.Rows = 2;
    sheet.Width = 20;   // 75.6 px
    sheet.Height = 10;  // 37.8 px
    sheet.LeftMargin = 5;
    sheet.TopMargin = 5;
    sheet.HPitch = 5;
    sheet.VPitch = 5;
    FrameRecord shape = Shape(kFrameRect, 150, 150, 300, 150, 2);
    shape.ColorF = 0x0000FF;
    shape.ColorB = 0x0000FF;
    doc.SheetShapes = {shape};
    const RenderState s = RenderState::ForScreen();
    const QImage page = paintLabel(doc, s, -1, false, {220, 140});
    KeepPng(page, QStringLiteral("whole_sheet"));
    // Four cell outlines; the last starts at 30 × 20 mm (113 × 76 px) and is 76 × 38 px.
    EXPECT_EQ(InkBounds(page), QRect(QPoint(19, 19), QPoint(189, 114)));
    // The sheet shape inside every cell, 10 px from its corner.
    for (QPoint cell : {QPoint(19, 19), QPoint(113, 19), QPoint(19, 76), QPoint(113, 76)})
        EXPECT_TRUE(isRed(page.pixel(cell + QPoint(15, 12)))) << cell.x() << "," << cell.y();
    EXPECT_TRUE(
        InkBounds(paintLabel(doc, printer600(), -1, false, {1300, 800}, qRgb(255, 255, 255), 600))
            .isNull());

    // Kind 5 draws its shapes over the design, on screen only.
    sheet.형식 = 5;
    FrameRecord design = Shape(kFrameRect, 0, 0, 1500, 1500, 2);
    design.ColorF = 0xFF0000;
    doc.Frames = {design};
    const QImage overlay = paintLabel(doc, s, -1, false);
    EXPECT_TRUE(isRed(overlay.pixel(15, 12)));
    EXPECT_TRUE(isBlue(overlay.pixel(60, 60)));
}

TEST(ClearLabelBackground, RoundedAndRoundLabelsCastAShadow) {
    LabelDocument doc = labelWith({});
    const RenderState s = RenderState::ForScreen();
    EditorBackground bg;
    bg.area = QRect(0, 0, 220, 140);
    bg.shadowPixels = 6;
    bg.borderColor = QColor(128, 128, 128);
    for (qint16 shape : {1, 2}) {
        doc.SheetSettings.Shape = shape;
        QImage img = Surface(220, 140);
        QPainter p(&img);
        ClearLabelBackground(p, doc.SheetSettings, s, bg);
        p.end();
        KeepPng(img, QStringLiteral("clear_shape%1").arg(shape));
        EXPECT_EQ(img.pixel(215, 135), qRgb(128, 128, 128)) << shape;  // border colour around
        EXPECT_EQ(img.pixel(94, 56), qRgb(255, 255, 255)) << shape;    // the white label
        // The black shadow shows past the label's lower-right edge.
        const QPoint shadow = shape == 1 ? QPoint(192, 100) : QPoint(94 + 3, 56 + 56 + 4);
        EXPECT_EQ(img.pixel(shadow), qRgb(0, 0, 0)) << shape;
    }
}

// A PDF page carries the same geometry: a one-inch square one inch from the page corner.
TEST(PaintLabel, PdfPageKeepsTheGeometry) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        RenderState s = RenderState::ForPrinter(writer);
        s.MergeMode = true;
        EXPECT_DOUBLE_EQ(s.TwipsPerPixelX, 1.2);
        FrameRecord square = Shape(kFrameRect, 0, 0, 1440, 1440, 2);
        square.ColorF = 0;
        QPainter p(&writer);
        PaintLabel(p, labelWith({square}), s, kNoRecord, -1, 1440, 1440, true);
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    const QRect ink = InkBounds(page.convertToFormat(QImage::Format_RGB32), IsDark);
    EXPECT_NEAR(ink.left(), 96, 1);
    EXPECT_NEAR(ink.top(), 96, 1);
    EXPECT_NEAR(ink.width(), 96, 2);
    EXPECT_NEAR(ink.height(), 96, 2);
}

TEST(DrawRuler, TickLevelsFollowTheZoom) {
    auto ruler = [](double zoom, int startMm) {
        QImage img = Surface(200, 20);
        img.fill(Qt::red);  // the ruler clears itself
        QPainter p(&img);
        DrawRuler(p, img.size(), true, startMm, RenderState::ForScreen(zoom));
        return img;
    };
    // Tick columns along the bottom edge, and the length of the tick in a column.
    auto ticks = [](const QImage& img) {
        QList<int> lengths;
        for (int x = 0; x < img.width(); ++x) {
            int len = 0;
            while (len < img.height() && IsDark(img.pixel(x, img.height() - 1 - len))) ++len;
            if (len > 0) lengths << len;
        }
        return lengths;
    };
    const QImage full = ruler(1.0, 0);
    KeepPng(full, QStringLiteral("ruler_100"));
    EXPECT_EQ(full.pixel(199, 0), qRgb(255, 255, 255));
    const QList<int> at100 = ticks(full);
    EXPECT_EQ(at100.size(), 53);    // every millimetre of the 52.9 mm shown
    EXPECT_EQ(at100.count(5), 42);  // short ticks: 70 twips
    EXPECT_EQ(at100.count(10), 5);  // medium ticks at 5 mm: 150 twips
    EXPECT_EQ(at100[5], 10);
    EXPECT_EQ(at100.count(20), 6);  // long ticks at every centimetre
    // 50 %: every 2 mm, without short ticks; 25 %: every 4 mm.
    EXPECT_EQ(ticks(ruler(0.5, 0)).size(), 11);
    EXPECT_EQ(ticks(ruler(0.25, 0)).size(), 11);
    // A start off the grid keeps the centimetre marks: from 3 mm on, long ticks at 10 to 100 mm.
    const QImage shifted = ruler(0.5, 3);
    EXPECT_EQ(ticks(shifted).size(), 10);
    EXPECT_TRUE(
        IsDark(shifted.pixel(RoundHalfEven(RoundHalfEven(7 * kTwipsPerMm * 0.5) / 15.0), 19)));
}

TEST(BarcodeContent, SplitsAtTheFirstTwoCommas) {
    struct Case {
        const char* cont;
        const char* font;
        double size;
        const char* data;
    } cases[] = {{"Arial,10,123,456", "Arial", 10, "123,456"},
                 {"굴림,9.5,{#코드}", "굴림", 9.5, "{#코드}"},
                 {"Arial,12", "Arial", 12, ""},
                 {"Arial", "Arial", 0, ""},
                 {",,", "", 0, ""}};
    for (const Case& c : cases) {
        const BarcodeContent b = BarcodeContent::Split(QString::fromUtf8(c.cont));
        EXPECT_EQ(b.fontName, QString::fromUtf8(c.font)) << c.cont;
        EXPECT_DOUBLE_EQ(b.fontSize, c.size) << c.cont;
        EXPECT_EQ(b.data, QString::fromUtf8(c.data)) << c.cont;
    }
}

// Pen widths as a design file holds them: any number reads as 0 to kMaxPenWidth pixels, and the
// printer's doubled pen stays that width (3e9 once overflowed the doubling).
TEST(PaintFrame, PenWidthFromAFileIsKeptInRange) {
    const struct {
        float stored;
        int read;
    } cases[] = {{1, 1},      {2.5f, 2},    {10, 10}, {100, 100}, {101, 100},
                 {3e9f, 100}, {1e38f, 100}, {-1, 0},  {-3e9f, 0}, {0, 0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pen.ald"));
    LabelDocument doc;
    for (size_t i = 0; i < std::size(cases); ++i)
        doc.Frames.push_back(Shape(kFrameRect, 150, 150, 1500, 750, 0, 1));
    ASSERT_TRUE(DesignFile::Write(doc, path).ok());
    {
        auto db = db::Database::Open(path);
        for (size_t i = 0; i < std::size(cases); ++i)
            ASSERT_TRUE(
                db->Execute(QStringLiteral("UPDATE LabelDesign SET Tag2 = %1 WHERE rowid = %2")
                                .arg(double(cases[i].stored), 0, 'g', 9)
                                .arg(i + 1))
                    .ok());
    }
    LabelDocument back;
    ASSERT_TRUE(DesignFile::Read(path, false, back).ok());
    ASSERT_EQ(back.Frames.size(), std::size(cases));
    const RenderState printer = printer600();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const FrameRecord& f = back.Frames[i];
        EXPECT_EQ(PenWidth(f), cases[i].read);
        EXPECT_EQ(f.Tag2, cases[i].stored);  // the file's number stays as stored
        EXPECT_EQ(ShapePen(f, printer).width(), 2 * cases[i].read);
        EXPECT_EQ(ShapePen(f, RenderState::ForScreen()).width(), cases[i].read);
    }
    // A width typed in is kept to the same range.
    FrameRecord typed = Shape(kFrameRect, 150, 150, 1500, 750);
    SetPenWidth(typed, 1'000'000);
    EXPECT_EQ(typed.Tag2, float(kMaxPenWidth));
}
