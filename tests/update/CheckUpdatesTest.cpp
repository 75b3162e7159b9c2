// The update check end to end: a served update list over HTTPS with a certificate made for the
// test, the real download component and download window, and a program folder in a temp dir.

#include "ScriptedInteraction.h"
#include "ServerProcess.h"
#include "app/Messages.h"
#include "update/CheckUpdates.h"
#include "update/ComponentLoader.h"
#include "update/ui/StartupUpdateHost.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The folder of the built download module, taken from the TAVLODOWN_MODULE path. Both the host and
// the loader search it for the component.
QString ComponentFolder() {
    return QFileInfo(QStringLiteral(TAVLODOWN_MODULE)).absolutePath();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as an empty array, so comparing it with expected contents
    // fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first, so a target under a new folder such as System/ can be written.
void WriteFile(const QString& path, const QByteArray& data, const QDateTime& modified = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A fatal assertion in a void helper only returns from this helper, and the test goes on with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Buffered bytes are flushed before the time is set, so the write at close cannot move the
    // modification time past `modified`.
    f.flush();
    if (modified.isValid()) f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A host that records instead of acting. Each splash status is kept, and each restart is kept as
// "programFile|folder" and reported as successful, so the check follows its restart path.
class RecordingHost : public StartupUpdateHost {
public:
    explicit RecordingHost(const QString& caBundle)
        : StartupUpdateHost(nullptr, caBundle, {ComponentFolder()}) {}
    void SetSplashStatus(const QString& text) override { statuses << text; }
    bool Restart(const QString& programFile, const QString& folder) override {
        restarts << programFile + QLatin1Char('|') + folder;
        return true;
    }
    QStringList statuses, restarts;
};

class CheckUpdatesTest : public ::testing::Test {
protected:
    // The date every served entry is listed with. It is local time, matching how the list reader
    // parses dates.
    const QDateTime Listed{QDate(2008, 7, 15), QTime(10, 30), Qt::LocalTime};

    // Every test starts on HTTPS, and a test that needs plain HTTP calls StartServer again, which
    // replaces the server.
    void SetUp() override { StartServer(ServerProcess::Kind::Https); }
    // Points the check at /Tavlo/Down under the served folder. Only HTTPS gets the server's test
    // certificate as the CA bundle, and for HTTP the bundle is empty.
    void StartServer(ServerProcess::Kind kind) {
        server = std::make_unique<ServerProcess>(kind, ServerProcess::Options{served.path()});
        ASSERT_TRUE(server->Started());
        setup.settings.serverUrl = server->BaseUrl() + QStringLiteral("/Tavlo/Down");
        setup.settings.caBundle =
            kind == ServerProcess::Kind::Https ? server->CertificateFile() : QString();
        setup.programFolder = program.path();
        setup.programFile = program.filePath(QStringLiteral("Tavlo"));
        // The module folder is passed to the check too, so it loads the same real component as the
        // host.
        setup.componentFolders = {ComponentFolder()};
    }

    // Puts `data` on the server as file `name` and returns its list entry.
    QString Serve(const QString& name, const QString& folder, const QByteArray& data,
                  const QDateTime& date, qint64 listedSize = -1, QByteArray digestOf = {}) {
        WriteFile(served.filePath(QStringLiteral("Tavlo/Down/Support/") + name), data);
        // A null `digestOf` means the digest of the served bytes. A test can pass other bytes to
        // list a digest that will not match.
        if (digestOf.isNull()) digestOf = data;
        // %1 takes the counter, %2 to %4 take name, folder and date, %5 the size and %6 the hex
        // digest. For example, the first call for "a.dat" with "new" gives
        // File1=@a.dat,$(AppPath),,,7/15/2008 10:30:00,3,sha256:…. The counter runs across every
        // call in a test, so keys stay unique even for entries put before or after the section.
        return QStringLiteral("File%1=@%2,%3,,,%4,%5,sha256:%6")
            .arg(++entryCount)
            .arg(name, folder, date.toString(QStringLiteral("M/d/yyyy H:mm:ss")))
            .arg(listedSize < 0 ? data.size() : listedSize)
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(digestOf, QCryptographicHash::Sha256).toHex()));
    }
    // The section is closed by an empty line before `after`. The list reader stops at the first
    // empty line, so whatever follows stays outside the section.
    void PublishList(const QStringList& section, const QString& before = {},
                     const QString& after = {}) {
        QByteArray text = before.toUtf8() + "[Setup1 Files]\r\n";
        for (const QString& line : section) text += line.toUtf8() + "\r\n";
        text += "\r\n" + after.toUtf8();
        WriteFile(served.filePath(QStringLiteral("Tavlo/Down/SETUP.LST")), text);
    }
    QString Installed(const QString& relative) const { return program.filePath(relative); }
    // Names of the files the check fetched from the server, in order.
    QStringList Fetched() const {
        QStringList names;
        for (const QJsonObject& r : server->Requests()) {
            const QString path = r[QStringLiteral("path")].toString();
            if (path.contains(QLatin1String("/Support/")))
                names << path.section(QLatin1Char('/'), -1);
        }
        return names;
    }
    // A fresh host per run means statuses and restarts belong to that run alone. `ui` is kept
    // across runs, so a test that runs twice clears ui.shown itself.
    UpdateResult Run() {
        host = std::make_unique<RecordingHost>(setup.settings.caBundle);
        return CheckUpdates(setup, *host, ui);
    }
    QStringList Messages() const {
        QStringList texts;
        for (const auto& s : ui.shown) texts << s.text;
        return texts;
    }

    QTemporaryDir served, program;
    std::unique_ptr<ServerProcess> server;
    UpdateCheckSetup setup;
    ScriptedInteraction ui;
    std::unique_ptr<RecordingHost> host;
    int entryCount = 0;
};

