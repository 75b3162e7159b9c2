/*
 * Draws preview pages by running a preview print pass into a white image of the page's size.
 * PreparePreview can first reset the options and fold the zoom into the screen scale.
 * PreviewPages::Draw keeps every page start that its passes report, so a later pass begins at the
 * nearest known page instead of the first label.
 */
#include "PrintPreview.h"

#include "LabelDocument.h"
#include "PrintPass.h"
#include "RecordsToPrint.h"
#include "Units.h"

#include <QPainter>

#include <optional>

PreviewPicture PreparePreview(PrintJob& job, bool reset, RenderState& screen) {
    PrintOptions& o = job.options;
    const SheetSettings& sheet = job.doc.SheetSettings;
    if (reset) {
        // Fills o.RecordsToPrint before the copy defaults below are set.
        CountRecordsToPrint(job.doc, job.list, o);
        if (sheet.IsWholeSheet()) {
            o.Copies = 1;
            o.CollateByRecord = false;
        } else if (job.doc.DataUsed) {
            o.Copies = 1;
            o.CollateByRecord = true;
        } else {
            // One full sheet of labels, capped at the largest qint16; a 30-cell sheet gives Copies
            // 30.
            o.Copies = qint16(std::min(sheet.CellCount(), 32767));
            o.CollateByRecord = false;
        }
        // The zoom is folded into the dpi so Zoom can become 1: 15 twips per pixel at zoom 1 gives
        // 1440 ÷ 15 = 96 dpi.
        const double dpiX = kTwipsPerInch / (screen.TwipsPerPixelX * screen.Zoom);
        const double dpiY = kTwipsPerInch / (screen.TwipsPerPixelY * screen.Zoom);
        screen.Zoom = 1;
        screen.SetScreenScale(dpiX, dpiY);
        o.NewPagePerRepeat = false;
        o.PreviewPage = 1;
    }

    PreviewPicture out;
    // Page millimetres to pixels, at least 1 so the image is never empty.
    const int width =
        std::max(1, RoundHalfEven(sheet.PageWidth * screen.TwipsPerMmX / screen.TwipsPerPixelX));
    const int height =
        std::max(1, RoundHalfEven(sheet.PageHeight * screen.TwipsPerMmY / screen.TwipsPerPixelY));
    out.image = QImage(width, height, QImage::Format_RGB32);
    const double dpiX = kTwipsPerInch / (screen.TwipsPerPixelX * screen.Zoom);
    const double dpiY = kTwipsPerInch / (screen.TwipsPerPixelY * screen.Zoom);
    // Dots per metre are dpi ÷ 0.0254, so 96 dpi becomes 3780.
    out.image.setDotsPerMeterX(RoundHalfEven(dpiX / 0.0254));
    out.image.setDotsPerMeterY(RoundHalfEven(dpiY / 0.0254));
    out.image.fill(Qt::white);

    PrintSurface surface;
    surface.picture = &out.image;
    surface.screen = screen;
    out.result = RunPrintPass(job, surface, false);
    return out;
}

PreviewPicture PreviewPages::Draw(PrintJob& job, RenderState& screen, int page) {
    job.options.PreviewPage = std::max(page, 1);
    // The nearest page at or before `page` whose start is known; page 1 starts the run.
    std::optional<PageStart> start;
    // upper_bound gives the first start after the page, so the entry before it is the nearest at
    // or before; with none the pass starts at the first label.
    if (auto it = mStarts.upper_bound(job.options.PreviewPage); it != mStarts.begin())
        start = std::prev(it)->second;
    const auto keepStart = job.startAt;
    const auto keepBegun = job.pageBegun;
    job.startAt = start ? &*start : nullptr;
    // keepBegun is captured by reference, which holds only while this call runs the pass; emplace
    // keeps the first start recorded for a page.
    job.pageBegun = [this, &keepBegun](const PageStart& s) {
        mStarts.emplace(s.page, s);
        if (keepBegun) keepBegun(s);
    };
    PreviewPicture out = PreparePreview(job, false, screen);
    // Restores the caller's callbacks so the job does not keep pointing at the local start.
    job.startAt = keepStart;
    job.pageBegun = keepBegun;
    return out;
}
