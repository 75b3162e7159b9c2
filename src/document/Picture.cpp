#include "document/Picture.h"

#include <QBuffer>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

Picture Picture::FromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Picture(f.readAll());
}

Picture Picture::ReadFile(const QString& path, PictureFileError* error, QString* reason) {
    auto fail = [&](PictureFileError e, int systemError = 0) {
        if (error) *error = e;
        if (reason)
            *reason = systemError ? QString::fromLocal8Bit(strerror(systemError)) : QString();
        return Picture();
    };
    if (error) *error = PictureFileError::None;
    if (reason) reason->clear();
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return fail(PictureFileError::Missing);
    // Looked at before opening, so that a device is never opened; and opened without blocking,
    // so that a FIFO put in place meanwhile cannot hang the caller. The open file is checked again.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? PictureFileError::Missing
                                                        : PictureFileError::Unreadable,
                    errno == ENOENT || errno == ENOTDIR ? 0 : errno);
    if (!S_ISREG(st.st_mode)) return fail(PictureFileError::NotRegularFile);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(PictureFileError::Unreadable, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return fail(PictureFileError::Unreadable, errno);
    if (!S_ISREG(st.st_mode)) return fail(PictureFileError::NotRegularFile);
    if (st.st_size >= kMaxPictureFileBytes) return fail(PictureFileError::TooLarge);
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // A file that grows while read is cut at the size it had; one that shrinks ends early.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(PictureFileError::Unreadable, errno);
        }
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    Picture picture(std::move(bytes));
    if (!picture.IsUsable()) return fail(PictureFileError::NotAPicture);
    return picture;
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

bool Picture::IsUsable() const {
    if (mBytes.isEmpty()) return false;
    const QString f = format();
    if (f == QLatin1String("WMF") || f == QLatin1String("EMF")) return true;
    // Decoded in full: a header alone does not prove the rest can be drawn. Qt's reader refuses
    // images whose pixels would need more memory than its allocation limit.
    return !QImage::fromData(mBytes).isNull();
}

QImage Picture::toImage() const {
    if (mBytes.isEmpty()) return {};
    const QString f = format();
    if (f == QLatin1String("WMF") || f == QLatin1String("EMF")) return {};
    return QImage::fromData(mBytes);
}
