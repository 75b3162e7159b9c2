#include "render/PicturePainter.h"

#include "app/Units.h"
#include "document/FrameRecord.h"
#include "render/FieldReader.h"

#include <QMutex>
#include <QPainter>

#include <list>

namespace {

// Decoding is the costly part of drawing a picture, and a print run draws the same few pictures on
// every label: keep the last few decoded. The cached bytes are held, so their buffer is not reused.
class DecodedPictures {
public:
    QImage Get(const Picture& picture) {
        const QByteArray& bytes = picture.bytes();
        QMutexLocker lock(&mMutex);
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if (it->bytes.constData() == bytes.constData() && it->bytes.size() == bytes.size()) {
                mEntries.splice(mEntries.begin(), mEntries, it);
                return mEntries.front().image;
            }
        QImage image = picture.toImage();
        mEntries.push_front({bytes, image});
        if (mEntries.size() > 8) mEntries.pop_back();
        return image;
    }

private:
    struct Entry {
        QByteArray bytes;
        QImage image;
    };
    QMutex mMutex;
    std::list<Entry> mEntries;
};

QImage decoded(const Picture& picture) {
    static DecodedPictures cache;
    if (picture.isNull()) return {};
    return cache.Get(picture);
}

double dpi(int dotsPerMeter) {
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
}

}  // namespace

Picture FramePicture(const FrameRecord& frame, const FieldReader& fields) {
    switch (PictureSourceOf(frame)) {
        case kPictureEmbedded:
            return frame.Pic;
        case kPictureListData: {
            const auto v = fields.Value(frame.Cont);
            if (!v || v->isNull()) return {};
            return Picture(v->toByteArray());
        }
        case kPictureListFilePath: {
            const auto path = fields.Text(frame.Cont);
            if (!path || path->isEmpty()) return {};
            // A list can name anything: only a regular picture file of bounded size is read, so
            // a FIFO or a device named in a record cannot hang painting.
            return Picture::ReadFile(*path);
        }
        default:
            return {};
    }
}

QSizeF PictureSizeTwips(const Picture& picture) {
    const QImage image = decoded(picture);
    if (image.isNull()) return {};
    return {image.width() / dpi(image.dotsPerMeterX()) * kTwipsPerInch,
            image.height() / dpi(image.dotsPerMeterY()) * kTwipsPerInch};
}

void DrawPicture(QPainter& surface, const Picture& picture, int fitMode, const QRect& dest,
                 double frameWidthTwips, double frameHeightTwips) {
    if (dest.width() <= 0 || dest.height() <= 0) return;
    const QImage image = decoded(picture);
    if (image.isNull()) return;
    surface.save();
    surface.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A PDF would store the picture as JPEG, which blurs the flat colours and sharp edges of logos
    // and drawings; only a picture that was a JPEG file to begin with stays one.
    surface.setRenderHint(QPainter::LosslessImageRendering,
                          picture.format() != QLatin1String("JPEG"));
    if (fitMode == kFitNaturalSize) {
        // The frame covers this many of the picture's own pixels; where it reaches past the
        // picture, only the picture's part of the frame is drawn.
        const double sourceW = frameWidthTwips / kTwipsPerInch * dpi(image.dotsPerMeterX());
        const double sourceH = frameHeightTwips / kTwipsPerInch * dpi(image.dotsPerMeterY());
        if (sourceW > 0 && sourceH > 0) {
            const double usedW = std::min<double>(sourceW, image.width());
            const double usedH = std::min<double>(sourceH, image.height());
            const QRectF target(dest.x(), dest.y(), dest.width() * usedW / sourceW,
                                dest.height() * usedH / sourceH);
            surface.drawImage(target, image, QRectF(0, 0, usedW, usedH));
        }
    } else {
        surface.drawImage(QRectF(dest), image, QRectF(image.rect()));
    }
    surface.restore();
}
