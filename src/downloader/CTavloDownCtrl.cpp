#include "downloader/CTavloDownCtrl.h"

#include "downloader/CDownThread.h"
#include "downloader/DownloadOutcomes.h"
#include "downloader/WorkerRegistry.h"

#include <cerrno>

CTavloDownCtrl::CTavloDownCtrl() {
    connect(&mTimer, &QTimer::timeout, this, &CTavloDownCtrl::OnTimer);
    mTimer.start(TimerMs);
}

CTavloDownCtrl::~CTavloDownCtrl() {
    // A transfer nobody listens to any more is not worth finishing; its worker ends by itself.
    mState->cancel = true;
}

void CTavloDownCtrl::Download(const QString& Host, short Port, const QString& Path,
                              const QString& Localpath) {
    mState->runState = Running;
    mState->cancel = false;
    mState->total = 0;
    mState->received = 0;
    auto worker = std::make_shared<CDownThread>(
        mState, CDownThread::Job{Host, quint16(Port), Path, Localpath, mDownloadType, mCaBundle});
    if (!WorkerRegistry::Instance().Start(mState, [worker] { worker->Run(); })) {
        // Without a worker there would never be a Done; end the run here instead.
        mState->SetOutcome(DownloadOutcomes::SystemError(EAGAIN));
        mState->runState = Finished;
    }
}

void CTavloDownCtrl::OnTimer() {
    int finished = Finished;
    if (mState->runState.compare_exchange_strong(finished, Idle)) {
        // The sink may destroy this control; nothing is touched after the call.
        if (mSink) mSink->Done();
        return;
    }
    if (mState->runState == Running) {
        const qint32 total = mState->total;
        if (total != 0 && mSink) mSink->OnProgress(mState->received, total);
    }
}
