#pragma once
// A test server (one of the scripts beside this file) run as a child process on 127.0.0.1, with
// a self-signed certificate made on the spot for HTTPS.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ServerProcess {
public:
    enum class Kind { Http, Https, Ftp };
    struct Options {
        QString root;     // folder served
        int ftpRate = 0;  // bytes per second, FTP only
    };

    ServerProcess(Kind kind, const Options& options);
    ~ServerProcess();

    bool Started() const { return mPort != 0; }
    int Port() const { return mPort; }
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    // "scheme://127.0.0.1:port"
    QString BaseUrl() const;
    // The certificate a client must trust (HTTPS only).
    QString CertificateFile() const { return mDir.filePath(QStringLiteral("cert.pem")); }
    // Requests seen so far (HTTP and HTTPS): objects with "method", "path" and "headers".
    QList<QJsonObject> Requests() const;
    // Waits until the server process has ended (after a "die" rule).
    bool WaitForExit(int ms);

private:
    Kind mKind;
    QTemporaryDir mDir;
    QProcess mProcess;
    int mPort = 0;
};

// Writes `size` bytes of a fixed pseudo-random pattern to `path`; returns the bytes.
QByteArray WritePatternFile(const QString& path, qint64 size, quint32 seed = 1);
