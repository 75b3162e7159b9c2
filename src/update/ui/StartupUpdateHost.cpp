/*
 * Connects the update check to the start-up windows. Status text goes to the splash window when
 * there is one, and each file gets a new download control and its own download window. A restart
 * launches the program as a detached process that outlives this one.
 */
#include "update/ui/StartupUpdateHost.h"

#include "app/SettingsStore.h"
#include "app/ui/frmSplash.h"
#include "update/ComponentLoader.h"
#include "update/ui/frmDownLoadFile.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>

StartupUpdateHost::StartupUpdateHost(frmSplash* splash, QString caBundle,
                                     QStringList componentFolders)
    : mSplash(splash),
      mCaBundle(std::move(caBundle)),
      mComponentFolders(std::move(componentFolders)) {}

void StartupUpdateHost::SetSplashStatus(const QString& text) {
    if (mSplash) mSplash->SetSplashStatus(text);
}

DownloadOutcome StartupUpdateHost::DownLoadFile(const QString& fileUrl, const QString& localPath,
                                                const QString& sizeText) {
    auto control = ComponentLoader::CreateTavloDown(mComponentFolders);
    // Each file's control gets the same CA bundle as the list's control, so the files are checked
    // against the same authorities.
    if (control) control->SetCertificateAuthorities(mCaBundle);
    frmDownLoadFile window(std::move(control));
    return window.DownLoadFile(fileUrl, localPath, sizeText);
}

bool StartupUpdateHost::Restart(const QString& programFile, const QString& folder) {
    return QProcess::startDetached(programFile, {}, folder);
}

void CheckUpdatesAtStart(const ProgramPaths& paths, const SettingsStore& settings, Interaction& ui,
                         frmSplash* splash) {
    UpdateCheckSetup setup;
    setup.settings = UpdateSettings::Load(settings);
    setup.programFolder = paths.UpdateFolder();
    setup.programFile = QCoreApplication::applicationFilePath();
    setup.componentFolders = paths.ComponentFolders();
    StartupUpdateHost host(splash, setup.settings.caBundle, setup.componentFolders);
    // The process ends here only once the new program is running, so the old one goes no further
    // than the start-up check.
    if (CheckUpdates(setup, host, ui) == UpdateResult::Restarting) std::exit(0);
}
