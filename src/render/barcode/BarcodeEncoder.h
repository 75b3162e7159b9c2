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
BarcodeEncoding EncodeBarcode(int symbology, const QString& main, const QString& addOn,
                              int matrixOption = 0);
