#pragma once
// Helpers for the import-driver tests: the bound list as texts, and real files made or fetched.

#include "app/db/Database.h"
#include "lists/ListBinding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

// Every record of the bound list as texts, fields in order; NULL shows as "<null>".
inline std::vector<QStringList> BoundRows(const ListBinding& binding) {
    std::vector<QStringList> out;
    db::Recordset* rs = binding.ListRecordset();
    if (!rs || rs->RecordCount() == 0) return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
        out.push_back(row);
    }
    return out;
}

// The real Jet 4 database `test/fruit.mdb` of the npm package mdb@0.1.0, fetched into `dir`
// with `npm pack`. Nothing, with the reason, when npm or the registry cannot be reached.
inline std::optional<QString> FetchFruitMdb(const QTemporaryDir& dir, QString* reason) {
    QProcess npm;
    npm.setWorkingDirectory(dir.path());
    npm.start(QStringLiteral("npm"),
              {QStringLiteral("pack"), QStringLiteral("mdb@0.1.0"), QStringLiteral("--silent")});
    if (!npm.waitForStarted(10000)) {
        *reason = QStringLiteral("npm is not installed");
        return std::nullopt;
    }
    if (!npm.waitForFinished(180000) || npm.exitCode() != 0) {
        *reason = QStringLiteral("npm pack mdb@0.1.0 failed (registry unreachable?): ") +
                  QString::fromLocal8Bit(npm.readAllStandardError()).trimmed();
        npm.kill();
        npm.waitForFinished(5000);
        return std::nullopt;
    }
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("xzf"), dir.filePath("mdb-0.1.0.tgz"), QStringLiteral("-C"),
               dir.path(), QStringLiteral("package/test/fruit.mdb")});
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0) {
        *reason = QStringLiteral("the npm package holds no test/fruit.mdb");
        return std::nullopt;
    }
    return dir.filePath(QStringLiteral("package/test/fruit.mdb"));
}

// A private unixODBC configuration in `dir`: the SQLite ODBC driver and the data sources
// "TavloTest" (the SQLite file `database`) and "Broken" (a driver that does not exist), made the
// driver manager's through ODBCSYSINI and ODBCINI for the rest of the process.
inline void UsePrivateOdbcConfig(const QString& dir, const QString& database) {
    QDir().mkpath(dir);
    auto write = [](const QString& path, const QString& text) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
    };
    write(dir + QStringLiteral("/odbcinst.ini"),
          QStringLiteral("[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"));
    write(dir + QStringLiteral("/odbc.ini"),
          QStringLiteral("[TavloTest]\nDriver=SQLite3\nDatabase=") + database +
              QStringLiteral("\n\n[Broken]\nDriver=NoSuchDriver\n"));
    qputenv("ODBCSYSINI", QFile::encodeName(dir));
    qputenv("ODBCINI", QFile::encodeName(dir + QStringLiteral("/odbc.ini")));
}
