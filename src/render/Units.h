#pragma once
// Conversions between twips, millimetres and device pixels, and the one rounding rule for them:
// halves go to the even neighbour.

#include <QColor>

#include <cmath>

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Whole numbers of twips or pixels stay within ±2^30, so that sums and differences of two of them
// never overflow an int.
inline constexpr double kMaxWholeUnits = 1073741824.0;

// Nearest whole number, halves to even (2.5 → 2, 3.5 → 4). Values beyond ±kMaxWholeUnits are held
// at the limit and NaN gives 0: callers range-check what they read, this only keeps a value that
// slipped through from becoming undefined behaviour.
inline int RoundHalfEven(double v) {
    if (!(v == v)) return 0;
    if (v >= kMaxWholeUnits) return int(kMaxWholeUnits);
    if (v <= -kMaxWholeUnits) return -int(kMaxWholeUnits);
    return int(std::nearbyint(v));
}

// Colour values keep red in the low byte (&H00BBGGRR).
inline QColor ColorFromRgbValue(qint32 v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
inline qint32 RgbValueFromColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
