#pragma once
// The splash window shown while the program starts, with a status line.

#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // Centres the window on the screen and shows it without taking the focus.
    void ShowSplash();
    // Shows the text in the status line and lets it paint at once.
    void SetSplashStatus(const QString& text);
    QString Status() const;

    QLabel* lblStatus = nullptr;

protected:
    void keyPressEvent(class QKeyEvent*) override {}
    void mousePressEvent(class QMouseEvent*) override {}
    void hideEvent(class QHideEvent*) override;

private:
    void restoreCursor();
    bool mCursorSet = false;
};
