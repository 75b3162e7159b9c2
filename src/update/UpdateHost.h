#pragma once
// What the update check needs from the program around it: the splash status line, the download
// window, and a new start of the program after its own file was replaced.

#include "TavloDownInterface.h"

#include <QString>

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    virtual void SetSplashStatus(const QString& text) = 0;
    // Fetches one file into `localPath` through the download window and returns when the window
    // has closed and the transfer has ended. `sizeText` is the listed size ("-1" when unknown).
    virtual DownloadOutcome DownLoadFile(const QString& fileUrl, const QString& localPath,
                                         const QString& sizeText) = 0;
    // Starts `programFile` with no arguments in `folder`; true when it started, and the caller
    // then ends at once.
    virtual bool Restart(const QString& programFile, const QString& folder) = 0;
};
