/*
 * Turns an update URL into the host, port, path and session type the download control takes, or
 * nothing when the address cannot be used.
 */
#include "update/DownloadAddress.h"

#include "TavloDownInterface.h"

#include <QUrl>

std::optional<DownloadAddress> DownloadAddress::FromUrl(const QString& url) {
    if (!url.contains(QLatin1String("://"))) {
        // Host up to the first "/", the rest is the path.
        const QString u = QString(url).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = u.indexOf(QLatin1Char('/'));
        // A string with no slash, or one that starts with a slash, leaves no host, so both "host"
        // and "/path" give nothing.
        if (slash <= 0) return std::nullopt;
        DownloadAddress a{ITavloDown::HttpSession, u.left(slash), 80, u.mid(slash)};
        // "host:port/path" names its port.
        const qsizetype colon = a.host.lastIndexOf(QLatin1Char(':'));
        // Only a host with exactly one colon is split: "mirror:8080/a/f" gives host "mirror", port
        // 8080 and path "/a/f", while a host with several colons is kept whole on port 80.
        if (colon > 0 && a.host.count(QLatin1Char(':')) == 1) {
            bool ok = false;
            const uint port = a.host.mid(colon + 1).toUInt(&ok);
            if (!ok || port == 0 || port > 65535) return std::nullopt;
            a.port = quint16(port);
            a.host.truncate(colon);
        }
        return a;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    DownloadAddress a;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        a.type = ITavloDown::HttpsSession;
        a.port = quint16(parsed.port(443));
    } else if (scheme == QLatin1String("http")) {
        a.type = ITavloDown::HttpSession;
        a.port = quint16(parsed.port(80));
    } else if (scheme == QLatin1String("ftp")) {
        a.type = ITavloDown::FtpSession;
        a.port = quint16(parsed.port(21));
    } else {
        return std::nullopt;
    }
    a.host = parsed.host(QUrl::FullyEncoded);
    a.path = parsed.path(QUrl::FullyEncoded);
    if (a.path.isEmpty()) a.path = QStringLiteral("/");
    if (parsed.hasQuery()) a.path += QLatin1Char('?') + parsed.query(QUrl::FullyEncoded);
    return a;
}