// The rows show the date tolerance: an installed file 3 minutes away from the listed date either
// way is kept, while 6 minutes either way is fetched. A size difference or a missing file is
// fetched regardless of date.
TEST_F(CheckUpdatesTest, FetchesWhatIsMissingOrDiffersInDateOrSizeAndInstallsItWithTheListedDate) {
    const QByteArray oldData("installed"), newData("the new one");
    struct Row {
        const char* name;
        bool installed;
        int minutesAway;
        bool sameSize;
        bool fetched;
    } rows[] = {
        {"near.dat", true, 3, true, false},    {"near-earlier.dat", true, -3, true, false},
        {"far.dat", true, 6, true, true},      {"far-earlier.dat", true, -6, true, true},
        {"resized.dat", true, 0, false, true}, {"missing.dat", false, 0, true, true},
    };
    QStringList section;
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name);
        // Same-size rows keep the installed length so that only the date can decide.
        const QByteArray served = r.sameSize ? QByteArray(oldData).replace(0, 3, "NEW") : newData;
        section << Serve(name, QStringLiteral("$(AppPath)\\System"), served, Listed);
        if (r.installed)
            WriteFile(Installed(QStringLiteral("System/") + name), oldData,
                      Listed.addSecs(60 * r.minutesAway));
    }
    QDir(program.path()).mkpath(QStringLiteral("System"));
    // Entries that must not be fetched: outside the section, without a digest, of an unhandled
    // kind.
    const QString before =
        QStringLiteral("[Setup]\r\n") +
        Serve(QStringLiteral("before.dat"), QStringLiteral("$(AppPath)"), newData, Listed) +
        QStringLiteral("\r\n");
    const QString after =
        Serve(QStringLiteral("after.dat"), QStringLiteral("$(AppPath)"), newData, Listed) +
        QStringLiteral("\r\n");
    // section(',', 0, 5) keeps fields 0 to 5 (key and name, folder, two empty fields, date, size),
    // which drops the digest field.
    section << Serve(QStringLiteral("nodigest.dat"), QStringLiteral("$(AppPath)"), newData, Listed)
                   .section(QLatin1Char(','), 0, 5);
    // A .dll entry is of a kind the check does not handle.
    section << Serve(QStringLiteral("helper.dll"), QStringLiteral("$(AppPath)"), newData, Listed);
    PublishList(section, before, after);

    // A check with nothing to report shows no message and sets a single splash status.
    EXPECT_EQ(Run(), UpdateResult::Checked);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(host->statuses, QStringList{wlGetText(7041)});
    EXPECT_TRUE(host->restarts.isEmpty());
    QStringList expected;
    for (const Row& r : rows)
        if (r.fetched) expected << QString::fromLatin1(r.name);
    // The fetch order is the list order, and the entries outside the section, without a digest or
    // of an unhandled kind, never reach the server.
    EXPECT_EQ(Fetched(), expected);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Installed(QStringLiteral("System/") + QLatin1String(r.name));
        // No .idn file may remain beside any target, whether it was fetched or not.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".idn")));
        if (!r.fetched) {
            EXPECT_EQ(ReadAll(path), oldData);
            continue;
        }
        EXPECT_EQ(ReadAll(path), ReadAll(served.filePath(QStringLiteral("Tavlo/Down/Support/") +
                                                         QLatin1String(r.name))));
        // The installed copy takes the listed date, so on the next check its date matches and it
        // is not fetched again.
        EXPECT_EQ(QFileInfo(path).lastModified(), Listed);
    }
    // The fetched list itself is kept in the program folder.
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("SETUP.LST"))));
}

