/*
 * Checks that a barcode frame painted through PaintFrame decodes back to the expected symbology
 * and text. barcodeFrame builds the FrameRecord: Tag, Tag2 and Tag3 carry symbology, bits and
 * orientation, and Cont carries "font,size,data". paintFrame paints that record onto a 5 × 3 inch
 * surface at the given dpi and decodes the result. only() then reduces the decoded list to one
 * comparable string.
 */
#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "render/FramePainter.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

namespace {

// Left, Top, Width and Height are in 1/1440 inch, so the frame starts half an inch in from the
// corner and is one inch high.
FrameRecord barcodeFrame(int symbology, const QString& cont, int bits = 1, int orientation = 0) {
    FrameRecord f;
    f.Type = kFrameBarcode;
    f.Left = 720;
    f.Top = 720;
    f.Width = 4320;  // 3 × 1 inches
    f.Height = 1440;
    f.Tag = qint16(symbology);
    f.Tag2 = float(bits);
    f.Tag3 = float(orientation);
    f.Cont = cont;
    return f;
}

struct Page {
    QImage image;
    std::vector<DecodedBarcode> decoded;
};

Page paintFrame(const FrameRecord& f, RenderState state, const CurrentRecord* record, double dpi) {
    Page p;
    // A printer ignores Zoom, so its surface stays 5 × 3 inches; on screen at 96 dpi and zoom 2
    // the surface is 960 × 576 pixels.
    const double view = state.PrinterMode ? 1 : state.Zoom;
    p.image = Surface(int(5 * dpi * view), int(3 * dpi * view), dpi);
    QPainter painter(&p.image);
    const SheetSettings sheet;
    const FieldReader fields(record);
    PaintFrame(painter, f, PaintContext{state, sheet, fields}, 0, 0);
    painter.end();
    p.decoded = DecodeBarcodes(p.image);
    return p;
}

// Any count other than one becomes "(N barcodes)", so a missing or doubled barcode fails with a
// readable message instead of an index error.
std::string only(const Page& p) {
    if (p.decoded.size() != 1)
        return QStringLiteral("(%1 barcodes)").arg(p.decoded.size()).toStdString();
    return QString(p.decoded[0].type + QLatin1Char(':') + p.decoded[0].data).toStdString();
}

}  // namespace

TEST(BarcodeFrame, ListFieldsAndSerialNumbersOnThePrinter) {
    MapRecord record{{QStringLiteral("상품코드"), QStringLiteral("8801234567893")},
                     {QStringLiteral("번호"), 42}};
    QImage device = Surface(10, 10, 300);
    RenderState printer = RenderState::ForPrinter(device);
    // With MergeMode and SerialCounter 5, the serial case expects A-012, while the editor, without
    // a list, shows the start value A-007.
    printer.MergeMode = true;
    printer.SerialCounter = 5;

    struct Case {
        int symbology;
        const char* cont;
        const char* decoded;
    } cases[] = {
        {kEan13, "굴림,10,{#상품코드}", "EAN-13:8801234567893"},
        {kCode128B, "굴림,10,{#번호}", "CODE-128:42"},
        {kCode128B, "굴림,10,{$2,A-,7,,1,3}", "CODE-128:A-012"},
        {kInterleaved2of5, "굴림,10,{$2,,7,,10,3}", "I2/5:0057"},
        {kCode128B, "굴림,10,a,b,c", "CODE-128:a,b,c"},  // the data keeps its commas
        {kCode128B, "굴림,10,{#없는필드}", "(0 barcodes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cont);
        const Page p =
            paintFrame(barcodeFrame(c.symbology, QString::fromUtf8(c.cont)), printer, &record, 300);
        EXPECT_EQ(only(p), c.decoded);
        KeepPng(p.image, QStringLiteral("barcode_frame_%1").arg(c.symbology));
    }
}

TEST(BarcodeFrame, EditorShowsStartValueAndNothingWithoutAList) {
    const RenderState screen = RenderState::ForScreen(1.0);
    EXPECT_EQ(only(paintFrame(barcodeFrame(kCode128B, QStringLiteral("Arial,10,{$2,A-,7,,1,3}")),
                              screen, nullptr, 96)),
              "CODE-128:A-007");
    const Page none = paintFrame(barcodeFrame(kEan13, QStringLiteral("Arial,10,{#상품코드}")),
                                 screen, nullptr, 96);
    // A field reference with no record draws nothing at all, not even the digits, so the image has
    // no ink.
    EXPECT_TRUE(InkBounds(none.image).isNull());
}

TEST(BarcodeFrame, ScreenZoomScalesTheBarcode) {
    const FrameRecord f = barcodeFrame(kCode128B, QStringLiteral("Arial,10,Zoom 200"));
    const Page at100 = paintFrame(f, RenderState::ForScreen(1.0), nullptr, 96);
    const Page at200 = paintFrame(f, RenderState::ForScreen(2.0), nullptr, 96);
    EXPECT_EQ(only(at100), "CODE-128:Zoom 200");
    EXPECT_EQ(only(at200), "CODE-128:Zoom 200");
    const QRect a = InkBounds(at100.image, IsDark), b = InkBounds(at200.image, IsDark);
    // Twice the box; module widths are whole printer pixels, so the width doubles to within a
    // printer pixel a module.
    EXPECT_NEAR(b.left(), 2 * a.left(), 1);
    EXPECT_NEAR(double(b.width()) / a.width(), 2.0, 0.08);
    EXPECT_NEAR(b.height(), 2 * a.height(), 3);
}
