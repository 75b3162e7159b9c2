#pragma once
// The label print engine: lays the design over the cells of label sheets, once per record of the
// bound list that is marked for printing and as many times per record as the options say, from
// the start cell, page after page. The same pass prints on paper (a printer or a PDF file), plans
// a run without painting, or draws one page of the preview.

#include "printing/PrintJob.h"

// Printing (`printer` true): paints on surface.paper, or with no paper only reports every label
// through job.labelPlaced. Preview (`printer` false): draws page options.PreviewPage into
// surface.picture, which the caller has cleared. Questions and messages go through job.ui.
// The paper's document begins with the first label, so a pass that prints nothing sends nothing
// to the printer; the caller ends the device's life (closing the PDF file).
PassResult RunPrintPass(PrintJob& job, const PrintSurface& surface, bool printer);
