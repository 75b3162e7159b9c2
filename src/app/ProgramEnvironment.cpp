/*
 * Fills the program-wide environment at start-up and reads the command line. Folders and files are
 * resolved below the program folder with case-insensitive matching. InitEnvironment starts the
 * language module before it reads any message, sets names and folders, makes the data folder, and
 * stops without the system folder and both databases. The command-line text then picks the first
 * main window.
 */
#include "app/ProgramEnvironment.h"

#include "app/Interaction.h"
#include "app/Messages.h"

#include <QDir>
#include <QFileInfo>

QString ResolvePath(const QString& base, const QString& relative) {
    QString current = base;
    const QStringList parts = QString(relative)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Each component is tried as written, then looked up case-insensitively in the folder's
    // listing; with no match, or an unreadable folder, it is appended as written, so
    // "system/WL.MDB" below a folder holding "System/wl.mdb" gives ".../System/wl.mdb".
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QString found;
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        current += QLatin1Char('/') + (found.isEmpty() ? part : found);
    }
    return current;
}

QString ProgramEnvironment::DataFolder() const {
    return ResolvePath(ProgramFolder, QStringLiteral("Data"));
}
QString ProgramEnvironment::SystemFolder() const {
    return ResolvePath(ProgramFolder, QStringLiteral("System"));
}
QString ProgramEnvironment::TemplateFolder() const {
    return ResolvePath(ProgramFolder, QStringLiteral("Template"));
}
QString ProgramEnvironment::UserFolder() const {
    return ResolvePath(ProgramFolder, QStringLiteral("USER"));
}
QString ProgramEnvironment::WlMdbPath() const {
    return ResolvePath(ProgramFolder, QStringLiteral("system/WL.MDB"));
}
QString ProgramEnvironment::ZipMdbPath() const {
    return ResolvePath(ProgramFolder, QStringLiteral("system/ZIP") + QStringLiteral(".MDB"));
}
QString ProgramEnvironment::RoadZipPath() const {
    // The road-name database is looked for in the folder that holds ZIP.MDB, matched in any case.
    return RoadPostalDatabasePath(ZipMdbPath());
}
QString RoadPostalDatabasePath(const QString& zipMdbPath) {
    return ResolvePath(QFileInfo(zipMdbPath).absolutePath(), QStringLiteral("ROADZIP.DB"));
}
QString ProgramEnvironment::UserMdbPath() const {
    return ResolvePath(ProgramFolder, QStringLiteral("system/user.mdb"));
}
QString ProgramEnvironment::UntitledName() const {
    return wlGetText(2105, QStringLiteral(".ald"));
}
QString ProgramEnvironment::UntitledPath() const {
    return DataFolder() + QLatin1Char('/') + UntitledName();
}

bool EnsureDataFolder(const ProgramEnvironment& env) {
    const QString data = env.DataFolder();
    return QFileInfo(data).isDir() || QDir().mkpath(data);
}

bool InitEnvironment(ProgramEnvironment& env, const QString& programFolder, Interaction& ui) {
    Language::Startup();
    env.ProductName = wlGetText(9000);
    env.MakerSiteAddress = wlGetText(9004);
    env.HelpFile = QStringLiteral("Tavlo") + QStringLiteral(".chm");

    QString folder = QDir::cleanPath(programFolder);
    // cleanPath keeps a trailing separator only for a root; the loop also removes trailing
    // backslashes but never shortens below one character, so "/" stays.
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    env.ProgramFolder = folder;

    // This result does not decide start-up; only the system folder and the two databases below do.
    EnsureDataFolder(env);

    const bool ok = QFileInfo(env.SystemFolder()).isDir() && QFileInfo(env.WlMdbPath()).isFile() &&
                    QFileInfo(env.ZipMdbPath()).isFile();
    if (!ok) {
        const QString text = QString(15, QLatin1Char(' ')) + env.ProductName + wlGetText(7004) +
                             QStringLiteral("\r\n") + env.ProductName + wlGetText(7005);
        ui.Tell(text, wlGetText(7006), Interaction::Icon::Error);
        return false;
    }
    // Cleared first so that running this again does not append the words twice.
    env.DefaultWords.clear();
    for (int n = 3000; n <= 3005; ++n) env.DefaultWords << wlGetText(n);
    env.DefaultWords << QStringLiteral("이름") << QStringLiteral("방향") << QStringLiteral("형식");
    return true;
}

CommandLine CommandLine::FromArguments(const QStringList& arguments) {
    CommandLine c;
    // Switches are compared against the whole joined text: {"/Debug"} is a debug run, {"/Debug",
    // "x"} is not.
    c.raw = arguments.join(QLatin1Char(' '));
    c.text = c.raw;
    c.text.remove(QLatin1Char('"'));
    return c;
}

MainWindowChoice ChooseMainWindow(const QString& text) {
    MainWindowChoice c;
    // Anything of three characters or fewer, and "/Label", keeps the design window.
    if (text.isEmpty() || text.size() <= 3 || text == QLatin1String("/Label")) return c;
    if (text == QLatin1String("/NoLoad")) {
        c.noLoad = true;
        return c;
    }
    if (text == QLatin1String("/Data")) {
        c.window = MainWindowKind::ListManager;
        return c;
    }
    // Otherwise a file name chooses by its extension in any case: "list.adb" opens the list
    // manager, "card.ald" the design window.
    const QString ext = text.right(4).toUpper();
    if (ext == QLatin1String(".ADB")) c.window = MainWindowKind::ListManager;
    return c;
}
