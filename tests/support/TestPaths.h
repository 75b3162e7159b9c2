#pragma once
// Temporary program folders and fixtures for tests.

#include "app/ProgramEnvironment.h"

#include <QString>
#include <QTemporaryDir>

// A complete program folder in a temporary directory: Data/, System/ with copies of the built
// system databases, Template/.
class TempProgramFolder {
public:
    explicit TempProgramFolder(bool withSystem = true);
    QString path() const { return mDir.path(); }
    QString file(const QString& relative) const { return mDir.filePath(relative); }
    ProgramEnvironment environment() const;

private:
    QTemporaryDir mDir;
};

QString SourcePath(const QString& relative);
QString DistPath(const QString& relative);
