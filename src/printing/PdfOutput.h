#pragma once
// How label PDFs are written: the one set-up that tavlo-print and the program's PDF output share.

class QPdfWriter;

// Device resolution of a label PDF. Positions and font sizes are whole device pixels, and barcode
// bars keep to a 300-dpi grid (even module widths at 600 dpi), so a PDF printed on a 300-, 600- or
// 1200-dpi printer puts every bar edge on a printer pixel. 600 dpi places text to 1/600 inch and
// keeps the page content shorter than Qt's default of 1200 dpi.
inline constexpr int kLabelPdfDpi = 600;

// Resolution and no page margins (labels are placed on the paper by the print engine itself).
void SetUpLabelPdf(QPdfWriter& pdf);
