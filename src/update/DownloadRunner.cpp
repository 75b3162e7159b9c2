/*
 * Wraps one download in a local event loop that the control's Done event ends, then returns the
 * control's last outcome.
 */
#include "update/DownloadRunner.h"

#include <QEventLoop>

namespace {
class QuitOnDone : public ITavloDownEvents {
public:
    explicit QuitOnDone(QEventLoop& loop) : mLoop(loop) {}
    void OnProgress(qint32, qint32) override {}
    void Done() override {
        mDone = true;
        mLoop.quit();
    }
    bool done() const { return mDone; }

private:
    QEventLoop& mLoop;
    bool mDone = false;
};
}  // namespace

DownloadOutcome RunDownload(ITavloDown& control, const DownloadAddress& address,
                            const QString& localPath) {
    QEventLoop loop;
    QuitOnDone sink(loop);
    control.SetDownloadType(address.type);
    control.Advise(&sink);
    control.Download(address.host, short(address.port), address.path, localPath);
    // The control always ends with Done; its own time limits bound the wait.
    while (!sink.done()) loop.exec();
    // The sink is detached before it goes out of scope.
    control.Advise(nullptr);
    return control.LastOutcome();
}