TEST_F(CheckUpdatesTest, UserSheetsAreFetchedWhenMissingButNeverReplaced) {
    const QByteArray mine("my own sheets"), shipped("the shipped user.mdb, longer");
    // The installed sheets are older and shorter than the listed ones, which would get any other
    // file replaced.
    WriteFile(Installed(QStringLiteral("System/user.mdb")), mine, Listed.addDays(-100));
    QDir(program.path()).mkpath(QStringLiteral("Fresh"));
    PublishList(
        {Serve(QStringLiteral("user.mdb"), QStringLiteral("$(AppPath)\\System"), shipped, Listed),
         Serve(QStringLiteral("user.mdb"), QStringLiteral("$(AppPath)\\Fresh"), shipped, Listed)});
    EXPECT_EQ(Run(), UpdateResult::Checked);
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("System/user.mdb"))), mine);
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("Fresh/user.mdb"))), shipped);
    // Only the copy for the missing Fresh/user.mdb is fetched, and the one already in System is
    // not even downloaded.
    EXPECT_EQ(Fetched(), QStringList{QStringLiteral("user.mdb")});
}

TEST_F(CheckUpdatesTest, ProgramFileIsMovedAsideReplacedAndStartedAnew) {
    WriteFile(setup.programFile, "old program", Listed.addDays(-1));
    // The Qt flags give owner and user read, write and execute, and group and others read and
    // execute. The replacement is then expected to be executable as well.
    QFile::setPermissions(setup.programFile, QFile::Permissions(0x7755));
    const QByteArray newProgram("#!/bin/sh\necho new program\n");
    PublishList({Serve(QStringLiteral("Tavlo"), QStringLiteral("$(AppPath)"), newProgram, Listed)});

    // Replacing the running program ends the check with a restart request, not a plain Checked.
    EXPECT_EQ(Run(), UpdateResult::Restarting);
    EXPECT_EQ(ReadAll(setup.programFile + QStringLiteral(".kkk")), "old program");
    EXPECT_EQ(ReadAll(setup.programFile), newProgram);
    EXPECT_EQ(QFileInfo(setup.programFile).lastModified(), Listed);
    EXPECT_TRUE(QFileInfo(setup.programFile).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(setup.programFile + QStringLiteral(".idn")));
    // The restart gets the same program file and the program folder, joined as RecordingHost
    // records them.
    EXPECT_EQ(host->restarts, QStringList{setup.programFile + QLatin1Char('|') + program.path()});

    // The next start removes the old program file, even when it checks nothing.
    setup.settings.serverUrl.clear();
    EXPECT_EQ(Run(), UpdateResult::NotChecked);
    EXPECT_FALSE(QFileInfo::exists(setup.programFile + QStringLiteral(".kkk")));
}

