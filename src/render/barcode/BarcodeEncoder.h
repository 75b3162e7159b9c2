#pragma once
// Encodes the main and add-on data of one of the 24 symbologies into bar geometry: libzint for
// most rows, our own Code 128 encoder for the rows that name a code set. Results are kept in a
// small cache, since a print run draws the same barcodes again and again.

#include "render/barcode/BarcodeSymbol.h"

#include <QString>

#include <memory>

struct BarcodeEncoding {
    std::shared_ptr<const BarcodeSymbol> symbol;  // null when the data cannot be encoded
    QString error;                                // libzint's or our reason, for diagnostics
};

BarcodeEncoding EncodeBarcode(int symbology, const QString& main, const QString& addOn);
