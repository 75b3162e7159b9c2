#pragma once
// Where scanned pictures come from: the devices that can deliver one image, and one acquisition.
// The program uses SANE (MakeSaneImageSource); dialog tests can hand in their own source.

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class ImageSource {
public:
    struct Device {
        QString name;         // what Acquire takes
        QString description;  // vendor, model and kind, for the user
    };

    virtual ~ImageSource() = default;
    // The devices found now; empty with `error` set when the device system cannot be used.
    virtual std::vector<Device> Devices(QString* error) = 0;
    // One image from `device`, or from the first device found when `device` is empty; a null
    // image with `error` set on failure.
    virtual QImage Acquire(const QString& device, QString* error) = 0;
};

std::unique_ptr<ImageSource> MakeSaneImageSource();

// Scanned pictures are saved as "Scaned000.bmp" … "Scaned999.bmp": the first of these names that
// does not exist in `folder` (a full path), or empty when all 1,000 exist.
QString NextScanFileName(const QString& folder);

// Writes `image` as a BMP file at `path`, which must not exist yet (an existing file is never
// overwritten). False with `error` set on failure.
bool SaveScanAsBmp(const QImage& image, const QString& path, QString* error);
