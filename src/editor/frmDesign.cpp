#include "editor/frmDesign.h"

#include "editor/DesignCanvas.h"
#include "editor/core/DesignEditor.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/Units.h"
#include "app/WebPage.h"
#include "app/ui/frmSplash.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "document/ui/frmSelLabel.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/ui/frmCreateData.h"
#include "lists/ui/frmDataInput.h"
#include "lists/ui/frmTextformat.h"
#include "printing/ui/PrintSession.h"
#include "render/FramePainter.h"
#include "render/LabelPainter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>

namespace {

ShapePainter sheetShapePainter() {
    return [](QPainter& p, const FrameRecord& shape, double originX, double originY, double scale) {
        static const SheetSettings sheet;
        const RenderState state = RenderState::ForScreen(1.0);
        PaintFrame(p, shape, PaintContext{state, sheet, FieldReader()}, originX, originY, scale);
    };
}

}  // namespace

frmDesign::frmDesign(LabelDocument& doc, ProgramEnvironment& env, SettingsStore& settings,
                     RecentFiles& recent, Interaction& ui, QWidget* parent)
    : QMainWindow(parent), mDoc(doc), mEnv(env), mSettings(settings), mRecent(recent), mUi(ui) {
    setObjectName(QStringLiteral("frmDesign"));
    setWindowIcon(QIcon(QStringLiteral(":/tavlo/images/tavlo.svg")));
    mStorage = std::make_unique<DesignStorage>(mDoc, mEnv, mSettings, mRecent, mUi, *this);
    mList = std::make_unique<ListBinding>(mDoc);
    mListCommands = std::make_unique<ListCommands>(*mList, mEnv, mSettings, mUi, *this);

    buildCanvas();
    buildMenus();
    buildEditMenus();
    buildListMenu();
    buildPropertyCommands();
    buildStatusBar();
    ShowListStatus();
    resize(1024, 720);
}

frmDesign::~frmDesign() = default;

ShapePainter frmDesign::SheetShapePainter() {
    return sheetShapePainter();
}

