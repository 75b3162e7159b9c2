#pragma once
// Where a barcode's value comes from when its data is a list-field reference or a serial code:
// the painter's caller supplies the current record and the serial counter through this.

#include <QString>

#include <optional>

class BarcodeValueSource {
public:
    virtual ~BarcodeValueSource() = default;
    // The current record's field as text (empty for a null); nothing when it cannot be read.
    virtual std::optional<QString> FieldText(const QString& name) const = 0;
    // The serial number of a serial code (inside text, without braces) at the pass's counter;
    // nothing when the code cannot be formatted.
    virtual std::optional<QString> SerialText(const QString& code) const = 0;
};
