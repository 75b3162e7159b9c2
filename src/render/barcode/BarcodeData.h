#pragma once
// A barcode frame's data turned into what the barcode is drawn from: the value looked up, cut and
// padded to the symbology's length, split into main code and add-on, check character added.

#include <QString>

#include <optional>

class BarcodeValueSource;

struct PreparedBarcodeData {
    QString main;
    QString addOn;
    bool operator==(const PreparedBarcodeData&) const = default;
};

// `data`: a fixed value, "{#field}" or "{$serial code}". Nothing when the value cannot be had (a
// field that cannot be read, no source, a serial code that does not format).
std::optional<PreparedBarcodeData> PrepareBarcodeData(const QString& data, int symbology,
                                                      bool optionBit2,
                                                      const BarcodeValueSource* source);
// The cutting, padding and check character alone, for a value already looked up.
PreparedBarcodeData PrepareBarcodeValue(const QString& value, int symbology, bool optionBit2);

// The modulo-43 check character of Code 39 for `text` (letters compared upper-case; characters
// outside the Code 39 set count as 0).
QChar Code39CheckCharacter(const QString& text);