void frmDesign::buildMenus() {
    auto action = [this](QMenu* menu, int message, const char* name, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(wlGetText(message));
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    QMenu* file = menuBar()->addMenu(wlGetText(1001));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnu_New = action(file, 1002, "mnu_New", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnu_Open = action(file, 1003, "mnu_Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnu_Save = action(file, 1004, "mnu_Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_SaveAs = action(file, 1005, "mnu_SaveAs", QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    mnuAddressTemp = action(file, 1060, "mnuAddressTemp", QKeySequence(Qt::Key_F7));
    mnuBCDWizard = action(file, 1061, "mnuBCDWizard", QKeySequence(Qt::Key_F8));
    mnu_ChangeLabel = action(file, 1006, "mnu_ChangeLabel", QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator();
    mnu_Print = action(file, 1007, "mnu_Print", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnu_PreView = action(file, 1008, "mnu_PreView");
    connect(mnu_Print, &QAction::triggered, this, [this] { RunPrint(false); });
    connect(mnu_PreView, &QAction::triggered, this, [this] { RunPrint(true); });
    file->addSeparator();
    for (int i = 0; i < 4; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i));
        a->setVisible(false);
        connect(a, &QAction::triggered, this,
                [this, i] { mStorage->OpenRecentFile(mRecent.entries[size_t(i)]); });
        mnuRecentFiles[size_t(i)] = a;
    }
    mnuRFilesSep = file->addSeparator();
    mnuRFilesSep->setObjectName(QStringLiteral("mnuRFilesSep"));
    mnuRFilesSep->setVisible(false);
    mnu_Exit = action(file, 1010, "mnu_Exit");

    QMenu* format = menuBar()->addMenu(wlGetText(1042));
    format->setObjectName(QStringLiteral("mnuFormat"));
    mnu_LockDesign = action(format, 1043, "mnu_LockDesign");
    mnu_LockDesign->setCheckable(true);

    QMenu* help = menuBar()->addMenu(wlGetText(1062));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnu_Help = action(help, 1063, "mnu_Help", QKeySequence(Qt::Key_F1));
    mnu_HelpInfo = action(help, 1064, "mnu_HelpInfo");
    mnu_HelpLink = action(help, 1066, "mnu_HelpLink");
    mnu_Help->setEnabled(false);  // the help pages come with the help browser

    connect(mnu_New, &QAction::triggered, this, [this] {
        mStorage->NewDesign();
        picWork->update();
    });
    connect(mnu_Open, &QAction::triggered, this, [this] { mStorage->OpenCommand(); });
    connect(mnu_Save, &QAction::triggered, this, [this] { mStorage->SaveDesign(mDoc.FileName); });
    connect(mnu_SaveAs, &QAction::triggered, this, [this] { mStorage->SaveDesign(); });
    connect(mnu_ChangeLabel, &QAction::triggered, this, [this] { mStorage->ChangeSheet(); });
    connect(mnuAddressTemp, &QAction::triggered, this, [this] { QuickLabel(kTemplateAddress); });
    connect(mnuBCDWizard, &QAction::triggered, this, [this] { QuickLabel(kTemplateBarcode); });
    connect(mnu_Exit, &QAction::triggered, this, &QWidget::close);
    connect(mnu_LockDesign, &QAction::toggled, this, [this](bool on) {
        if (mDoc.DesignLocked != on) {
            mDoc.DesignLocked = on;
            mDoc.DesignChanged = true;
        }
    });
    connect(mnu_HelpLink, &QAction::triggered, this,
            [this] { OpenWebPage(mEnv.MakerSiteAddress); });
    connect(mnu_HelpInfo, &QAction::triggered, this, [this] {
        QMessageBox::about(this, wlGetText(2451),
                           wlGetText(2452) + QStringLiteral("\n") + wlGetText(2453) +
                               QStringLiteral("\n\n") + mEnv.MakerSiteAddress);
    });
}

void frmDesign::buildListMenu() {
    QMenu* list = new QMenu(wlGetText(1048), menuBar());
    list->setObjectName(QStringLiteral("mnuDB"));
    auto action = [list](int message, const char* name) {
        QAction* a = list->addAction(wlGetText(message));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnu_DBNew = action(1049, "mnu_DBNew");
    mnu_DBOpen = action(1050, "mnu_DBOpen");
    list->addSeparator();
    mnu_DBClose = action(1057, "mnu_DBClose");
    mnu_DBInput = action(1058, "mnu_DBInput");
    // The List menu stands before Help.
    QMenu* help = menuBar()->findChild<QMenu*>(QStringLiteral("mnuHelp"));
    menuBar()->insertMenu(help ? help->menuAction() : nullptr, list);

    connect(mnu_DBNew, &QAction::triggered, this, [this] {
        FinishTextEditing();
        mListCommands->NewList();
    });
    connect(mnu_DBOpen, &QAction::triggered, this,
            [this] { mListCommands->OpenDataSource({}, 0, true); });
    connect(mnu_DBClose, &QAction::triggered, this, [this] { mListCommands->CloseList(); });
    connect(mnu_DBInput, &QAction::triggered, this, [this] { mListCommands->ShowListManager(); });
}

void frmDesign::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbGeneric"));
    auto panel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    keyHelperSay = panel("keyHelperSay");
    keyDBName = panel("keyDBName");
    keyLabelStyle = panel("keyLabelStyle");
    statusBar()->addWidget(keyHelperSay, 1);
    statusBar()->addPermanentWidget(keyDBName);
    statusBar()->addPermanentWidget(keyLabelStyle);
    keyDBName->setMinimumWidth(160);
    keyLabelStyle->setMinimumWidth(200);
}

void frmDesign::StartUp(frmSplash* splash, bool maximise) {
    auto status = [splash](int message) {
        if (splash) splash->SetSplashStatus(wlGetText(message));
    };
    status(2101);
    layoutWorkArea();
    status(8012);
    status(2102);
    setWindowTitle(mEnv.ProductName);
    status(2103);
    status(2104);
    if (!mEnv.NoLoadMode) mStorage->LoadStartupDesign(mEnv.CommandLineText);
    ShowSheetName(mDoc.SheetSettings.이름);
    if (maximise)
        showMaximized();
    else
        show();
    if (splash) splash->close();
    mDoc.DesignChanged = false;
}

void frmDesign::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmDesign::ShowDesignLock(bool locked) {
    QSignalBlocker block(mnu_LockDesign);
    mnu_LockDesign->setChecked(locked);
}

void frmDesign::ShowSheetName(const QString& name) {
    keyLabelStyle->setText(name);
}

bool frmDesign::SelectSheet(bool changeMode, LabelDocument& doc) {
    frmSelLabel dlg(mEnv, mUi, this);
    dlg.SetShapePainter(sheetShapePainter());
    if (!dlg.SelLabel(changeMode, doc)) return false;
    ShowSheetName(doc.SheetSettings.이름);
    return true;
}

void frmDesign::QuickLabel(int kind) {
    // Opening a template replaces the design: unsaved changes are offered for saving first.
    if (mStorage->SavePrompt() == DesignStorage::PromptResult::Stop) return;
    frmSelLabel dlg(mEnv, mUi, this);
    dlg.SetShapePainter(sheetShapePainter());
    const QString path = dlg.SelTemplate(kind);
    mStorage->OpenQuickDesign(path, kind);
    picWork->update();
}
void frmDesign::SetHelperText(const QString& text) {
    keyHelperSay->setText(text);
}

bool frmDesign::OpenBoundList(LabelDocument&) {
    return mListCommands->ReopenDesignList();
}
void frmDesign::CloseList(LabelDocument&) {
    mListCommands->CloseList();
}
bool frmDesign::BindListFile(LabelDocument&, const QString& path, qint16 dbType) {
    return mListCommands->OpenDataSource(path, dbType, false);
}
void frmDesign::UpdateListCommands() {
    ShowListStatus();
}

bool frmDesign::CreateDB() {
    frmCreateData dialog(*mListCommands, this);
    return dialog.CreateDB();
}

TextSource::Format frmDesign::GetSepText() {
    frmTextformat dialog(this);
    return dialog.wlGetSepText();
}

void frmDesign::ShowListStatus() {
    const bool bound = mDoc.DataUsed;
    mnu_DBClose->setEnabled(bound);
    mnu_DBInput->setEnabled(bound);
    keyDBName->setText(mList->StatusName());
    ShowSheetName(mDoc.SheetSettings.이름);
}

void frmDesign::ClearHelperText() {
    keyHelperSay->clear();
}

bool frmDesign::ListManagerLoaded() const {
    return mListManager && mListManager->isVisible();
}

void frmDesign::SetListManagerInputView() {
    if (mListManager) mListManager->SetViewMode(frmDataInput::InputForm);
}

void frmDesign::LoadListManager() {
    CloseListManager();
    mListManager =
        std::make_unique<frmDataInput>(*mList, mEnv, mSettings, mUi, mListCommands.get(), this);
    // The design shows the record the manager hands back.
    mListManager->onClosed = [this] { picWork->update(); };
    if (!mListManager->Load()) {
        CloseListManager();
        return;
    }
    mListManager->show();
}

void frmDesign::CloseListManager() {
    if (!mListManager) return;
    // The window may be closing from one of its own commands (open list): delete it later.
    frmDataInput* window = mListManager.release();
    window->close();
    window->deleteLater();
}

void frmDesign::BringListManagerToFront() {
    if (!mListManager) return;
    mListManager->raise();
    mListManager->activateWindow();
}

void frmDesign::CloseSplash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<frmSplash*>(w); splash && splash->isVisible())
            splash->close();
}

void frmDesign::RefreshRecentMenu() {
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction* a = mnuRecentFiles[size_t(i)];
        a->setText(QString());
        a->setVisible(false);
        const QString& path = mRecent.entries[size_t(i)];
        if (path.isEmpty()) continue;
        QString caption = RecentFiles::MenuCaption(path, mEnv.ProgramFolder);
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        a->setVisible(true);
        any = true;
    }
    mnuRFilesSep->setVisible(any);
}

void frmDesign::saveSettings() {
    mRecent.Save(mSettings);
    DefaultFontSetting().Save(mSettings);
    mSettings.Sync();
}

void frmDesign::closeEvent(QCloseEvent* event) {
    // Text being typed belongs to the design the question is about.
    if (picWork) picWork->EndRtfInput();
    if (mDoc.DesignChanged) {
        // Yes always asks for a name here, so the design is never written over silently.
        switch (mUi.Ask(wlGetText(2131), wlGetText(2132), Interaction::Buttons::YesNoCancel,
                        Interaction::Icon::Question)) {
            case Interaction::Answer::Yes:
                if (!mStorage->SaveDesign()) {
                    event->ignore();
                    return;
                }
                break;
            case Interaction::Answer::No:
                break;
            default:
                event->ignore();
                return;
        }
    }
    saveSettings();
    Language::SaveAtExit();
    event->accept();
}

void frmDesign::RunPrint(bool preview) {
    PrintSession session{mDoc, mList.get(), SharedPrintOptions(),         mSettings,
                         mUi,  this,        [this] { ClearHelperText(); }};
    RunPrintCommand(session, preview ? PrintStep::PreviewWithDefaults : PrintStep::Print);
    picWork->update();
}
