#pragma once
// Runs one download of the download control to its end for a caller without a download window,
// letting pending events run meanwhile.

#include "TavloDownInterface.h"
#include "update/DownloadAddress.h"

DownloadOutcome RunDownload(ITavloDown& control, const DownloadAddress& address,
                            const QString& localPath);
