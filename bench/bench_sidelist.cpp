// bench_sidelist LIST.adb — the design window's record side list (offscreen) on a large list: the
// list bound to the design and the side list shown with the field 이름 to its first painted screen,
// scrolled to the last record and back page by page, one check mark written into the file, and the
// memory the shown list took. The list is measured on a copy, so the ticks stay out of the data.
// With TAVLO_SHOTS=DIR it saves the window as PNG there.

#include "app/Interaction.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "editor/DataSideList.h"
#include "editor/frmDesign.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory of this process now, in MB.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Agreeing : public Interaction {
public:
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Yes; }
    void Tell(const QString& t, const QString&, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(t));
    }
    std::optional<QString> PickFileToOpen(FileDialog&) override { return std::nullopt; }
    std::optional<QString> PickFileToSave(FileDialog&) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

void paint(QWidget& w) {
    QApplication::processEvents();
    w.grab();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sidelist LIST.adb\n");
        return 2;
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    const QString list = dir.filePath(QStringLiteral("Data/list.adb"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), list)) return 1;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    ProgramEnvironment env;
    env.Paths = ProgramPaths::InProgramFolder(dir.path());
    env.ProductName = QStringLiteral("Tavlo");
    env.NoLoadMode = true;
    RecentFiles recent;
    Agreeing ui;
    LabelDocument doc;
    frmDesign w(doc, env, settings, recent, ui);
    w.StartUp(nullptr, false);
    w.resize(1200, 800);
    if (!w.BindListFile(doc, list, 0)) return 1;
    paint(w);
    const double before = residentMb();

    QElapsedTimer t;
    t.start();
    w.lstSelDataField = QStringLiteral("이름");
    w.mnu_Datalist->trigger();
    paint(w);
    const double openMs = t.nsecsElapsed() / 1e6;
    const double extraMb = residentMb() - before;
    DataSideListModel& model = w.lstSelData->Model();
    const int records = model.rowCount();
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
        w.grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/sidelist.png"));

    // To the end and twenty pages back up, each screen painted.
    QScrollBar* bar = w.lstSelData->verticalScrollBar();
    t.restart();
    bar->setValue(bar->maximum());
    paint(w);
    for (int i = 0; i < 20; ++i) {
        bar->setValue(bar->value() - bar->pageStep());
        paint(w);
    }
    const double scrollMs = t.nsecsElapsed() / 1e6 / 21.0;

    // Ticks on the last rows, each written to the file and its row painted: the first one also
    // prepares the writing statement; the median is that of a tick in use.
    std::vector<double> ticks;
    for (int i = 0; i < 11; ++i) {
        const QModelIndex row = model.index(records - 1 - i);
        const bool marked = model.data(row, Qt::CheckStateRole).toInt() == Qt::Checked;
        t.restart();
        const bool written =
            model.setData(row, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        paint(*w.lstSelData);
        ticks.push_back(t.nsecsElapsed() / 1e6);
        if (!written) return 1;
    }
    const double firstTickMs = ticks.front();
    std::sort(ticks.begin(), ticks.end());
    const double tickMs = ticks[ticks.size() / 2];

    std::printf("cache_rows=%d first_tick_ms=%.1f scroll_ms=%.1f\n", model.CachedRows(),
                firstTickMs, scrollMs);
    std::printf("records=%d show_s=%.3f extra_mb=%.1f tick_ms=%.1f\n", records, openMs / 1000.0,
                extraMb, tickMs);
    return 0;
}
