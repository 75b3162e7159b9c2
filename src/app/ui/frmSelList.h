#pragma once
// The shared choosers: frmSelList picks one entry of a list, frmMSelList checks several.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class frmSelList : public QDialog {
    Q_OBJECT
public:
    explicit frmSelList(QWidget* parent = nullptr);

    // Shows the non-empty entries of `items` modally. With `returnText` the chosen entry's text
    // ("" when none), otherwise its index in `items` ("-1" when none).
    QString SelectList(const QStringList& items, bool returnText, const QString& title);
    // The question shown above the entries (none when empty), wrapped to the dialog's width.
    void SetPrompt(const QString& prompt);

    QLabel* lblPrompt = nullptr;
    QListWidget* lstList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void choose();
    int mChosen = -1;
};

class frmMSelList : public QDialog {
    Q_OBJECT
public:
    explicit frmMSelList(QWidget* parent = nullptr);

    // The checked entries of `items` in list order joined by ","; "" when cancelled or none.
    QString MSelList(const QStringList& items, const QString& title);

    QListWidget* lstList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
