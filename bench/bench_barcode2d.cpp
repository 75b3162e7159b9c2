// Two-dimensional barcode painting speed: COUNT QR codes of 100 characters of varying data, each
// encoded (no two alike, so the encoding cache does not help), sized and drawn onto a 300-dpi page
// image, 24 to a page, as a print run paints them. Only the painting is timed, not the clearing of
// the page between pages. Prints codes per second and the peak memory.

#include "BenchSupport.h"
#include "render/barcode/BarcodePainter.h"
#include "render/barcode/SymbologyTable.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;

    // An A4 page at 300 dpi with 3 × 8 label cells of 70 × 37 mm; each code in a 30 × 30 mm frame.
    constexpr double dpi = 300;
    constexpr double pxPerMm = dpi / 25.4;
    QImage page(int(210 * pxPerMm), int(297 * pxPerMm), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);

    BarcodePaintRequest r;
    r.dpiX = r.dpiY = dpi;
    r.printerMode = true;
    r.symbology = kQrCode;
    r.options = {false, true, false, false};  // level M, no text
    r.fontName = QStringLiteral("NanumGothic");
    r.fontSize = 8;

    // 100 characters: a web address with a record number and a pseudo-random tail.
    unsigned state = 12345;  // fixed seed: the same data on every run
    const QString base = QStringLiteral("https://tavlo.kr/track?item=");
    long drawn = 0;
    QElapsedTimer timer;
    double seconds = 0, cpu = 0;
    for (long i = 0; i < count; ++i) {
        const int cell = int(i % 24);
        if (cell == 0 && i > 0) page.fill(Qt::white);
        QString data = base + QStringLiteral("%1&k=").arg(i, 8, 10, QLatin1Char('0'));
        while (data.size() < 100) {
            state = state * 1103515245u + 12345u;
            data += QChar(u'A' + (state >> 16) % 26);
        }
        r.data = data;
        const double left = (5 + (cell % 3) * 70) * pxPerMm;
        const double top = (4 + (cell / 3) * 37) * pxPerMm;
        r.boxPx = QRectF(left, top, 30 * pxPerMm, 30 * pxPerMm);
        timer.start();
        const double cpuStart = CpuSeconds();
        if (PaintBarcode(painter, r, nullptr)) ++drawn;
        cpu += CpuSeconds() - cpuStart;
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    painter.end();
    if (argc > 2) page.save(QString::fromLocal8Bit(argv[2]));

    // The rate is per second of the process's own CPU time: on a machine shared with other work the
    // wall time grows with the load, the CPU time hardly.
    std::printf(
        "codes=%ld drawn=%ld chars=100 wall_s=%.2f cpu_s=%.2f codes_per_wall_s=%.0f "
        "codes_per_s=%.0f peak_mb=%.1f\n",
        count, drawn, seconds, cpu, double(count) / seconds, double(count) / cpu, PeakMb());
    return drawn == count ? 0 : 1;
}
