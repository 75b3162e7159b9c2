/*
 * Converts ASCII digits and the hyphen to their full-width forms and back by shifting each UTF-16
 * unit by its offset from the wide zero; every other character is copied unchanged.
 */
#include "postal/WideDigits.h"

namespace {
constexpr char16_t kWideZero = 0xFF10;
constexpr char16_t kWideHyphen = 0xFF0D;
}  // namespace

QString ToWideDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            c = QChar(char16_t(kWideZero + (u - u'0')));
        else if (u == u'-')
            c = QChar(kWideHyphen);
    }
    return out;
}

QString FromWideDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // kWideZero + 9 is the wide nine, so U+FF13 minus kWideZero gives 3 and becomes '3'.
        if (u >= kWideZero && u <= kWideZero + 9)
            c = QChar(char16_t(u'0' + (u - kWideZero)));
        else if (u == kWideHyphen)
            c = QChar(u'-');
    }
    return out;
}
