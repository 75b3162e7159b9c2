#pragma once
// The small animation at the right end of the general toolbar. It plays the program folder's
// "homead.gif" when there is one (any animation QMovie reads), else the program's picture with a
// light passing over it now and then. A click asks for the maker's home page.

#include <QPointer>
#include <QWidget>

#include <functional>

class QMovie;
class QSvgRenderer;
class QVariantAnimation;

class HomeAnimation : public QWidget {
    Q_OBJECT
public:
    explicit HomeAnimation(QWidget* parent = nullptr);

    // Starts playing `file`, or the built-in animation when it is missing or no animation.
    void Start(const QString& file);
    // True while the file's animation plays (not the built-in one).
    bool PlaysFile() const { return mMovie != nullptr; }
    std::function<void()> OnClicked;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void playing(bool on);

    QMovie* mMovie = nullptr;
    QSvgRenderer* mPicture = nullptr;
    QVariantAnimation* mSweep = nullptr;  // the light over the built-in picture, 0 to 1
    class QTimer* mPause = nullptr;       // the rest between two sweeps
};
