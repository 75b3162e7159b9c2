// The download component as a host sees it: loaded from its module, driven through its
// interface, against real servers on 127.0.0.1.

#include "ServerProcess.h"
#include "TavloDownInterface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cerrno>

namespace {

// 5 × 1024 × 1024 = 5,242,880 bytes, exactly 160 of the 32768-byte blocks that progress is counted
// in.
constexpr qint32 FiveMb = 5 * 1024 * 1024;

// The loader is static, so the module is loaded once and stays loaded for every test. The cast
// returns null when the module cannot be loaded or does not provide the factory interface, which
// SetUp asserts against.
ITavloDownFactory* Factory() {
    static QPluginLoader loader(QStringLiteral(TAVLODOWN_MODULE));
    return qobject_cast<ITavloDownFactory*>(loader.instance());
}

// Records the events with their times and runs the host's event loop until Done.
struct Host : ITavloDownEvents {
    struct Progress {
        qint32 pos, length;
    };
    // Each OnProgress call in order of arrival; positions are checked to be non-decreasing.
    std::vector<Progress> progress;
    int done = 0;
    QElapsedTimer clock;
    // Milliseconds from the start of Run to Done; -1 until Done arrives.
    qint64 doneAtMs = -1;
    // Optional hook run after each progress record; a test uses it to cancel mid-transfer.
    std::function<void(Host&)> onProgress;
    // Points at Wait's local loop only while Wait runs, so a Done arriving at any other time
    // changes only the counters.
    QEventLoop* loop = nullptr;

    void OnProgress(qint32 pos, qint32 length) override {
        progress.push_back({pos, length});
        if (onProgress) onProgress(*this);
    }
    void Done() override {
        ++done;
        doneAtMs = clock.elapsed();
        if (loop) loop->quit();
    }

    // Runs the event loop until Done (or a minute as a safety net); true when Done came.
    bool Run(ITavloDown& control, const QString& host, int port, const QString& path,
             const QString& local) {
        // The host is advised before Download starts, and the clock is started, so no event and no
        // time is missed.
        control.Advise(this);
        clock.start();
        control.Download(host, short(port), path, local);
        return Wait();
    }
    bool Wait() {
        QEventLoop l;
        loop = &l;
        // The timer is a safety net: it quits the loop after a minute if Done never comes. It is
        // parented to the loop, so it dies with it.
        QTimer::singleShot(60000, &l, &QEventLoop::quit);
        // If Done already came before Wait, nothing would quit a new loop, so exec is skipped.
        if (done == 0) l.exec();
        loop = nullptr;
        // True only for exactly one Done: a missing Done and a repeated one both fail.
        return done == 1;
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened yields an empty array, which never equals non-empty expected
    // data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TavloDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Factory(), nullptr) << "component not loadable: " << TAVLODOWN_MODULE;
        control = Factory()->CreateControl(QLatin1String(TavloDownIds::ProgId));
        ASSERT_NE(control, nullptr);
        // Proxy variables are cleared so requests go straight to the local servers; the proxy test
        // sets http_proxy itself.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "ftp_proxy", "all_proxy", "ALL_PROXY"})
            qunsetenv(v);
    }
    QString Served(const QString& name) const { return served.filePath(name); }
    QString Local(const QString& name) const { return local.filePath(name); }

