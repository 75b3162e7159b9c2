// Paints one address label of eight Korean text frames (word wrap, mixed styles, one turned by
// 90°), a Code 128 of the serial number, a logo and three shapes LABELS times (default 10,000) into
// a 300-dpi image, as a print run paints every cell; reports the labels per second on one thread
// and the peak memory.

#include "BenchSupport.h"
#include "app/Units.h"
#include "document/LabelDocument.h"
#include "document/Picture.h"
#include "render/FramePainter.h"
#include "render/KoreanFonts.h"
#include "render/LabelPainter.h"
#include "render/RenderState.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// Rotation goes into Tag as given, in degrees, as the 90 passed for the turned frame shows. Word
// wrap is stored as Tag2 = -1 and no wrap as 0.
FrameRecord text(const char* markup, float left, float top, float width, float height, bool wrap,
                 int rotation = 0) {
    FrameRecord f;
    f.Type = kFrameText;
    f.Cont = QString::fromUtf8(markup);
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = qint16(rotation);
    f.Tag2 = wrap ? -1 : 0;
    return f;
}

// Shapes keep their style, line width and pen style in Tag, Tag2 and Tag3. Every shape made here
// gets the same light-grey fill colour 0xE0E0E0 and the same Cont.
FrameRecord shape(qint16 type, float left, float top, float width, float height, qint16 style,
                  float lineWidth, float penStyle) {
    FrameRecord f;
    f.Type = type;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = style;
    f.Tag2 = lineWidth;
    f.Tag3 = penStyle;
    f.ColorF = 0xE0E0E0;
    f.Cont = QStringLiteral("20");
    return f;
}

// A flat-colour logo, as address labels carry them.
Picture logo() {
    // The red block covers x < 100 and y < 80, and the blue block covers x ≥ 120 and y ≥ 16.
    // Columns 100 to 119 stay white between them, which is the white band.
    QImage image(240, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x < 100 && y < 80) image.setPixel(x, y, qRgb(220, 20, 30));
            if (x >= 120 && y >= 16) image.setPixel(x, y, qRgb(20, 40, 200));
        }
    return Picture::FromImage(image);
}

LabelDocument benchLabel() {
    // Frames use the units of bench_print's mm() (1440 per inch), so the label is 3600 × 2160. The
    // rounded border at 40 with size 3520 × 2080 leaves 40 units on every side.
    LabelDocument d;  // a 63.5 × 38.1 mm address label
    FrameRecord picture;
    picture.Type = kFramePicture;
    picture.Left = 2650;
    picture.Top = 110;
    picture.Width = 820;
    picture.Height = 328;
    picture.Pic = logo();
    FrameRecord barcode;  // Code 128 C of the label's serial number, with its digits
    barcode.Type = kFrameBarcode;
    barcode.Left = 2080;
    barcode.Top = 1640;
    barcode.Width = 1400;
    barcode.Height = 400;
    barcode.Tag = 23;
    barcode.Tag2 = 1;
    barcode.Cont = QStringLiteral("굴림,7,{$2,,1,,1,8}");
    d.Frames = {
        shape(kFrameRoundRect, 40, 40, 3520, 2080, 0, 1, 0),
        shape(kFrameLine, 120, 640, 3360, 0, 2, 1, 1),
        shape(kFrameRect, 2040, 1610, 1460, 460, 0, 1, 0),
        picture,
        barcode,
        text("0{&굴림,8,bius,0}보내는 사람 {&굴림,8,Bius,255}주식회사 가나다", 120, 100, 2450, 240,
             true),
        text("0{&굴림,7,bius,0}서울특별시 강남구 테헤란로 123", 120, 340, 2450, 260, true),
        text("0{&바탕체,10,bius,0}경기도 성남시 분당구 판교역로 235, 에이치스퀘어 엔동 7층 701호",
             120, 720, 2700, 820, true),
        text("1{&돋움,14,Bius,0}홍길동 {&돋움,9,bius,8421504}귀하", 120, 1240, 2700, 380, true),
        text("2{&굴림,7,bius,0}회전된 문구", 2900, 1010, 800, 260, true, 90),
        text("0{&굴림,9,bius,0}우편번호 {&굴림,9,Bius,0}135-792", 120, 1640, 1850, 260, true),
        text("0{&굴림,6,biUs,0}고객 A-0001234", 120, 1900, 950, 170, true),
        text("0{&돋움,6,bius,0}반송 시 연락 바람", 1060, 1900, 950, 170, true),
    };
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallKoreanFontSubstitutes();
    // A non-numeric argument gives 0 labels. The loop then never runs, ink stays 0 and the run
    // exits with 1.
    const int labels = argc > 1 ? std::atoi(argv[1]) : 10000;
    const LabelDocument doc = benchLabel();

    const double dpi = 300;
    // At 300 dpi: 63.5 / 25.4 × 300 = 750 px wide and 38.1 / 25.4 × 300 = 450 px high.
    QImage page(RoundHalfEven(63.5 / 25.4 * dpi), RoundHalfEven(38.1 / 25.4 * dpi),
                QImage::Format_RGB32);
    // 300 / 0.0254 ≈ 11811.02, rounded to 11811 dots per metre. The image carries this resolution
    // before ForPrinter(page) is built from it.
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    RenderState state = RenderState::ForPrinter(page);
    state.MergeMode = true;
    // No frame's markup names a list field, so a default reader is enough.
    const FieldReader noRecord;

    QElapsedTimer timer;
    timer.start();
    qint64 ink = 0;
    for (int i = 0; i < labels; ++i) {
        // Refilling white each time means the ink count and the saved image show one label only,
        // not a pile of painted labels. The painter is ended before any pixel is read.
        page.fill(Qt::white);
        QPainter p(&page);
        // The counter changes per label, so the serial barcode is encoded anew every time instead
        // of repeating one value.
        state.SerialCounter = i;
        PaintLabel(p, doc, state, noRecord, -1, 0, 0, true);
        p.end();
        // Only the first label is counted, as pixels whose grey value is below 128; the count runs
        // inside the timed loop. It is saved to the path given as the second argument.
        if (i == 0) {
            ink = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
            if (argc > 2) page.save(QString::fromLocal8Bit(argv[2]));
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("labels=%d wall_s=%.2f labels_per_s=%.0f first_label_dark_px=%lld peak_mb=%.1f\n",
                labels, seconds, labels / seconds, ink, PeakMb());
    // Exits with 1 when the first label left no dark pixel, for example when nothing could be
    // drawn.
    return ink > 0 ? 0 : 1;
}
