#pragma once
// The update check as start-up runs it: status in the splash window, one download window per
// file, and a new start of the program when its own file was replaced.

#include "app/ProgramPaths.h"
#include "update/CheckUpdates.h"
#include "update/UpdateHost.h"

class frmSplash;
class SettingsStore;

class StartupUpdateHost : public UpdateHost {
public:
    StartupUpdateHost(frmSplash* splash, QString caBundle, QStringList componentFolders);

    void SetSplashStatus(const QString& text) override;
    DownloadOutcome DownLoadFile(const QString& fileUrl, const QString& localPath,
                                 const QString& sizeText) override;
    bool Restart(const QString& programFile, const QString& folder) override;

private:
    frmSplash* mSplash;
    QString mCaBundle;
    QStringList mComponentFolders;
};

// The whole check for start-up, with the settings of the store. Ends the process at once when
// the program has been replaced and started anew.
void CheckUpdatesAtStart(const ProgramPaths& paths, const SettingsStore& settings, Interaction& ui,
                         frmSplash* splash);
