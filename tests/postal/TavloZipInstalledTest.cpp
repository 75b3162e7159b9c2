// tavlo-zip installed below a prefix it cannot change: its default postal table is the user's
// copy of the shipped one.
#include "PostalFixtures.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray Digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

}  // namespace

TEST(InstalledTool, WritesTheUsersCopyOfThePostalTableOnly) {
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString shipped = root.filePath(QStringLiteral("usr/share/tavlo/System/ZIP.MDB"));
    const QString home = root.filePath(QStringLiteral("home"));
    const QString copy = home + QStringLiteral("/.local/share/Tavlo/ZIP.MDB");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(QFileInfo(shipped).absolutePath()) &&
                QDir().mkpath(home));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVLO_ZIP_EXE), bin + QStringLiteral("/tavlo-zip")));
    ASSERT_TRUE(MakeSampleZipDatabase(shipped));
    const QByteArray shippedDigest = Digest(shipped);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(bin + QStringLiteral("/tavlo-zip"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };

    // The first use copies the shipped table for the user and finds in it.
    EXPECT_EQ(run({QStringLiteral("find"), QStringLiteral("100-451")}), 0);
    EXPECT_EQ(Digest(copy), shippedDigest);

    // A loaded table replaces the rows of the user's copy; the shipped table stays as it was.
    const QString table = root.filePath(QStringLiteral("table.txt"));
    QFile t(table);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QStringLiteral("999-999\t서울\t중구\t시험동\t\t1∼10\n").toUtf8());
    t.close();
    EXPECT_EQ(run({QStringLiteral("import"), table}), 0);
    EXPECT_EQ(run({QStringLiteral("find"), QStringLiteral("100-451")}), 1);
    EXPECT_NE(Digest(copy), shippedDigest);
    EXPECT_EQ(Digest(shipped), shippedDigest);

    // The user's table is never replaced by the shipped one again.
    EXPECT_EQ(run({QStringLiteral("find"), QStringLiteral("100-451")}), 1);
}
