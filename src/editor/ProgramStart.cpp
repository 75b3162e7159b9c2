#include "ProgramStart.h"

#include "KoreanFonts.h"
#include "Messages.h"
#include "frmDataInput.h"
#include "frmDesign.h"
#include "ui/QtInteraction.h"
#include "ui/frmSplash.h"

#include <QApplication>

Program::Program() = default;
Program::~Program() {
    designWindow.reset();
    listManager.reset();
    splash.reset();
}

bool StartProgram(Program& p, const StartOptions& o) {
    // Before any window lays out text: designs name the Korean fonts of Windows.
    InstallKoreanFontSubstitutes();
    if (!p.settings) p.settings = std::make_unique<SettingsStore>();
    p.splash = std::make_unique<frmSplash>();
    if (!p.ui) p.ui = std::make_unique<QtInteraction>();
    p.splash->ShowSplash();

    const CommandLine cl = CommandLine::FromArguments(o.arguments);
    p.env.DebugMode = cl.IsDebug();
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
    if (!InitEnvironment(p.env, o.programFolder, fatalUi)) {
        p.splash.reset();
        return false;
    }

    p.splash->SetSplashStatus(wlGetText(7002));
    p.splash->SetSplashStatus(wlGetText(7003));
    p.env.CommandLineText = cl.text;
    const MainWindowChoice choice = ChooseMainWindow(cl.text);
    p.env.NoLoadMode = choice.noLoad;

    if (choice.window == MainWindowKind::ListManager) {
        p.listManager = std::make_unique<frmDataInput>(p.env);
        p.MainWindow = p.listManager.get();
        if (auto* qi = dynamic_cast<QtInteraction*>(p.ui.get())) qi->SetParent(p.listManager.get());
        p.listManager->show();
        // With the list manager in front the splash window has nothing more to report.
        p.splash->close();
        return true;
    }
    p.designWindow = std::make_unique<frmDesign>(p.document, p.env, *p.settings, p.recent, *p.ui);
    p.MainWindow = p.designWindow.get();
    if (auto* qi = dynamic_cast<QtInteraction*>(p.ui.get())) qi->SetParent(p.designWindow.get());
    p.designWindow->StartUp(p.splash.get(), o.maximise);
    return true;
}
