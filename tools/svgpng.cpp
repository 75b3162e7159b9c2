// tavlo-svgpng IN.svg SIZE OUT.png: a square PNG of the SVG drawn at SIZE pixels (the icon theme's
// bitmap sizes, made from one drawing).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool sizeOk = false;
    // SIZE is parsed only when exactly three arguments are given; otherwise sizeOk stays false,
    // and the usage message is printed with exit code 2.
    const int size = args.size() == 4 ? args[2].toInt(&sizeOk) : 0;
    if (!sizeOk || size < 1 || size > 1024) {
        std::fputs("usage: tavlo-svgpng IN.svg SIZE OUT.png (SIZE 1 to 1024)\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "tavlo-svgpng: %s is not a readable SVG file\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The buffer starts fully transparent, so areas the drawing leaves empty stay clear in the
    // PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is rendered into the whole SIZE by SIZE square.
    svg.render(&painter, QRectF(0, 0, size, size));
    // Ends painting before the image is saved.
    painter.end();
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "tavlo-svgpng: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
