/*
 * Tests the scan side on its own. The SANE image source is checked against the test backend that
 * PrivateSaneConfig sets up. Naming and BMP saving of scan files are checked in a temporary
 * folder.
 */
#include "PrivateSaneConfig.h"
#include "scan/ImageSource.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

TEST(SaneImageSource, TheTestBackendListsDevicesAndDeliversAnImage) {
    // The private configuration must exist before the source is made, because SANE reads its
    // configuration once per process.
    PrivateSaneConfig config;
    const std::unique_ptr<ImageSource> source = MakeSaneImageSource();
    QString error;
    const std::vector<ImageSource::Device> devices = source->Devices(&error);
    ASSERT_EQ(devices.size(), 2u) << error.toStdString();
    for (const auto& d : devices) EXPECT_TRUE(d.name.startsWith(QLatin1String("test:")));
    // The named device and the first one both deliver a picture of the scan area.
    for (const QString& device : {devices.back().name, QString()}) {
        const QImage image = source->Acquire(device, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        // 80 mm at 50 dpi is 80 / 25.4 × 50 ≈ 157 pixels. 100 mm gives ≈ 196.9, so a tolerance of
        // 2 covers rounding in the backend.
        EXPECT_NEAR(image.width(), 157, 2);
        EXPECT_NEAR(image.height(), 196, 2);
        // A single pixel whose three channels differ proves a colour picture rather than grey.
        bool colour = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) colour = true;
            }
        EXPECT_TRUE(colour);
    }
    // An unknown device gives a null image and must also fill the error text.
    EXPECT_TRUE(source->Acquire(QStringLiteral("test:none"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ScanFiles, NamesCountUpAndNothingIsOverwritten) {
    QTemporaryDir dir;
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QString error;
    const QString first = NextScanFileName(dir.path());
    // Numbers are three digits from 000, so an empty folder gives 000.
    EXPECT_EQ(first, dir.filePath(QStringLiteral("Scaned000.bmp")));
    ASSERT_TRUE(SaveScanAsBmp(image, first, &error)) << error.toStdString();
    EXPECT_EQ(NextScanFileName(dir.path()), dir.filePath(QStringLiteral("Scaned001.bmp")));
    // A real BMP under the .bmp name.
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(5, 4));
    // An existing file keeps its content.
    EXPECT_FALSE(SaveScanAsBmp(image, first, &error));
    QFile again(first);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
    // A name taken in another letter case counts as taken; a gap is used.
    QFile(dir.filePath(QStringLiteral("SCANED001.BMP"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(NextScanFileName(dir.path()), dir.filePath(QStringLiteral("Scaned002.bmp")));
    // All numbers from 002 to 999 are taken except 500, so the only gap is 500. Once 500 is filled
    // as well, no name is left and the result is empty.
    for (int n = 2; n < 1000; ++n) {
        if (n == 500) continue;
        QFile(dir.filePath(QStringLiteral("Scaned%1.bmp").arg(n, 3, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(NextScanFileName(dir.path()), dir.filePath(QStringLiteral("Scaned500.bmp")));
    QFile(dir.filePath(QStringLiteral("Scaned500.bmp"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(NextScanFileName(dir.path()).isEmpty());
}
