/*
 * Checks Picture::ReadFile against one file of each kind it must take or refuse. These are
 * decodable PNG and BMP images, WMF and EMF headers kept as raw bytes, text, a truncated PNG,
 * missing paths, a folder, a FIFO, a device and a sparse file at the size cap. Each case checks
 * the error reported through the out-parameter, and that the picture is null exactly when that
 * error is not None. The files are made at run time in a temporary directory; the FIFO needs POSIX
 * mkfifo.
 */
#include "document/Picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Writes bytes to path and fails the calling test if the file cannot be created. An ASSERT in a
// void helper returns only from the helper.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Only a regular picture file under the size cap is taken in; a FIFO or a device is refused
// without being read (reading a FIFO with no writer would block for ever).
TEST(Picture, ReadFileAcceptsOnlyRegularDecodablePicturesUnderTheCap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("그림.png"));
    const QString bmp = dir.filePath(QStringLiteral("그림.bmp"));
    ASSERT_TRUE(image.save(png));
    ASSERT_TRUE(image.save(bmp));
    // A 44-byte file, four signature bytes and zeros, which the case table expects to be taken
    // with no error.
    const QByteArray wmfBytes = QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0');
    write(dir.filePath(QStringLiteral("a.wmf")), wmfBytes);
    // An 88-byte buffer with 1 at offset 0 and " EMF" at offset 40, also expected to be kept as
    // bytes.
    QByteArray emfBytes(88, '\0');
    emfBytes[0] = 1;
    emfBytes.replace(40, 4, " EMF");
    write(dir.filePath(QStringLiteral("a.emf")), emfBytes);
    write(dir.filePath(QStringLiteral("text.jpg")), "not a picture at all");
    {
        // A PNG cut after its header: the header alone must not pass.
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the first 40 bytes of a real PNG, so a signature check alone would wrongly pass it.
        write(dir.filePath(QStringLiteral("cut.png")), f.read(40));
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        // Sparse: the size is what counts, not the blocks written.
        QFile big(dir.filePath(QStringLiteral("big.bmp")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray("BM"));
        // resize makes the file exactly kMaxPictureFileBytes long without writing its blocks.
        // Because this case expects TooLarge, a file of exactly the cap is refused.
        ASSERT_TRUE(big.resize(kMaxPictureFileBytes));
    }

    const struct {
        const char* name;
        QString path;
        PictureFileError error;
    } cases[] = {
        {"png", png, PictureFileError::None},
        {"bmp", bmp, PictureFileError::None},
        {"wmf kept as bytes", dir.filePath(QStringLiteral("a.wmf")), PictureFileError::None},
        {"emf kept as bytes", dir.filePath(QStringLiteral("a.emf")), PictureFileError::None},
        {"text", dir.filePath(QStringLiteral("text.jpg")), PictureFileError::NotAPicture},
        {"cut png", dir.filePath(QStringLiteral("cut.png")), PictureFileError::NotAPicture},
        {"missing", dir.filePath(QStringLiteral("없음.png")), PictureFileError::Missing},
        {"empty path", QString(), PictureFileError::Missing},
        {"folder", dir.path(), PictureFileError::NotRegularFile},
        {"fifo", fifo, PictureFileError::NotRegularFile},
        {"device", QStringLiteral("/dev/zero"), PictureFileError::NotRegularFile},
        {"64 MB", dir.filePath(QStringLiteral("big.bmp")), PictureFileError::TooLarge},
    };
    for (const auto& c : cases) {
        // error starts at Unreadable, which no case expects, so a ReadFile that never sets the
        // out-parameter fails every case.
        PictureFileError error = PictureFileError::Unreadable;
        const Picture picture = Picture::ReadFile(c.path, &error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(picture.isNull(), c.error != PictureFileError::None) << c.name;
    }
    // The error argument may be omitted: the PNG decodes to the 8×6 image saved above, and the WMF
    // comes back byte for byte.
    EXPECT_EQ(Picture::ReadFile(png).toImage().size(), QSize(8, 6));
    EXPECT_EQ(Picture::ReadFile(dir.filePath(QStringLiteral("a.wmf"))).bytes(), wmfBytes);
}
