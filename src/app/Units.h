#pragma once
// Conversions between twips, millimetres and device pixels, and the one rounding rule for them:
// halves go to the even neighbour.

#include <QColor>

#include <cmath>

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Nearest whole number, halves to even (2.5 → 2, 3.5 → 4). The one rounding rule of the program:
// twips, pixels, colours, counters and stored numbers all round through these.
inline double RoundHalfEvenReal(double v) {
    return std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
}
inline int RoundHalfEven(double v) {
    return int(RoundHalfEvenReal(v));
}
inline qint64 RoundHalfEven64(double v) {
    return qint64(RoundHalfEvenReal(v));
}

// Colour values keep red in the low byte (&H00BBGGRR).
inline QColor ColorFromRgbValue(qint32 v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
inline qint32 RgbValueFromColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
