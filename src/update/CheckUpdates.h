#pragma once
// The start-up update check: fetches the server's update list, downloads every handled file
// whose installed copy is missing or differs in date or size, installs a download only when its
// size and SHA-256 digest match the list, and has the program started anew when its own file
// was replaced.

#include "update/UpdateSettings.h"

#include <QString>
#include <QStringList>

class Interaction;
class UpdateHost;

struct UpdateCheckSetup {
    UpdateSettings settings;
    // Where SETUP.LST is kept and "$(AppPath)" points; empty for an installed program, which the
    // package manager updates: the check then writes nothing.
    QString programFolder;
    QString programFile;           // the running program's own file
    QStringList componentFolders;  // where the download component is looked for
};

enum class UpdateResult {
    NotChecked,      // no server set, a server refused by the settings, or no download component
    PackageManaged,  // installed by the package manager, which brings the updates
    Checked,
    Restarting,  // the program file was replaced and the new one started: end at once
};

UpdateResult CheckUpdates(const UpdateCheckSetup& setup, UpdateHost& host, Interaction& ui);
