#pragma once
// A picture kept as the bytes of its file form (BMP, PNG, JPEG, GIF, WMF, EMF, ICO). The bytes go
// into design and list files unchanged; decoding happens only when the picture is drawn.

#include <QByteArray>
#include <QImage>
#include <QString>

class Picture {
public:
    Picture() = default;
    explicit Picture(QByteArray bytes) : mBytes(std::move(bytes)) {}

    static Picture FromFile(const QString& path);
    // Encodes an image (PNG unless another format is named).
    static Picture FromImage(const QImage& image, const char* format = "PNG");

    bool isNull() const { return mBytes.isEmpty(); }
    const QByteArray& bytes() const { return mBytes; }
    // "BMP", "PNG", "JPEG", "GIF", "WMF", "EMF", "ICO" or empty when unknown.
    QString format() const;
    // The decoded bitmap; a null image for metafiles and unknown data.
    QImage toImage() const;

    bool operator==(const Picture& o) const { return mBytes == o.mBytes; }

private:
    QByteArray mBytes;
};
