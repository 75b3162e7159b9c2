#pragma once
// The download control: starts one worker per Download, and on its own thread turns the workers'
// counters and end into OnProgress and Done events from a 500 ms timer.

#include "TavloDownInterface.h"
#include "downloader/DownloadState.h"

#include <QObject>
#include <QTimer>

#include <memory>

class CTavloDownCtrl : public QObject, public ITavloDown {
    Q_OBJECT
public:
    static constexpr int TimerMs = 500;

    CTavloDownCtrl();
    ~CTavloDownCtrl() override;

    short DownloadType() const override { return mDownloadType; }
    void SetDownloadType(short type) override { mDownloadType = type; }
    QString CertificateAuthorities() const override { return mCaBundle; }
    void SetCertificateAuthorities(const QString& pemFile) override { mCaBundle = pemFile; }

    void Download(const QString& Host, short Port, const QString& Path,
                  const QString& Localpath) override;
    void DoCancel() override { mState->cancel = true; }
    void Advise(ITavloDownEvents* sink) override { mSink = sink; }
    DownloadOutcome LastOutcome() const override { return mState->Outcome(); }

private:
    void OnTimer();

    std::shared_ptr<DownloadState> mState = std::make_shared<DownloadState>();
    QTimer mTimer;
    short mDownloadType = HttpSession;
    QString mCaBundle;
    ITavloDownEvents* mSink = nullptr;
};
