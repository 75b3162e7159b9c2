// Scanners and cameras through SANE: the backend is initialised while the source lives, and each
// acquisition opens the device, reads every frame of one image and closes it again.

#include "scan/ImageSource.h"

#include <sane/sane.h>

#include <QByteArray>

#include <cstring>

namespace {

// Converts SANE's status text with the local 8-bit encoding.
QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// Reads the frames of one image; the device has been started for the first frame.
class FrameReader {
public:
    // The handle stays with the caller; Acquire cancels and closes it after Read returns.
    explicit FrameReader(SANE_Handle handle) : mHandle(handle) {}

    // Each pass handles one frame: read its parameters and data, check the size, then merge it
    // into mImage. A device that sends separate red, green and blue frames takes three passes,
    // each restarted with sane_start, until a frame is marked last.
    QImage Read(QString* error) {
        for (;;) {
            SANE_Parameters p{};
            SANE_Status s = sane_get_parameters(mHandle, &p);
            if (s != SANE_STATUS_GOOD) return fail(error, statusText(s));
            // sample can unpack only depths 1, 8 and 16. A positive bytes_per_line is also needed
            // for the line-count division below.
            if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 ||
                (p.depth != 1 && p.depth != 8 && p.depth != 16))
                return fail(error, QStringLiteral("unsupported image format"));
            QByteArray data;
            if (!readFrame(p, data, error)) return {};
            // When the device does not announce its line count, the count comes from the bytes
            // received. Example: 3000 bytes at 100 bytes per line is 30 lines, and a partial last
            // line is dropped.
            const int lines = p.lines > 0 ? p.lines : int(data.size() / p.bytes_per_line);
            // Lines a device announced but did not send stay blank.
            if (lines <= 0 || lines > kMaxSide || p.pixels_per_line > kMaxSide)
                return fail(error, QStringLiteral("image size out of range"));
            // Resizing also cuts off data beyond the counted lines, so store never reads past the
            // buffer.
            data.resize(qsizetype(p.bytes_per_line) * lines, '\0');
            // The first frame fixes the image size. The black fill is the start for channels that
            // a colour frame has not yet written.
            if (mImage.isNull()) {
                mImage = QImage(p.pixels_per_line, lines, QImage::Format_RGB32);
                if (mImage.isNull()) return fail(error, QStringLiteral("out of memory"));
                mImage.fill(Qt::black);
            }
            // Later frames must match the first frame's size, since each one writes only some
            // channels of the same pixels.
            if (mImage.width() != p.pixels_per_line || mImage.height() != lines)
                return fail(error, QStringLiteral("frames of different sizes"));
            store(p, data);
            if (p.last_frame) return mImage;
            s = sane_start(mHandle);
            if (s != SANE_STATUS_GOOD) return fail(error, statusText(s));
        }
    }

private:
    static constexpr int kMaxSide = 40000;

    QImage fail(QString* error, const QString& text) {
        if (error) *error = text;
        return {};
    }

    bool readFrame(const SANE_Parameters& p, QByteArray& data, QString* error) {
        // expected is -1 when the line count is unknown, which skips the early check and the
        // reservation. cap limits the data to kMaxSide lines of this width either way; 1000 bytes
        // per line caps it at 40,000,000 bytes.
        const qint64 expected = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
        const qint64 cap = qint64(p.bytes_per_line) * kMaxSide;
        if (expected > cap) {
            fail(error, QStringLiteral("image size out of range"));
            return false;
        }
        if (expected > 0) data.reserve(qsizetype(expected));
        // Reads in 64 KiB chunks; each call reports in length how many bytes it gave, which may be
        // fewer.
        QByteArray buffer(64 * 1024, '\0');
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status s = sane_read(mHandle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                                            SANE_Int(buffer.size()), &length);
            // End of file ends this frame only; Read decides whether another frame follows.
            if (s == SANE_STATUS_EOF) return true;
            if (s != SANE_STATUS_GOOD) {
                fail(error, statusText(s));
                return false;
            }
            // The limit is checked before appending, so data never grows past cap.
            if (data.size() + length > cap) {
                fail(error, QStringLiteral("image size out of range"));
                return false;
            }
            data.append(buffer.constData(), length);
        }
    }

    // The sample of pixel x in channel c of a line, scaled to 0-255.
    static int sample(const SANE_Parameters& p, const uchar* line, int x, int channels, int c) {
        // i counts samples along the line across channels; for example, pixel 2, channel 1 of an
        // RGB line is sample 7.
        const int i = x * channels + c;
        switch (p.depth) {
            case 1:  // 1 is black for line art
                // Eight samples per byte, highest bit first, so sample 7 is bit 0 of byte 0. A set
                // bit gives 0 (black) and a clear bit gives 255 (white).
                return (line[i / 8] >> (7 - i % 8)) & 1 ? 0 : 255;
            case 16: {
                quint16 v;
                std::memcpy(&v, line + 2 * i, 2);  // in the machine's byte order
                // Keeps the high byte: 65535 becomes 255, 256 becomes 1.
                return v >> 8;
            }
            default:
                return line[i];
        }
    }

    void store(const SANE_Parameters& p, const QByteArray& data) {
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        const int needBits = p.pixels_per_line * channels * p.depth;
        // A line too short for its announced pixels would make sample read past it. Such a frame
        // is not stored, and the image keeps its earlier content. Example: 100 RGB pixels at depth
        // 8 need 2400 bits, so 300 bytes per line.
        if (needBits > qint64(p.bytes_per_line) * 8) return;
        for (int y = 0; y < mImage.height(); ++y) {
            const auto* line =
                reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
            auto* out = reinterpret_cast<QRgb*>(mImage.scanLine(y));
            for (int x = 0; x < mImage.width(); ++x) {
                QRgb& px = out[x];
                // A single-colour frame replaces one channel and keeps the other two from earlier
                // frames; a grey frame sets all three.
                switch (p.format) {
                    case SANE_FRAME_RGB:
                        px = qRgb(sample(p, line, x, 3, 0), sample(p, line, x, 3, 1),
                                  sample(p, line, x, 3, 2));
                        break;
                    case SANE_FRAME_RED:
                        px = qRgb(sample(p, line, x, 1, 0), qGreen(px), qBlue(px));
                        break;
                    case SANE_FRAME_GREEN:
                        px = qRgb(qRed(px), sample(p, line, x, 1, 0), qBlue(px));
                        break;
                    case SANE_FRAME_BLUE:
                        px = qRgb(qRed(px), qGreen(px), sample(p, line, x, 1, 0));
                        break;
                    default: {
                        const int v = sample(p, line, x, 1, 0);
                        px = qRgb(v, v, v);
                    }
                }
            }
        }
    }

    SANE_Handle mHandle;
    QImage mImage;
};

