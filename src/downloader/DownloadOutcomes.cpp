/*
 * Turns the ways a download can end into DownloadOutcome values that carry a category, a code and
 * a Korean message. Own and ForHttpStatus give category 3. LibraryError, FileError and SystemError
 * give category 1, and ForService gives category 2. Every result is built through Make.
 * ServiceResultOf first reduces a finished transfer's library code, HTTP status and cancel flag to
 * one URL-path code, which ForService can then name. A code that no table knows still gets a
 * message, with the number in it.
 */
#include "downloader/DownloadOutcomes.h"

#include <curl/curl.h>

#include <cstring>

namespace DownloadOutcomes {
namespace {

// The fields are set in declaration order (category, code, message), so a changed order of
// DownloadOutcome's members would silently swap values here.
DownloadOutcome Make(int category, qint64 code, const QString& message) {
    return DownloadOutcome{category, code, message};
}

// The C library's text for an errno value in the current locale, or empty when it has none.
QString ErrnoText(int error) {
    char buffer[256] = {};
    // GNU strerror_r returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    QString s = text ? QString::fromLocal8Bit(text) : QString();
    // The C library describes a code it does not know as "Unknown error" followed by the number.
    // Such a text counts as no text, so FileError and SystemError fall back to their own numbered
    // message.
    if (s.startsWith(QLatin1String("Unknown error"))) return {};
    return s;
}

}  // namespace

DownloadOutcome Own(Code code) {
    switch (code) {
        // All of these named cases stay in category 3 and keep the code they were given.
        case HttpAmbiguous:
            return Make(3, code, QStringLiteral("HTTP 요청이 모호합니다."));
        case HttpNotFound:
            return Make(3, code, QStringLiteral("HTTP URL을 찾을 수 없습니다."));
        case HttpNotSupported:
            return Make(3, code, QStringLiteral("지원하지 않는 HTTP요청입니다."));
        case HttpServerError:
            return Make(3, code, QStringLiteral("서버를 찾을 수 없습니다."));
        case HttpServerBusy:
            return Make(3, code, QStringLiteral("서버 용량이 꽉 찼습니다."));
        case CannotRequest:
            return Make(3, code, QStringLiteral("파일을 요청할 수 없습니다."));
        case BadSize:
            return Make(3, code, QStringLiteral("파일의 크기가 정상적이지 않습니다."));
        case TransferFailed:
            // The generic transfer failure has a single text per protocol, and here it always
            // takes the HTTP one.
            return SessionFailure(false);
    }
    // A value outside the enum still yields category 3 with that code, but with an empty message.
    return Make(3, code, {});
}

DownloadOutcome ForHttpStatus(long status) {
    switch (status) {
        case 400:
            return Own(HttpAmbiguous);
        case 404:
            return Own(HttpNotFound);
        case 405:
            return Own(HttpNotSupported);
        case 500:
            return Own(HttpServerError);
        case 503:
            return Own(HttpServerBusy);
        // Any other status becomes CannotRequest and carries the number, e.g. 403 gives the text
        // with "(403)" at its end.
        default:
            return Make(3, CannotRequest,
                        QStringLiteral("파일을 요청할 수 없습니다. (%1)").arg(status));
    }
}

DownloadOutcome SessionFailure(bool ftp) {
    return Make(3, TransferFailed,
                ftp ? QStringLiteral("FTP 파일을 얻어 올 수 없습니다.")
                    : QStringLiteral("HTTP 파일을 얻어 올 수 없습니다."));
}

DownloadOutcome LibraryError(int curlCode) {
    // The client library's own texts are English only; the table's Korean text names the code.
    return Make(1, curlCode, QStringLiteral("확인되지 않은 인터넷 오류(%1)입니다.").arg(curlCode));
}

// A code the C library can name gets that text plus a CR-LF line end. Otherwise the numbered
// Korean fallback is used.
DownloadOutcome FileError(int error) {
    const QString text = ErrnoText(error);
    if (text.isEmpty())
        return Make(1, error, QStringLiteral("확인되지 않은 파일 오류(%1)입니다.").arg(error));
    return Make(1, error, text + QStringLiteral("\r\n"));
}

// Same lookup as FileError, and only the fallback wording differs.
DownloadOutcome SystemError(int error) {
    const QString text = ErrnoText(error);
    if (text.isEmpty())
        return Make(1, error, QStringLiteral("확인되지 않은 Win32오류(%1)입니다.").arg(error));
    return Make(1, error, text + QStringLiteral("\r\n"));
}

DownloadOutcome ForService(std::uint32_t result) {
    const auto text = [result]() -> QString {
        switch (result) {
            case InvalidUrl:
                return QStringLiteral("유효하지 않은 경로입니다.");
            case NoSession:
                return QStringLiteral("세션 에러입니다.");
            case CannotConnect:
                return QStringLiteral("연결을 할 수 없습니다.");
            case ResourceNotFound:
                return QStringLiteral("자원이 찾아지지 않았습니다.");
            case ObjectNotFound:
                return QStringLiteral("파일이 찾아지지 않았습니다.");
            case DataNotAvailable:
                return QStringLiteral("데이터를 사용할 수 없습니다.");
            case DownloadFailure:
                return QStringLiteral("다운로드가 실패하였습니다.");
            case AuthenticationRequired:
                return QStringLiteral("인증이 필요합니다.");
            case NoValidMedia:
                return QStringLiteral("저장매체가 없습니다.");
            case ConnectionTimeout:
                return QStringLiteral("연결시간이 초과하였습니다.");
            case InvalidRequest:
                return QStringLiteral("유효하지 않은 요청입니다.");
            case UnknownProtocol:
                return QStringLiteral("유효하지 않는 프로토콜입니다.");
            case SecurityProblem:
                return QStringLiteral("보안 인증이 유효하지 않습니다.");
            case CannotLoadData:
                return QStringLiteral("데이터를 읽을 수 없습니다.");
            case CannotInstantiateObject:
                return QStringLiteral("초기화되지 않은 개체입니다.");
            case RedirectFailed:
                return QStringLiteral("리다이렉션 실패입니다.");
            default:
                // Unknown results print as eight upper-case hex digits, e.g. 0x1F becomes
                // "0000001F".
                return QStringLiteral("확인되지 않은 오류(0x%1)입니다.")
                    .arg(QString::number(result, 16).toUpper().rightJustified(8, QLatin1Char('0')));
        }
    }();
    return Make(2, qint64(result), text);
}

std::uint32_t ServiceResultOf(int curlCode, long httpStatus, bool cancelled) {
    // A cancel outranks every other result, even a transfer that completed.
    if (cancelled) return Aborted;
    // Status 0 means no HTTP status was received, so only the library code decides. A non-2xx
    // status decides before the library code, e.g. 404 with CURLE_OK gives ObjectNotFound, and 302
    // gives DownloadFailure.
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299)) {
        if (httpStatus == 404 || httpStatus == 410) return ObjectNotFound;
        if (httpStatus == 401 || httpStatus == 407) return AuthenticationRequired;
        if (httpStatus == 400) return InvalidRequest;
        return DownloadFailure;
    }
    // Zero is the success value that callers test for.
    if (curlCode == CURLE_OK) return 0;
    switch (curlCode) {
        case CURLE_URL_MALFORMAT:
            return InvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return UnknownProtocol;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ResourceNotFound;
        case CURLE_COULDNT_CONNECT:
            return CannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return ConnectionTimeout;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return ObjectNotFound;
        case CURLE_LOGIN_DENIED:
        case CURLE_REMOTE_ACCESS_DENIED:
            return AuthenticationRequired;
        case CURLE_TOO_MANY_REDIRECTS:
            return RedirectFailed;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
            return SecurityProblem;
        case CURLE_WRITE_ERROR:
            return NoValidMedia;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return CannotLoadData;
        case CURLE_OUT_OF_MEMORY:
            return CannotInstantiateObject;
        default:
            return DownloadFailure;
    }
}

}  // namespace DownloadOutcomes
