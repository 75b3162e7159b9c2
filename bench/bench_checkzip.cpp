// bench_checkzip DIR — the batch fill through its window (offscreen): the list manager on a copy
// of the postal benchmark's list DIR/list.adb, the postal table DIR/ZIP.MDB, every code replaced
// (as bench_postal measures the finder alone), with the window's progress, Stop button and
// periodic commits at work.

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

#include <sys/resource.h>

#include <cstdio>

namespace {

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

class Silent : public Interaction {
public:
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Ok; }
    void Tell(const QString& t, const QString&, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(t));
    }
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Processor time of this process: on a shared machine the wall time also counts other work.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_checkzip DIR\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("System"));
    const QString list = dir.filePath(QStringLiteral("list.adb"));
    if (!QFile::copy(source + QStringLiteral("/list.adb"), list) ||
        !QFile::link(QDir(source).absoluteFilePath(QStringLiteral("ZIP.MDB")),
                     dir.filePath(QStringLiteral("System/ZIP.MDB")))) {
        std::fprintf(stderr, "no generated postal benchmark data in %s\n", argv[1]);
        return 1;
    }
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    ProgramEnvironment env;
    env.ProgramFolder = dir.path();
    Silent ui;
    LabelDocument doc;
    ListBinding binding(doc);
    if (binding.Connect(list, 0)) return 1;
    ListManager manager(binding, settings, ui, env);
    if (!manager.Open()) return 1;

    frmCheckZip window(manager, env, ui);
    window.optReplaceAll->setChecked(true);
    window.chkKeepExisting->setChecked(false);
    window.chkWide->setChecked(true);
    window.show();
    QApplication::processEvents();
    QElapsedTimer t;
    const double cpuBefore = cpuSeconds();
    t.start();
    window.cmdStart->click();
    const double wall = double(t.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const ZipWiz::BatchResult& r = window.LastResult();
    const qint64 records = manager.RecordCount();
    std::printf(
        "window_addresses=%lld found=%d failed=%d window_s=%.2f window_cpu_s=%.2f "
        "window_addresses_per_s=%.0f window_addresses_per_cpu_s=%.0f "
        "window_peak_mb=%.1f\n",
        records, r.found, r.failed, wall, cpu, double(records) / wall, double(records) / cpu,
        peakMb());
    return 0;
}
