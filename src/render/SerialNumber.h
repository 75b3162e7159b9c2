#pragma once
// Serial numbers in label content: the code "{$mode,prefix,start,suffix,increment,digits}" and its
// formatting at a counter value.

#include <QString>
#include <QtGlobal>

#include <optional>

// Fill of numbers shorter than their width.
enum class SerialFill { None = 0, Spaces = 1, Zeros = 2 };

// The widest number the serial dialog makes; codes asking for more are not serial codes.
inline constexpr int kMaxSerialDigits = 99;

struct SerialCode {
    int mode = 0;    // 0 no fill, 1 spaces, 2 (or any other non-zero) zeros
    QString prefix;  // fixed text before the number; cannot hold "," or "}"
    QString start;   // first value, as typed
    QString suffix;  // fixed text after the number
    qint32 increment = 1;
    int digits = 1;  // width of the number part alone

    // The code's inside text, "mode,prefix,start,suffix,increment,digits".
    QString ToText() const;
    // Reads an inside text: exactly six fields, numeric mode, increment and digits (fractions round
    // half to even; at most kMaxSerialDigits digits). Nothing when the text is not a serial code.
    static std::optional<SerialCode> Parse(const QString& inside);
};

// The serial number of `code` (inside text, without braces) at `counter`: prefix + (start +
// increment × counter, filled to `digits`) + suffix. Nothing when the code cannot be read.
std::optional<QString> FormatSerialNumber(const QString& code, int counter);
std::optional<QString> FormatSerialNumber(const SerialCode& code, int counter);
