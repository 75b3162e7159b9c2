#pragma once
// One page of the print preview: the options a fresh preview starts with, and the picture of page
// PreviewPage as a preview pass draws it. The preview window shows the picture.

#include "printing/PrintJob.h"

#include <QImage>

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
