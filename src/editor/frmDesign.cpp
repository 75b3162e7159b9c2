/*
 * The main design window owns the storage, list binding and list command objects built on the
 * shared document. It assembles the canvas, menus, toolbars, side list, property commands, status
 * bar and banner, and answers the requests those objects make back to it: sheet and template
 * choice, list dialogs, status text and printing. StartUp follows construction to load the start
 * design and show the window. closeEvent closes only after storage and the program windows agree.
 * The list manager window is created on demand, and released for deferred deletion when it closes.
 */
#include "editor/frmDesign.h"

#include "editor/DesignCanvas.h"
#include "editor/HomeAnimation.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmFieldInput.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "app/Units.h"
#include "app/WebPage.h"
#include "app/ui/WindowPlacement.h"
#include "app/ui/frmSplash.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "document/ui/frmSelLabel.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/ui/frmCreateData.h"
#include "lists/ui/frmDataInput.h"
#include "lists/ui/frmServerList.h"
#include "lists/ui/frmTextformat.h"
#include "printing/ui/PrintSession.h"
#include "render/FramePainter.h"
#include "render/LabelPainter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>

#include <cmath>

namespace {

ShapePainter sheetShapePainter() {
    // Each call paints one frame at screen scale 1 against a default sheet and an empty field
    // reader. The sheet is built once and shared by every call.
    return [](QPainter& p, const FrameRecord& shape, double originX, double originY, double scale) {
        static const SheetSettings sheet;
        const RenderState state = RenderState::ForScreen(1.0);
        PaintFrame(p, shape, PaintContext{state, sheet, FieldReader()}, originX, originY, scale);
    };
}

// A template's label as the work area shows it at 100 %, for the template chooser's preview.
QImage templateLabel(const LabelDocument& design) {
    // The sheet's millimetre size is turned into pixels through twips per millimetre and twips per
    // pixel.
    const RenderState state = RenderState::ForScreen(1.0);
    const SheetSettings& sheet = design.SheetSettings;
    const double w = sheet.Width * state.TwipsPerMmX / state.TwipsPerPixelX;
    const double h = sheet.Height * state.TwipsPerMmY / state.TwipsPerPixelY;
    // A damaged size draws nothing rather than a huge image.
    if (!(w >= 1 && h >= 1 && w <= 4000 && h <= 4000)) return {};
    QImage img(int(std::lround(w)), int(std::lround(h)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintLabel(p, design, state, FieldReader(), -1, 0, 0, false, EditorBackground{});
    return img;
}

}  // namespace

frmDesign::frmDesign(LabelDocument& doc, ProgramEnvironment& env, SettingsStore& settings,
                     RecentFiles& recent, Interaction& ui, QWidget* parent)
    : QMainWindow(parent), mDoc(doc), mEnv(env), mSettings(settings), mRecent(recent), mUi(ui) {
    setObjectName(QStringLiteral("frmDesign"));
    setWindowIcon(QIcon(QStringLiteral(":/tavlo/images/tavlo.svg")));
    // These three are created before the build steps that follow. mList is made before
    // mListCommands, which takes a reference to it.
    mStorage = std::make_unique<DesignStorage>(mDoc, mEnv, mSettings, mRecent, mUi, *this);
    mList = std::make_unique<ListBinding>(mDoc);
    mListCommands = std::make_unique<ListCommands>(*mList, mEnv, mSettings, mUi, *this);

    buildCanvas();
    buildMenus();
    buildToolbars();
    buildDataSideList();
    buildPropertyCommands();
    buildStatusBar();
    buildHelpAndBanner();
    // Both canvas signals lead to the same refresh of the command states.
    connect(picWork, &DesignCanvas::propertyBarRequested, this, &frmDesign::UpdateCommandStates);
    connect(picWork, &DesignCanvas::editCommandsChanged, this, &frmDesign::UpdateCommandStates);
    RefreshEditCommands();
    ShowListStatus();
    resize(1024, 720);
}

frmDesign::~frmDesign() {
    // The toolbars, the work area and the property band call the editor and the list binding,
    // and a focused combo box or text box still reacts while it is taken down (losing the focus
    // commits its text). They go here, while those collaborators are alive; the list manager,
    // which owns itself, first.
    mListManager.reset();
    // The children are held in QPointers because deleting one child can delete others. A pointer
    // to a child already gone reads null, and deleting null does nothing.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QPointer<QWidget>& child :
         QList<QPointer<QWidget>>(children.begin(), children.end()))
        delete child.data();
}

ShapePainter frmDesign::SheetShapePainter() {
    return sheetShapePainter();
}

void frmDesign::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbGeneric"));
    // The helper-text panel stretches on the left, while the list name and sheet name sit as
    // permanent panels on the right with minimum widths.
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
    // Without a splash the status messages are skipped and the start-up steps still run.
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
    // In NoLoadMode no start design is loaded; otherwise storage gets the command line text.
    if (!mEnv.NoLoadMode) mStorage->LoadStartupDesign(mEnv.CommandLineText);
    ShowSheetName(mDoc.SheetSettings.이름);
    PlaceWindow(this, mSettings, QStringLiteral("frmDesign"));
    if (maximise)
        showMaximized();
    else
        show();
    if (splash) splash->close();
    if (FitOpenedDesigns) ZoomToFit(false);
    aniHome->Start(mEnv.Paths.AnimationFile());
    // Loading and fitting at start-up are not counted as user changes, so the flag is cleared
    // afterwards.
    mDoc.DesignChanged = false;
    LoadBanner();
}

