/*
 * Runs one download with libcurl on the calling thread and reports counters and the result through
 * a shared DownloadState. Run picks one of two paths by job type. TransferSession handles HTTP,
 * HTTPS and FTP sessions and counts bytes as blocks are written. TransferService handles the URL
 * types, counts bytes from libcurl's progress callback and deletes its file on any failure. Both
 * fill a TransferContext that the OnData and OnProgress callbacks share. OnData opens the
 * LocalFile only when the first data arrives, and LocalFile writes in BlockSize pieces with POSIX
 * calls; cancellation is polled in both callbacks.
 */
#include "downloader/CDownThread.h"

#include "downloader/DownloadOutcomes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

using namespace DownloadOutcomes;

bool IsServiceType(short t) {
    return t == ITavloDown::HttpUrlService || t == ITavloDown::FtpUrlService;
}
bool IsFtpType(short t) {
    return t == ITavloDown::FtpSession || t == ITavloDown::FtpUrlService;
}

void CreateFolders(const QString& localPath) {
    // A failure shows later, when the local file cannot be created.
    QDir().mkpath(QFileInfo(localPath).absolutePath());
}

// A colon in an unbracketed host marks an IPv6 literal: "::1" becomes "[::1]", so a port added
// after it stays separate.
QString HostForUrl(const QString& host) {
    return host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
               ? QLatin1Char('[') + host + QLatin1Char(']')
               : host;
}

// The client library wants a valid URL: characters that a URL cannot carry as they are get
// percent-encoded; everything else, escapes included, stays as the caller wrote it.
QByteArray EncodeForClient(const QString& url) {
    // Example: "a b/c%41" becomes "a%20b/c%41". Non-ASCII text is encoded as its UTF-8 bytes.
    return QUrl::toPercentEncoding(url, "!$&'()*+,;=:@/?%~-._[]");
}

