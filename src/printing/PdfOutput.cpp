/*
 * Applies the shared label-PDF resolution and zero page margins to a writer.
 */
#include "printing/PdfOutput.h"

#include <QMarginsF>
#include <QPdfWriter>

void SetUpLabelPdf(QPdfWriter& pdf) {
    pdf.setResolution(kLabelPdfDpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
}
