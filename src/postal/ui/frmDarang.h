#pragma once
// The bulk registered-mail window: writes the post office's receipt file (".sam") from the
// records the list manager shows, in its order and record selection.

#include "postal/RegisteredMailFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Interaction;
class ListManager;
struct ProgramEnvironment;

class frmDarang : public QDialog {
    Q_OBJECT
public:
    // Esc and the close box do nothing while a run lasts.
    void reject() override;
    frmDarang(ListManager& manager, const ProgramEnvironment& env, Interaction& ui,
              QWidget* parent = nullptr);

    // "파일 선택": the save dialog; false when cancelled.
    bool ChooseFile();
    // "파일을 만듭니다.": writes the file; true when it was written.
    bool MakeFile();
    // The progress bar and help label after `vS` lines.
    void SetPorccess(qint64 vS);

    QString FilePath() const { return mPath; }
    void SetFilePath(const QString& path);
    const RegisteredMail::Result& LastResult() const { return mResult; }

    QLabel* lblStep1 = nullptr;
    QComboBox* cboZip = nullptr;
    QLabel* lblStep2 = nullptr;
    QComboBox* cboName = nullptr;
    QLabel* lblStep3 = nullptr;
    QComboBox* cboAddress = nullptr;
    QComboBox* cboAddress2 = nullptr;
    QLabel* lblStep4 = nullptr;
    QPushButton* cmdFile = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblStep5 = nullptr;
    QPushButton* cmdMake = nullptr;
    QProgressBar* prgRun = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    ListManager& mManager;
    const ProgramEnvironment& mEnv;
    Interaction& mUi;
    QString mPath;
    RegisteredMail::Result mResult;
    bool mRunning = false;
};
