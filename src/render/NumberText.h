#pragma once
// Numbers written in label content: the leading-number reading of a text, the strict check that a
// whole text is a number, and the shortest decimal writing of a value.

#include <QString>
#include <QStringView>

#include <optional>

// The number at the start of `text` (spaces, sign, digits, decimal point, exponent), as far as it
// reads; 0 when the text does not start with a number ("12abc" → 12, "abc" → 0).
double LeadingNumber(QStringView text);
// The value when the whole text (surrounding spaces allowed) is one number.
std::optional<double> ParseNumber(QStringView text);
// Shortest general decimal form with up to 15 significant digits: 7, 12.5, -3, 0.25, 1.5e-7.
QString ShortestNumberText(double v);
