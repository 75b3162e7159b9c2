#pragma once
// What the design window and the design storage are built on, for one test: a program folder of
// its own with its environment, a settings file in it, the recent-file list and a scripted
// interaction that records what was shown.

#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"

struct ProgramContext {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ScriptedInteraction ui;

    // A file in the program's Data folder.
    QString data(const QString& name) const { return folder.file(QStringLiteral("Data/") + name); }
};
