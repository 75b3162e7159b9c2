/*
 * Runs start-up in a fixed order: Korean font substitutes, settings, splash and interaction
 * objects, the command line, the update check, the environment checks, and then one main window.
 * The window is chosen from the command line: either the list manager or the design window.
 * Program owns every long-lived piece, and its destructor releases them in an explicit order.
 * ListManagerStart is the ListHost for the list-manager-as-main-window case. It owns the
 * ListBinding and ListCommands that the frmDataInput window is built on. Its callbacks open
 * dialogs parented to that window or act on it, and do nothing while it is absent.
 */
#include "editor/ProgramStart.h"

#include "app/Messages.h"
#include "app/ui/QtInteraction.h"
#include "app/ui/frmSplash.h"
#include "editor/frmDesign.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/ListHost.h"
#include "lists/ui/frmCreateData.h"
#include "lists/ui/frmDataInput.h"
#include "lists/ui/frmServerList.h"
#include "lists/ui/frmTextformat.h"
#include "render/KoreanFonts.h"

#include <QApplication>
#include <QFileInfo>

// The list manager as the main window: it has the list binding and its commands to itself, and
// opening another list loads the same window again.
class ListManagerStart : public ListHost {
public:
    // Members initialise in declaration order (mP, then binding, then commands), so commands
    // always receives an already built binding. Keep that order if fields are moved.
    explicit ListManagerStart(Program& p)
        : mP(p), binding(p.document), commands(binding, p.env, *p.settings, *p.ui, *this) {}

    // Both create dialogs take the list manager window as parent; it is null if the window does
    // not exist yet.
    bool CreateDB() override {
        frmCreateData dialog(commands, mP.listManager.get());
        return dialog.CreateDB();
    }
    bool CreateServerList(const ServerAddress& address, const QString& table) override {
        frmCreateData dialog(commands, mP.listManager.get());
        return dialog.CreateServerList(address, table);
    }
    // A cancelled dialog yields nullopt; otherwise the dialog's address and table are copied into
    // a ServerChoice.
    std::optional<ServerChoice> AskServerList(bool newList) override {
        frmServerList dialog(*mP.ui, newList, mP.listManager.get());
        const auto choice = dialog.Ask();
        if (!choice) return std::nullopt;
        return ServerChoice{choice->address, choice->table};
    }
    // Counts as loaded only while the window exists and is visible.
    bool ListManagerLoaded() const override {
        return mP.listManager && mP.listManager->isVisible();
    }
    void SetListManagerInputView() override {
        if (mP.listManager) mP.listManager->SetViewMode(frmDataInput::InputForm);
    }
    void LoadListManager() override {
        if (mP.listManager) mP.listManager->Load();
    }
    void CloseListManager() override {
        if (mP.listManager) mP.listManager->Unload();
    }
    void BringListManagerToFront() override {
        if (mP.listManager) mP.listManager->activateWindow();
    }
    std::optional<TextSource::Format> AskTextFormat(const QString& path) override {
        frmTextformat dialog(mP.listManager.get(), path);
        return dialog.AskFormat();
    }

private:
    Program& mP;

public:
    // Public so StartProgram can hand the binding and commands to the frmDataInput it builds.
    ListBinding binding;
    ListCommands commands;
};

Program::Program() = default;
// The windows go before listStart, since the list window was built on listStart's binding and
// commands. The default reverse-declaration order would destroy listStart before listManager.
Program::~Program() {
    designWindow.reset();
    listManager.reset();
    listStart.reset();
    splash.reset();
}

bool StartProgram(Program& p, const StartOptions& o) {
    // Before any window lays out text: designs name the Korean fonts of Windows.
    InstallKoreanFontSubstitutes();
    // Settings and ui already set by the caller are kept; the splash is always made anew.
    if (!p.settings) p.settings = std::make_unique<SettingsStore>();
    p.splash = std::make_unique<frmSplash>();
    if (!p.ui) p.ui = std::make_unique<QtInteraction>();
    p.splash->ShowSplash();

    const CommandLine cl = CommandLine::FromArguments(o.arguments);
    p.env.DebugMode = cl.IsDebug();
    // In debug mode, neither the status text nor the update check happens.
    if (!p.env.DebugMode) {
        p.splash->SetSplashStatus(wlGetText(7001));
        if (o.checkUpdates) o.checkUpdates(p);
    }

    // The fatal message comes without the splash window in front of it.
    class HideSplashFirst : public Interaction {
    public:
        HideSplashFirst(Interaction& inner, frmSplash& splash) : mInner(inner), mSplash(splash) {}
        Answer Ask(const QString& t, const QString& c, Buttons b, Icon i) override {
            mSplash.hide();
            return mInner.Ask(t, c, b, i);
        }
        void Tell(const QString& t, const QString& c, Icon i) override {
            mSplash.hide();
            mInner.Tell(t, c, i);
        }
        std::optional<QString> PickFileToOpen(FileDialog& d) override {
            return mInner.PickFileToOpen(d);
        }
        std::optional<QString> PickFileToSave(FileDialog& d) override {
            return mInner.PickFileToSave(d);
        }
        std::optional<QString> AskText(const QString& a, const QString& b,
                                       const QString& c) override {
            return mInner.AskText(a, b, c);
        }

    private:
        Interaction& mInner;
        frmSplash& mSplash;
    } fatalUi(*p.ui, *p.splash);
    // On failure, the splash is destroyed and no main window is made.
    if (!InitEnvironment(p.env, o.paths, fatalUi)) {
        p.splash.reset();
        return false;
    }

    p.splash->SetSplashStatus(wlGetText(7002));
    p.splash->SetSplashStatus(wlGetText(7003));
    p.env.CommandLineText = cl.text;
    // The command-line text alone decides the window kind and the no-load mode.
    const MainWindowChoice choice = ChooseMainWindow(cl.text);
    p.env.NoLoadMode = choice.noLoad;

    if (choice.window == MainWindowKind::ListManager) {
        p.listStart = std::make_unique<ListManagerStart>(p);
        p.listManager = std::make_unique<frmDataInput>(p.listStart->binding, p.env, *p.settings,
                                                       *p.ui, &p.listStart->commands);
        p.MainWindow = p.listManager.get();
        // Only a QtInteraction gets the new window as its parent; any other Interaction is left as
        // it is.
        if (auto* qi = dynamic_cast<QtInteraction*>(p.ui.get())) qi->SetParent(p.listManager.get());
        p.listManager->show();
        // A list named on the command line is opened in it.
        if (cl.text.endsWith(QLatin1String(".ADB"), Qt::CaseInsensitive) &&
            QFileInfo(cl.text).isFile()) {
            p.splash->close();
            p.listStart->commands.OpenDataSource(cl.text, 0, true);
        }
        // With the list manager in front the splash window has nothing more to report.
        p.splash->close();
        return true;
    }
    // The design window reports start-up progress on the splash it is given and is maximised or
    // not per the options.
    p.designWindow = std::make_unique<frmDesign>(p.document, p.env, *p.settings, p.recent, *p.ui);
    p.MainWindow = p.designWindow.get();
    if (auto* qi = dynamic_cast<QtInteraction*>(p.ui.get())) qi->SetParent(p.designWindow.get());
    p.designWindow->StartUp(p.splash.get(), o.maximise);
    // Other programs' link-execute requests reach the design window from here on.
    p.designWindow->StartLinkServer();
    return true;
}
