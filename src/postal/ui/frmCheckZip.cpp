/*
 * Dialog that writes postal codes into every record of the list manager's shown recordset. It uses
 * ZipWiz for six-digit codes or, when the road table at RoadZipPath holds rows, RoadFinder and
 * RoadBatchFill for five-digit codes. The constructor builds the widgets, picks default fields
 * through PostalFieldBoxes and chooses the system; Start calls run, which hands the five-digit
 * case to runRoad. Both runs walk a clone of the recordset, open a transaction of their own when
 * none is open, commit every commitIntervalMs and let events run about every 30 ms. While mRunning
 * is set, Start acts as Stop and closing is refused.
 */
#include "postal/ui/frmCheckZip.h"

#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "lists/ListManager.h"
#include "postal/RoadBatchFill.h"
#include "postal/RoadFinder.h"
#include "postal/ui/PostalFieldBoxes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The finder's questions and messages go to the window's interaction; letting events run is the
// window's own business (it lets user input through, so Stop works, and only now and then).
class BatchInteraction : public Interaction {
public:
    explicit BatchInteraction(Interaction& ui) : mUi(ui) {}
    Answer Ask(const QString& t, const QString& title, Buttons b, Icon i) override {
        return mUi.Ask(t, title, b, i);
    }
    void Tell(const QString& t, const QString& title, Icon i) override { mUi.Tell(t, title, i); }
    std::optional<QString> PickFileToOpen(FileDialog& d) override { return mUi.PickFileToOpen(d); }
    std::optional<QString> PickFileToSave(FileDialog& d) override { return mUi.PickFileToSave(d); }
    std::optional<QString> AskText(const QString& p, const QString& t, const QString& i) override {
        return mUi.AskText(p, t, i);
    }

private:
    Interaction& mUi;
};

