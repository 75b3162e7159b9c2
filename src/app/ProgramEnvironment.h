#pragma once
// Program-wide values fixed at start-up: where the program's files are, the product name, the
// command line and the start-up modes.

#include "app/ProgramPaths.h"

#include <QString>
#include <QStringList>

class Interaction;

struct ProgramEnvironment {
    ProgramPaths Paths;
    QString ProductName;  // message 19000
    QString MakerSiteAddress;
    QString HelpFile;
    QString CommandLineText;
    bool DebugMode = false;
    bool NoLoadMode = false;
    QStringList DefaultWords;  // messages 13000..13005, then "이름", "방향", "형식"

    // Shorthands of Paths.
    QString DataFolder() const { return Paths.DataFolder(); }
    QString SystemFolder() const { return Paths.SystemFolder(); }
    QString TemplateFolder() const { return Paths.TemplateFolder(); }
    QString UserFolder() const { return Paths.UserFolder(); }
    QString WlMdbPath() const { return Paths.WlMdbPath(); }
    QString ZipMdbPath() const { return Paths.ZipMdbPath(); }
    QString RoadZipPath() const { return Paths.RoadZipPath(); }
    QString UserMdbPath() const { return Paths.UserMdbPath(); }
    // The name of a new design ("이름없음.ald") and its full path in the data folder.
    QString UntitledName() const;
    QString UntitledPath() const;
};

// Creates the data folder when missing.
bool EnsureDataFolder(const ProgramEnvironment& env);

// Sets the names and folders, makes the user's missing folders and files, checks the system
// folder and databases, loads the default words. On a missing system folder or database shows
// the fatal message and returns false.
bool InitEnvironment(ProgramEnvironment& env, const ProgramPaths& paths, Interaction& ui);

// The command line as one text, switches compared exactly.
struct CommandLine {
    QString raw;   // arguments joined by spaces
    QString text;  // the same with every double quote removed (CommandLineText)
    static CommandLine FromArguments(const QStringList& arguments);  // without the program name
    bool IsDebug() const { return raw == QLatin1String("/Debug"); }
};

enum class MainWindowKind { Design, ListManager };
struct MainWindowChoice {
    MainWindowKind window = MainWindowKind::Design;
    bool noLoad = false;
};
MainWindowChoice ChooseMainWindow(const QString& commandLineText);
