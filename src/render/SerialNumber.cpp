/*
 * Reads and writes the inside text of a serial code and formats its number. Parse splits six comma
 * fields and checks the numeric ones, and ToText joins them back in the same order.
 * FormatSerialNumber computes start + increment × counter and pads it by the mode; its string
 * overload parses first and gives nothing for an unreadable code.
 */
#include "SerialNumber.h"

#include "NumberText.h"
#include "Units.h"

#include <QStringList>

#include <limits>

namespace {

// Rejects non-numbers, infinities, NaN and magnitudes above the qint32 maximum, so the later
// qint32 and int casts fit. Fractions go to the nearest whole number, ties to even in the default
// rounding mode, so "2.5" gives 2.
std::optional<qint64> wholeNumber(const QString& text) {
    const auto v = ParseNumber(text);
    if (!v || !std::isfinite(*v) || std::abs(*v) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(std::nearbyint(*v));
}

}  // namespace

QString SerialCode::ToText() const {
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(mode)
        .arg(prefix, start, suffix)
        .arg(increment)
        .arg(digits);
}

std::optional<SerialCode> SerialCode::Parse(const QString& inside) {
    const QStringList f = inside.split(QLatin1Char(','));
    if (f.size() != 6) return std::nullopt;
    const auto mode = wholeNumber(f[0]);
    const auto increment = wholeNumber(f[4]);
    const auto digits = wholeNumber(f[5]);
    if (!mode || !increment || !digits) return std::nullopt;
    // The serial dialog offers widths up to kMaxSerialDigits; a wider stored code is malformed
    // (a width of two billion would build a two-billion-character text for every label).
    if (*digits > kMaxSerialDigits) return std::nullopt;
    SerialCode c;
    c.mode = int(*mode);
    c.prefix = f[1];
    c.start = f[2];
    c.suffix = f[3];
    c.increment = qint32(*increment);
    c.digits = int(*digits);
    return c;
}

std::optional<QString> FormatSerialNumber(const QString& code, int counter) {
    const auto c = SerialCode::Parse(code);
    if (!c) return std::nullopt;
    return FormatSerialNumber(*c, counter);
}

std::optional<QString> FormatSerialNumber(const SerialCode& c, int counter) {
    // start is read by LeadingNumber, not checked by Parse. Start "5", increment 2 and counter 3
    // give the value 11; with mode 2 and digits 4, the text "11" becomes "0011".
    QString number = ShortestNumberText(LeadingNumber(c.start) + double(c.increment) * counter);
    // Mode 0, or a number already at least digits wide, is left as is; a number is never cut to
    // its width.
    if (c.mode != 0 && number.size() < c.digits) {
        const qsizetype fill = c.digits - number.size();
        if (c.mode == int(SerialFill::Spaces)) {
            number.prepend(QString(fill, QLatin1Char(' ')));
        } else {
            // Zeros go between the sign and the digits: -2 in width 3 is "-02", not "0-2".
            const qsizetype at = number.startsWith(QLatin1Char('-')) ? 1 : 0;
            number.insert(at, QString(fill, QLatin1Char('0')));
        }
    }
    return c.prefix + number + c.suffix;
}
