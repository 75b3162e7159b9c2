#pragma once
// The 24 barcode symbologies a barcode frame can hold, numbered as stored in the frame's `Tag`:
// their names, stored lengths, check and add-on digits, and the hint shown for each.

#include <QString>

#include <array>

struct SymbologyRow {
    QString name;          // shown in lists
    int storedLength = 0;  // L: digits including the check digit; 0 for free-length rows
    int checkDigits = 0;   // digits the barcode adds itself (1 for every fixed-length row)
    int addOnLength = 0;   // 0, 2 or 5
    bool alphanumeric = false;
    int extra = 0;  // a per-row number carried over from older designs; no rule reads it

    bool FixedLength() const { return storedLength != 0; }
    // Digits the user enters for the main code (stored length less the check digits).
    int DigitsEntered() const { return storedLength - checkDigits; }
};

inline constexpr int kSymbologyCount = 24;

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
};

const std::array<SymbologyRow, kSymbologyCount>& SymbologyTable();
// The row of `symbology`; row 0 for a number outside 0..23.
const SymbologyRow& SymbologyAt(int symbology);

// The hint line under the dialog's symbology box for a row (may be empty).
QString SymbologyHint(int symbology);
