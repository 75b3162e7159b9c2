// The preview benchmark: "bench_preview DIR" opens DIR/design.ald bound to DIR/list.adb (written by
// "bench_print build DIR N") and draws preview pages as the preview window does: the first page,
// then page 4,000 straight from the page box, then the page after it. Figures: the time of each.

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "printing/PageCount.h"
#include "printing/PrintPreview.h"
#include "printing/RecordsToPrint.h"
#include "render/KoreanFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace {

struct SilentInteraction : BenchInteraction {
    SilentInteraction() : BenchInteraction(Answer::Yes) {}
};

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_preview DIR\n");
        return 2;
    }
    InstallKoreanFontSubstitutes();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    LabelDocument doc;
    const QString design = QDir(dir).filePath(QStringLiteral("design.ald"));
    if (db::DbError e = DesignFile::Read(design, false, doc)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(design), qPrintable(e.description));
        return 1;
    }
    doc.FileName = design;
    ListBinding list(doc);
    if (db::DbError e = list.Reopen()) {
        std::fprintf(stderr, "cannot open the list: %s\n", qPrintable(e.description));
        return 1;
    }
    SilentInteraction ui;
    PrintOptions options;
    PrintJob job(doc, &list, options, ui);
    PreviewPages pages;

    // The design window's preview: the preview's defaults, the page count, page 1.
    QElapsedTimer t;
    t.start();
    RenderState screen = RenderState::ForScreen(1.0, 96, 96);
    PreparePreview(job, true, screen);
    const qint64 pageCount = CountPagesToPrint(doc, &list, options);
    pages.Draw(job, screen, 1);
    const double first = msSince(t);

    const int target = int(std::min<qint64>(4000, pageCount - 1));
    t.restart();
    const PreviewPicture far = pages.Draw(job, screen, target);
    const double farMs = msSince(t);

    t.restart();
    const PreviewPicture next = pages.Draw(job, screen, target + 1);
    const double nextMs = msSince(t);

    std::printf("pages=%lld page %d: %lld labels walked, page %d: %lld labels walked\n",
                static_cast<long long>(pageCount), target,
                static_cast<long long>(far.result.labels), target + 1,
                static_cast<long long>(next.result.labels));
    std::printf("records=%d first_page_ms=%.0f page_%d_ms=%.0f next_page_ms=%.0f\n",
                options.RecordsToPrint, first, target, farMs, nextMs);
    return 0;
}
