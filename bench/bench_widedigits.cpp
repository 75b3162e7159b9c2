// bench_widedigits LIST.adb — the list manager's full-width conversion of the postal field
// "우편번호" over every record of a list (a copy of it is converted; the file is left as it is).

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Silent : BenchInteraction {
    Silent() : BenchInteraction(Answer::Ok) {}
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_widedigits LIST.adb\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("list.adb"));
    QFile::copy(QString::fromLocal8Bit(argv[1]), copy);
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    ProgramEnvironment env;
    env.Paths = ProgramPaths::InProgramFolder(dir.path());
    Silent ui;
    LabelDocument doc;
    ListBinding binding(doc);
    if (binding.Connect(copy, 0)) return 1;
    ListManager manager(binding, settings, ui, env);
    if (!manager.Open()) return 1;
    manager.SetPostalField(QStringLiteral("우편번호"));

    QElapsedTimer t;
    t.start();
    const bool ok = manager.ConvertPostalToWide(false);
    const double wall = t.nsecsElapsed() / 1e9;
    if (!ok) return 1;
    std::printf("records=%lld wall_s=%.3f peak_mb=%.1f\n", manager.RecordCount(), wall, PeakMb());
    return 0;
}
