/*
 * Builds every path of the program's own files for the two layouts. Detect looks at the
 * executable's folder and picks the program-folder layout or the installed one, whose folders are
 * kept without trailing separators. Each getter joins a fixed name to one of those folders, most
 * of them through ResolvePath, so case differences on disk are tolerated. The getters read the
 * disk only for those case lookups. PrepareUserFiles and PrepareUserFile create folders and copy
 * the shipped user files into place.
 */
#include "app/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Files of the user data folder that start as a copy of the shipped one of the same name.
const char* const kUserCopies[] = {"user.mdb", "ZIP.MDB"};

QString withoutTrailingSeparator(QString folder) {
    folder = QDir::cleanPath(folder);
    // A one-character path is left alone so the root "/" survives.
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

// Copies `from` to `to` unless `to` exists; the copy is the user's to change.
bool copyWhenMissing(const QString& from, const QString& to) {
    // An existing target counts as success and is never overwritten; a missing source is a
    // failure.
    if (QFileInfo::exists(to)) return true;
    if (!QFileInfo(from).isFile()) return false;
    // Built beside its name and moved into place, so an interrupted copy is never taken for the
    // user's file.
    const QString part = to + QStringLiteral(".part");
    // A .part left by an earlier failed run is removed first, because QFile::copy will not write
    // over an existing file.
    QFile::remove(part);
    if (!QFile::copy(from, part)) return false;
    // Owner read-write and read for others, so a copy of a read-only shipped file stays writable
    // by the user.
    QFile::setPermissions(
        part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

}  // namespace

QString ResolvePath(const QString& base, const QString& relative) {
    QString current = base;
    const QStringList parts = QString(relative)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Backslashes count as separators and empty components are skipped, so "System\WL.MDB" and
    // "System//WL.MDB" both resolve one folder at a time.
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

ProgramPaths ProgramPaths::InProgramFolder(const QString& programFolder) {
    ProgramPaths p;
    p.mLayout = Layout::ProgramFolder;
    const QString folder = withoutTrailingSeparator(programFolder);
    // In the order of Folders: program, shared, private library and documents are all the program
    // folder, and the user data folder is its System folder, so user.mdb and ZIP.MDB stay beside
    // WL.MDB.
    p.mFolders = {folder, folder, folder, folder, ResolvePath(folder, QStringLiteral("System"))};
    return p;
}

ProgramPaths ProgramPaths::Installed(const Folders& folders) {
    ProgramPaths p;
    p.mLayout = Layout::Installed;
    p.mFolders = folders;
    for (QString* f : {&p.mFolders.program, &p.mFolders.shared, &p.mFolders.privateLib,
                       &p.mFolders.documents, &p.mFolders.userData})
        *f = withoutTrailingSeparator(*f);
    return p;
}

ProgramPaths ProgramPaths::Detect(const QString& programFolder,
                                  const std::function<bool(const QString&)>& isWritable) {
    const QString folder = withoutTrailingSeparator(programFolder);
    const bool holdsSystem = QFileInfo(ResolvePath(folder, QStringLiteral("System"))).isDir();
    const bool writable = isWritable ? isWritable(folder) : QFileInfo(folder).isWritable();
    // Only a writable folder that holds System/ runs in place; a read-only one that holds System/
    // still reads shipped files from itself but writes to the user's folders.
    if (holdsSystem && writable) return InProgramFolder(folder);

    Folders f;
    f.program = folder;
    // The install locations relative to the executable's folder, as the build installs them.
    f.shared =
        holdsSystem ? folder : QDir::cleanPath(folder + QStringLiteral("/" TAVLO_RELATIVE_DATADIR));
    f.privateLib = holdsSystem
                       ? folder
                       : QDir::cleanPath(folder + QStringLiteral("/" TAVLO_RELATIVE_PRIVATELIBDIR));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents location the home folder is used, giving "~/Tavlo".
    if (documents.isEmpty()) documents = QDir::homePath();
    f.documents = documents + QStringLiteral("/Tavlo");
    f.userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Tavlo");
    return Installed(f);
}

ProgramPaths ProgramPaths::ForThisProgram() {
    // applicationDirPath needs an application object, so without one the current folder is used.
    return Detect(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QDir::currentPath());
}

QString ProgramPaths::shared(const QString& relative) const {
    return ResolvePath(mFolders.shared, relative);
}
QString ProgramPaths::userData(const QString& fileName) const {
    return ResolvePath(mFolders.userData, fileName);
}
QString ProgramPaths::documents(const QString& relative) const {
    return ResolvePath(mFolders.documents, relative);
}

QString ProgramPaths::SystemFolder() const {
    return shared(QStringLiteral("System"));
}
QString ProgramPaths::WlMdbPath() const {
    return shared(QStringLiteral("System/WL.MDB"));
}
QString ProgramPaths::TemplateFolder() const {
    return shared(QStringLiteral("Template"));
}
QString ProgramPaths::AnimationFile() const {
    return shared(QStringLiteral("homead.gif"));
}
QStringList ProgramPaths::ComponentFolders() const {
    // Component and helper paths are joined as written, without the case lookup.
    return {mFolders.privateLib + QStringLiteral("/components")};
}
QString ProgramPaths::HelperProgram(const QString& name) const {
    return mFolders.privateLib + QLatin1Char('/') + name;
}
QString ProgramPaths::ShippedFile(const QString& relative) const {
    return shared(relative);
}

QString ProgramPaths::DataFolder() const {
    return documents(QStringLiteral("Data"));
}
QString ProgramPaths::UserFolder() const {
    return documents(QStringLiteral("USER"));
}
QString ProgramPaths::UserDataFolder() const {
    return mFolders.userData;
}
QString ProgramPaths::UserMdbPath() const {
    return userData(QStringLiteral("user.mdb"));
}
QString ProgramPaths::ZipMdbPath() const {
    return userData(QStringLiteral("ZIP") + QStringLiteral(".MDB"));
}
QString ProgramPaths::RoadZipPath() const {
    return RoadPostalDatabasePath(ZipMdbPath());
}
QString RoadPostalDatabasePath(const QString& zipMdbPath) {
    return ResolvePath(QFileInfo(zipMdbPath).absolutePath(), QStringLiteral("ROADZIP.DB"));
}
QString ProgramPaths::PictureStartFolder() const {
    return mFolders.documents;
}
QString ProgramPaths::TemplateListPath(const QString& fileName) const {
    // Only the installed layout prefers the user's copy in the data folder, and only when that
    // file exists; the program-folder layout always reads the template folder.
    if (IsInstalled()) {
        const QString copy = DataFolder() + QLatin1Char('/') + fileName;
        if (QFileInfo(copy).isFile()) return copy;
    }
    return TemplateFolder() + QLatin1Char('/') + fileName;
}
QString ProgramPaths::UpdateFolder() const {
    return IsInstalled() ? QString() : mFolders.program;
}

bool ProgramPaths::IsSystemFolder(const QString& folder) const {
    const auto same = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so then the cleaned paths are
        // compared without regard to case.
        if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
        return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
    };
    return same(folder, SystemFolder()) || same(folder, UserDataFolder());
}

bool ProgramPaths::PrepareUserFile(const QString& fileName) const {
    // In the program-folder layout the user data folder is the shipped System folder, so there is
    // nothing to copy.
    if (!IsInstalled()) return true;
    if (!QDir().mkpath(mFolders.userData)) return false;
    return copyWhenMissing(shared(QStringLiteral("System/") + fileName), userData(fileName));
}

bool ProgramPaths::PrepareUserFiles() const {
    const QString data = DataFolder();
    // Whether the data folder is new is decided before it is made, so the sample lists are copied
    // only on the start that creates it.
    const bool newData = !QFileInfo(data).isDir();
    if (newData && !QDir().mkpath(data)) return false;
    if (!IsInstalled()) return true;

    bool ok = QDir().mkpath(UserFolder());
    // The call comes before "&& ok" so every file is still attempted after an earlier failure,
    // while ok keeps that failure.
    for (const char* name : kUserCopies) ok = PrepareUserFile(QLatin1String(name)) && ok;
    // A new data folder starts with the templates' sample lists, which the templates bind.
    if (newData) {
        const QDir templates(TemplateFolder());
        for (const QString& list : templates.entryList({QStringLiteral("*.adb")}, QDir::Files))
            ok = copyWhenMissing(templates.filePath(list), data + QLatin1Char('/') + list) && ok;
    }
    return ok;
}