TEST_F(CheckUpdatesTest, AnInstalledProgramIsLeftToThePackageManager) {
    // An installed program has no folder to update (even where root could write to it).
    WriteFile(setup.programFile, "packaged program", Listed.addDays(-1));
    WriteFile(setup.programFile + QStringLiteral(".kkk"), "not ours to remove");
    PublishList({Serve(QStringLiteral("Tavlo"), QStringLiteral("$(AppPath)"), "new", Listed),
                 Serve(QStringLiteral("a.dat"), QStringLiteral("$(AppPath)"), "new", Listed)});
    const auto before = QDir(program.path()).entryList(QDir::Files);
    // An empty program folder stands for an installed program. The check then returns before any
    // request and does not remove the existing .kkk file.
    setup.programFolder.clear();
    EXPECT_EQ(Run(), UpdateResult::PackageManaged);
    EXPECT_EQ(host->statuses, QStringList{wlGetText(4800)});
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(server->Requests().isEmpty());
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), before);
    EXPECT_EQ(ReadAll(setup.programFile), "packaged program");
    // No list may be written at the filesystem root or in the current folder, where an empty
    // folder path could otherwise send it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/SETUP.LST")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("SETUP.LST"))));
}

// Both files are downloaded, but each fails a different check and is left as it was. The messages
// come in list order.
TEST_F(CheckUpdatesTest, DownloadsThatFailVerificationAreNotInstalled) {
    const QByteArray old("old contents");
    WriteFile(Installed(QStringLiteral("a.dat")), old);
    WriteFile(Installed(QStringLiteral("b.dat")), old);
    const QByteArray served("new contents, and more");
    PublishList({
        // The listed digest belongs to other bytes.
        Serve(QStringLiteral("a.dat"), QStringLiteral("$(AppPath)"), served, Listed, -1,
              "something else"),
        // The digest matches, the listed size does not.
        Serve(QStringLiteral("b.dat"), QStringLiteral("$(AppPath)"), served, Listed,
              served.size() + 1),
    });
    EXPECT_EQ(Run(), UpdateResult::Checked);
    EXPECT_EQ(Fetched(), (QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}));
    for (const char* name : {"a.dat", "b.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadAll(Installed(QLatin1String(name))), old);
        EXPECT_FALSE(QFileInfo::exists(Installed(QLatin1String(name) + QStringLiteral(".idn"))));
    }
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("-2146697208:다운로드가 실패하였습니다."),
                           QStringLiteral("-19997:파일의 크기가 정상적이지 않습니다.")}));
}

TEST_F(CheckUpdatesTest, AServerThatDiesMidTransferLeavesEveryInstalledFileIntact) {
    const QByteArray old("old");
    for (const char* name : {"first.dat", "second.dat", "third.dat"})
        WriteFile(Installed(QLatin1String(name)), old);
    // The second file is large, and the server ends while sending it.
    QTemporaryDir scratch;
    // Built by WritePatternFile, 400000 bytes, so the server can end partway through.
    const QByteArray big = WritePatternFile(scratch.filePath(QStringLiteral("big")), 400000);
    PublishList(
        {Serve(QStringLiteral("first.dat"), QStringLiteral("$(AppPath)"), "new first", Listed),
         Serve(QStringLiteral("second.dat"), QStringLiteral("$(AppPath)"), big, Listed),
         Serve(QStringLiteral("third.dat"), QStringLiteral("$(AppPath)"), "new third", Listed)});
    // The rule makes the server end while sending second.dat, as the comment above says.
    WriteFile(served.filePath(QStringLiteral("rules.json")),
              R"({"/Tavlo/Down/Support/second.dat": {"die": 100000}})");

    EXPECT_EQ(Run(), UpdateResult::Checked);
    // The server must really have exited, so the message that follows comes from a server that is
    // gone.
    EXPECT_TRUE(server->WaitForExit(5000));
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("first.dat"))), "new first")
        << "installed before the server died";
    for (const char* name : {"second.dat", "third.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadAll(Installed(QLatin1String(name))), old);
        EXPECT_FALSE(QFileInfo::exists(Installed(QLatin1String(name) + QStringLiteral(".idn"))));
    }
    // A message for the broken transfer, one for the server that is gone, and no knocking at it
    // for the files after that.
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("-19997:파일의 크기가 정상적이지 않습니다."),
                                       QStringLiteral("7:확인되지 않은 인터넷 오류(7)입니다.")}));
}

