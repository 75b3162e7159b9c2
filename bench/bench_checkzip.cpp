// bench_checkzip DIR — the batch fill through its window (offscreen): the list manager on a copy
// of the postal benchmark's list DIR/list.adb, the postal table DIR/ZIP.MDB, every code replaced
// (as bench_postal measures the finder alone), with the window's progress, Stop button and
// periodic commits at work.

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListManager.h"
#include "postal/ui/frmCheckZip.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Answers Ok to every question; unlike a quiet BenchInteraction, it still prints whatever the
// program tells to stderr, so messages from the batch fill show up in the run's output.
struct Silent : BenchInteraction {
    Silent() : BenchInteraction(Answer::Ok) {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // DIR is required; a usage error exits with 2, while missing data below exits with 1, so a
    // script can tell the two apart.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_checkzip DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    // The temporary folder and everything put into it are removed when `dir` goes out of scope at
    // the end of main.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("System"));
    const QString list = dir.filePath(QStringLiteral("list.adb"));
    // The list is copied because the batch fill writes new codes into it. The postal table is only
    // linked into System/ZIP.MDB, inside the folder that becomes the program folder below. Either
    // failure is reported as missing benchmark data.
    if (!QFile::copy(source + QStringLiteral("/list.adb"), list) ||
        !QFile::link(QDir(source).absoluteFilePath(QStringLiteral("ZIP.MDB")),
                     dir.filePath(QStringLiteral("System/ZIP.MDB")))) {
        std::fprintf(stderr, "no generated postal benchmark data in %s\n", argv[1]);
        return 1;
    }
    // The settings file also lives in the temporary folder, so it is discarded with it.
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    ProgramEnvironment env;
    env.Paths = ProgramPaths::InProgramFolder(dir.path());
    Silent ui;
    LabelDocument doc;
    ListBinding binding(doc);
    // Connect returns an error value that tests true on failure.
    if (binding.Connect(list, 0)) return 1;
    ListManager manager(binding, settings, ui, env);
    if (!manager.Open()) return 1;

    frmCheckZip window(manager, env, ui);
    // These options set up the run described at the top: every code replaced, existing codes not
    // kept.
    window.optReplaceAll->setChecked(true);
    window.chkKeepExisting->setChecked(false);
    window.chkWide->setChecked(true);
    window.show();
    // Lets the window finish showing before the clock starts, so setup work is not timed.
    QApplication::processEvents();
    QElapsedTimer t;
    const double cpuBefore = CpuSeconds();
    t.start();
    // The timing ends when click returns, so both figures count the whole batch only if the run
    // finishes inside this click.
    window.cmdStart->click();
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    const ZipWiz::BatchResult& r = window.LastResult();
    // The rates are per list record, taken from the manager's count and not from r.found, so
    // records that fail still count towards throughput.
    const qint64 records = manager.RecordCount();
    std::printf(
        "window_addresses=%lld found=%d failed=%d window_s=%.2f window_cpu_s=%.2f "
        "window_addresses_per_s=%.0f window_addresses_per_cpu_s=%.0f "
        "window_peak_mb=%.1f\n",
        records, r.found, r.failed, wall, cpu, double(records) / wall, double(records) / cpu,
        PeakMb());
    return 0;
}
