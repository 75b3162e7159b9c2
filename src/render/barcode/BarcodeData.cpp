/*
 * Turns a barcode frame's data into main code and add-on: PrepareBarcodeData resolves a field or
 * serial reference through the source, then PrepareBarcodeValue cuts and pads fixed-length
 * symbologies, or adds Code 39's check character and Interleaved 2 of 5's leading zero.
 */
#include "render/barcode/BarcodeData.h"

#include "render/barcode/BarcodeValueSource.h"
#include "render/barcode/SymbologyTable.h"

namespace {
const QString kCode39Set = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
}

QChar Code39CheckCharacter(const QString& text) {
    int sum = 0;
    for (QChar c : text.toUpper()) {
        const qsizetype v = kCode39Set.indexOf(c);
        // Characters outside the set (index -1) add nothing; '0' sits at index 0 and adds nothing
        // either.
        if (v > 0) sum += int(v);
    }
    return kCode39Set.at(sum % 43);
}

PreparedBarcodeData PrepareBarcodeValue(const QString& value, int symbology, bool optionBit2) {
    PreparedBarcodeData out;
    const SymbologyRow& row = SymbologyAt(symbology);
    if (row.FixedLength()) {
        const int mainLength = row.storedLength - 1;
        out.main = value.left(mainLength);
        out.addOn = value.mid(mainLength, row.addOnLength);
        // The leading '0' goes on after the cut, so a UPC-E main code can end one character longer
        // than mainLength.
        if (symbology >= kUpcE && symbology <= kUpcE5) out.main.prepend(QLatin1Char('0'));
        while (out.main.size() < mainLength) out.main.append(QLatin1Char('0'));
        while (out.addOn.size() < row.addOnLength) out.addOn.append(QLatin1Char('0'));
        return out;
    }
    out.main = value;
    if (symbology == kCode39 && optionBit2) out.main.append(Code39CheckCharacter(out.main));
    // Interleaved 2 of 5 encodes digits in pairs, so an odd count gets a leading '0'.
    if (symbology == kInterleaved2of5 && out.main.size() % 2 == 1)
        out.main.prepend(QLatin1Char('0'));
    return out;
}

std::optional<PreparedBarcodeData> PrepareBarcodeData(const QString& data, int symbology,
                                                      bool optionBit2,
                                                      const BarcodeValueSource* source) {
    std::optional<QString> value;
    if (data.startsWith(QLatin1String("{#"))) {
        // Strips "{#" and the last character: "{#Name}" gives "Name".
        if (source) value = source->FieldText(data.mid(2, data.size() - 3));
    } else if (data.startsWith(QLatin1String("{$"))) {
        if (source) value = source->SerialText(data.mid(2, data.size() - 3));
    } else {
        value = data;
    }
    // Reached for a reference with no source, or one the source cannot resolve.
    if (!value) return std::nullopt;
    return PrepareBarcodeValue(*value, symbology, optionBit2);
}
