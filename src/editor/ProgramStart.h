#pragma once
// The program's start-up: splash window, update check, environment checks, the command line and
// the main window it chooses.

#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"

#include <QStringList>

#include <functional>

#include <memory>

class Interaction;
class QMainWindow;
class frmDesign;
class frmDataInput;
class frmSplash;
class ListManagerStart;

// Everything that lives from start-up to exit.
struct Program {
    ProgramEnvironment env;
    std::unique_ptr<SettingsStore> settings;
    RecentFiles recent;
    LabelDocument document;
    std::unique_ptr<Interaction> ui;
    std::unique_ptr<frmSplash> splash;
    std::unique_ptr<frmDesign> designWindow;
    std::unique_ptr<frmDataInput> listManager;
    // The list and its commands when the list manager is the main window.
    std::unique_ptr<ListManagerStart> listStart;
    QMainWindow* MainWindow = nullptr;

    Program();
    ~Program();
};

struct StartOptions {
    QStringList arguments;  // the command line without the program name
    ProgramPaths paths;     // where the program's files are
    bool maximise = true;
    // Called for the update check unless "/Debug" was given.
    std::function<void(Program&)> checkUpdates;
};

// Runs start-up. Returns false when the program must end at once (the fatal system-folder message
// has been shown); otherwise the main window is shown.
bool StartProgram(Program& program, const StartOptions& options);
