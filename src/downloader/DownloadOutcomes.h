#pragma once
// The outcome table of the download control: codes and the texts that go with them, and how the
// client library's results map onto them.

#include "TavloDownInterface.h"

#include <cstdint>

namespace DownloadOutcomes {

// The control's own codes (category 3).
enum Code : int {
    HttpAmbiguous = -19989,     // 400
    HttpNotFound = -19988,      // 404
    HttpNotSupported = -19987,  // 405
    HttpServerError = -19986,   // 500
    HttpServerBusy = -19985,    // 503
    CannotRequest = -19996,     // other status, or FTP file not opened
    BadSize = -19997,           // body shorter or longer than announced
    TransferFailed = -20000,    // any other failure of a session transfer
};

// Result codes of the URL download path (category 2), with the published values.
enum ServiceResult : std::uint32_t {
    InvalidUrl = 0x800C0002,
    NoSession = 0x800C0003,
    CannotConnect = 0x800C0004,
    ResourceNotFound = 0x800C0005,
    ObjectNotFound = 0x800C0006,
    DataNotAvailable = 0x800C0007,
    DownloadFailure = 0x800C0008,
    AuthenticationRequired = 0x800C0009,
    NoValidMedia = 0x800C000A,
    ConnectionTimeout = 0x800C000B,
    InvalidRequest = 0x800C000C,
    UnknownProtocol = 0x800C000D,
    SecurityProblem = 0x800C000E,
    CannotLoadData = 0x800C000F,
    CannotInstantiateObject = 0x800C0010,
    RedirectFailed = 0x800C0014,
    Aborted = 0x80004004,
};

DownloadOutcome Own(Code code);
// A status outside 200..299 (category 3).
DownloadOutcome ForHttpStatus(long status);
DownloadOutcome SessionFailure(bool ftp);
// Category 1: a client-library error, a file error (errno), a system error (errno).
DownloadOutcome LibraryError(int curlCode);
DownloadOutcome FileError(int error);
DownloadOutcome SystemError(int error);
// Category 2.
DownloadOutcome ForService(std::uint32_t result);
// The URL download path's result for a finished transfer (0 when it succeeded).
std::uint32_t ServiceResultOf(int curlCode, long httpStatus, bool cancelled);

}  // namespace DownloadOutcomes
