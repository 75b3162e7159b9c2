/*
 * Runs one of the Python test server scripts as a child process on 127.0.0.1. For HTTPS, openssl
 * first makes a self-signed key and certificate in the object's temporary folder. The script's
 * first output line, "PORT n", gives the port, and a port of 0 is what Started() reports as
 * failure. HTTP scripts log each request as one JSON line, and Requests() reads them back. The
 * destructor kills a server that is still running. WritePatternFile makes repeatable file content
 * for transfer tests.
 */
#include "ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#ifndef TAVLO_TEST_SERVERS_DIR
#error TAVLO_TEST_SERVERS_DIR must name the folder of the server scripts
#endif

namespace {
// Debian's interpreter: the one that has pyftpdlib.
const QString Python = QStringLiteral("/usr/bin/python3");
}  // namespace

// Every early return leaves mPort at 0, so callers see the failure only through Started().
ServerProcess::ServerProcess(Kind kind, const Options& options) : mKind(kind) {
    const QString dir = QStringLiteral(TAVLO_TEST_SERVERS_DIR);
    QStringList args;
    if (kind == Kind::Ftp) {
        args << dir + QStringLiteral("/ftp_test_server.py") << QStringLiteral("--root")
             << options.root;
        // A rate of 0 passes no --rate option.
        if (options.ftpRate) args << QStringLiteral("--rate") << QString::number(options.ftpRate);
    } else {
        args << dir + QStringLiteral("/http_test_server.py") << QStringLiteral("--root")
             << options.root << QStringLiteral("--log")
             << mDir.filePath(QStringLiteral("requests.log"));
        if (kind == Kind::Https) {
            QProcess openssl;
            openssl.start(
                QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                 mDir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                 CertificateFile()});
            // If openssl fails, the server is not started at all.
            if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
            args << QStringLiteral("--cert") << CertificateFile() << QStringLiteral("--key")
                 << mDir.filePath(QStringLiteral("key.pem"));
        }
    }
    // The script's stderr goes straight to the test's stderr, while stdout stays readable here for
    // the port line.
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(Python, args);
    if (!mProcess.waitForStarted(10000)) return;
    QByteArray line;
    while (!line.endsWith('\n') && mProcess.waitForReadyRead(15000)) line += mProcess.readLine();
    if (line.startsWith("PORT ")) mPort = line.mid(5).trimmed().toInt();
}

ServerProcess::~ServerProcess() {
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

QString ServerProcess::BaseUrl() const {
    const char* scheme = mKind == Kind::Ftp ? "ftp" : mKind == Kind::Https ? "https" : "http";
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(mPort);
}

QList<QJsonObject> ServerProcess::Requests() const {
    QList<QJsonObject> out;
    QFile f(mDir.filePath(QStringLiteral("requests.log")));
    if (!f.open(QIODevice::ReadOnly)) return out;
    // Blank lines are skipped. A line that is not valid JSON becomes an empty object.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

bool ServerProcess::WaitForExit(int ms) {
    return mProcess.state() == QProcess::NotRunning || mProcess.waitForFinished(ms);
}

QByteArray WritePatternFile(const QString& path, qint64 size, quint32 seed) {
    QByteArray data(size, Qt::Uninitialized);
    // The seed is mixed before the shift-and-xor steps. Seed 0 starts from 1, because a state of
    // zero would stay zero.
    quint32 x = seed * 2654435761u + 1;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each step keeps only the low byte of the state.
        data[i] = char(x);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A file that cannot be written is skipped silently, but the bytes are still returned.
    if (f.open(QIODevice::WriteOnly)) f.write(data);
    return data;
}
