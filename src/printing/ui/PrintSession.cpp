#include "printing/ui/PrintSession.h"

#include "printing/PrintOptions.h"
#include "printing/ui/frmPreView.h"
#include "printing/ui/frmPrint.h"

PrintOptions& SharedPrintOptions() {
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
