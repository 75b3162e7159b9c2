/*
 * Checks that ToWideDigits and FromWideDigits undo each other over a set of cases. It then covers
 * where they do not: a narrow hyphen already inside wide text, full-width letters that narrowing
 * leaves alone, and widening applied twice.
 */
#include "postal/WideDigits.h"

#include <gtest/gtest.h>

namespace {

struct WideCase {
    const char* narrow;
    const char* wide;
};

class WideDigits : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideDigits, ConvertsBothWays) {
    const QString narrow = QString::fromUtf8(GetParam().narrow);
    const QString wide = QString::fromUtf8(GetParam().wide);
    EXPECT_EQ(ToWideDigits(narrow), wide);
    EXPECT_EQ(FromWideDigits(wide), narrow);
}

// Empty text and text with no digits come back unchanged in both directions.
INSTANTIATE_TEST_SUITE_P(Cases, WideDigits,
                         ::testing::Values(WideCase{"123-456", "１２３－４５６"},
                                           WideCase{"0987654321", "０９８７６５４３２１"},
                                           WideCase{"우편 100-819 번", "우편 １００－８１９ 번"},
                                           WideCase{"", ""}, WideCase{"abc", "abc"}));

TEST(WideDigitsEdge, OtherCharactersStay) {
    // Only ASCII digits and the hyphen widen; the other characters keep their forms.
    EXPECT_EQ(ToWideDigits(QStringLiteral("A-1 (가)")), QStringLiteral("A－１ (가)"));
    // Narrowing turns both hyphens into "-" and leaves full-width letters alone.
    EXPECT_EQ(FromWideDigits(QStringLiteral("１２３-４５６")), QStringLiteral("123-456"));
    EXPECT_EQ(FromWideDigits(QStringLiteral("Ａ１")), QStringLiteral("Ａ1"));
    // Widening text that is already wide changes nothing.
    EXPECT_EQ(ToWideDigits(ToWideDigits(QStringLiteral("1-2"))), QStringLiteral("１－２"));
}

}  // namespace
