/*
 * Builds the bulk registered-mail window and writes its receipt file. The constructor fills the
 * four field boxes from the list manager's user fields and preselects likely fields. ChooseFile
 * sets the target through SetFilePath, and MakeFile refuses to run until a path is set. MakeFile
 * walks a clone of the manager's recordset inside a long operation and, when no transaction is
 * already open, inside one of its own. It hands RegisteredMail::Write a callback that refreshes
 * the progress bar and lets events run. mRunning stays set for the whole write, and closeEvent and
 * reject check it to keep the window open.
 */
#include "postal/ui/frmDarang.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "lists/ListManager.h"
#include "postal/ui/PostalFieldBoxes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both as the window title and as the caption of every message box the window shows.
QString title() {
    return QStringLiteral("다량 등기 접수 파일");
}

// Word wrap lets the longer step texts fit the 480-pixel width the constructor sets at its end.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmDarang::frmDarang(ListManager& manager, const ProgramEnvironment& env, Interaction& ui,
                     QWidget* parent)
    : QDialog(parent), mManager(manager), mEnv(env), mUi(ui) {
    setObjectName(QStringLiteral("frmDarang"));
    setWindowTitle(title());
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    lblStep1 = label(QStringLiteral("1. 우편번호 필드를 선택합니다."), "lblStep1", this);
    cboZip = box("cboZip");
    lblStep2 = label(QStringLiteral("2. 이름 필드를 선택합니다."), "lblStep2", this);
    cboName = box("cboName");
    lblStep3 = label(QStringLiteral("3. 주소 필드를 선택합니다."), "lblStep3", this);
    cboAddress = box("cboAddress");
    cboAddress2 = box("cboAddress2");
    lblStep4 = label(QStringLiteral("4. 저장할 파일을 지정합니다."), "lblStep4", this);
    cmdFile = new QPushButton(QStringLiteral("파일 선택"), this);
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    // With auto-default off on all three buttons, pressing Enter in the dialog neither opens the
    // file dialog nor starts a run.
    cmdFile->setAutoDefault(false);
    lblFile = label(QString(), "lblFile", this);
    lblStep5 = label(QStringLiteral("5. 아래 단추를 눌러 다량 등기 우편번호 접수 파일을 만듭니다."),
                     "lblStep5", this);
    cmdMake = new QPushButton(QStringLiteral("파일을 만듭니다."), this);
    cmdMake->setObjectName(QStringLiteral("cmdMake"));
    cmdMake->setAutoDefault(false);
    prgRun = new QProgressBar(this);
    prgRun->setObjectName(QStringLiteral("prgRun"));
    prgRun->setValue(0);
    lblHelp = label(QString(), "lblHelp", this);
    cmdClose = new QPushButton(QStringLiteral("닫기"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    // Every box lists the same user fields. The zip box preselects DefaultPostalField's choice,
    // and the name box preselects a field named exactly 이름 if there is one.
    const QStringList fields = mManager.UserFieldNames();
    PostalFieldBoxes::Fill(cboZip, fields, PostalFieldBoxes::DefaultPostalField(mManager, fields));
    PostalFieldBoxes::Fill(
        cboName, fields,
        fields.contains(QStringLiteral("이름")) ? QStringLiteral("이름") : QString());
    const QString first = PostalFieldBoxes::FirstContaining(fields, QStringLiteral("주소"));
    PostalFieldBoxes::Fill(cboAddress, fields, first);
    // The second address box searches from the index after the first match, so with fields [이름,
    // 주소1, 전화, 주소2] the search starts at index 2 and finds 주소2. With no first match, the box gets
    // no preselection and no search is made.
    PostalFieldBoxes::Fill(cboAddress2, fields,
                           first.isEmpty()
                               ? QString()
                               : PostalFieldBoxes::FirstContaining(fields, QStringLiteral("주소"),
                                                                   fields.indexOf(first) + 1));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStep1);
    layout->addWidget(cboZip);
    layout->addWidget(lblStep2);
    layout->addWidget(cboName);
    layout->addWidget(lblStep3);
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(cboAddress, 1);
    addresses->addWidget(cboAddress2, 1);
    layout->addLayout(addresses);
    layout->addWidget(lblStep4);
    auto* file = new QHBoxLayout;
    file->addWidget(cmdFile);
    file->addWidget(lblFile, 1);
    layout->addLayout(file);
    layout->addWidget(lblStep5);
    layout->addWidget(cmdMake);
    layout->addWidget(prgRun);
    layout->addWidget(lblHelp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // The width is fixed at 480, and the height comes from the layout.
    resize(480, sizeHint().height());

    connect(cmdFile, &QPushButton::clicked, this, &frmDarang::ChooseFile);
    connect(cmdMake, &QPushButton::clicked, this, &frmDarang::MakeFile);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

// MakeFile lets events run from its progress callback, so the close box can be clicked mid-run.
// Ignoring the event here keeps the window open.
void frmDarang::closeEvent(QCloseEvent* event) {
    if (mRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc goes through reject rather than closeEvent, so both need the running check.
void frmDarang::reject() {
    if (!mRunning) QDialog::reject();
}

// mPath keeps the path exactly as given. Only the label shows it with native separators.
void frmDarang::SetFilePath(const QString& path) {
    mPath = path;
    lblFile->setText(QDir::toNativeSeparators(path));
}

// Offers darang.sam in the program's data folder, with the .sam filter and an overwrite prompt. On
// cancel it tells the user and leaves any earlier path unchanged.
bool frmDarang::ChooseFile() {
    Interaction::FileDialog dialog;
    dialog.title = QStringLiteral("다량 등기 우편물 접수 파일 만들기");
    dialog.filter = QStringLiteral("다량 등기 우편물 접수 파일(*.sam)|*.sam");
    dialog.defaultExtension = QStringLiteral("sam");
    dialog.initialFolder = mEnv.DataFolder();
    dialog.initialName = QStringLiteral("darang.sam");
    dialog.overwritePrompt = true;
    const std::optional<QString> path = mUi.PickFileToSave(dialog);
    if (!path) {
        mUi.Tell(wlGetText(5007), title(), Interaction::Icon::Information);
        return false;
    }
    SetFilePath(*path);
    return true;
}

// The value is clamped to the bar's maximum while the label keeps the true count. With a range of
// 0..500 and vS = 620, the bar shows 500 and the label reports 620.
void frmDarang::SetPorccess(qint64 vS) {
    prgRun->setValue(int(std::min<qint64>(vS, prgRun->maximum())));
    lblHelp->setText(QString::number(vS) + QStringLiteral("개의 데이터를 기록했습니다."));
}

bool frmDarang::MakeFile() {
    // A second press during a run returns at once. The button is disabled then, but events still
    // run during the write.
    if (mRunning) return false;
    // Without a path, the step-4 instruction itself is shown as the message.
    if (mPath.isEmpty()) {
        mUi.Tell(lblStep4->text(), title(), Interaction::Icon::Information);
        return false;
    }
    db::Recordset* shown = mManager.Recordset();
    // No recordset, or a locked manager, ends the call with false and no message.
    if (!shown || mManager.Locked()) return false;
    // A walk of its own in the manager's order and record selection; the manager's current record
    // stays where it was.
    db::DbError e;
    std::unique_ptr<db::Recordset> walk = shown->Clone(&e);
    // A failed clone reports the database's description and starts nothing.
    if (!walk) {
        mUi.Tell(e.description, title(), Interaction::Icon::Error);
        return false;
    }
    const RegisteredMail::Fields fields{
        PostalFieldBoxes::Chosen(cboZip), PostalFieldBoxes::Chosen(cboName),
        PostalFieldBoxes::Chosen(cboAddress), PostalFieldBoxes::Chosen(cboAddress2)};
    // The flag and the disabled buttons hold until the block below ends. Events run during the
    // write, so the window can't be closed or the write restarted meanwhile.
    mRunning = true;
    cmdMake->setEnabled(false);
    cmdClose->setEnabled(false);
    // The range is the record count capped at RegisteredMail::kMaxRecords, then narrowed to int.
    prgRun->setRange(0, int(std::min<qint64>(mManager.RecordCount(), RegisteredMail::kMaxRecords)));
    prgRun->setValue(0);
    {
        // The hold lives only inside this block, so it is released before the buttons come back
        // and any message is shown.
        ListManager::LongOperation hold(mManager);
        // One read transaction: the rows are read under one file lock instead of one per row.
        db::Database* database = mManager.Binding().ListDatabase();
        // own is true only when this call opened the transaction. An already open transaction, or
        // a failed BeginTrans, means this call commits nothing.
        const bool own = database && !database->InTransaction() && database->BeginTrans().ok();
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        // The callback runs for each record but redraws and lets events run at most every 30 ms.
        // With 10,000 records written in 300 ms, that is about ten refreshes rather than 10,000.
        mResult = RegisteredMail::Write(*walk, fields, mPath, [&](qint64 n) {
            if (sinceEvents.elapsed() < 30) return;
            SetPorccess(n);
            mUi.ProcessEvents();
            sinceEvents.restart();
        });
        // The commit runs whether the write succeeded or not.
        if (own) database->CommitTrans();
    }
    mRunning = false;
    cmdMake->setEnabled(true);
    cmdClose->setEnabled(true);
    // Only a successful write shows the final count. After a failure the bar keeps the last
    // throttled value.
    if (mResult.ok()) SetPorccess(mResult.records);
    const QString message = RegisteredMail::Message(mResult);
    // An empty message means there is nothing to tell. Otherwise a successful result's message
    // shows as a warning and a failed one as an error.
    if (!message.isEmpty())
        mUi.Tell(message, title(),
                 mResult.ok() ? Interaction::Icon::Warning : Interaction::Icon::Error);
    return mResult.ok();
}
