#pragma once
// A picture kept as the bytes of its file form (BMP, PNG, JPEG, GIF, WMF, EMF, ICO). The bytes go
// into design and list files unchanged; decoding happens only when the picture is drawn.

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture file is read whole into memory; larger files are refused.
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;

// Why a picture file was refused.
enum class PictureFileError {
    None,
    Missing,         // no such file
    NotRegularFile,  // a folder, FIFO, socket or device
    TooLarge,        // kMaxPictureFileBytes or more
    Unreadable,      // the system refused to open or read it
    NotAPicture,     // neither a bitmap Qt decodes nor a WMF/EMF
};

class Picture {
public:
    Picture() = default;
    explicit Picture(QByteArray bytes) : mBytes(std::move(bytes)) {}

    static Picture FromFile(const QString& path);
    // The picture in a file, accepted only from a regular file under kMaxPictureFileBytes that is
    // a usable picture (IsUsable). Never blocks on a FIFO or device. A null picture with `error`
    // (and the system's `reason` for Unreadable) when refused.
    static Picture ReadFile(const QString& path, PictureFileError* error = nullptr,
                            QString* reason = nullptr);
    // Encodes an image (PNG unless another format is named).
    static Picture FromImage(const QImage& image, const char* format = "PNG");

    bool isNull() const { return mBytes.isEmpty(); }
    const QByteArray& bytes() const { return mBytes; }
    // "BMP", "PNG", "JPEG", "GIF", "WMF", "EMF", "ICO" or empty when unknown.
    QString format() const;
    // A picture that can be kept: a bitmap that Qt decodes, or a WMF/EMF (kept as its bytes).
    bool IsUsable() const;
    // The decoded bitmap; a null image for metafiles and unknown data.
    QImage toImage() const;

    bool operator==(const Picture& o) const { return mBytes == o.mBytes; }

private:
    QByteArray mBytes;
};