    // served is the folder the test server publishes; local receives the downloads. Both are
    // removed with the fixture.
    QTemporaryDir served, local;
    std::unique_ptr<ITavloDown> control;
};

class HttpDownload : public TavloDownTest {
protected:
    void SetUp() override {
        TavloDownTest::SetUp();
        server = std::make_unique<ServerProcess>(ServerProcess::Kind::Http,
                                                 ServerProcess::Options{served.path()});
        // The server is started per test, after the base SetUp has checked that a control exists.
        ASSERT_TRUE(server->Started());
    }
    std::unique_ptr<ServerProcess> server;
};

TEST_F(TavloDownTest, CreatedByEitherIdentifierWithHttpAsDefaultType) {
    EXPECT_EQ(control->DownloadType(), ITavloDown::HttpSession);
    EXPECT_NE(Factory()->CreateControl(QLatin1String(TavloDownIds::ClassId)), nullptr);
    EXPECT_EQ(Factory()->CreateControl(QStringLiteral("TAVLODOWN.Other.1")), nullptr);
}

TEST_F(HttpDownload, LargeFileReportsProgressAtMostTwiceASecondThenDone) {
    const QByteArray data = WritePatternFile(Served(QStringLiteral("big.bin")), FiveMb);
    Host host;
    // About 2.5 s on the wire, so that the timer ticks several times during the transfer.
    ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(),
                         QStringLiteral("/big.bin?rate=2000000"),
                         Local(QStringLiteral("big.bin"))));

    EXPECT_TRUE(control->LastOutcome().Succeeded()) << control->LastOutcome().message.toStdString();
    EXPECT_EQ(ReadAll(Local(QStringLiteral("big.bin"))), data);
    ASSERT_GE(host.progress.size(), 2u);
    // Throttle check: with Done at, for example, 2600 ms, at most 2600 / 500 + 1 = 6 progress
    // events are allowed.
    EXPECT_LE(qint64(host.progress.size()), host.doneAtMs / 500 + 1) << "more than two a second";
    qint32 last = 0;
    for (const auto& p : host.progress) {
        EXPECT_EQ(p.length, FiveMb);
        EXPECT_GE(p.pos, last);
        EXPECT_LE(p.pos, FiveMb);
        // Positions are whole blocks, so a position such as 40000 would fail.
        EXPECT_EQ(p.pos % 32768, 0) << "counted in whole 32768-byte blocks";
        last = p.pos;
    }
    // The request asks past every cache.
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject headers = requests[0][QStringLiteral("headers")].toObject();
    EXPECT_EQ(headers[QStringLiteral("Cache-Control")].toString(), QStringLiteral("no-cache"));
    EXPECT_EQ(headers[QStringLiteral("Pragma")].toString(), QStringLiteral("no-cache"));
}

TEST_F(HttpDownload, ErrorStatusWritesNothingAndStillEndsWithDone) {
    WritePatternFile(Served(QStringLiteral("f.bin")), 1000);
    const struct {
        QString path;
        qint64 code;
        QString message;
    } cases[] = {
        {QStringLiteral("/missing.bin"), -19988, QStringLiteral("HTTP URL을 찾을 수 없습니다.")},
        {QStringLiteral("/f.bin?status=400"), -19989, QStringLiteral("HTTP 요청이 모호합니다.")},
        {QStringLiteral("/f.bin?status=405"), -19987,
         QStringLiteral("지원하지 않는 HTTP요청입니다.")},
        {QStringLiteral("/f.bin?status=500"), -19986, QStringLiteral("서버를 찾을 수 없습니다.")},
        {QStringLiteral("/f.bin?status=503"), -19985, QStringLiteral("서버 용량이 꽉 찼습니다.")},
        {QStringLiteral("/f.bin?status=403"), -19996,
         QStringLiteral("파일을 요청할 수 없습니다. (403)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The target sits in a subfolder that does not exist yet; after an error status neither
        // the file nor anything else is expected there.
        const QString target = Local(QStringLiteral("sub/out.bin"));
        Host host;
        ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(), c.path, target));
        const DownloadOutcome o = control->LastOutcome();
        // Every error status here gives category 3, with its own code and message.
        EXPECT_EQ(o.category, 3);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.message, c.message);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(HttpDownload, BodyWithoutLengthIsCopiedWholeWithoutProgress) {
    // nolength makes the server send the body with no length. Without a length, no progress is
    // reported, yet the whole file arrives.
    const QByteArray data = WritePatternFile(Served(QStringLiteral("open.bin")), 3000000);
    Host host;
    ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(),
                         QStringLiteral("/open.bin?nolength=1&rate=2000000"),
                         Local(QStringLiteral("open.bin"))));
    EXPECT_TRUE(control->LastOutcome().Succeeded());
    EXPECT_EQ(ReadAll(Local(QStringLiteral("open.bin"))), data);
    EXPECT_TRUE(host.progress.empty());
}

