#pragma once
// Full-width ("wide") postal-code digits, which lists use to print large postal codes.

#include <QString>

// Every "0" to "9" and "-" becomes its full-width form ("０" to "９", "－"); other characters stay.
QString ToWideDigits(const QString& text);
// Every "０" to "９" becomes "0" to "9", every "－" and "-" becomes "-"; other characters stay.
QString FromWideDigits(const QString& text);
