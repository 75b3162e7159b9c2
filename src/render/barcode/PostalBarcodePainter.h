#pragma once
// The Korean postal barcode: six digits laid out right to left and a check digit, seven cells of
// six bar positions each, drawn as thin vertical bars measured in millimetres on the device.

#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;

// Digits of each cell from left to right (the first digit of the code in cell 6, the sixth in
// cell 1, the check digit in cell 7). Digits count in ASCII or full width; every other character
// is skipped. Nothing when the digits add up to 0 (no digits, or only zeros), and nothing for
// exactly five digits: the five-digit code has no postal barcode.
std::optional<std::array<int, 7>> PostalBarcodeCells(const QString& codeText);

// The bars of a code text as device rectangles; the barcode's top-left corner at `topLeftPx`,
// `pxPerMmX`/`Y` the device's pixels per millimetre (zoom included). Empty when nothing is drawn.
std::vector<QRect> PostalBarcodeBars(const QString& codeText, QPointF topLeftPx, double pxPerMmX,
                                     double pxPerMmY);

// Draws those bars in black.
void PaintPostalBarcode(QPainter& painter, const QString& codeText, QPointF topLeftPx,
                        double pxPerMmX, double pxPerMmY);
