#pragma once
// The date/time dialog ("날짜/시간 입력"): today's date and time in each of the offered formats;
// the chosen one becomes fixed label text.

#include <QDateTime>
#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

class frmDateTime : public QDialog {
    Q_OBJECT
public:
    explicit frmDateTime(QWidget* parent = nullptr);

    // The clock the list and the result read (the current time unless replaced, as tests do).
    void SetClock(std::function<QDateTime()> clock);
    // The chosen format at the clock's time when OK was pressed; empty when cancelled or nothing
    // was chosen.
    QString Result() const { return mResult; }
    // Shows the dialog modally and returns its result.
    QString wlGetDateTime();

    QListWidget* lstDateTime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void fillList();
    void onOK();

    std::function<QDateTime()> mClock;
    QString mResult;
};

// The date/time dialog as the rest of the program calls it.
QString wlGetDateTime(QWidget* parent = nullptr);
