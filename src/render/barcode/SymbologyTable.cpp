/*
 * Builds the symbology table once and answers row lookups and dialog hints from it. buildTable
 * lays the rows out in the order of the Symbology numbers, SymbologyTable keeps the array in a
 * function-local static, SymbologyAt keeps the index inside the table, and SymbologyHint picks a
 * message from a row's number and flags.
 */
#include "render/barcode/SymbologyTable.h"

#include "app/Messages.h"

namespace {

std::array<SymbologyRow, kSymbologyCount> buildTable() {
    // Any fixed length gets exactly one check digit, so DigitsEntered is the length less one:
    // UPC-E's 7 gives 6 digits to enter.
    auto row = [](const char* name, int length, int addOn, bool alnum = false, int extra = 0) {
        SymbologyRow r;
        r.name = QString::fromLatin1(name);
        r.storedLength = length;
        r.checkDigits = length ? 1 : 0;
        r.addOnLength = addOn;
        r.alphanumeric = alnum;
        r.extra = extra;
        return r;
    };
    // Matrix rows are free-length and alphanumeric, so the hint and data checks that read those
    // fields treat them as text rows.
    auto matrix = [&row](const char* name) {
        SymbologyRow r = row(name, 0, 0, true);
        r.matrix = true;
        return r;
    };
    // A row's position is its stored number, so reordering or inserting a row changes what every
    // saved frame's number means.
    return {{
        row("CODE 39", 0, 0, true, 1),
        row("2 of 5", 0, 0),
        row("EAN-14 (ITF 2 of 5)", 0, 0, false, -1),
        row("Codabar", 0, 0),
        row("CODE 93", 0, 0, false, -2),
        row("UPC-A", 12, 0),
        row("UPC-A + 2", 12, 2),
        row("UPC-A + 5", 12, 5),
        row("UPC-E", 7, 0),
        row("UPC-E + 2", 7, 2),
        row("UPC-E + 5", 7, 5),
        row("EAN-13", 13, 0),
        row("EAN-13 + 2", 13, 2),
        row("EAN-13 + 5", 13, 5),
        row("EAN-8", 8, 0),
        row("EAN-8 + 2", 8, 2),
        row("EAN-8 + 5", 8, 5),
        row("EAN-128 A", 0, 0),
        row("EAN-128 B", 0, 0),
        row("EAN-128 C", 0, 0),
        row("POSTNET", 0, 0),
        row("CODE-128 A", 0, 0, true),
        row("CODE-128 B", 0, 0, true),
        row("CODE-128 C", 0, 0, true),
        matrix("QR Code"),
        matrix("Micro QR"),
        matrix("Data Matrix"),
        matrix("GS1 Data Matrix"),
        matrix("PDF417"),
        matrix("Aztec"),
    }};
}

}  // namespace

const std::array<SymbologyRow, kSymbologyCount>& SymbologyTable() {
    static const auto table = buildTable();
    return table;
}

const SymbologyRow& SymbologyAt(int symbology) {
    const auto& table = SymbologyTable();
    // A number outside the table falls back to row 0 instead of indexing past the array.
    if (!KnownSymbology(symbology)) return table[0];
    return table[size_t(symbology)];
}

QString SymbologyHint(int symbology) {
    // The checks run from most to least specific: GS1 Data Matrix before the general matrix hint,
    // and the add-on hint before the plain fixed-length one. For UPC-A + 5 this gives 11 digits
    // and 5 add-on digits.
    if (!KnownSymbology(symbology)) return wlGetText(2545, QString::number(symbology));
    const SymbologyRow& r = SymbologyAt(symbology);
    if (symbology == kGs1DataMatrix) return wlGetText(2548);
    if (r.matrix) return wlGetText(2547);
    if (symbology == kPostnet) return wlGetText(7036);
    if (r.alphanumeric) return wlGetText(7037);
    if (r.FixedLength() && r.addOnLength > 0)
        return wlGetText(7038, QString::number(r.DigitsEntered()), QString::number(r.addOnLength));
    if (r.FixedLength()) return wlGetText(7039, QString::number(r.DigitsEntered()));
    return {};
}