// The fetch error for the missing list is shown under the title wlGetText(9000), the same text the
// program environment uses as its product name.
TEST_F(CheckUpdatesTest, WithoutAListTheFetchErrorIsShownAndNothingChanges) {
    // No SETUP.LST on the server.
    WriteFile(Installed(QStringLiteral("a.dat")), "old");
    EXPECT_EQ(Run(), UpdateResult::Checked);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("-19988:HTTP URL을 찾을 수 없습니다.")});
    EXPECT_EQ(ui.shown[0].title, wlGetText(9000));
    EXPECT_FALSE(QFileInfo::exists(Installed(QStringLiteral("SETUP.LST"))));

    // A server whose certificate does not verify gives no list either.
    PublishList({Serve(QStringLiteral("a.dat"), QStringLiteral("$(AppPath)"), "new", Listed)});
    // With no CA bundle, the test certificate cannot be verified.
    setup.settings.caBundle.clear();
    ui.shown.clear();
    // The request count is taken before this run, so a request made during it would show as
    // growth.
    const qsizetype requestsBefore = server->Requests().size();
    EXPECT_EQ(Run(), UpdateResult::Checked);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("a.dat"))), "old");
    EXPECT_EQ(server->Requests().size(), requestsBefore) << "no request gets past the handshake";
}

TEST_F(CheckUpdatesTest, PlainHttpServerIsUsedOnlyWhenAllowed) {
    // StartServer replaces the HTTPS server, and since the kind is HTTP it also empties caBundle.
    StartServer(ServerProcess::Kind::Http);
    PublishList({Serve(QStringLiteral("a.dat"), QStringLiteral("$(AppPath)"), "new", Listed)});
    // Without allowPlainHttp, an http server gives NotChecked: no request is made and a.dat is
    // never created.
    EXPECT_EQ(Run(), UpdateResult::NotChecked);
    EXPECT_TRUE(server->Requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Installed(QStringLiteral("a.dat"))));

    setup.settings.allowPlainHttp = true;
    EXPECT_EQ(Run(), UpdateResult::Checked);
    EXPECT_EQ(ReadAll(Installed(QStringLiteral("a.dat"))), "new");
}

TEST(ComponentLoader, FindsTheComponentByEitherIdentifierInItsFolders) {
    // The folder that does not exist comes first, so finding the component shows that the search
    // goes on to the next folder.
    const QStringList folders{QStringLiteral("/nonexistent"), ComponentFolder()};
    EXPECT_NE(ComponentLoader::CreateTavloDown(folders), nullptr);
    EXPECT_NE(ComponentLoader::CreateTavloDown(folders, QLatin1String(TavloDownIds::ProgId)),
              nullptr);
    EXPECT_EQ(ComponentLoader::CreateTavloDown(
                  folders, QStringLiteral("{00000000-0000-0000-0000-000000000000}")),
              nullptr);
    QTemporaryDir empty;
    // A folder without the module gives null.
    EXPECT_EQ(ComponentLoader::CreateTavloDown({empty.path()}), nullptr);
}

}  // namespace
