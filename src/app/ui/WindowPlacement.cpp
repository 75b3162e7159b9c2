#include "app/ui/WindowPlacement.h"

#include "app/SettingsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Window");

// Bounds on a stored number before it becomes a size or a position.
constexpr int kLimit = 100000;

QRect readRect(const SettingsStore& settings, const QString& key) {
    const QStringList parts =
        settings.Read(kSection, key).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < -kLimit || v[i] > kLimit) return {};
    }
    if (v[2] <= 0 || v[3] <= 0) return {};
    return {v[0], v[1], v[2], v[3]};
}

QRect availableFor(const QWidget* window, const QRect& around) {
    QScreen* screen = around.isValid() ? QGuiApplication::screenAt(around.center()) : nullptr;
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame's extra size around the client area (title bar, borders), once the window has one.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect fit(QWidget* window, QRect frame, bool keepPosition) {
    const QRect available = availableFor(window, keepPosition ? frame : QRect());
    if (!available.isValid()) return frame;
    const QMargins m = frameMargins(window);
    const QRect placed = FitWindowRect(frame, available, !keepPosition);
    const QSize client = placed.size().shrunkBy(m).expandedTo(QSize(1, 1));
    window->resize(client.boundedTo(window->maximumSize()).expandedTo(window->minimumSize()));
    window->move(placed.topLeft());
    return placed;
}

class Keeper : public QObject {
public:
    Keeper(QWidget* window, SettingsStore& settings, const QString& key, const QRect& placed)
        : QObject(window), mWindow(window), mSettings(settings), mKey(key), mPlaced(placed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != mWindow) return false;
        if (event->type() == QEvent::Show && !mShown) {
            mShown = true;
            // Once the window has its frame: the frame, not only the inside, is as placed.
            QTimer::singleShot(0, this, [this] { refit(); });
        } else if (mShown && !mFramed &&
                   (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   !frameMargins(mWindow).isNull()) {
            // A window manager frames the window some time after it is shown: the first move
            // or resize that brings the frame's size is when the frame can be made to fit.
            refit();
        } else if ((event->type() == QEvent::Hide || event->type() == QEvent::Close) && mShown &&
                   !mWindow->isMinimized()) {
            const QRect r =
                mWindow->isMaximized() ? mWindow->normalGeometry() : mWindow->frameGeometry();
            if (r.isValid())
                mSettings.Write(kSection, mKey,
                                QStringLiteral("%1,%2,%3,%4")
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height()));
        }
        return false;
    }

private:
    // Makes the frame (or, before the window has one, the inside) as placed. Only the first time
    // the window has a frame: later moves and resizes are the user's.
    void refit() {
        if (mFramed) return;
        // A maximised window fills the screen as it is; its normal size is placed when restored.
        if (mWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const bool framed = !frameMargins(mWindow).isNull();
        if (framed) mFramed = true;
        const QRect now = framed ? mWindow->frameGeometry() : mWindow->geometry();
        if (now != mPlaced) fit(mWindow, mPlaced, true);
    }

    QWidget* mWindow;
    SettingsStore& mSettings;
    QString mKey;
    QRect mPlaced;
    bool mShown = false;
    bool mFramed = false;
};

}  // namespace

QRect FitWindowRect(const QRect& wanted, const QRect& available, bool centre) {
    if (!available.isValid()) return wanted;
    const QSize size = wanted.size().boundedTo(available.size()).expandedTo(QSize(1, 1));
    QRect r(wanted.topLeft(), size);
    // A window wholly off this screen (a screen since removed) opens centred too.
    if (centre || !available.intersects(wanted)) r.moveCenter(available.center());
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

void PlaceWindow(QWidget* window, SettingsStore& settings, const QString& key) {
    if (!window) return;
    const QRect remembered = readRect(settings, key);
    const QRect placed = remembered.isValid() ? fit(window, remembered, true)
                                              : fit(window, QRect(QPoint(), window->size()), false);
    window->installEventFilter(new Keeper(window, settings, key, placed));
}
