/*
 * Builds test fixtures: paths into the source and build trees, and a throwaway program folder with
 * Data and Template. When asked, it also gets a System folder holding copies of the three built
 * databases, and the built Template files. environment() points a ProgramEnvironment at that
 * folder, so the code under test works only inside the temporary directory.
 */
#include "TestPaths.h"

#include "app/Messages.h"

#include <QDir>
#include <QFile>

// The macro path is joined at compile time, and `relative` is appended after one slash with no
// normalising.
QString SourcePath(const QString& relative) {
    return QStringLiteral(TAVLO_SOURCE_DIR "/") + relative;
}
QString DistPath(const QString& relative) {
    return QStringLiteral(TAVLO_DIST_DIR "/") + relative;
}

TempProgramFolder::TempProgramFolder(bool withSystem) {
    QDir d(mDir.path());
    d.mkpath(QStringLiteral("Data"));
    d.mkpath(QStringLiteral("Template"));
    if (withSystem) {
        d.mkpath(QStringLiteral("System"));
        // The databases are copied by name, while Template takes every plain file found in the
        // built Template folder.
        for (const char* f : {"WL.MDB", "ZIP.MDB", "user.mdb"})
            QFile::copy(DistPath(QStringLiteral("System/") + QLatin1String(f)),
                        d.filePath(QStringLiteral("System/") + QLatin1String(f)));
        for (const QString& f : QDir(DistPath(QStringLiteral("Template"))).entryList(QDir::Files))
            QFile::copy(DistPath(QStringLiteral("Template/") + f),
                        d.filePath(QStringLiteral("Template/") + f));
    }
}

ProgramEnvironment TempProgramFolder::environment() const {
    ProgramEnvironment env;
    env.Paths = ProgramPaths::InProgramFolder(path());
    env.ProductName = wlGetText(9000);
    env.MakerSiteAddress = wlGetText(9004);
    return env;
}
