#pragma once
// Where every file of the program is: the one place that builds the paths of the program's own
// folders and files, for both layouts.
//
// - Program folder (the build folder, a portable copy): the folder of the executable is writable
//   and holds System/. Everything is below it, as it has always been.
// - Installed (a read-only prefix such as /usr, or a read-only program folder): what ships is read
//   from the shared folder (PREFIX/share/tavlo, or the program folder itself when it holds
//   System/), helpers and the download component from the private library folder, and what the
//   program writes goes to the user's folders: designs and lists below the documents folder
//   (~/Documents/Tavlo), the user's sheets and the writable postal table below the user data
//   folder (~/.local/share/Tavlo). Updates come from the package manager.
//
// A new file of the program: a shipped read-only file is a name below SystemFolder(); a file the
// user changes is a name below UserDataFolder() and goes into kUserCopies in ProgramPaths.cpp, so
// that the installed layout gets its copy of the shipped one on first start.

#include <QString>
#include <QStringList>

#include <functional>

class ProgramPaths {
public:
    enum class Layout { ProgramFolder, Installed };

    // The folders of an installed program; empty ones are not used by the program-folder layout.
    struct Folders {
        QString program;     // the executable's folder
        QString shared;      // shipped read-only data: System/, Template/
        QString privateLib;  // helper programs and components/
        QString documents;   // the user's designs and lists: Data/, USER/
        QString userData;    // the user's sheets and postal table
    };

    ProgramPaths() = default;
    // Everything below `programFolder` (the program-folder layout).
    static ProgramPaths InProgramFolder(const QString& programFolder);
    static ProgramPaths Installed(const Folders& folders);
    // The layout of the program in `programFolder` by the rule above; `isWritable` stands for the
    // file system's answer (tests), the user's folders come from the XDG rules.
    static ProgramPaths Detect(const QString& programFolder,
                               const std::function<bool(const QString&)>& isWritable = {});
    // Detect() for the running executable.
    static ProgramPaths ForThisProgram();

    Layout layout() const { return mLayout; }
    bool IsInstalled() const { return mLayout == Layout::Installed; }
    QString ProgramFolder() const { return mFolders.program; }

    // Shipped with the program (read-only when installed).
    QString SystemFolder() const;  // WL.MDB and the shipped copies of the user's files
    QString WlMdbPath() const;
    QString TemplateFolder() const;
    QString AnimationFile() const;                       // homead.gif, optional
    QStringList ComponentFolders() const;                // where the download component is found
    QString HelperProgram(const QString& name) const;    // tavlo-read
    QString ShippedFile(const QString& relative) const;  // below the shared folder

    // The user's (written by the program).
    QString DataFolder() const;
    QString UserFolder() const;
    QString UserDataFolder() const;  // the folder of user.mdb and ZIP.MDB
    QString UserMdbPath() const;
    QString ZipMdbPath() const;
    // The road-name postal-code database (five-digit codes), beside ZIP.MDB.
    QString RoadZipPath() const;
    QString PictureStartFolder() const;
    // The sample list of the templates named `fileName`: the user's copy in the data folder when
    // installed (the shipped one is read-only), else the template folder's.
    QString TemplateListPath(const QString& fileName) const;
    // The folder the update check writes into; empty when installed (the package manager updates).
    QString UpdateFolder() const;
    // Whether `folder` holds the program's own databases (never a target of an export).
    bool IsSystemFolder(const QString& folder) const;

    // Makes the user's missing folders and copies the shipped user files that are missing
    // (installed: user.mdb, ZIP.MDB, and the templates' sample lists into a new data folder).
    // Never replaces a file that exists. False when a folder or file could not be made.
    bool PrepareUserFiles() const;
    // The same for one file of UserDataFolder() (such as "ZIP.MDB").
    bool PrepareUserFile(const QString& fileName) const;

private:
    QString shared(const QString& relative) const;
    QString userData(const QString& fileName) const;
    QString documents(const QString& relative) const;

    Layout mLayout = Layout::ProgramFolder;
    Folders mFolders;
};

// The path below `base` whose components match `relative` without regard to case; where nothing
// matches, the path as written.
QString ResolvePath(const QString& base, const QString& relative);
// The road-name postal-code database that lives beside the six-digit one at `zipMdbPath`:
// ROADZIP.DB in the same folder, matched without regard to case.
QString RoadPostalDatabasePath(const QString& zipMdbPath);
