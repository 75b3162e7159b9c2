#pragma once
// One page of the print preview: the options a fresh preview starts with, and the picture of page
// PreviewPage as a preview pass draws it. The preview window shows the picture.

#include "PrintJob.h"

#include <QImage>

#include <map>

struct PreviewPicture {
    QImage image;  // the whole page at the preview's zoom, white where nothing is drawn
    PassResult result;
};

// With `reset` (the design window's preview command): counts the records to print, then sets the
// defaults: whole-page designs one page; with a list one copy per record, collated; without a list
// one full sheet; no new page per repetition; page 1; and the zoom 1 (the caller keeps the zoom it
// had, to restore when the preview closes).
// Then draws page job.options.PreviewPage of the run at `screen` (the screen's render state at
// the preview's zoom, RenderState::ForScreen) into a picture of the page's size.
PreviewPicture PreparePreview(PrintJob& job, bool reset, RenderState& screen);

// The pages of one preview: draws any page of the run, starting each pass at the nearest page
// whose start an earlier pass saw, so that moving to page N does not walk the run from its first
// label. Valid for one design, list and set of options; Clear() after any of them changes.
class PreviewPages {
public:
    // Draws page `page` (PreviewPage is set to it) at `screen`, like PreparePreview without reset.
    PreviewPicture Draw(PrintJob& job, RenderState& screen, int page);
    void Clear() { mStarts.clear(); }
    // The pages whose start is known.
    std::size_t KnownStarts() const { return mStarts.size(); }

private:
    std::map<int, PageStart> mStarts;
};
