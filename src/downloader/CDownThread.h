#pragma once
// The worker of one download: creates the local file's folders, runs the transfer of its
// download type on its own thread and reports counters, outcome and end into the shared state.

#include "downloader/DownloadState.h"

#include <QString>

#include <memory>

class CDownThread {
public:
    struct Job {
        QString host;
        // The interface's short carries ports above 32767 as negative numbers.
        quint16 port = 0;
        QString path;
        QString localPath;
        short type = 1;
        QString caBundle;  // type 5 only; empty = the system's store
    };

    // Transfers are copied in blocks of this size.
    static constexpr int BlockSize = 32768;

    CDownThread(std::shared_ptr<DownloadState> state, Job job);

    // The worker's whole life; returns when the transfer has ended and the run state is
    // Finished.
    void Run();

    // The address the URL download path (types 2 and 4) asks for: scheme, host, the port only
    // when it is not the scheme's default, and the path unchanged.
    static QString UrlServiceAddress(short type, const QString& host, quint16 port,
                                     const QString& path);

private:
    DownloadOutcome TransferSession();
    DownloadOutcome TransferService();

    std::shared_ptr<DownloadState> mState;
    Job mJob;
};
