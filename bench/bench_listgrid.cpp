// bench_listgrid LIST.adb — the list manager's grid on a large list (offscreen): open to the first
// painted screen, jump to the last record (Ctrl+End), sort by a text field, peak memory.
// With TAVLO_SHOTS=DIR it saves both views as PNG files there.

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "app/ProgramEnvironment.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ui/ListTableModel.h"
#include "lists/ui/frmDataInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Passes Answer::Ok to BenchInteraction; frmDataInput is given this object as its interaction.
struct Silent : BenchInteraction {
    Silent() : BenchInteraction(Answer::Ok) {}
};

// Paints the window now, as the screen would show it.
void paint(QWidget& w) {
    QApplication::processEvents();
    // grab() renders the widget into a pixmap, so layout and painting happen here; the pixmap
    // itself is dropped.
    w.grab();
}

void shot(QWidget& w, const char* name) {
    // The variable's value is the directory; the file name is appended to it after a slash.
    if (!qEnvironmentVariableIsSet("TAVLO_SHOTS")) return;
    paint(w);
    w.grab().save(qEnvironmentVariable("TAVLO_SHOTS") + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because the platform plugin is chosen when it is
    // built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_listgrid LIST.adb\n");
        return 2;
    }
    const QString list = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    // Written into the temporary settings file before frmDataInput is built from these settings.
    settings.Write(QStringLiteral("DataForm"), QStringLiteral("Mode"), QStringLiteral("2"));
    ProgramEnvironment env;
    env.Paths = ProgramPaths::InProgramFolder(dir.path());
    env.ProductName = QStringLiteral("Tavlo");
    Silent ui;
    LabelDocument doc;
    ListBinding binding(doc);

    QElapsedTimer t;
    t.start();
    // Connect returning true is treated as failure.
    if (binding.Connect(list, 0)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    frmDataInput w(binding, env, settings, ui);
    if (!w.Load()) return 1;
    w.show();
    paint(w);
    // The open time covers Connect, Load, show and the first paint together.
    const double openS = t.nsecsElapsed() / 1e9;
    const qint64 rows = w.Manager().RecordCount();
    shot(w, "listgrid-grid-first.png");

    w.grdData->setFocus();
    t.restart();
    // Ctrl+End goes straight to the grid, which has just been given focus, and the repaint is
    // timed with it.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(w.grdData, &end);
    paint(w);
    const double jumpMs = t.nsecsElapsed() / 1e6;
    shot(w, "listgrid-grid-end.png");

    t.restart();
    // The sort time includes repainting the grid afterwards.
    w.Manager().Sort(QStringLiteral("이름"), false);
    paint(w);
    const double sortS = t.nsecsElapsed() / 1e9;
    shot(w, "listgrid-grid-sorted.png");

    w.SetViewMode(frmDataInput::InputForm);
    shot(w, "listgrid-form.png");
    // Read after the open, the jump and the sort, so it shows the cache left by all three.
    std::printf("cache_rows=%d\n", w.GridModel()->CachedRows());
    std::printf("rows=%lld open_s=%.3f jump_end_ms=%.1f sort_s=%.3f peak_mb=%.1f\n", rows, openS,
                jumpMs, sortS, PeakMb());
    return 0;
}
