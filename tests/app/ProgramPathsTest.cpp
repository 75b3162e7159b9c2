// Both layouts of the program's files: a program folder (build folder, portable copy) and an
// installed program (read-only prefix, the user's XDG folders), and the user's first start.

#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/ProgramEnvironment.h"
#include "app/ProgramPaths.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `folder` with a digest of its contents.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] =
            QFileInfo(path).isDir()
                ? QByteArray("dir")
                : QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
    }
    return files;
}

// An installed program below a temporary prefix: PREFIX/bin, the shipped data in
// PREFIX/share/tavlo (the built system databases and templates), and a home of its own whose
// XDG folders the program takes.
struct InstalledProgram {
    QTemporaryDir root;
    QString prefix = root.filePath(QStringLiteral("usr"));
    QString home = root.filePath(QStringLiteral("home"));
    QString shared = prefix + QStringLiteral("/share/tavlo");

    InstalledProgram() {
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QDir().mkpath(shared + QStringLiteral("/System"));
        QDir().mkpath(shared + QStringLiteral("/Template"));
        QDir().mkpath(home);
        for (const char* f : {"WL.MDB", "ZIP.MDB", "user.mdb"})
            QFile::copy(DistPath(QStringLiteral("System/") + QLatin1String(f)),
                        shared + QStringLiteral("/System/") + QLatin1String(f));
        for (const QString& f : QDir(DistPath(QStringLiteral("Template"))).entryList(QDir::Files))
            QFile::copy(DistPath(QStringLiteral("Template/") + f),
                        shared + QStringLiteral("/Template/") + f);
    }
    ProgramPaths paths() const {
        return ProgramPaths::Installed({prefix + QStringLiteral("/bin"), shared,
                                        prefix + QStringLiteral("/lib/tavlo"),
                                        home + QStringLiteral("/Documents/Tavlo"),
                                        home + QStringLiteral("/.local/share/Tavlo")});
    }
};

