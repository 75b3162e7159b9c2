/*
 * Shows a fixed 28-pixel icon that either plays an animation file loaded by Start or draws the
 * built-in SVG picture with a band of light sweeping over it now and then. For the built-in case,
 * the pause timer and the sweep animation chain each other: the timer's timeout starts a sweep,
 * and the sweep's end restarts the timer. playing() switches between the file's movie and that
 * cycle, and is called from Start, showEvent and hideEvent. paintEvent picks the movie frame, the
 * plain picture or the lit picture from that state, and a left-button release inside the widget
 * calls OnClicked.
 */
#include "editor/HomeAnimation.h"

#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int kSide = 28;                  // logical pixels, a little above the toolbar's icons
constexpr int kSweepMs = 1200;             // one pass of the light
constexpr int kPauseMs = 8000;             // between passes
// 8 << 20 is 8,388,608 bytes.
constexpr qint64 kMaxFileBytes = 8 << 20;  // an animation larger than this is not loaded

}  // namespace

HomeAnimation::HomeAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aniHome"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSide, kSide);
    mPicture = new QSvgRenderer(QStringLiteral(":/tavlo/images/tavlo.svg"), this);
    mSweep = new QVariantAnimation(this);
    mSweep->setStartValue(0.0);
    mSweep->setEndValue(1.0);
    mSweep->setDuration(kSweepMs);
    mSweep->setEasingCurve(QEasingCurve::InOutSine);
    connect(mSweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
    mPause = new QTimer(this);
    mPause->setSingleShot(true);
    mPause->setInterval(kPauseMs);
    // Each timeout runs one sweep; the valueChanged connection above repaints every step of it.
    connect(mPause, &QTimer::timeout, mSweep, [this] { mSweep->start(); });
    // Repainting here brings the plain picture back, because paintEvent only draws the light while
    // the sweep runs. The pause restarts only while visible, so a hidden widget stops cycling.
    connect(mSweep, &QVariantAnimation::finished, mPause, [this] {
        update();
        if (isVisible()) mPause->start();
    });
}

QSize HomeAnimation::sizeHint() const {
    return {kSide, kSide};
}

void HomeAnimation::Start(const QString& file) {
    // The previous movie goes first, so a file that fails to load leaves the built-in picture
    // rather than the old animation.
    delete mMovie;
    mMovie = nullptr;
    const QFileInfo info(file);
    if (!file.isEmpty() && info.isFile() && info.size() <= kMaxFileBytes) {
        auto* movie = new QMovie(file, QByteArray(), this);
        // A single-frame image is turned away. QMovie reports 0 frames for formats that cannot
        // count them, so those pass.
        if (movie->isValid() && movie->frameCount() != 1) {
            mMovie = movie;
            connect(mMovie, &QMovie::frameChanged, this, [this] { update(); });
        } else {
            delete movie;
        }
    }
    // Starts or pauses the chosen animation to match the widget's current visibility.
    playing(isVisible());
    update();
}

void HomeAnimation::playing(bool on) {
    // With a movie, the sweep and its timer are stopped so the two never run together. A movie
    // that was never started is started; one already running is only unpaused.
    if (mMovie) {
        mSweep->stop();
        mPause->stop();
        mMovie->setPaused(!on);
        if (on && mMovie->state() == QMovie::NotRunning) mMovie->start();
        return;
    }
    if (!on) {
        mSweep->stop();
        mPause->stop();
    } else if (mSweep->state() != QAbstractAnimation::Running && !mPause->isActive()) {
        mPause->start();
    }
}

void HomeAnimation::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    playing(true);
}

void HomeAnimation::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    playing(false);
}

void HomeAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (mMovie) {
        const QPixmap frame = mMovie->currentPixmap();
        if (frame.isNull()) return;
        QSizeF size = frame.size();
        // The frame fits the 2-pixel-inset box without distortion and is centred. For example, a
        // 48x24 frame in a 24x24 box becomes 24x12, drawn 6 pixels down from the box's top.
        size.scale(box.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size), frame,
                     frame.rect());
        return;
    }
    if (mSweep->state() != QAbstractAnimation::Running) {
        mPicture->render(&p, box);
        return;
    }
    // A soft band of light crossing the picture from left to right, on the picture alone.
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels (a 24x24 box at ratio 2 gives 48x48) and tagged with the
    // ratio, so painting into it stays in logical units and stays sharp.
    QImage lit((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    lit.setDevicePixelRatio(ratio);
    lit.fill(Qt::transparent);
    {
        QPainter q(&lit);
        q.setRenderHint(QPainter::Antialiasing);
        const QRectF area(QPointF(0, 0), box.size());
        mPicture->render(&q, area);
        const double t = mSweep->currentValue().toDouble();
        // The band's centre travels from half a width left of the picture to half a width right of
        // it. With a width of 24: t=0 gives -12, t=0.5 gives 12, t=1 gives 36.
        const double x = -area.width() * 0.5 + t * area.width() * 2;
        QLinearGradient light(QPointF(x - area.width() * 0.35, 0),
                              QPointF(x + area.width() * 0.35, area.height()));
        light.setColorAt(0, QColor(255, 255, 255, 0));
        light.setColorAt(0.5, QColor(255, 255, 255, 160));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        // SourceAtop lights only pixels the picture already covers, so its transparent parts stay
        // clear.
        q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        q.fillRect(area, light);
    }
    p.drawImage(box.topLeft(), lit);
}

void HomeAnimation::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the widget, so pressing and then dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClicked)
        OnClicked();
}
