#include "Picture.h"

#include <QBuffer>
#include <QFile>

Picture Picture::FromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Picture(f.readAll());
}

Picture Picture::FromImage(const QImage& image, const char* format) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, format)) return {};
    return Picture(bytes);
}

QString Picture::format() const {
    const QByteArray& b = mBytes;
    if (b.startsWith("BM")) return QStringLiteral("BMP");
    if (b.startsWith("\x89PNG")) return QStringLiteral("PNG");
    if (b.startsWith("\xFF\xD8")) return QStringLiteral("JPEG");
    if (b.startsWith("GIF8")) return QStringLiteral("GIF");
    if (b.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) ||
        b.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
        b.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return QStringLiteral("WMF");
    if (b.size() >= 44 && b.mid(40, 4) == " EMF") return QStringLiteral("EMF");
    if (b.startsWith(QByteArray("\x00\x00\x01\x00", 4))) return QStringLiteral("ICO");
    return {};
}

QImage Picture::toImage() const {
    if (mBytes.isEmpty()) return {};
    const QString f = format();
    if (f == QLatin1String("WMF") || f == QLatin1String("EMF")) return {};
    return QImage::fromData(mBytes);
}
