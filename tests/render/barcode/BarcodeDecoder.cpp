#include "BarcodeDecoder.h"

#include <zbar.h>

using namespace zbar;

namespace {

bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

}  // namespace

std::vector<DecodedBarcode> DecodeBarcodes(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    bytes.reserve(gray.width() * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    for (zbar_symbol_type_t t :
         {ZBAR_UPCA, ZBAR_UPCE, ZBAR_EAN2, ZBAR_EAN5, ZBAR_ISBN10, ZBAR_ISBN13})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_ENABLE,
                                      t == ZBAR_ISBN10 || t == ZBAR_ISBN13 ? 0 : 1);
    for (zbar_symbol_type_t t : {ZBAR_I25, ZBAR_CODE39, ZBAR_CODE93, ZBAR_CODE128, ZBAR_CODABAR})
        zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_MIN_LEN, 1);

    zbar_image_t* img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(img, bytes.constData(), unsigned(bytes.size()), nullptr);
    zbar_scan_image(scanner, img);

    std::vector<DecodedBarcode> out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(img); s; s = zbar_symbol_next(s)) {
        DecodedBarcode d;
        d.type = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
        d.data = QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)));
        d.gs1 = zbar_symbol_get_modifiers(s) & (1u << ZBAR_MOD_GS1);
        out.push_back(d);
    }
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    return out;
}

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

QRect DarkBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (dark(image, x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}