TEST_F(HttpDownload, ShortBodyIsReportedAndKeepsWhatArrived) {
    const QByteArray data = WritePatternFile(Served(QStringLiteral("short.bin")), 200000);
    Host host;
    ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(),
                         QStringLiteral("/short.bin?cut=70000"),
                         Local(QStringLiteral("short.bin"))));
    // The server cuts the body at 70000 bytes: the outcome carries -19997, and the local file
    // keeps exactly those first 70000 bytes.
    EXPECT_EQ(control->LastOutcome().code, -19997);
    EXPECT_EQ(control->LastOutcome().message, QStringLiteral("파일의 크기가 정상적이지 않습니다."));
    EXPECT_EQ(ReadAll(Local(QStringLiteral("short.bin"))), data.left(70000));
}

TEST_F(HttpDownload, CancelDuringTransferDeletesThePartialFile) {
    WritePatternFile(Served(QStringLiteral("big.bin")), FiveMb);
    const QString target = Local(QStringLiteral("big.bin"));
    Host host;
    bool sawPartialFile = false;
    // On the first progress event the hook notes whether bytes have reached disk, then cancels. A
    // cancel still ends with Done and a successful outcome, with the partial file removed.
    host.onProgress = [&](Host&) {
        sawPartialFile = QFileInfo(target).size() > 0;
        control->DoCancel();
    };
    // The server sends 1 MB and then holds the connection open.
    ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(),
                         QStringLiteral("/big.bin?stall=1048576"), target));
    EXPECT_TRUE(sawPartialFile);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(control->LastOutcome().Succeeded());
}

TEST_F(HttpDownload, MissingFoldersAreCreated) {
    const QByteArray data = WritePatternFile(Served(QStringLiteral("f.bin")), 4096);
    const QString target = Local(QStringLiteral("a/b/c/f.bin"));
    Host host;
    ASSERT_TRUE(
        host.Run(*control, server->Host(), server->Port(), QStringLiteral("/f.bin"), target));
    EXPECT_EQ(ReadAll(target), data);
}

TEST_F(HttpDownload, DestroyingTheControlMidTransferEndsTheWorkerSafely) {
    WritePatternFile(Served(QStringLiteral("big.bin")), FiveMb);
    const QString target = Local(QStringLiteral("big.bin"));
    // No host is advised here; the test only watches the file on disk.
    control->Download(server->Host(), short(server->Port()),
                      QStringLiteral("/big.bin?stall=1048576"), target);
    QElapsedTimer t;
    t.start();
    // Events are processed while waiting for the first bytes, up to 20 s from t's start.
    while (QFileInfo(target).size() == 0 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GT(QFileInfo(target).size(), 0);
    control.reset();
    // The orphaned worker stops by itself and removes what it wrote.
    while (QFileInfo::exists(target) && t.elapsed() < 30000) QThread::msleep(50);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(HttpDownload, UnreachableServerEndsWithDoneAndALibraryError) {
    // The port is taken from the server before it stops, so the address is one where nothing
    // listens any more.
    const int deadPort = server->Port();
    server.reset();  // nothing listens there any more
    Host host;
    ASSERT_TRUE(host.Run(*control, QStringLiteral("127.0.0.1"), deadPort, QStringLiteral("/f.bin"),
                         Local(QStringLiteral("f.bin"))));
    EXPECT_EQ(control->LastOutcome().category, 1);
    EXPECT_EQ(control->LastOutcome().message,
              QStringLiteral("확인되지 않은 인터넷 오류(7)입니다."));
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("f.bin"))));
}

