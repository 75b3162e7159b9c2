// Barcode painting speed: COUNT Code 128 barcodes of varying data, each through the size pass and
// the drawing pass, onto a 300-dpi page image, as a print run paints them. Prints barcodes per
// second and the peak memory of the process.

#include "BenchSupport.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/SymbologyTable.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;

    // An A4 page at 300 dpi with 3 × 8 label cells of 70 × 37 mm; each barcode 60 × 20 mm.
    constexpr double dpi = 300;
    constexpr double pxPerMm = dpi / 25.4;
    QImage page(int(210 * pxPerMm), int(297 * pxPerMm), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);

    BarcodePaintRequest r;
    r.dpiX = r.dpiY = dpi;
    r.printerMode = true;
    r.symbology = kCode128B;
    r.options = {true, false, false, false};
    r.fontName = QStringLiteral("NanumGothic");
    r.fontSize = 9;

    unsigned state = 12345;  // fixed seed: the same data on every run
    long drawn = 0;
    QElapsedTimer timer;
    timer.start();
    for (long i = 0; i < count; ++i) {
        const int cell = int(i % 24);
        if (cell == 0 && i > 0) page.fill(Qt::white);
        state = state * 1103515245u + 12345u;
        r.data = QStringLiteral("TV-%1-%2")
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .arg(state % 10000, 4, 10, QLatin1Char('0'));
        const double left = (5 + (cell % 3) * 70) * pxPerMm;
        const double top = (10 + (cell / 3) * 37) * pxPerMm;
        r.boxPx = QRectF(left, top, 60 * pxPerMm, 20 * pxPerMm);
        if (PaintBarcode(painter, r, nullptr)) ++drawn;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    painter.end();
    if (argc > 2) page.save(QString::fromLocal8Bit(argv[2]));

    std::printf("barcodes=%ld drawn=%ld wall_s=%.2f barcodes_per_s=%.0f peak_mb=%.1f\n", count,
                drawn, seconds, double(count) / seconds, PeakMb());
    return drawn == count ? 0 : 1;
}
