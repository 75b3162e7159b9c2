#pragma once
// The barcode symbologies a barcode frame can hold, numbered as stored in the frame's `Tag`: the
// 24 linear rows, then the two-dimensional ones. Their names, stored lengths, check and add-on
// digits, and the hint shown for each.

#include <QString>

#include <array>

struct SymbologyRow {
    QString name;          // shown in lists
    int storedLength = 0;  // L: digits including the check digit; 0 for free-length rows
    int checkDigits = 0;   // digits the barcode adds itself (1 for every fixed-length row)
    int addOnLength = 0;   // 0, 2 or 5
    bool alphanumeric = false;
    int extra = 0;        // a per-row number carried over from older designs; no rule reads it
    bool matrix = false;  // a two-dimensional symbol (square or of its own aspect), not bars

    bool FixedLength() const { return storedLength != 0; }
    // Digits the user enters for the main code (stored length less the check digits).
    int DigitsEntered() const { return storedLength - checkDigits; }
};

inline constexpr int kLinearSymbologyCount = 24;
inline constexpr int kSymbologyCount = 30;

// Row numbers that rules single out.
enum Symbology : int {
    kCode39 = 0,
    kTwoOfFive = 1,
    kInterleaved2of5 = 2,
    kCodabar = 3,
    kCode93 = 4,
    kUpcA = 5,
    kUpcA2 = 6,
    kUpcA5 = 7,
    kUpcE = 8,
    kUpcE2 = 9,
    kUpcE5 = 10,
    kEan13 = 11,
    kEan13Plus2 = 12,
    kEan13Plus5 = 13,
    kEan8 = 14,
    kEan8Plus2 = 15,
    kEan8Plus5 = 16,
    kGs1128A = 17,
    kGs1128B = 18,
    kGs1128C = 19,
    kPostnet = 20,
    kCode128A = 21,
    kCode128B = 22,
    kCode128C = 23,
    kQrCode = 24,
    kMicroQr = 25,
    kDataMatrix = 26,
    kGs1DataMatrix = 27,
    kPdf417 = 28,
    kAztec = 29,
};

// A row of this table; designs made by later versions may hold numbers beyond it.
inline bool KnownSymbology(int symbology) {
    return symbology >= 0 && symbology < kSymbologyCount;
}
inline bool MatrixSymbology(int symbology) {
    return symbology >= kQrCode && symbology < kSymbologyCount;
}

// The two-dimensional rows keep their one setting in the frame's option bits 1 and 2 (the ones
// the linear rows use for their two options), as a number 0 to 3: QR Code's and Micro QR's
// error-correction level (L, M, Q, H; Micro QR has no H and takes Q instead), Data Matrix's
// rectangular shape (1). The other rows have none.
enum QrErrorCorrection : int { kEccL = 0, kEccM = 1, kEccQ = 2, kEccH = 3 };
inline constexpr int kDataMatrixRectangular = 1;
inline int MatrixOption(const std::array<bool, 4>& options) {
    return (options[1] ? 1 : 0) + (options[2] ? 2 : 0);
}
// Whether the row's human-readable text can be shown: not under PDF417's and Aztec's long data.
inline bool SymbologyShowsText(int symbology) {
    return symbology != kPdf417 && symbology != kAztec;
}

const std::array<SymbologyRow, kSymbologyCount>& SymbologyTable();
// The row of `symbology`; row 0 for a number outside the table.
const SymbologyRow& SymbologyAt(int symbology);

// The hint line under the dialog's symbology box for a row (may be empty).
QString SymbologyHint(int symbology);
