// Pictures in a PDF: flat-colour pictures come back pixel for pixel; only JPEG files stay JPEG.

#include "RenderFixtures.h"
#include "document/Picture.h"
#include "render/FramePainter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Builds a 120 × 48 picture in a few exact colours: a red block at the top left, a blue block from
// column 60 and row 8, and black diagonals wherever x + y is a multiple of 17. The diagonals are
// drawn last, so they cross both blocks, and any lossy encoding would blur these sharp edges.
QImage flatLogo() {
    QImage image(120, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x < 50 && y < 40) image.setPixel(x, y, qRgb(220, 20, 30));
            if (x >= 60 && y >= 8) image.setPixel(x, y, qRgb(20, 40, 200));
            if ((x + y) % 17 == 0) image.setPixel(x, y, qRgb(0, 0, 0));  // thin sharp lines
        }
    return image;
}

// A photograph-like picture: smooth gradients.
QImage photo() {
    QImage image(64, 64, QImage::Format_RGB32);
    // Each channel stays within 0 to 252. For example, x = 63 gives red 252, and x + y = 126 gives
    // blue 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return image;
}

// The geometry is in twips: top 720, 1440 wide and 576 high. The two logos at left 720 and 2400
// therefore leave 240 twips between them.
FrameRecord pictureFrame(const Picture& picture, float left) {
    FrameRecord f;
    f.Type = kFramePicture;
    f.Left = left;
    f.Top = 720;
    f.Width = 1440;
    f.Height = 576;
    f.Tag = 0;   // stretched to the frame
    f.Tag2 = 0;  // the picture kept in the design
    f.Pic = picture;
    return f;
}

// Only standard output is returned. If the tool fails to start or runs past 60 s, the result is
// whatever arrived, possibly empty, so the checks below fail on content rather than here.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(PicturePdf, FlatColoursLosslessAndJpegFilesStayJpeg) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pictures.pdf"));
    const QImage logo = flatLogo();
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setResolution(600);
        RenderState state = RenderState::ForPrinter(writer);
        QPainter painter(&writer);
        const SheetSettings sheet;
        const FieldReader fields(nullptr);
        const PaintContext ctx{state, sheet, fields};
        PaintFrame(painter, pictureFrame(Picture::FromImage(logo, "PNG"), 720), ctx, 0, 0);
        PaintFrame(painter, pictureFrame(Picture::FromImage(logo, "BMP"), 2400), ctx, 0, 0);
        // This frame shares left 720 with the PNG logo and is kept clear of it only by the 1440
        // passed as the last offset.
        PaintFrame(painter, pictureFrame(Picture::FromImage(photo(), "JPEG"), 720), ctx, 0, 1440);
    }

    // page num type width height color comp bpc enc ...
    QStringList encodings;
    // `pdfimages -list` prints two header lines, which `mid(2)` drops. After `simplified()`,
    // columns 3 and 4 hold the width and height and column 8 the encoding. The `size() > 8` check
    // skips the trailing empty line.
    for (const QString& line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'))
                                   .mid(2)) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        if (cols.size() > 8)
            encodings << cols[3] + QLatin1Char('x') + cols[4] + QLatin1Char(' ') + cols[8];
    }
    // The images are expected in painting order. Neither the PNG nor the BMP source may come out
    // as jpeg.
    EXPECT_EQ(encodings.join(QStringLiteral(", ")).toStdString(),
              "120x48 image, 120x48 image, 64x64 jpeg");

    // The logo's pixels come back exact.
    const QString prefix = dir.filePath(QStringLiteral("img"));
    // Writes each image as prefix-000.png, prefix-001.png and so on, in the same order as the
    // list, so the first two are the logos.
    run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
    for (const char* name : {"img-000.png", "img-001.png"}) {
        const QImage back =
            QImage(dir.filePath(QLatin1String(name))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), logo.size()) << name;
        // Holds the largest difference on any channel over all pixels, so 0 requires an exact
        // match.
        int maxError = 0;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                const QRgb a = logo.pixel(x, y), b = back.pixel(x, y);
                maxError =
                    std::max({maxError, std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_EQ(maxError, 0) << name;
    }
}
