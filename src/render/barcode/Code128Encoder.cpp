#include "render/barcode/Code128Encoder.h"

namespace {

// Widths of the 107 symbol characters: bar, space, bar, space, bar, space (stop: and a bar).
const char* const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;  // FNC4 in set B
constexpr int kCodeA = 101;  // FNC4 in set A
constexpr int kFnc1 = 102;
constexpr int kStartA = 103;
constexpr int kStop = 106;

bool inA(int c) {
    return c < 96;
}  // controls, digits, upper case, symbols
bool inB(int c) {
    return c >= 32 && c < 128;
}  // printable ASCII and DEL
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

int valueIn(Code128Set set, int c) {
    if (set == Code128Set::A) return c >= 32 ? c - 32 : c + 64;
    return c - 32;
}

// Digits in a row from position i.
int digitRun(const std::vector<int>& s, size_t i) {
    int n = 0;
    while (i + size_t(n) < s.size() && isDigit(s[i + size_t(n)])) ++n;
    return n;
}

}  // namespace

const char* Code128Pattern(int value) {
    if (value < 0 || value > kStop) return "";
    return kPatterns[value];
}

std::optional<Code128Symbol> EncodeCode128(const QString& data, Code128Set set, bool gs1) {
    if (data.isEmpty()) return std::nullopt;
    std::vector<int> chars;
    chars.reserve(size_t(data.size()));
    for (QChar ch : data) {
        if (ch.unicode() > 255) return std::nullopt;
        chars.push_back(ch.unicode());
    }

    Code128Symbol out;
    std::vector<int>& cw = out.codewords;
    cw.reserve(chars.size() + 6);
    cw.push_back(kStartA + int(set));
    if (gs1) cw.push_back(kFnc1);

    Code128Set cur = set;
    const Code128Set chosen = set;
    size_t i = 0;
    while (i < chars.size()) {
        const int c = chars[i];
        if (cur == Code128Set::C) {
            if (i + 1 < chars.size() && isDigit(c) && isDigit(chars[i + 1])) {
                cw.push_back((c - '0') * 10 + (chars[i + 1] - '0'));
                i += 2;
                continue;
            }
            // A lone digit or anything else: leave C for the set that holds the character.
            const int low = c & 0x7F;
            cur = (low < 32) ? Code128Set::A : Code128Set::B;
            cw.push_back(cur == Code128Set::A ? kCodeA : kCodeB);
            continue;
        }
        if (chosen == Code128Set::C) {
            const int run = digitRun(chars, i);
            if (run >= 4 || (run >= 2 && i + size_t(run) == chars.size())) {
                cw.push_back(kCodeC);
                cur = Code128Set::C;
                continue;
            }
        }
        const int low = c > 127 ? c - 128 : c;
        const bool fits = (cur == Code128Set::A) ? inA(low) : inB(low);
        if (fits) {
            if (c > 127) cw.push_back(cur == Code128Set::A ? kCodeA : kCodeB);  // FNC4 of the set
            cw.push_back(valueIn(cur, low));
            ++i;
            continue;
        }
        const Code128Set other = (cur == Code128Set::A) ? Code128Set::B : Code128Set::A;
        // A run of characters of the other set, or a return to the chosen set, changes the code
        // set; a single one is shifted. FNC4 characters always change set, so that FNC4 stands
        // right before the character it extends.
        bool nextAlsoOther = false;
        if (i + 1 < chars.size()) {
            const int n = chars[i + 1] & 0x7F;
            nextAlsoOther = (cur == Code128Set::A) ? !inA(n) : !inB(n);
        }
        if (c > 127 || nextAlsoOther || other == chosen) {
            cw.push_back(other == Code128Set::A ? kCodeA : kCodeB);
            cur = other;
            continue;
        }
        cw.push_back(kShift);
        cw.push_back(valueIn(other, low));
        ++i;
    }

    long sum = cw[0];
    for (size_t k = 1; k < cw.size(); ++k) sum += long(k) * cw[k];
    cw.push_back(int(sum % 103));
    cw.push_back(kStop);

    for (int v : cw)
        for (const char* p = kPatterns[v]; *p; ++p) {
            out.widths.push_back(*p - '0');
            out.totalModules += *p - '0';
        }
    return out;
}
