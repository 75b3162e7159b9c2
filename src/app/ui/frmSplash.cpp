/*
 * A frameless splash window: an SVG picture rendered once into a pixmap, with a status line
 * beneath it. ShowSplash sets a wait cursor and centres the window on the primary screen, and
 * SetSplashStatus forces the label to paint at once even while start-up work blocks the event
 * loop. mCursorSet records whether this window pushed the override cursor, so hiding and
 * destroying the window restore it at most once.
 */
#include "frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 300;
}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The extra 28 pixels are the status line's fixed height below the picture.
    setFixedSize(kWidth, kHeight + 28);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picSplash"));
    // The pixmap is sized in device pixels and tagged with the ratio, so at a ratio of 2 a 960×600
    // pixmap shows at 480×300 without blur.
    QPixmap pix(kWidth * devicePixelRatioF(), kHeight * devicePixelRatioF());
    pix.setDevicePixelRatio(devicePixelRatioF());
    pix.fill(Qt::white);
    {
        QPainter p(&pix);
        QSvgRenderer(QStringLiteral(":/tavlo/images/splash.svg"))
            .render(&p, QRectF(0, 0, kWidth, kHeight));
    }
    picture->setPixmap(pix);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setContentsMargins(10, 0, 10, 0);
    lblStatus->setStyleSheet(
        QStringLiteral("QLabel#lblStatus { background: #f2f5f9; color: #1f2d3d; }"));
    lblStatus->setFixedHeight(28);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picture);
    layout->addWidget(lblStatus);
}

frmSplash::~frmSplash() {
    restoreCursor();
}

// The hourglass belongs to the start-up; it ends when the splash window goes.
void frmSplash::hideEvent(QHideEvent*) {
    restoreCursor();
}

// Restores only a cursor this window set, and clears the flag so the destructor after a hide does
// not restore a second time.
void frmSplash::restoreCursor() {
    if (mCursorSet) QApplication::restoreOverrideCursor();
    mCursorSet = false;
}

void frmSplash::ShowSplash() {
    if (!mCursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mCursorSet = true;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + qRound((r.width() - width()) / 2.0),
             r.y() + qRound((r.height() - height()) / 2.0));
    }
    show();
    QApplication::processEvents();
}

void frmSplash::SetSplashStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->repaint();
    // Paint and other events are handled, but user input stays queued, so clicks cannot act on the
    // program during start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString frmSplash::Status() const {
    return lblStatus->text();
}
