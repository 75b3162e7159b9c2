/*
 * Runs the update check through one UpdateRun object. Run accepts the server from the settings and
 * fetches SETUP.LST into the program folder with a download control of its own. It then walks the
 * list's entries, and for each one that needs it, downloads the file beside its target under an
 * ".idn" name through the host. A download is installed only after Verified has matched its size
 * and digest; Install renames it over the target, first moving the running program aside to ".kkk"
 * when the target is that program. Failures are shown one at a time through Report, and mRestart,
 * set by Install, decides at the end whether the host starts the program anew.
 */
#include "update/CheckUpdates.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "update/ComponentLoader.h"
#include "update/DownloadAddress.h"
#include "update/DownloadRunner.h"
#include "update/UpdateHost.h"
#include "update/UpdateList.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>

namespace {

// Texts of the download outcomes a verification failure is reported with.
constexpr qint64 BadSizeCode = -19997;
const QString BadSizeText = QStringLiteral("파일의 크기가 정상적이지 않습니다.");
constexpr qint64 DownloadFailureCode = qint32(0x800C0008u);
const QString DownloadFailureText = QStringLiteral("다운로드가 실패하였습니다.");

class UpdateRun {
public:
    UpdateRun(const UpdateCheckSetup& setup, UpdateHost& host, Interaction& ui)
        : mSetup(setup), mHost(host), mUi(ui) {}

    UpdateResult Run();

private:
    bool NeedsDownload(const UpdateEntry& e) const;
    bool Verified(const QString& file, const UpdateEntry& e);
    void Install(const UpdateEntry& e, const QString& idn);
    void Report(qint64 code, const QString& description);
    void ReportErrno(int error) { Report(error, qt_error_string(error)); }
    // The name is percent-encoded whole, so a space becomes "%20" and a "/" becomes "%2F": a
    // listed name stays one path segment below Support.
    QString FileUrl(const QString& name) const {
        return mServer + QStringLiteral("/Support/") +
               QString::fromLatin1(QUrl::toPercentEncoding(name));
    }

    const UpdateCheckSetup& mSetup;
    UpdateHost& mHost;
    Interaction& mUi;
    // Empty until Run sets it; the base URL without trailing slashes that both the list address
    // and FileUrl are built on.
    QString mServer;
    // Set by Install only when the running program's own file was replaced; read once at the end
    // of Run.
    bool mRestart = false;
};

// The server URL if the settings allow it: HTTPS, or HTTP where a plain mirror is allowed.
QString AcceptedServer(const UpdateSettings& s) {
    if (s.serverUrl.isEmpty()) return {};
    const QUrl url(s.serverUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        !(scheme == QLatin1String("https") ||
          (scheme == QLatin1String("http") && s.allowPlainHttp))) {
        qWarning(
            "update check: server \"%s\" refused; only https:// (or http:// where "
            "AllowPlainHttp=1) is accepted",
            qPrintable(s.serverUrl));
        return {};
    }
    QString base = s.serverUrl;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

// Compares resolved paths, so a link and the file it points to match; a path that does not exist
// resolves to empty and never matches.
bool SameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

UpdateResult UpdateRun::Run() {
    mServer = AcceptedServer(mSetup.settings);
    if (mSetup.programFolder.isEmpty()) {
        // Nothing of an installed program is replaced from here, not even a stale copy removed.
        if (mServer.isEmpty()) return UpdateResult::NotChecked;
        mHost.SetSplashStatus(wlGetText(4800));
        qInfo("update check: %s", qPrintable(wlGetText(4800)));
        return UpdateResult::PackageManaged;
    }
    // A ".kkk" file is what Install leaves after replacing the running program; it is removed on
    // every start that has a program folder, even when no server is set.
    const QString oldProgram = mSetup.programFile + QStringLiteral(".kkk");
    if (QFileInfo::exists(oldProgram)) QFile::remove(oldProgram);
    if (mServer.isEmpty()) return UpdateResult::NotChecked;
    // An installation the user cannot write to is updated by whoever installed it.
    if (!QFileInfo(mSetup.programFolder).isWritable()) return UpdateResult::NotChecked;
    auto control = ComponentLoader::CreateTavloDown(mSetup.componentFolders);
    if (!control) {
        qWarning("update check: the download component was not found in %s",
                 qPrintable(mSetup.componentFolders.join(QLatin1Char(':'))));
        return UpdateResult::NotChecked;
    }
    control->SetCertificateAuthorities(mSetup.settings.caBundle);

    const QString listPath = mSetup.programFolder + QStringLiteral("/SETUP.LST");
    // An older list is removed first, so a download that writes nothing cannot leave the previous
    // run's list to be read.
    if (QFileInfo::exists(listPath)) QFile::remove(listPath);
    mHost.SetSplashStatus(wlGetText(7041));
    const auto address = DownloadAddress::FromUrl(mServer + QStringLiteral("/SETUP.LST"));
    const DownloadOutcome fetched = address ? RunDownload(*control, *address, listPath)
                                            : DownloadOutcome{2, qint32(0x800C0002u), {}};
    // The list's control is released here; the files below are fetched through the host instead.
    control.reset();
    mUi.ProcessEvents();
    // A list that did not arrive whole is no list.
    if (!fetched.Succeeded()) QFile::remove(listPath);
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly)) {
        // Reached when the list download failed or wrote nothing; its outcome is what the user is
        // shown.
        Report(fetched.code, fetched.message);
        return UpdateResult::Checked;
    }
    const QList<UpdateEntry> entries = UpdateList::Read(list.readAll(), mSetup.programFolder);
    list.close();

