#pragma once
// The zoom dialog: six fixed ratios and a typed one.

#include <QDialog>

#include <array>

class Interaction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmReduceRatio : public QDialog {
    Q_OBJECT
public:
    frmReduceRatio(Interaction& ui, QWidget* parent = nullptr);

    // Opens with the zoom `ReduceRatio` (percent) chosen; on OK writes the chosen percentage back
    // and returns true.
    bool wlGetReduce(int& ReduceRatio);

    // The steps the dialog runs, public for tests.
    void Fill(int percent);
    void Choose(int option);
    // OK: false (the dialog stays open) when the typed ratio is not above 0.
    bool Accept();
    int Result() const { return mResult; }

    std::array<QRadioButton*, 7> optRatio{};
    QLineEdit* txtReduceRatio = nullptr;
    QLabel* lblRatio = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void showRatio(const QString& ratio);

    Interaction& mUi;
    int mResult = 100;
};

// The zoom dialog as the design window calls it.
bool wlGetReduce(Interaction& ui, QWidget* parent, int& ReduceRatio);