// The XDG folders of a home of the test's own, while the object lives.
class HomeEnvironment {
public:
    explicit HomeEnvironment(const QString& home) {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            mSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", home.toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    }
    ~HomeEnvironment() {
        for (const Saved& s : mSaved)
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> mSaved;
};

}  // namespace

TEST(ProgramPaths, LayoutFollowsWhereTheProgramIs) {
    // A program folder that is writable and holds System/ keeps everything below it; anything
    // else is an installation whose user files go to the XDG folders.
    InstalledProgram installed;
    TempProgramFolder portable;
    HomeEnvironment home(installed.home);
    const QString docs = installed.home + QStringLiteral("/Documents/Tavlo");
    // XDG_DATA_HOME, which the tests' standard paths put below ~/.qttest.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Tavlo");
    ASSERT_TRUE(userData.startsWith(installed.home + QLatin1Char('/')));
    const QString bin = installed.prefix + QStringLiteral("/bin");
    const QString lib = installed.prefix + QStringLiteral("/lib/tavlo");
    struct Case {
        const char* name;
        QString folder;
        bool writable;
        ProgramPaths::Layout layout;
        QString shared, privateLib, documents, userData, update;
    } cases[] = {
        {"portable folder", portable.path(), true, ProgramPaths::Layout::ProgramFolder,
         portable.path(), portable.path(), portable.path(), portable.file(QStringLiteral("System")),
         portable.path()},
        {"read-only program folder", portable.path(), false, ProgramPaths::Layout::Installed,
         portable.path(), portable.path(), docs, userData, QString()},
        {"installed prefix", bin, false, ProgramPaths::Layout::Installed, installed.shared, lib,
         docs, userData, QString()},
        // Root can write to /usr/bin: without System/ beside it, it is still an installation.
        {"installed prefix, writable", bin, true, ProgramPaths::Layout::Installed, installed.shared,
         lib, docs, userData, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramPaths p =
            ProgramPaths::Detect(c.folder + QLatin1Char('/'), [&](const QString& folder) {
                EXPECT_EQ(folder, c.folder);
                return c.writable;
            });
        EXPECT_EQ(p.layout(), c.layout);
        EXPECT_EQ(p.ProgramFolder(), c.folder);
        EXPECT_EQ(p.WlMdbPath(), c.shared + QStringLiteral("/System/WL.MDB"));
        EXPECT_EQ(p.TemplateFolder(), c.shared + QStringLiteral("/Template"));
        EXPECT_EQ(p.AnimationFile(), c.shared + QStringLiteral("/homead.gif"));
        EXPECT_EQ(p.ComponentFolders(), QStringList{c.privateLib + QStringLiteral("/components")});
        EXPECT_EQ(p.HelperProgram(QStringLiteral("tavlo-read")),
                  c.privateLib + QStringLiteral("/tavlo-read"));
        EXPECT_EQ(p.DataFolder(), c.documents + QStringLiteral("/Data"));
        EXPECT_EQ(p.UserFolder(), c.documents + QStringLiteral("/USER"));
        EXPECT_EQ(p.PictureStartFolder(), c.documents);
        EXPECT_EQ(p.UserMdbPath(), c.userData + QStringLiteral("/user.mdb"));
        EXPECT_EQ(p.ZipMdbPath(), c.userData + QStringLiteral("/ZIP.MDB"));
        EXPECT_EQ(p.UpdateFolder(), c.update);
        EXPECT_TRUE(p.IsSystemFolder(c.shared + QStringLiteral("/System")));
        EXPECT_TRUE(p.IsSystemFolder(c.userData));
        EXPECT_FALSE(p.IsSystemFolder(p.DataFolder()));
    }
    // Finding the layout makes nothing.
    EXPECT_FALSE(QFileInfo::exists(installed.home + QStringLiteral("/Documents")));
    EXPECT_FALSE(QFileInfo::exists(userData));
}

TEST(ProgramPaths, FirstStartOfAnInstalledProgramMakesTheUsersFolders) {
    InstalledProgram installed;
    const ProgramPaths paths = installed.paths();
    const auto shippedBefore = Snapshot(installed.prefix);

    ProgramEnvironment env;
    ScriptedInteraction ui;
    ASSERT_TRUE(InitEnvironment(env, paths, ui));
    EXPECT_TRUE(ui.shown.empty());
    const QString docs = installed.home + QStringLiteral("/Documents/Tavlo");
    const QString userData = installed.home + QStringLiteral("/.local/share/Tavlo");
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/Data")).isDir());
    EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/USER")).isDir());
    // The user's sheets and postal table are copies of the shipped ones, writable by the user.
    for (const char* name : {"user.mdb", "ZIP.MDB"}) {
        const QString copy = userData + QLatin1Char('/') + QLatin1String(name);
        EXPECT_EQ(ReadAll(copy),
                  ReadAll(installed.shared + QStringLiteral("/System/") + QLatin1String(name)))
            << name;
        EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner) << name;
    }
    EXPECT_EQ(env.ZipMdbPath(), userData + QStringLiteral("/ZIP.MDB"));
    EXPECT_EQ(env.UserMdbPath(), userData + QStringLiteral("/user.mdb"));
    EXPECT_EQ(env.WlMdbPath(), installed.shared + QStringLiteral("/System/WL.MDB"));
    EXPECT_EQ(env.UntitledPath(), docs + QStringLiteral("/Data/이름없음.ald"));
    // The templates' sample lists are the user's to change; the templates bind those copies.
    for (const QString& list : {QStringLiteral("주소록.adb"), QStringLiteral("바코드.adb")}) {
        EXPECT_EQ(ReadAll(docs + QStringLiteral("/Data/") + list),
                  ReadAll(installed.shared + QStringLiteral("/Template/") + list))
            << list.toStdString();
        EXPECT_EQ(paths.TemplateListPath(list), docs + QStringLiteral("/Data/") + list);
    }
    EXPECT_TRUE(
        QDir(docs + QStringLiteral("/Data")).entryList({QStringLiteral("*.ald")}).isEmpty());
    // Nothing was written below the prefix.
    EXPECT_EQ(Snapshot(installed.prefix), shippedBefore);
}

TEST(ProgramPaths, UserFilesOutliveANewerPackage) {
    InstalledProgram installed;
    const ProgramPaths paths = installed.paths();
    ASSERT_TRUE(paths.PrepareUserFiles());
    const QString data = paths.DataFolder();
    // The user changes the copies and removes a sample list they do not want.
    WriteFile(paths.UserMdbPath(), "the user's sheets");
    WriteFile(paths.ZipMdbPath(), "the user's full postal table");
    WriteFile(data + QStringLiteral("/주소록.adb"), "the user's addresses");
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/바코드.adb")));
    // A newer package ships other copies of every file.
    for (const QString& f :
         {QStringLiteral("System/user.mdb"), QStringLiteral("System/ZIP.MDB"),
          QStringLiteral("Template/주소록.adb"), QStringLiteral("Template/바코드.adb")})
        WriteFile(installed.shared + QLatin1Char('/') + f, "newer package");

    ProgramEnvironment env;
    ScriptedInteraction ui;
    ASSERT_TRUE(InitEnvironment(env, paths, ui));
    EXPECT_TRUE(paths.PrepareUserFile(QStringLiteral("ZIP.MDB")));
    EXPECT_EQ(ReadAll(paths.UserMdbPath()), "the user's sheets");
    EXPECT_EQ(ReadAll(paths.ZipMdbPath()), "the user's full postal table");
    EXPECT_EQ(ReadAll(data + QStringLiteral("/주소록.adb")), "the user's addresses");
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/바코드.adb")));
    // Without the user's copy the template binds the shipped list.
    EXPECT_EQ(paths.TemplateListPath(QStringLiteral("바코드.adb")),
              installed.shared + QStringLiteral("/Template/바코드.adb"));

    // A user file that went missing comes back from the package; one that exists stays.
    ASSERT_TRUE(QFile::remove(paths.ZipMdbPath()));
    ASSERT_TRUE(InitEnvironment(env, paths, ui));
    EXPECT_EQ(ReadAll(paths.ZipMdbPath()), "newer package");
    EXPECT_EQ(ReadAll(paths.UserMdbPath()), "the user's sheets");
}

TEST(ProgramPaths, InstalledProgramWithoutItsDataIsRefused) {
    InstalledProgram installed;
    QDir(installed.shared).removeRecursively();
    ProgramEnvironment env;
    ScriptedInteraction ui;
    EXPECT_FALSE(InitEnvironment(env, installed.paths(), ui));
    EXPECT_EQ(ui.shown.size(), 1u);
}

TEST(ProgramPaths, ProgramFolderLayoutKeepsEverythingInIt) {
    TempProgramFolder pf;
    QDir(pf.path()).rmdir(QStringLiteral("Data"));
    QTemporaryDir home;
    HomeEnvironment environment(home.path());
    const auto before = Snapshot(pf.path());
    ProgramEnvironment env;
    ScriptedInteraction ui;
    ASSERT_TRUE(InitEnvironment(env, ProgramPaths::Detect(pf.path()), ui));
    EXPECT_EQ(env.Paths.layout(), ProgramPaths::Layout::ProgramFolder);
    // Only the missing data folder is made: no user folders elsewhere, no copies.
    auto after = Snapshot(pf.path());
    EXPECT_EQ(after.take(QStringLiteral("Data")), QByteArray("dir"));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(QDir(home.path()).isEmpty());
    EXPECT_EQ(env.Paths.TemplateListPath(QStringLiteral("주소록.adb")),
              pf.file(QStringLiteral("Template/주소록.adb")));
}