TEST_F(HttpDownload, LocalFileThatCannotBeCreatedGivesAFileError) {
    WritePatternFile(Served(QStringLiteral("f.bin")), 100000);
    // A folder that cannot exist: its parent is a file.
    WritePatternFile(Local(QStringLiteral("plain")), 10);
    Host host;
    ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(), QStringLiteral("/f.bin"),
                         Local(QStringLiteral("plain/sub/f.bin"))));
    EXPECT_EQ(control->LastOutcome().category, 1);
    EXPECT_EQ(control->LastOutcome().code, ENOTDIR);
    EXPECT_TRUE(control->LastOutcome().message.endsWith(QStringLiteral("\r\n")));
}

TEST_F(HttpDownload, UrlDownloadPathFetchesAndReportsItsOwnResults) {
    const QByteArray data = WritePatternFile(Served(QStringLiteral("f.bin")), 100000);
    // The URL-service path reports its own failure kind: category 2 with its own code and message.
    control->SetDownloadType(ITavloDown::HttpUrlService);
    Host ok;
    ASSERT_TRUE(ok.Run(*control, server->Host(), server->Port(), QStringLiteral("/f.bin"),
                       Local(QStringLiteral("f.bin"))));
    EXPECT_TRUE(control->LastOutcome().Succeeded());
    EXPECT_EQ(ReadAll(Local(QStringLiteral("f.bin"))), data);

    Host missing;
    ASSERT_TRUE(missing.Run(*control, server->Host(), server->Port(), QStringLiteral("/none.bin"),
                            Local(QStringLiteral("none.bin"))));
    EXPECT_EQ(control->LastOutcome().category, 2);
    EXPECT_EQ(control->LastOutcome().code, 0x800C0006);
    EXPECT_EQ(control->LastOutcome().message, QStringLiteral("파일이 찾아지지 않았습니다."));
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("none.bin"))));
}

// The address is seen where it is visible on the wire: in the request line a proxy receives.
TEST_F(HttpDownload, UrlDownloadPathNamesThePortOnlyWhenNotTheDefault) {
    WritePatternFile(Served(QStringLiteral("dir/f.bin")), 100);
    qputenv("http_proxy", server->BaseUrl().toUtf8());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    control->SetDownloadType(ITavloDown::HttpUrlService);
    for (int port : {8080, 80}) {
        Host host;
        ASSERT_TRUE(host.Run(*control, QStringLiteral("127.0.0.1"), port,
                             QStringLiteral("/dir/f.bin"),
                             Local(QStringLiteral("f%1.bin").arg(port))));
    }
    qunsetenv("http_proxy");
    // Requests are recorded in arrival order, matching the order of the two runs.
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0][QStringLiteral("path")].toString(),
              QStringLiteral("http://127.0.0.1:8080/dir/f.bin"));
    EXPECT_EQ(requests[1][QStringLiteral("path")].toString(),
              QStringLiteral("http://127.0.0.1/dir/f.bin"));
    EXPECT_EQ(ReadAll(Local(QStringLiteral("f80.bin"))).size(), 100);
}

TEST_F(TavloDownTest, HttpsIsVerifiedAgainstTheGivenAuthorities) {
    ServerProcess server(ServerProcess::Kind::Https, {served.path()});
    ASSERT_TRUE(server.Started());
    const QByteArray data = WritePatternFile(Served(QStringLiteral("f.bin")), 50000);
    control->SetDownloadType(ITavloDown::HttpsSession);

    // The test certificate is in no system store.
    Host untrusted;
    // The same control is reused: the untrusted attempt must come before
    // SetCertificateAuthorities, or it would succeed.
    ASSERT_TRUE(untrusted.Run(*control, server.Host(), server.Port(), QStringLiteral("/f.bin"),
                              Local(QStringLiteral("untrusted.bin"))));
    EXPECT_EQ(control->LastOutcome().category, 1);
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("untrusted.bin"))));

    // Trusts the server's own certificate file; the second download then verifies against it.
    control->SetCertificateAuthorities(server.CertificateFile());
    Host trusted;
    ASSERT_TRUE(trusted.Run(*control, server.Host(), server.Port(), QStringLiteral("/f.bin"),
                            Local(QStringLiteral("trusted.bin"))));
    EXPECT_TRUE(control->LastOutcome().Succeeded()) << control->LastOutcome().message.toStdString();
    EXPECT_EQ(ReadAll(Local(QStringLiteral("trusted.bin"))), data);
}

