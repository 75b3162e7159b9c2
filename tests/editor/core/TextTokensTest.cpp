// Which edits of the text box's plain text keep field and serial tokens whole.

#include "editor/core/TextTokens.h"

#include <gtest/gtest.h>

namespace {

// "ab{#이름}cd{$0,,1,,1,3}e": tokens at 2-6 and 9-20.
const QString kText = QStringLiteral("ab{#이름}cd{$0,,1,,1,3}e");

TEST(TextTokens, CaretInsideAToken) {
    struct Case {
        qsizetype pos;
        qsizetype open, close;
    } cases[] = {
        {0, -1, -1}, {2, -1, -1},  // before the "{" is outside
        {3, 2, 6},   {6, 2, 6},    // after the "{", before the "}"
        {7, -1, -1},               // after the "}"
        {8, -1, -1}, {15, 9, 20}, {21, -1, -1}, {22, -1, -1},
    };
    for (const Case& c : cases) {
        const TokenSpan s = TokenAround(kText, c.pos);
        EXPECT_EQ(s.open, c.open) << c.pos;
        EXPECT_EQ(s.close, c.close) << c.pos;
    }
    EXPECT_EQ(TokenEndingAt(kText, 6).open, 2);
    EXPECT_EQ(TokenStartingAt(kText, 9).end(), 21);
    EXPECT_FALSE(TokenStartingAt(kText, 8).valid());
    // An unclosed brace is no token.
    EXPECT_FALSE(TokenAround(QStringLiteral("a{bc"), 2).valid());
}

TEST(TextTokens, EditsThatCutATokenAreRefused) {
    struct Case {
        qsizetype from, to;
        bool keeps;
    } cases[] = {
        {0, 2, true},    // plain text
        {2, 7, true},    // a whole token
        {0, 22, true},   // everything
        {1, 8, true},    // a token with text around it
        {2, 6, false},   // up to but not including the "}"
        {3, 7, false},   // from inside
        {4, 5, false},   // the middle of a token
        {6, 10, false},  // "}" of one and "{" of the next
        {7, 10, false},  // into the second token
        {4, 4, false},   // a caret inside a token (typing there)
        {7, 7, true},    // a caret between tokens
        {8, 2, true},    // order of the ends does not matter
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditKeepsTokens(kText, c.from, c.to), c.keeps) << c.from << "-" << c.to;
    // Damaged text: a stray "}" in the range is refused.
    EXPECT_FALSE(EditKeepsTokens(QStringLiteral("a}b"), 0, 3));
}

TEST(TextTokens, OutsideTextLosesBraces) {
    EXPECT_EQ(WithoutBraces(QStringLiteral("{#x 가{나}")), QStringLiteral("#x 가나"));
    EXPECT_TRUE(HasBraces(QStringLiteral("a}")));
    EXPECT_FALSE(HasBraces(QStringLiteral("한글")));
}

}  // namespace