void frmDesign::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmDesign::ShowDesignLock(bool locked) {
    // The blocker keeps setChecked from emitting toggled, so showing the lock state doesn't run
    // the lock command.
    QSignalBlocker block(mnu_LockDesign);
    mnu_LockDesign->setChecked(locked);
}

void frmDesign::ShowSheetName(const QString& name) {
    keyLabelStyle->setText(name);
}

bool frmDesign::SelectSheet(bool changeMode, LabelDocument& doc) {
    // A SheetDialog set from outside replaces the built-in dialog. In both cases the sheet name is
    // shown only after a successful choice.
    if (SheetDialog) {
        if (!SheetDialog(changeMode, doc)) return false;
        ShowSheetName(doc.SheetSettings.이름);
        return true;
    }
    frmSelLabel dlg(mEnv, mUi, this);
    dlg.RememberPlacement(mSettings);
    dlg.SetShapePainter(sheetShapePainter());
    if (!dlg.SelLabel(changeMode, doc)) return false;
    ShowSheetName(doc.SheetSettings.이름);
    return true;
}

void frmDesign::QuickLabel(int kind) {
    // Opening a template replaces the design: unsaved changes are offered for saving first.
    if (mStorage->SavePrompt() == DesignStorage::PromptResult::Stop) return;
    frmSelLabel dlg(mEnv, mUi, this);
    dlg.RememberPlacement(mSettings);
    dlg.SetShapePainter(sheetShapePainter());
    dlg.SetLabelRenderer(templateLabel);
    const QString path = dlg.SelTemplate(kind);
    // The path goes to storage exactly as SelTemplate returned it, with no check here.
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

bool frmDesign::CreateServerList(const ServerAddress& address, const QString& table) {
    QWidget* active = QApplication::activeWindow();
    // A dialog opened with no active window is parented to this window instead.
    frmCreateData dialog(*mListCommands, active ? active : this);
    return dialog.CreateServerList(address, table);
}

std::optional<ListHost::ServerChoice> frmDesign::AskServerList(bool newList) {
    // Over the window the command was given in (the list manager or this one).
    QWidget* active = QApplication::activeWindow();
    frmServerList dialog(mUi, newList, active ? active : this);
    const auto choice = dialog.Ask();
    if (!choice) return std::nullopt;
    return ServerChoice{choice->address, choice->table};
}

TextSource::Format frmDesign::GetSepText() {
    frmTextformat dialog(this);
    return dialog.wlGetSepText();
}

std::optional<TextSource::Format> frmDesign::AskTextFormat(const QString& path) {
    // Over the window the open was asked from (the list manager or this one).
    QWidget* active = QApplication::activeWindow();
    frmTextformat dialog(active ? active : this, path);
    return dialog.AskFormat();
}

void frmDesign::ShowListStatus() {
    // The command states, the list name, the sheet name and the side list are refreshed together.
    UpdateCommandStates();
    keyDBName->setText(mList->StatusName());
    ShowSheetName(mDoc.SheetSettings.이름);
    showDataListStatus();
}

void frmDesign::ClearHelperText() {
    keyHelperSay->clear();
}

bool frmDesign::ListManagerLoaded() const {
    // A manager that exists but is hidden counts as not loaded.
    return mListManager && mListManager->isVisible();
}

void frmDesign::SetListManagerInputView() {
    if (mListManager) mListManager->SetViewMode(frmDataInput::InputForm);
}

void frmDesign::LoadListManager() {
    // Any earlier manager is closed first, so at most one exists at a time.
    CloseListManager();
    mListManager =
        std::make_unique<frmDataInput>(*mList, mEnv, mSettings, mUi, mListCommands.get(), this);
    // The design shows the record the manager hands back.
    mListManager->onClosed = [this] {
        RefreshDataList();
        picWork->update();
    };
    // A failed Load discards the window without ever showing it.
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
    // All four entries are hidden and blanked first, so slots with empty paths stay hidden.
    for (int i = 0; i < 4; ++i) {
        QAction* a = mnuRecentFiles[size_t(i)];
        a->setText(QString());
        a->setVisible(false);
        const QString& path = mRecent.entries[size_t(i)];
        if (path.isEmpty()) continue;
        QString caption = RecentFiles::MenuCaption(path, mEnv.UserFolder());
        // Doubling "&" keeps ampersands in a path from becoming mnemonics, while the leading "&1"
        // to "&4" gives each entry its number key.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        a->setVisible(true);
        any = true;
    }
    // The separator is shown only when at least one entry is.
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
    if (!mStorage->CanClose()) {
        event->ignore();
        return;
    }
    // Either a refusal from storage or a refusal from the program windows keeps the window open.
    if (!closeProgramWindows()) {
        event->ignore();
        return;
    }
    // Settings are saved only once closing is certain.
    saveSettings();
    Language::SaveAtExit();
    event->accept();
}

void frmDesign::RunPrint(bool preview) {
    // Text editing is finished first, so the print uses the current text.
    FinishTextEditing();
    // The two callbacks let printing clear the helper text when it starts and show its finishing
    // message in the same panel.
    PrintSession session{mDoc,
                         mList.get(),
                         SharedPrintOptions(),
                         mSettings,
                         mUi,
                         this,
                         [this] { ClearHelperText(); },
                         [this](const QString& done) { keyHelperSay->setText(done); }};
    // preview chooses a preview with default settings; otherwise the design is printed.
    RunPrintCommand(session, preview ? PrintStep::PreviewWithDefaults : PrintStep::Print);
    picWork->update();
}
