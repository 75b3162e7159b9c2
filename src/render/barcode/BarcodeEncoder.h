#pragma once
// Encodes the main and add-on data of a symbology row into bar geometry: libzint for most rows,
// our own Code 128 encoder for the rows that name a code set. Results are kept in a small cache,
// since a print run draws the same barcodes again and again.

#include "render/barcode/BarcodeSymbol.h"

#include <QString>

#include <memory>

struct BarcodeEncoding {
    std::shared_ptr<const BarcodeSymbol> symbol;  // null when the data cannot be encoded
    QString error;                                // libzint's or our reason, for diagnostics
};

// `matrixOption`: the setting of a two-dimensional row (see MatrixOption); ignored by the others.
// Two-dimensional rows take any text: non-ASCII text goes in as UTF-8, announced by ECI 26 where
// the symbology has ECIs; GS1 Data Matrix takes application identifiers in square brackets (or
// parentheses when the data starts with one).
// `columns`: PDF417's data columns, 1 to 30 (0: libzint's choice); ignored by the others.
BarcodeEncoding EncodeBarcode(int symbology, const QString& main, const QString& addOn,
                              int matrixOption = 0, int columns = 0);

// PDF417 in a box of `along` × `across` (any unit): the column count whose symbol takes the
// largest module, as the encoding of `main` with that count. The others as EncodeBarcode.
BarcodeEncoding EncodePdf417ForBox(const QString& main, double along, double across);
