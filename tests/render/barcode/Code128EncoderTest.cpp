#include "render/barcode/Code128Encoder.h"

#include <gtest/gtest.h>

#include <zint.h>

#include <numeric>

TEST(Code128Encoder, PatternTableIsWellFormed) {
    for (int v = 0; v <= 106; ++v) {
        const std::string p = Code128Pattern(v);
        ASSERT_EQ(p.size(), v == 106 ? 7u : 6u) << v;
        EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0, [](int s, char c) { return s + c - '0'; }),
                  v == 106 ? 13 : 11)
            << v;
    }
}

TEST(Code128Encoder, StartsInTheChosenSet) {
    struct Case {
        const char* data;
        Code128Set set;
        bool gs1;
        std::vector<int> codewords;  // without check and stop
    } cases[] = {
        {"123456", Code128Set::C, false, {105, 12, 34, 56}},
        {"123456", Code128Set::A, false, {103, 17, 18, 19, 20, 21, 22}},
        {"123456", Code128Set::B, false, {104, 17, 18, 19, 20, 21, 22}},
        // A lone last digit in set C goes in set B.
        {"12345", Code128Set::C, false, {105, 12, 34, 100, 21}},
        // Letters in set C: set B for them, back to C for a long enough run of digits.
        {"AB1234", Code128Set::C, false, {105, 100, 33, 34, 99, 12, 34}},
        // A single lower-case letter in set A is shifted; a run changes set, and set A returns.
        {"AbC", Code128Set::A, false, {103, 33, 98, 66, 35}},
        {"Abc\t", Code128Set::A, false, {103, 33, 100, 66, 67, 101, 73}},
        // Control characters in set B are shifted.
        {"a\tb", Code128Set::B, false, {104, 65, 98, 73, 66}},
        // GS1-128: FNC1 after the start character.
        {"0112", Code128Set::C, true, {105, 102, 1, 12}},
        {"01", Code128Set::A, true, {103, 102, 16, 17}},
        // Latin-1 characters go with FNC4.
        {"\xe9", Code128Set::B, false, {104, 100, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto s = EncodeCode128(QString::fromLatin1(c.data), c.set, c.gs1);
        ASSERT_TRUE(s);
        std::vector<int> expected = c.codewords;
        long sum = expected[0];
        for (size_t i = 1; i < expected.size(); ++i) sum += long(i) * expected[i];
        expected.push_back(int(sum % 103));
        expected.push_back(106);
        EXPECT_EQ(s->codewords, expected);
        EXPECT_EQ(s->totalModules, 11 * int(expected.size() - 1) + 13);
    }
    EXPECT_FALSE(EncodeCode128(QString(), Code128Set::B, false));
    EXPECT_FALSE(EncodeCode128(QStringLiteral("바코드"), Code128Set::B, false));
}

// Where libzint would choose the same characters, its bars and ours must agree.
TEST(Code128Encoder, BarsMatchLibzint) {
    for (const char* data : {"Hello, World", "Tavlo label 7", "abc"}) {
        SCOPED_TRACE(data);
        zint_symbol* z = ZBarcode_Create();
        z->symbology = BARCODE_CODE128;
        ASSERT_LT(
            ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data), int(strlen(data))),
            ZINT_ERROR);
        std::string zintModules;
        for (int x = 0; x < z->width; ++x)
            zintModules += (z->encoded_data[0][x / 8] >> (x % 8)) & 1 ? '1' : '0';
        ZBarcode_Delete(z);

        const auto s = EncodeCode128(QString::fromLatin1(data), Code128Set::B, false);
        ASSERT_TRUE(s);
        std::string ours;
        for (size_t i = 0; i < s->widths.size(); ++i)
            ours += std::string(size_t(s->widths[i]), i % 2 ? '0' : '1');
        EXPECT_EQ(ours, zintModules);
    }
}
