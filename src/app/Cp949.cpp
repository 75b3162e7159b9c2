/*
 * Converts between Qt text and CP949 bytes through iconv, passing through UTF-8 in both
 * directions. One helper runs a single conversion into a buffer that grows as needed. The strict
 * encoder and decoder report failure as an empty optional. The lossy encoder tries the whole text
 * first, and only on failure encodes one code point at a time, writing "?" for each one that
 * fails. Cp949Width counts the bytes of that lossy form, so "가a" is 3.
 */
#include "app/Cp949.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One iconv pass over `in`; false on a sequence the converter cannot take (EILSEQ/EINVAL).
bool convert(const char* to, const char* from, const QByteArray& in, QByteArray& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) continue;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // The write offset is taken before the resize because a reallocation leaves dst pointing
        // into the old buffer.
        const qsizetype used = dst - out.data();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = size_t(out.size() - used);
    }
    if (ok) {
        // Flush any shift state.
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == size_t(-1)) ok = false;
    }
    iconv_close(cd);
    if (!ok) return false;
    // Drops the unused tail of the buffer; an empty input converts to an empty array, not a
    // failure.
    out.truncate(dst - out.data());
    return true;
}

}  // namespace

std::optional<QByteArray> EncodeCp949(const QString& text) {
    QByteArray out;
    if (!convert("CP949", "UTF-8", text.toUtf8(), out)) return std::nullopt;
    return out;
}

QByteArray EncodeCp949Lossy(const QString& text) {
    if (auto whole = EncodeCp949(text)) return *whole;
    // Character by character (code points, so surrogate pairs stay together).
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate is taken with the character after it; a lone one at the very end is
        // tried alone.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const auto piece = EncodeCp949(text.mid(i, n));
        out += piece ? *piece : QByteArray("?");
        i += n;
    }
    return out;
}

std::optional<QString> DecodeCp949(const QByteArray& bytes) {
    QByteArray out;
    if (!convert("UTF-8", "CP949", bytes, out)) return std::nullopt;
    return QString::fromUtf8(out);
}

int Cp949Width(const QString& text) {
    return int(EncodeCp949Lossy(text).size());
}
