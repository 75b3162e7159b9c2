#pragma once
// The published interface of the TavloDown download component: what a host needs to create the
// control by its class identifier, drive it and receive its events. Header only, so a host links
// nothing of the component and the component nothing of its host.

#include <QString>
#include <QtPlugin>

#include <memory>

namespace TavloDownIds {
// Identifiers carried in the component's plugin metadata; a host finds the component by either.
inline constexpr char ClassId[] = "{5C0E8A41-7B2D-4E93-A6F1-3D9B2C47E815}";
inline constexpr char ProgId[] = "TAVLODOWN.TavloDownCtrl.1";
// Interface identifier of the class factory; changes whenever ITavloDown changes shape.
#define TAVLODOWN_FACTORY_IID "TAVLODOWN.TavloDownFactory/1.1"
}  // namespace TavloDownIds

// Outcome of the last transfer. Category 0 = success, 1 = library, file or system error with
// its code, 2 = result of the URL download path, 3 = the control's own code (-19989 ... -20000).
struct DownloadOutcome {
    int category = 0;
    qint64 code = 0;
    QString message;
    bool Succeeded() const { return category == 0; }
};

// Receives the control's events, always on the thread that created the control. A sink must not
// destroy the control from inside an event; it may end a loop or close a window that does.
class ITavloDownEvents {
public:
    virtual ~ITavloDownEvents() = default;
    // Bytes received so far and the announced total; fired at most every 500 ms and only while
    // the total is known.
    virtual void OnProgress(qint32 pos, qint32 length) = 0;
    // The transfer has ended, whatever its outcome.
    virtual void Done() = 0;
};

class ITavloDown {
public:
    // Values of DownloadType. 5 is this platform's addition for verified HTTPS.
    enum Type : short {
        HttpSession0 = 0,
        HttpSession = 1,
        HttpUrlService = 2,
        FtpSession = 3,
        FtpUrlService = 4,
        HttpsSession = 5,
    };

    // Destroying the control while a transfer runs cancels that transfer; its worker ends on its
    // own and never touches the destroyed control.
    virtual ~ITavloDown() = default;

    virtual short DownloadType() const = 0;  // 1 unless set
    virtual void SetDownloadType(short type) = 0;
    // CA bundle (PEM file) for type 5; empty uses the system's trusted certificates.
    virtual QString CertificateAuthorities() const = 0;
    virtual void SetCertificateAuthorities(const QString& pemFile) = 0;

    // Starts one transfer of Path on Host:Port into Localpath and returns at once.
    virtual void Download(const QString& Host, short Port, const QString& Path,
                          const QString& Localpath) = 0;
    // Asks the running transfer to stop; a stopped transfer removes its local file.
    virtual void DoCancel() = 0;

    // The sink for OnProgress and Done (nullptr disconnects). Not owned.
    virtual void Advise(ITavloDownEvents* sink) = 0;
    // The outcome of the transfer that ended last; a success while none has ended.
    virtual DownloadOutcome LastOutcome() const = 0;
};

// The root object of the component's plugin.
class ITavloDownFactory {
public:
    virtual ~ITavloDownFactory() = default;
    // A new control for a class or program identifier of TavloDownIds, or nullptr for any other.
    // Must be called on a thread with an event loop; the control fires its events there.
    virtual std::unique_ptr<ITavloDown> CreateControl(const QString& identifier) = 0;
};

Q_DECLARE_INTERFACE(ITavloDownFactory, TAVLODOWN_FACTORY_IID)
