#pragma once
// The batch fill window: fills the postal-code field of every record of the list manager's
// recordset from its address fields. The run is one transaction on the list, committed when it
// ends or is stopped and every few seconds on long runs; the list manager's commands are off and
// the window cannot be closed while it runs.

#include "postal/ZipWiz.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class ListManager;
struct ProgramEnvironment;

class frmCheckZip : public QDialog {
    Q_OBJECT
public:
    // Esc and the close box do nothing while a run lasts.
    void reject() override;
    frmCheckZip(ListManager& manager, const ProgramEnvironment& env, Interaction& ui,
                QWidget* parent = nullptr);
    ~frmCheckZip() override;

    bool Running() const { return mRunning; }
    // The counts of the last run.
    const ZipWiz::BatchResult& LastResult() const { return mResult; }

    // How often a long run commits the list's work (milliseconds).
    int commitIntervalMs = 2000;
    // Called after each record the run passes, with the number passed (before the window's
    // events run); tests press Stop from here.
    std::function<void(qint64)> onRecord;

    // The system: five-digit codes from the road-name table (shown, and chosen, only when that
    // table holds rows) or six-digit codes; with five digits, a field for the road-name address.
    QRadioButton* optFiveDigit = nullptr;
    QRadioButton* optSixDigit = nullptr;
    QLabel* lblRoadAddress = nullptr;
    QComboBox* cboRoadAddress = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblStep1 = nullptr;
    QComboBox* cboAddress = nullptr;
    QComboBox* cboAddress2 = nullptr;
    QLabel* lblStep2 = nullptr;
    QComboBox* cboZip = nullptr;
    QLabel* lblStep3 = nullptr;
    QRadioButton* optReplaceAll = nullptr;
    QRadioButton* optKeep = nullptr;
    QLabel* lblStep4 = nullptr;
    QLineEdit* txtNotFound = nullptr;
    QCheckBox* chkKeepExisting = nullptr;
    QCheckBox* chkWide = nullptr;
    QLabel* lblStep5 = nullptr;
    QLabel* lblHelp = nullptr;
    QProgressBar* prgRun = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onStart();
    void run();

    ListManager& mManager;
    const ProgramEnvironment& mEnv;
    Interaction& mUi;
    void runRoad();

    ZipWiz* mFinder = nullptr;  // while a run lasts
    bool mStopRoad = false;     // Stop pressed during a five-digit run
    ZipWiz::BatchResult mResult;
    bool mRunning = false;
};