// Every label word-wraps and is parented to the window, so Qt deletes it with the window.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmCheckZip::frmCheckZip(ListManager& manager, const ProgramEnvironment& env, Interaction& ui,
                         QWidget* parent)
    : QDialog(parent), mManager(manager), mEnv(env), mUi(ui) {
    setObjectName(QStringLiteral("frmCheckZip"));
    setWindowTitle(wlGetText(2531));
    optFiveDigit = new QRadioButton(wlGetText(4501), this);
    optFiveDigit->setObjectName(QStringLiteral("optFiveDigit"));
    optSixDigit = new QRadioButton(wlGetText(4502), this);
    optSixDigit->setObjectName(QStringLiteral("optSixDigit"));
    // A group of their own: the window's other pair of radio buttons stays apart.
    auto* systemGroup = new QButtonGroup(this);
    systemGroup->addButton(optFiveDigit);
    systemGroup->addButton(optSixDigit);
    lblRoadAddress = label(wlGetText(4503), "lblRoadAddress", this);
    cboRoadAddress = new QComboBox(this);
    cboRoadAddress->setObjectName(QStringLiteral("cboRoadAddress"));
    lblNote = label(wlGetText(2537), "lblNote", this);
    lblStep1 = label(wlGetText(2541), "lblStep1", this);
    cboAddress = new QComboBox(this);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress2 = new QComboBox(this);
    cboAddress2->setObjectName(QStringLiteral("cboAddress2"));
    lblStep2 = label(wlGetText(2540), "lblStep2", this);
    cboZip = new QComboBox(this);
    cboZip->setObjectName(QStringLiteral("cboZip"));
    lblStep3 = label(wlGetText(2539), "lblStep3", this);
    optReplaceAll = new QRadioButton(wlGetText(2535), this);
    optReplaceAll->setObjectName(QStringLiteral("optReplaceAll"));
    optKeep = new QRadioButton(wlGetText(2534), this);
    optKeep->setObjectName(QStringLiteral("optKeep"));
    optKeep->setChecked(true);
    lblStep4 = label(wlGetText(2538), "lblStep4", this);
    // "000-000" is the six-digit not-found value; it becomes "00000" below when the five-digit
    // system is the default.
    txtNotFound = new QLineEdit(QStringLiteral("000-000"), this);
    txtNotFound->setObjectName(QStringLiteral("txtNotFound"));
    chkKeepExisting = new QCheckBox(wlGetText(2533), this);
    chkKeepExisting->setObjectName(QStringLiteral("chkKeepExisting"));
    chkKeepExisting->setChecked(true);
    chkWide = new QCheckBox(wlGetText(2532), this);
    chkWide->setObjectName(QStringLiteral("chkWide"));
    chkWide->setChecked(true);
    lblStep5 = label(wlGetText(6007), "lblStep5", this);
    lblHelp = label(QString(), "lblHelp", this);
    prgRun = new QProgressBar(this);
    prgRun->setObjectName(QStringLiteral("prgRun"));
    prgRun->setValue(0);
    cmdStart = new QPushButton(wlGetText(6008), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("닫기"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    // Field choices: every field for the addresses, text fields only for the postal code.
    const QStringList fields = mManager.UserFieldNames();
    const QString first = PostalFieldBoxes::FirstContaining(fields, QStringLiteral("주소"));
    // The second search starts just past the first match, so the two boxes never default to the
    // same field: with fields {이름, 주소1, 주소2}, first is "주소1" at index 1, and the search from 2
    // gives "주소2". Without any match, both boxes show the blank entry.
    const QString second = first.isEmpty()
                               ? QString()
                               : PostalFieldBoxes::FirstContaining(fields, QStringLiteral("주소"),
                                                                   fields.indexOf(first) + 1);
    PostalFieldBoxes::Fill(cboAddress, fields, first);
    PostalFieldBoxes::Fill(cboAddress2, fields, second);
    const QStringList textFields = PostalFieldBoxes::TextFields(mManager);
    // The postal-code box offers only text fields and starts on the list's postal field or the
    // "우편번호" field; otherwise it starts blank.
    PostalFieldBoxes::Fill(cboZip, textFields,
                           PostalFieldBoxes::DefaultPostalField(mManager, textFields));
    // The road-address field has no default and starts blank.
    PostalFieldBoxes::Fill(cboRoadAddress, textFields, QString());
    // The five-digit system is the default once its table holds rows; without it the window is
    // as it always was.
    RoadFinder roads;
    // This RoadFinder only probes whether the table has rows and closes when the constructor ends;
    // runRoad opens its own.
    const bool roadLoaded = roads.Open(mEnv.RoadZipPath()) && roads.RowCount() > 0;
    optFiveDigit->setChecked(roadLoaded);
    optSixDigit->setChecked(!roadLoaded);
    // Without a loaded road table the system choice and the road-address field are hidden, so only
    // the six-digit run can start.
    for (QWidget* w :
         std::initializer_list<QWidget*>{optFiveDigit, optSixDigit, lblRoadAddress, cboRoadAddress})
        w->setVisible(roadLoaded);
    if (roadLoaded) txtNotFound->setText(QStringLiteral("00000"));
    connect(optFiveDigit, &QRadioButton::toggled, this, [this](bool five) {
        // The not-found value follows the system while it is the other one's default.
        if (txtNotFound->text() == (five ? QStringLiteral("000-000") : QStringLiteral("00000")))
            txtNotFound->setText(five ? QStringLiteral("00000") : QStringLiteral("000-000"));
        lblRoadAddress->setEnabled(five);
        cboRoadAddress->setEnabled(five);
    });

    auto* layout = new QVBoxLayout(this);
    auto* system = new QHBoxLayout;
    system->addWidget(optFiveDigit);
    system->addWidget(optSixDigit);
    system->addStretch(1);
    layout->addLayout(system);
    layout->addWidget(lblNote);
    layout->addWidget(lblStep1);
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(cboAddress, 1);
    addresses->addWidget(cboAddress2, 1);
    layout->addLayout(addresses);
    layout->addWidget(lblStep2);
    auto* codeFields = new QHBoxLayout;
    codeFields->addWidget(cboZip, 1);
    codeFields->addWidget(lblRoadAddress);
    codeFields->addWidget(cboRoadAddress, 1);
    layout->addLayout(codeFields);
    layout->addWidget(lblStep3);
    auto* options = new QHBoxLayout;
    options->addWidget(optReplaceAll);
    options->addWidget(optKeep);
    options->addStretch(1);
    layout->addLayout(options);
    layout->addWidget(lblStep4);
    auto* notFound = new QHBoxLayout;
    notFound->addWidget(txtNotFound);
    notFound->addWidget(chkKeepExisting, 1);
    layout->addLayout(notFound);
    layout->addWidget(chkWide);
    layout->addWidget(lblStep5);
    layout->addWidget(prgRun);
    layout->addWidget(lblHelp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    connect(cmdStart, &QPushButton::clicked, this, &frmCheckZip::onStart);
    // Close ends the window through accept; it is disabled during a run.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

frmCheckZip::~frmCheckZip() = default;

void frmCheckZip::closeEvent(QCloseEvent* event) {
    // A run lets events through, so the window's close button can be handled in the middle of one;
    // ignoring it keeps the window open until the run ends.
    if (mRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCheckZip::reject() {
    if (!mRunning) QDialog::reject();  // Esc while running does not end the window
}

// cmdStart doubles as Stop: during a run its click arrives through processEvents inside the record
// hooks. Both stop signals are set because only one kind of run is active at a time, and mFinder
// is null during a road run.
void frmCheckZip::onStart() {
    if (mRunning) {
        if (mFinder) mFinder->BatchFindStop();
        mStopRoad = true;
        cmdStart->setText(wlGetText(6008));
        return;
    }
    run();
}

void frmCheckZip::run() {
    const QString address = PostalFieldBoxes::Chosen(cboAddress);
    const QString address2 = PostalFieldBoxes::Chosen(cboAddress2);
    const QString zipField = PostalFieldBoxes::Chosen(cboZip);
    const QString title = wlGetText(2531);
    // The warning repeats the step text for whichever required choice is missing, the address
    // first.
    if (address.isEmpty() || zipField.isEmpty()) {
        mUi.Tell(address.isEmpty() ? wlGetText(2541) : wlGetText(2540), title,
                 Interaction::Icon::Warning);
        return;
    }
    db::Recordset* shown = mManager.Recordset();
    db::Database* database = mManager.Binding().ListDatabase();
    // Any of these conditions ends the run without a message from this method.
    if (!shown || !database || mManager.Locked() || mManager.RefuseReadOnly()) return;

    if (optFiveDigit->isChecked()) {
        runRoad();
        return;
    }
    BatchInteraction quietUi(mUi);
    ZipWiz finder(quietUi);
    // The six-digit run needs the ZipWiz database; without it nothing has changed yet, so the
    // method returns before any state is set.
    if (!finder.SetDBPath(mEnv.ZipMdbPath())) {
        mUi.Tell(QStringLiteral("DBPath 속성이 지정되어 있지 않거나, 지정된 파일이 없습니다.\n"
                                "먼저 우편번호 데이터베이스의 경로를 지정해 주세요."),
                 title, Interaction::Icon::Error);
        return;
    }
    // A walk of its own over the manager's records (same order and condition), so the manager's
    // current record stays where it was.
    db::DbError e;
    std::unique_ptr<db::Recordset> walk = shown->Clone(&e);
    if (!walk) {
        mUi.Tell(e.description, title, Interaction::Icon::Error);
        return;
    }
    // count sizes the progress bar and lets the hook recognize the last record.
    const qint64 count = mManager.RecordCount();

    mRunning = true;
    // mFinder points at this local finder only while it lives and is cleared before the method
    // returns, so onStart never reaches a destroyed finder.
    mFinder = &finder;
    cmdStart->setText(wlGetText(6009));
    cmdClose->setEnabled(false);
    // QProgressBar takes int, so counts beyond INT_MAX are clamped.
    prgRun->setRange(0, int(std::min<qint64>(count, INT_MAX)));
    prgRun->setValue(0);
    {
        // The hold lasts to the closing brace, so it is released before the manager moves to its
        // record again.
        ListManager::LongOperation hold(mManager);
        // A transaction that was already open belongs to someone else: the run then neither
        // begins, commits nor rolls back, and skips the checkpoints.
        const bool own = !database->InTransaction();
        if (own) e = database->BeginTrans();
        qint64 passedSoFar = 0;
        // The finder's progress text reaches the label when the window's events run: laying
        // out a label for every record would cost more than the lookups.
        QString help;
        QElapsedTimer sinceEvents, sinceCommit;
        sinceEvents.start();
        sinceCommit.start();
        finder.SetRecordHook([&](qint64 passed) -> db::DbError {
            passedSoFar = passed;
            if (onRecord) onRecord(passed);
            // The window answers (Stop, repaint) about 30 times a second.
            if (sinceEvents.elapsed() >= 30 || passed == count) {
                prgRun->setValue(int(std::min<qint64>(passed, INT_MAX)));
                lblHelp->setText(help);
                QApplication::processEvents();
                sinceEvents.restart();
            }
            // Each checkpoint commits and reopens the transaction, so an error later on loses only
            // the records written since it; a failed commit or begin is returned from the hook.
            if (own && sinceCommit.elapsed() >= commitIntervalMs) {
                if (db::DbError c = database->CommitTrans()) return c;
                if (db::DbError b = database->BeginTrans()) return b;
                sinceCommit.restart();
            }
            return {};
        });
        // A failed BeginTrans skips the lookups and goes straight to the error message.
        if (!e) {
            mResult = finder.BatchFind(
                *walk, address, address2, zipField, optReplaceAll->isChecked(), txtNotFound->text(),
                chkKeepExisting->isChecked(), [&help](const QString& text) { help = text; },
                chkWide->isChecked());
            lblHelp->setText(help);
            e = mResult.error;
        }
        if (own && database->InTransaction()) {
            // Records committed at earlier checkpoints stay; an error that ended the run rolls
            // back the records written since the last one.
            if (e)
                database->Rollback();
            else
                e = database->CommitTrans();
            // When the final commit fails and leaves the transaction open, it is rolled back so
            // the database is not left inside one.
            if (e && database->InTransaction()) database->Rollback();
        }
        // The clone is released before the manager's recordset is touched again below.
        walk.reset();
        prgRun->setValue(int(std::min<qint64>(passedSoFar, INT_MAX)));
    }
    mFinder = nullptr;
    mRunning = false;
    cmdClose->setEnabled(true);
    cmdStart->setText(wlGetText(6010));
    // After a run Start stays disabled, leaving only Close.
    cmdStart->setEnabled(false);
    // The manager's view shows the new codes; its current record stays.
    if (mManager.HasCurrent()) mManager.MoveTo(mManager.Recordset()->AbsolutePosition());
    if (e) mUi.Tell(e.description, title, Interaction::Icon::Error);
}

// The five-digit run follows the same steps as run, but with RoadFinder and RoadBatchFill; Stop is
// signalled through mStopRoad, which the per-record callback reads.
void frmCheckZip::runRoad() {
    const QString title = wlGetText(2531);
    RoadFillOptions options;
    options.addressField = PostalFieldBoxes::Chosen(cboAddress);
    options.address2Field = PostalFieldBoxes::Chosen(cboAddress2);
    options.zipField = PostalFieldBoxes::Chosen(cboZip);
    options.roadField = PostalFieldBoxes::Chosen(cboRoadAddress);
    options.replace = optReplaceAll->isChecked();
    options.notFound = txtNotFound->text();
    options.keep = chkKeepExisting->isChecked();
    options.wide = chkWide->isChecked();
    db::Recordset* shown = mManager.Recordset();
    db::Database* database = mManager.Binding().ListDatabase();
    if (!shown || !database || mManager.Locked() || mManager.RefuseReadOnly()) return;
    RoadFinder finder;
    QString why;
    if (!finder.Open(mEnv.RoadZipPath(), &why)) {
        mUi.Tell(wlGetText(4504, why), title, Interaction::Icon::Error);
        return;
    }
    db::DbError e;
    std::unique_ptr<db::Recordset> walk = shown->Clone(&e);
    if (!walk) {
        mUi.Tell(e.description, title, Interaction::Icon::Error);
        return;
    }
    const qint64 count = mManager.RecordCount();
    mRunning = true;
    // onStart leaves mStopRoad true after a stop, so each run clears it first.
    mStopRoad = false;
    cmdStart->setText(wlGetText(6009));
    cmdClose->setEnabled(false);
    prgRun->setRange(0, int(std::min<qint64>(count, INT_MAX)));
    prgRun->setValue(0);
    RoadFillResult r;
    {
        ListManager::LongOperation hold(mManager);
        const bool own = !database->InTransaction();
        if (own) e = database->BeginTrans();
        QElapsedTimer sinceEvents, sinceCommit;
        sinceEvents.start();
        sinceCommit.start();
        // The callback can only answer true or false, so a failed checkpoint is kept here and
        // reported after the fill.
        db::DbError checkpoint;
        // The same rules as the six-digit run: events about 30 times a second, a commit every
        // few seconds, Stop between records.
        auto passed = [&](qint64 n) {
            if (onRecord) onRecord(n);
            if (sinceEvents.elapsed() >= 30 || n == count) {
                prgRun->setValue(int(std::min<qint64>(n, INT_MAX)));
                QApplication::processEvents();
                sinceEvents.restart();
            }
            if (own && sinceCommit.elapsed() >= commitIntervalMs) {
                checkpoint = database->CommitTrans();
                if (!checkpoint) checkpoint = database->BeginTrans();
                // The callback answers false after a failed checkpoint as well as after Stop.
                if (checkpoint) return false;
                sinceCommit.restart();
            }
            return !mStopRoad;
        };
        if (!e) {
            r = RoadBatchFill(finder, *walk, options, passed);
            // A checkpoint failure takes precedence over the fill's own error.
            e = checkpoint ? checkpoint : r.error;
        }
        if (own && database->InTransaction()) {
            if (e)
                database->Rollback();
            else
                e = database->CommitTrans();
            if (e && database->InTransaction()) database->Rollback();
        }
        walk.reset();
    }
    // The road result is copied into mResult so that both runs report the same fields; the counts
    // are narrowed to int.
    mResult = {};
    mResult.found = int(r.found);
    mResult.failed = int(r.failed);
    mResult.stopped = r.stopped;
    mResult.ran = r.ran;
    mResult.error = e;
    // The road run writes its own summary of found and failed counts into the help label, unlike
    // the six-digit run, which shows the finder's text.
    lblHelp->setText(QStringLiteral("일괄 입력 끝 : ") + QString::number(r.found) +
                     QStringLiteral("개의 우편번호를 찾고, ") + QString::number(r.failed) +
                     QStringLiteral("개 실패했습니다."));
    mRunning = false;
    cmdClose->setEnabled(true);
    cmdStart->setText(wlGetText(6010));
    cmdStart->setEnabled(false);
    // As in run, the view reloads the current record so that the new codes show.
    if (mManager.HasCurrent()) mManager.MoveTo(mManager.Recordset()->AbsolutePosition());
    if (e) mUi.Tell(e.description, title, Interaction::Icon::Error);
}