class FtpDownload : public TavloDownTest {
protected:
    // A rate of 0 is the default; the server starts only when Start is called, so each test can
    // choose the rate. ASSERT in a void helper only returns from the helper, hence
    // ASSERT_NO_FATAL_FAILURE at each call.
    void Start(int rate = 0) {
        server = std::make_unique<ServerProcess>(ServerProcess::Kind::Ftp,
                                                 ServerProcess::Options{served.path(), rate});
        ASSERT_TRUE(server->Started());
    }
    std::unique_ptr<ServerProcess> server;
};

TEST_F(FtpDownload, SessionAndUrlPathsCopyTheFileAndReportAMissingOne) {
    const QByteArray data = WritePatternFile(Served(QStringLiteral("pub/f.bin")), 300000);
    ASSERT_NO_FATAL_FAILURE(Start());
    for (short type : {ITavloDown::FtpSession, ITavloDown::FtpUrlService}) {
        SCOPED_TRACE(type);
        control->SetDownloadType(type);
        // The type number goes into the folder name, so each type writes to its own missing
        // folder.
        const QString target = Local(QStringLiteral("ftp%1/f.bin").arg(type));
        Host host;
        ASSERT_TRUE(host.Run(*control, server->Host(), server->Port(), QStringLiteral("/pub/f.bin"),
                             target));
        EXPECT_TRUE(control->LastOutcome().Succeeded())
            << control->LastOutcome().message.toStdString();
        EXPECT_EQ(ReadAll(target), data);
        // Only the FtpSession path is checked for reporting no progress.
        if (type == ITavloDown::FtpSession) {
            EXPECT_TRUE(host.progress.empty());
        }
    }
    control->SetDownloadType(ITavloDown::FtpSession);
    Host missing;
    ASSERT_TRUE(missing.Run(*control, server->Host(), server->Port(),
                            QStringLiteral("/pub/none.bin"), Local(QStringLiteral("none.bin"))));
    // A missing file on the FTP session path gives -19996 with no status in the message, and no
    // local file.
    EXPECT_EQ(control->LastOutcome().code, -19996);
    EXPECT_EQ(control->LastOutcome().message, QStringLiteral("파일을 요청할 수 없습니다."));
    EXPECT_FALSE(QFileInfo::exists(Local(QStringLiteral("none.bin"))));
}

TEST_F(FtpDownload, CancelDuringTransferDeletesThePartialFile) {
    WritePatternFile(Served(QStringLiteral("big.bin")), FiveMb);
    // The rate slows the server so the transfer is still running when the watcher sees the first
    // bytes.
    ASSERT_NO_FATAL_FAILURE(Start(500000));
    control->SetDownloadType(ITavloDown::FtpSession);
    const QString target = Local(QStringLiteral("big.bin"));
    Host host;
    // Run is not used because the cancel comes from a timer. The clock and Advise are therefore
    // set by hand before Download, and Wait is called afterwards.
    host.clock.start();
    control->Advise(&host);
    control->Download(server->Host(), short(server->Port()), QStringLiteral("/big.bin"), target);
    // FTP reports no progress; the host watches the file grow instead.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QFileInfo(target).size() > 0) {
            control->DoCancel();
            watch.stop();
        }
    });
    // Polls every 20 ms; the first poll that sees a non-empty file cancels and stops the timer.
    watch.start(20);
    ASSERT_TRUE(host.Wait());
    // A timer still running means Done came before any byte reached disk, so the cancel never ran.
    EXPECT_FALSE(watch.isActive()) << "cancelled before any byte arrived";
    EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
