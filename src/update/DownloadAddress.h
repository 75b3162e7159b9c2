#pragma once
// A file address broken into what the download control's Download takes, with the download
// type for its scheme.

#include <QString>

#include <optional>

struct DownloadAddress {
    short type = 1;  // ITavloDown::Type
    QString host;
    quint16 port = 80;
    QString path;  // with its query, as sent

    // "https://host[:port]/path" (verified HTTPS), "http://..." or "ftp://...". An address
    // without a scheme is "host[:port]/path" over HTTP, on port 80 unless it names one.
    static std::optional<DownloadAddress> FromUrl(const QString& url);
};