    for (const UpdateEntry& e : entries) {
        // Skipped without a message: entries of an unhandled kind or folder, those whose target
        // lies outside the program folder, and those whose installed copy already matches.
        if (!e.Handled() || e.target.isEmpty() || !NeedsDownload(e)) continue;
        if (e.sha256.isEmpty()) {
            qWarning("update check: %s has no digest in the list and is not installed",
                     qPrintable(e.name));
            continue;
        }
        const QString idn = e.target + QStringLiteral(".idn");
        // A leftover ".idn" from an earlier run is removed, so a file found after the download can
        // only be this download's.
        QFile::remove(idn);
        const DownloadOutcome outcome = mHost.DownLoadFile(FileUrl(e.name), idn, e.sizeText);
        mUi.ProcessEvents();
        if (!outcome.Succeeded()) {
            QFile::remove(idn);
            Report(outcome.code, outcome.message);
            // The server or the connection failed: the following files would fail the same way.
            if (outcome.category == 1) break;
            continue;
        }
        // Cancelled by the user: the control has removed the file.
        if (!QFileInfo::exists(idn)) continue;
        if (!Verified(idn, e)) {
            QFile::remove(idn);
            continue;
        }
        Install(e, idn);
    }

    // When the new program cannot be started, the result is Checked and this process carries on,
    // with the new file left in place.
    if (mRestart && mHost.Restart(mSetup.programFile, mSetup.programFolder))
        return UpdateResult::Restarting;
    return UpdateResult::Checked;
}

bool UpdateRun::NeedsDownload(const UpdateEntry& e) const {
    const QFileInfo installed(e.target);
    if (!installed.exists()) return true;
    // The user's own sheets are never overwritten.
    if (e.target.toLower().contains(QLatin1String("user.mdb"))) return false;
    // Without a listed date or size the installed copy cannot be compared, so it is fetched again.
    if (!e.date || !e.size) return true;
    // Integer division truncates, so up to 5 minutes 59 seconds either way counts as the same
    // time: installed at 10:00 and listed at 10:05:59 gives 5 and no download; listed at 10:06
    // gives 6 and a download. A differing size alone is also enough.
    const qint64 minutes = installed.lastModified().secsTo(*e.date) / 60;
    return minutes > 5 || minutes < -5 || installed.size() != *e.size;
}

bool UpdateRun::Verified(const QString& file, const UpdateEntry& e) {
    // A missing listed size fails here as well, before any hashing.
    if (!e.size || QFileInfo(file).size() != *e.size) {
        Report(BadSizeCode, BadSizeText);
        return false;
    }
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The whole file is hashed through the open device; a failed open or read, or any digest other
    // than the listed 32 bytes, reports the download as failed.
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f) || hash.result() != e.sha256) {
        Report(DownloadFailureCode, DownloadFailureText);
        return false;
    }
    return true;
}

void UpdateRun::Install(const UpdateEntry& e, const QString& idn) {
    const bool isProgram = SameFile(e.target, mSetup.programFile);
    const QString oldProgram = mSetup.programFile + QStringLiteral(".kkk");
    // Read before the running program is moved away, while the target still exists; used only when
    // the target is the program.
    QFile::Permissions permissions = QFileInfo(e.target).permissions();
    if (isProgram) {
        // The running program is moved aside, not overwritten; the next start deletes it.
        QFile::remove(oldProgram);
        if (std::rename(QFile::encodeName(mSetup.programFile).constData(),
                        QFile::encodeName(oldProgram).constData()) != 0) {
            // errno is read at once, before QFile::remove or any other call can change it.
            ReportErrno(errno);
            QFile::remove(idn);
            return;
        }
    }
    // One step from the verified download to the installed file; whatever was there is
    // replaced whole or not at all.
    if (std::rename(QFile::encodeName(idn).constData(), QFile::encodeName(e.target).constData()) !=
        0) {
        ReportErrno(errno);
        QFile::remove(idn);
        // The old program is moved back under its own name, so the program file is not left
        // missing.
        if (isProgram)
            std::rename(QFile::encodeName(oldProgram).constData(),
                        QFile::encodeName(mSetup.programFile).constData());
        return;
    }
    if (isProgram) {
        // The owner's read and execute bits are added to the old program's permissions, so Restart
        // can start the new file.
        QFile::setPermissions(e.target, permissions | QFile::ExeOwner | QFile::ReadOwner);
        mRestart = true;
    }
    QFile installed(e.target);
    // The listed date is stamped on the installed file so that NeedsDownload finds it current on
    // the next check; QFile sets file times only on an open file.
    if (e.date && installed.open(QIODevice::ReadOnly)) {
        installed.setFileTime(*e.date, QFileDevice::FileModificationTime);
        installed.setFileTime(*e.date, QFileDevice::FileAccessTime);
    }
}

void UpdateRun::Report(qint64 code, const QString& description) {
    // Result codes of the URL download path are shown as the signed numbers they are elsewhere.
    if (code > 0x7fffffff && code <= 0xffffffff) code = qint32(quint32(code));
    mUi.Tell(QString::number(code) + QLatin1Char(':') + description.trimmed(), wlGetText(9000),
             Interaction::Icon::None);
}

}  // namespace

UpdateResult CheckUpdates(const UpdateCheckSetup& setup, UpdateHost& host, Interaction& ui) {
    return UpdateRun(setup, host, ui).Run();
}