// SANE is initialised once per process, on first use (not before a scanner is asked for), and ended
// at exit: its backends do not all come back after an end and a new start within one process.
SANE_Status saneSession() {
    // The function-local static is built on the first call only, thread-safely in C++11, and
    // destroyed at program exit. A failed init is remembered and returned on every later call
    // without a retry.
    struct Session {
        SANE_Status status;
        Session() {
            SANE_Int version = 0;
            status = sane_init(&version, nullptr);
        }
        ~Session() {
            // sane_exit is called only after a successful sane_init.
            if (status == SANE_STATUS_GOOD) sane_exit();
        }
    };
    static Session session;
    return session.status;
}

class SaneImageSource : public ImageSource {
public:
    SaneImageSource() = default;

    std::vector<Device> Devices(QString* error) override {
        std::vector<Device> devices;
        const SANE_Status status = saneSession();
        if (status != SANE_STATUS_GOOD) {
            if (error) *error = statusText(status);
            return devices;
        }
        const SANE_Device** list = nullptr;
        // SANE_FALSE asks for network devices as well as local ones.
        const SANE_Status s = sane_get_devices(&list, SANE_FALSE);
        if (s != SANE_STATUS_GOOD || !list) {
            if (error) *error = statusText(s);
            return devices;
        }
        // The list is null-terminated, and its strings belong to SANE, so they are copied into
        // QStrings here.
        for (int i = 0; list[i]; ++i) {
            const SANE_Device* d = list[i];
            // The description reads as vendor and model, followed by the device type in
            // parentheses.
            devices.push_back(
                {QString::fromLocal8Bit(d->name),
                 QStringLiteral("%1 %2 (%3)")
                     .arg(QString::fromLocal8Bit(d->vendor), QString::fromLocal8Bit(d->model),
                          QString::fromLocal8Bit(d->type))});
        }
        return devices;
    }

    QImage Acquire(const QString& device, QString* error) override {
        QString name = device;
        if (name.isEmpty()) {
            // Devices sets its own error; "no device" is filled in only when the list was empty
            // without one.
            const std::vector<Device> devices = Devices(error);
            if (devices.empty()) {
                if (error && error->isEmpty()) *error = QStringLiteral("no device");
                return {};
            }
            name = devices.front().name;
        }
        // The session must be checked here too, because Devices is not called when a name was
        // given.
        const SANE_Status status = saneSession();
        if (status != SANE_STATUS_GOOD) {
            if (error) *error = statusText(status);
            return {};
        }
        SANE_Handle handle = nullptr;
        // The name is passed in the local 8-bit encoding, the same one used to read it from the
        // device list.
        SANE_Status s = sane_open(name.toLocal8Bit().constData(), &handle);
        if (s != SANE_STATUS_GOOD) {
            if (error) *error = statusText(s);
            return {};
        }
        QImage image;
        s = sane_start(handle);
        if (s == SANE_STATUS_GOOD)
            image = FrameReader(handle).Read(error);
        else if (error)
            *error = statusText(s);
        // Cancel and close run on every path after a successful open, including a failed start or
        // read.
        sane_cancel(handle);
        sane_close(handle);
        return image;
    }
};

}  // namespace

// Each call makes a new source object; all of them share the one process-wide session.
std::unique_ptr<ImageSource> MakeSaneImageSource() {
    return std::make_unique<SaneImageSource>();
}