QString WithLeadingSlash(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

// The local file and the block buffer in front of it.
class LocalFile {
public:
    // With countBlocks set, every block written adds to state.received. The service path passes
    // false because its progress callback sets that counter instead.
    LocalFile(QString path, DownloadState& state, bool countBlocks)
        : mPath(std::move(path)), mState(state), mCountBlocks(countBlocks) {
        mBlock.reserve(CDownThread::BlockSize);
    }
    ~LocalFile() { Close(); }

    bool IsOpen() const { return mFd >= 0; }
    int Error() const { return mError; }
    qint64 Written() const { return mWritten; }

    // O_TRUNC replaces an existing file, and the errno of a failed open is kept for Error.
    bool Open() {
        CreateFolders(mPath);
        mFd = ::open(QFile::encodeName(mPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                     0666);
        if (mFd < 0) mError = errno;
        return mFd >= 0;
    }

    // Only whole blocks are written here and the remainder stays buffered. Example: 40000 bytes
    // into an empty buffer writes 32768 and keeps 7232.
    bool Append(const char* data, size_t size) {
        mBlock.append(data, qsizetype(size));
        while (mBlock.size() >= CDownThread::BlockSize)
            if (!WriteOut(CDownThread::BlockSize)) return false;
        return true;
    }

    // Writes what is still buffered and closes the file; false when either failed.
    bool Finish() {
        // A file that was never opened counts as finished unless an earlier open failed.
        if (mFd < 0) return mError == 0;
        const bool wrote = mBlock.isEmpty() || WriteOut(int(mBlock.size()));
        return Close() && wrote;
    }

    bool Close() {
        if (mFd < 0) return true;
        const int rc = ::close(mFd);
        // The descriptor is dropped even when close fails, so it is never closed twice; only the
        // first error is kept.
        mFd = -1;
        if (rc != 0 && mError == 0) mError = errno;
        return rc == 0;
    }

    void Remove() {
        Close();
        QFile::remove(mPath);
    }

private:
    // Short writes and EINTR are retried. Bytes leave the buffer and are counted only once all of
    // them are written.
    bool WriteOut(int count) {
        const char* p = mBlock.constData();
        qint64 left = count;
        while (left > 0) {
            const ssize_t n = ::write(mFd, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                mError = errno;
                return false;
            }
            p += n;
            left -= n;
        }
        mBlock.remove(0, count);
        mWritten += count;
        if (mCountBlocks) mState.received.fetch_add(count);
        return true;
    }

    QString mPath;
    DownloadState& mState;
    bool mCountBlocks;
    QByteArray mBlock;
    int mFd = -1;
    int mError = 0;
    qint64 mWritten = 0;
};

// Everything the client library's callbacks need.
struct TransferContext {
    CURL* curl = nullptr;
    DownloadState& state;
    LocalFile& file;
    bool http = false;
    bool service = false;
    bool statusRejected = false;
    qint64 contentLength = -1;
    qint32 receivedAtStart = 0;
};

size_t OnData(char* data, size_t, size_t size, void* userdata) {
    auto& c = *static_cast<TransferContext*>(userdata);
    // This return makes curl_easy_perform end with CURLE_WRITE_ERROR, which WasCancelled accepts
    // as a cancel.
    if (c.state.cancel) return CURL_WRITEFUNC_ERROR;
    // The first call of a transfer decides whether a local file is created at all.
    if (!c.file.IsOpen()) {
        if (c.http) {
            long status = 0;
            curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &status);
            // Nothing of an error response reaches the local file.
            if (status < 200 || status > 299) {
                c.statusRejected = true;
                return CURL_WRITEFUNC_ERROR;
            }
        }
        if (!c.file.Open()) return CURL_WRITEFUNC_ERROR;
        curl_off_t length = -1;
        if (curl_easy_getinfo(c.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            c.contentLength = length;
        // The URL download path learns the total from its progress notifications instead.
        if (!c.service && c.http) c.state.OfferTotal(c.contentLength);
    }
    // A failed write aborts the transfer, and the errno stays in the file for FileError.
    return c.file.Append(data, size) ? size : CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto& c = *static_cast<TransferContext*>(userdata);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
    if (c.state.cancel) return 1;
    if (c.service && dlnow > 0) {
        c.state.OfferTotal(dltotal);
        // The count is the one present when the transfer began plus libcurl's own byte count.
        c.state.received = DownloadState::ClampToLong(c.receivedAtStart + dlnow);
    }
    return 0;
}

// The client library's handle with the settings every transfer shares.
class Easy {
public:
    // When init fails, c.curl stays null and the callers give up through get().
    explicit Easy(TransferContext& c) : mCurl(curl_easy_init()) {
        c.curl = mCurl;
        if (!mCurl) return;
        // libcurl then uses no signals, which a program with several threads needs.
        curl_easy_setopt(mCurl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(mCurl, CURLOPT_USERAGENT, "TavloDown/1.0");
        // Matching BlockSize keeps each data callback to at most one block.
        curl_easy_setopt(mCurl, CURLOPT_BUFFERSIZE, long(CDownThread::BlockSize));
        curl_easy_setopt(mCurl, CURLOPT_CONNECTTIMEOUT, 20L);
        // A server that stops sending for a minute has failed.
        curl_easy_setopt(mCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(mCurl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(mCurl, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(mCurl, CURLOPT_WRITEDATA, &c);
        curl_easy_setopt(mCurl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(mCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(mCurl, CURLOPT_XFERINFODATA, &c);
        curl_easy_setopt(mCurl, CURLOPT_MAXREDIRS, 5L);
    }
    ~Easy() {
        if (mHeaders) curl_slist_free_all(mHeaders);
        if (mCurl) curl_easy_cleanup(mCurl);
    }
    CURL* get() const { return mCurl; }
    // The list is freed in the destructor and attached only when Perform runs.
    void AddHeader(const char* h) { mHeaders = curl_slist_append(mHeaders, h); }
    CURLcode Perform() {
        if (mHeaders) curl_easy_setopt(mCurl, CURLOPT_HTTPHEADER, mHeaders);
        return curl_easy_perform(mCurl);
    }
    long Status() const {
        long status = 0;
        curl_easy_getinfo(mCurl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

private:
    CURL* mCurl;
    curl_slist* mHeaders = nullptr;
};

bool WasCancelled(CURLcode rc, const DownloadState& state) {
    // CURLE_OK is included because the cancel flag can be set after the last data arrived.
    return state.cancel &&
           (rc == CURLE_ABORTED_BY_CALLBACK || rc == CURLE_WRITE_ERROR || rc == CURLE_OK);
}

}  // namespace

CDownThread::CDownThread(std::shared_ptr<DownloadState> state, Job job)
    : mState(std::move(state)), mJob(std::move(job)) {}

QString CDownThread::UrlServiceAddress(short type, const QString& host, quint16 port,
                                       const QString& path) {
    const bool ftp = type == ITavloDown::FtpUrlService;
    QString url = (ftp ? QStringLiteral("ftp://") : QStringLiteral("http://")) + HostForUrl(host);
    if (port != (ftp ? 21 : 80)) url += QLatin1Char(':') + QString::number(port);
    return url + path;
}

void CDownThread::Run() {
    // Folders are made even when the run is already cancelled.
    CreateFolders(mJob.localPath);
    if (mState->cancel) {
        mState->runState = Finished;
        return;
    }
    const DownloadOutcome outcome =
        IsServiceType(mJob.type) ? TransferService() : TransferSession();
    mState->SetOutcome(outcome);
    // A cancel that arrives after a complete transfer keeps the success outcome but deletes the
    // file.
    if (outcome.Succeeded() && mState->cancel) QFile::remove(mJob.localPath);
    mState->runState = Finished;
}

DownloadOutcome CDownThread::TransferSession() {
    const bool ftp = IsFtpType(mJob.type);
    const bool https = mJob.type == ITavloDown::HttpsSession;
    LocalFile file(mJob.localPath, *mState, true);
    // Positional: http is set for every non-FTP type, and service is false.
    TransferContext c{nullptr, *mState, file, !ftp, false};
    Easy easy(c);
    if (!easy.get()) return SessionFailure(ftp);

    const QString scheme = ftp     ? QStringLiteral("ftp://")
                           : https ? QStringLiteral("https://")
                                   : QStringLiteral("http://");
    const QByteArray url =
        EncodeForClient(scheme + HostForUrl(mJob.host) + WithLeadingSlash(mJob.path));
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
    // Port 0 leaves the scheme's default.
    if (mJob.port > 0) curl_easy_setopt(easy.get(), CURLOPT_PORT, long(mJob.port));
    if (ftp) {
        curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(easy.get(), CURLOPT_FTPPORT, "-");  // active mode
    } else {
        curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
        curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
        // A verified connection is never redirected to a plain one.
        curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
        // Always from the server, never from a cache on the way.
        easy.AddHeader("Cache-Control: no-cache");
        easy.AddHeader("Pragma: no-cache");
    }
    const QByteArray caBundle = QFile::encodeName(mJob.caBundle);
    if (https && !caBundle.isEmpty())
        curl_easy_setopt(easy.get(), CURLOPT_CAINFO, caBundle.constData());

    const CURLcode rc = easy.Perform();
    const bool cancelled = WasCancelled(rc, *mState);
    // On cancel the buffered remainder is dropped rather than written.
    const bool finished = cancelled ? file.Close() : file.Finish();
    if (cancelled) return {};
    // This check comes before file errors, so a rejected status is reported as an HTTP error even
    // though OnData ended the transfer with a write error.
    if (!ftp &&
        (c.statusRejected || (rc == CURLE_OK && (easy.Status() < 200 || easy.Status() > 299))))
        return ForHttpStatus(easy.Status());
    if (file.Error() != 0 || !finished) return FileError(file.Error());
    if (rc == CURLE_PARTIAL_FILE) return Own(BadSize);
    if (rc != CURLE_OK) {
        if (ftp && (rc == CURLE_REMOTE_FILE_NOT_FOUND || rc == CURLE_FTP_COULDNT_RETR_FILE ||
                    rc == CURLE_REMOTE_ACCESS_DENIED))
            return Own(CannotRequest);
        return LibraryError(rc);
    }
    // An empty file arrives without a single block.
    if (!file.IsOpen() && file.Written() == 0) {
        if (!file.Open()) return FileError(file.Error());
        file.Close();
    }
    // contentLength stays -1 when the server gave none, which skips the check.
    if (!ftp && c.contentLength >= 0 && file.Written() != c.contentLength) return Own(BadSize);
    return {};
}

DownloadOutcome CDownThread::TransferService() {
    const bool ftp = mJob.type == ITavloDown::FtpUrlService;
    LocalFile file(mJob.localPath, *mState, false);
    TransferContext c{nullptr, *mState, file, !ftp, true};
    // Progress adds to whatever count the state already holds.
    c.receivedAtStart = mState->received;
    Easy easy(c);
    if (!easy.get()) return ForService(CannotInstantiateObject);

    // This platform keeps no shared Internet cache, so there is no entry to remove first.
    const QByteArray url =
        EncodeForClient(UrlServiceAddress(mJob.type, mJob.host, mJob.port, mJob.path));
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, ftp ? "ftp" : "http");
    if (!ftp) {
        curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

    const CURLcode rc = easy.Perform();
    // Unlike the session path, a cancel after a finished transfer counts as success here.
    const bool cancelled = mState->cancel && rc != CURLE_OK;
    const bool finished = file.Finish();
    // FTP passes status 0, leaving the result to rc and the cancel flag.
    std::uint32_t result = ServiceResultOf(rc, ftp ? 0 : easy.Status(), cancelled);
    if (result == 0 && !finished) result = NoValidMedia;
    // An empty download does not replace a file already at the path.
    if (result == 0 && !file.IsOpen() && file.Written() == 0 &&
        !QFileInfo::exists(mJob.localPath)) {
        if (!file.Open()) result = NoValidMedia;
        file.Close();
    }
    if (result != 0) {
        // The service hands over complete files only.
        file.Remove();
        return ForService(result);
    }
    return {};
}
