#pragma once
// Program-wide values fixed at start-up: the program folder and its system files, the product
// name, the command line and the start-up modes.

#include <QString>
#include <QStringList>

class Interaction;

struct ProgramEnvironment {
    QString ProgramFolder;  // without a trailing separator
    QString ProductName;    // message 19000
    QString MakerSiteAddress;
    QString HelpFile;
    QString CommandLineText;
    bool DebugMode = false;
    bool NoLoadMode = false;
    QStringList DefaultWords;  // messages 13000..13005, then "이름", "방향", "형식"

    // Paths below the program folder, matched without regard to letter case.
    QString DataFolder() const;
    QString SystemFolder() const;
    QString TemplateFolder() const;
    QString UserFolder() const;
    QString WlMdbPath() const;
    QString ZipMdbPath() const;
    QString RoadZipPath() const;  // RoadPostalDatabasePath(ZipMdbPath())
    QString UserMdbPath() const;
    // The name of a new design ("이름없음.ald") and its full path in the data folder.
    QString UntitledName() const;
    QString UntitledPath() const;
};

// The path below `base` whose components match `relative` without regard to case; where nothing
// matches, the path as written.
QString ResolvePath(const QString& base, const QString& relative);
// The road-name postal-code database (five-digit codes) that lives beside the six-digit one at
// `zipMdbPath`: ROADZIP.DB in the same folder, matched without regard to case.
QString RoadPostalDatabasePath(const QString& zipMdbPath);
// Creates the data folder when missing.
bool EnsureDataFolder(const ProgramEnvironment& env);

// Sets the names and folders, checks the system folder and databases, loads the default words.
// On a missing system folder or database shows the fatal message and returns false.
bool InitEnvironment(ProgramEnvironment& env, const QString& programFolder, Interaction& ui);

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
