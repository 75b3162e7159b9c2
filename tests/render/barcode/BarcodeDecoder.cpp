/*
 * Reads barcodes back from painted images for the rendering tests. DecodeBarcodes hands a packed
 * grayscale copy to zbar with every symbology enabled. ZxingRead saves the images to a temporary
 * directory, runs ZXingReader once over all of them, and parses its "Key: value" output into
 * per-image symbol lists. DarkLightRuns, DarkBounds and AroundInk measure ink directly. All of
 * them share the one dark-pixel rule of a gray value below 128.
 */
#include "BarcodeDecoder.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <zbar.h>

using namespace zbar;

namespace {

// A gray level below 128 counts as ink. The same threshold is used by every helper here.
bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

}  // namespace

std::vector<DecodedBarcode> DecodeBarcodes(const QImage& image) {
    // The conversion gives one byte per pixel, but scan lines may be padded. Rows are therefore
    // copied one by one to give the tightly packed width×height buffer that the Y800 format
    // expects.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    bytes.reserve(gray.width() * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE with ZBAR_CFG_ENABLE turns every symbology on. The loop then keeps UPC-A, UPC-E
    // and the EAN-2/EAN-5 add-ons on and turns ISBN off, so codes starting 978 still come back as
    // EAN-13.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    for (zbar_symbol_type_t t :
         {ZBAR_UPCA, ZBAR_UPCE, ZBAR_EAN2, ZBAR_EAN5, ZBAR_ISBN10, ZBAR_ISBN13})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_ENABLE,
                                      t == ZBAR_ISBN10 || t == ZBAR_ISBN13 ? 0 : 1);
    // Minimum length 1 lets short test values such as "12345" decode.
    for (zbar_symbol_type_t t : {ZBAR_I25, ZBAR_CODE39, ZBAR_CODE93, ZBAR_CODE128, ZBAR_CODABAR})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_MIN_LEN, 1);

    zbar_image_t* img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(gray.width()), unsigned(gray.height()));
    // The null cleanup handler leaves the buffer to `bytes`, which outlives `img` because the
    // image is destroyed before returning.
    zbar_image_set_data(img, bytes.constData(), unsigned(bytes.size()), nullptr);
    zbar_scan_image(scanner, img);

    std::vector<DecodedBarcode> out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(img); s; s = zbar_symbol_next(s)) {
        DecodedBarcode d;
        d.type = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
        d.data = QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
        // The GS1 modifier bit is set when Code 128 starts with FNC1.
        d.gs1 = zbar_symbol_get_modifiers(s) & (1u << ZBAR_MOD_GS1);
        out.push_back(d);
    }
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    return out;
}

// Light pixels before the first and after the last dark pixel are trimmed, so runs alternate
// starting with dark. A line "..##.#.." gives {2, 1, 1}. A line with no ink leaves first = n and
// last = n-1, giving no runs.
std::vector<int> DarkLightRuns(const QImage& image, int line, bool vertical) {
    std::vector<int> runs;
    const int n = vertical ? image.height() : image.width();
    auto at = [&](int i) { return vertical ? dark(image, line, i) : dark(image, i, line); };
    int first = 0;
    while (first < n && !at(first)) ++first;
    int last = n - 1;
    while (last >= first && !at(last)) --last;
    for (int i = first; i <= last;) {
        const bool d = at(i);
        int j = i;
        while (j <= last && at(j) == d) ++j;
        runs.push_back(j - i);
        i = j;
    }
    return runs;
}

// Uniting 1×1 rects into a null QRect keeps it null when no pixel is dark. The area is clipped to
// the image first so pixel() is never read outside it.
QRect DarkBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (dark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::vector<std::vector<ZxingSymbol>> ZxingRead(const std::vector<QImage>& images) {
    std::vector<std::vector<ZxingSymbol>> out(images.size());
    // The directory and its PNGs are removed when `dir` goes out of scope, after the reader has
    // finished.
    QTemporaryDir dir;
    QStringList files;
    for (size_t i = 0; i < images.size(); ++i) {
        files << dir.filePath(QStringLiteral("%1.png").arg(i));
        images[i].save(files.back());
    }
    if (files.isEmpty()) return out;
    QProcess reader;
    reader.start(QStringLiteral("ZXingReader"), files);
    // On a timeout the result keeps one empty list per image.
    if (!reader.waitForFinished(300000)) return out;
    // Blocks of "Key:   value" lines, one per symbol, each opening with the file's name (which a
    // run on one file leaves out).
    int current = -1;
    // With a single file no "File:" line appears, so that file's first symbol block is opened
    // before parsing.
    if (files.size() == 1) out[0].emplace_back(), current = 0;
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("File")) {
            if (files.size() == 1) continue;
            // An unknown file name gives -1, and the following lines are skipped until the next
            // "File:" line.
            current = int(files.indexOf(value));
            if (current >= 0) out[size_t(current)].emplace_back();
            continue;
        }
        if (current < 0) continue;
        ZxingSymbol& s = out[size_t(current)].back();
        if (key == QLatin1String("Text"))
            s.text = value.size() >= 2 ? value.mid(1, value.size() - 2) : value;
        else if (key == QLatin1String("Format"))
            s.format = value;
        else if (key == QLatin1String("Content"))
            s.content = value;
        else if (key == QLatin1String("HasECI"))
            s.hasEci = value == QLatin1String("true");
        else if (key == QLatin1String("EC Level"))
            s.ecLevel = value;
    }
    // A file without a symbol is reported as a block with no text: drop those.
    for (auto& symbols : out)
        std::erase_if(symbols, [](const ZxingSymbol& s) { return s.format.isEmpty(); });
    return out;
}

// The margin is one fifth of the ink's larger side: ink of 200×100 px gives a margin of 40 and a
// 280×180 image. A blank image is returned unchanged.
QImage AroundInk(const QImage& image) {
    const QRect ink = DarkBounds(image, image.rect());
    if (ink.isNull()) return image;
    const int margin = std::max(ink.width(), ink.height()) / 5;
    QImage out(ink.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(QPoint(margin, margin), image, ink);
    return out;
}
