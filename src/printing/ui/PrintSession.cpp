/*
 * Keeps one program-wide set of print options and alternates the print dialog and the preview,
 * each window's close naming which one opens next.
 */
#include "PrintSession.h"

#include "PrintOptions.h"
#include "frmPreView.h"
#include "frmPrint.h"

PrintOptions& SharedPrintOptions() {
    // A function-local static: built on the first call and shared after it.
    static PrintOptions options;
    return options;
}

void RunPrintCommand(PrintSession& session, PrintStep step) {
    while (step != PrintStep::None) {
        if (step == PrintStep::Print) {
            frmPrint dialog(session);
            step = dialog.ShowModal();
        } else {
            frmPreView preview(session, step == PrintStep::PreviewWithDefaults);
            step = preview.ShowModal();
        }
    }
}
