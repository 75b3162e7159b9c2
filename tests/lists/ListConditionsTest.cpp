/*
 * Tests the helpers that turn find and filter input into SQL condition text, split a filter into
 * parts, locate a top-level ORDER BY, and convert text to and from CP949. Each condition is
 * checked against exact SQL. Single quotes are doubled, names are bracketed, numbers are trimmed
 * and dates get a midnight time. Input that does not parse as the field's type yields no
 * condition. Splitting is checked to be lossless: joining the parts must give back the original
 * filter.
 */
#include "ListFixtures.h"
#include "app/Cp949.h"
#include "lists/ListConditions.h"

#include <gtest/gtest.h>

using namespace ListConditions;
using db::FieldType;

namespace {
// A non-ASCII column name shows that names are bracketed as given, not escaped or transliterated.
const QString kName = QStringLiteral("이름");
}

TEST(ListConditions, FindConditionsQuoteValuesAndUseSqlitePatterns) {
    struct Case {
        FieldType type;
        FindComparison cmp;
        QString text;
        QString expected;
    };
    // Contains wraps the value in % on both sides, and a literal % is escaped with a backslash
    // plus an ESCAPE clause. A Long field under Contains is cast to TEXT so LIKE can match digits.
    const Case cases[] = {
        {FieldType::Text, FindComparison::Contains, QStringLiteral("O'Neil"),
         QStringLiteral("[이름] LIKE '%O''Neil%'")},
        {FieldType::Text, FindComparison::Equal, QStringLiteral("O'Neil"),
         QStringLiteral("[이름] = 'O''Neil'")},
        {FieldType::Text, FindComparison::AtMost, QStringLiteral("나"),
         QStringLiteral("[이름] <= '나'")},
        {FieldType::Text, FindComparison::Contains, QStringLiteral("100%"),
         QStringLiteral("[이름] LIKE '%100\\%%' ESCAPE '\\'")},
        {FieldType::Long, FindComparison::AtLeast, QStringLiteral(" 30 "),
         QStringLiteral("[이름] >= 30")},
        {FieldType::Long, FindComparison::Contains, QStringLiteral("3"),
         QStringLiteral("CAST([이름] AS TEXT) LIKE '%3%'")},
        {FieldType::Date, FindComparison::Equal, QStringLiteral("2024-03-05"),
         QStringLiteral("[이름] = '2024-03-05 00:00:00'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCondition(kName, c.type, c.cmp, c.text).value_or(QStringLiteral("<none>")),
                  c.expected)
            << c.text.toStdString();
    // Text that is no value of the field's type makes no condition (it would be a column name or
    // SQL otherwise).
    EXPECT_FALSE(
        FindCondition(kName, FieldType::Long, FindComparison::Equal, QStringLiteral("abc")));
    EXPECT_FALSE(
        FindCondition(kName, FieldType::Long, FindComparison::Equal, QStringLiteral("1 OR 1=1")));
    EXPECT_FALSE(
        FindCondition(kName, FieldType::Date, FindComparison::AtMost, QStringLiteral("어제")));
}

TEST(ListConditions, FilterConditionsAndTheirSplitting) {
    // Unlike Find's Contains, filter Like only appends %, making it a prefix match. Every filter
    // condition ends in a space.
    const QString a = FilterCondition(QStringLiteral("주소1"), FieldType::Text,
                                      FilterOperator::Like, QStringLiteral("서울"))
                          .value();
    const QString b = FilterCondition(QStringLiteral("나이"), FieldType::Long,
                                      FilterOperator::AtLeast, QStringLiteral("30"))
                          .value();
    EXPECT_EQ(a, QStringLiteral("[주소1] LIKE '서울%' "));
    EXPECT_EQ(b, QStringLiteral("[나이] >= 30 "));
    // NotLike adds no wildcard, so the quoted value must match exactly.
    EXPECT_EQ(FilterCondition(QStringLiteral("이름"), FieldType::Text, FilterOperator::NotLike,
                              QStringLiteral("O'Neil"))
                  .value(),
              QStringLiteral("[이름] NOT LIKE 'O''Neil' "));
    EXPECT_FALSE(FilterCondition(QStringLiteral("나이"), FieldType::Long, FilterOperator::AtMost,
                                 QStringLiteral("서른")));

    struct Case {
        QString filter;
        QStringList parts;
    };
    // Each later part starts with its connective, and the part before keeps its trailing space.
    // Connectives inside brackets, quotes, parentheses or BETWEEN do not split, and an empty
    // filter gives no parts.
    const Case cases[] = {
        {a + QStringLiteral("AND ") + b, {a, QStringLiteral("AND ") + b}},
        {a + QStringLiteral("OR ") + b, {a, QStringLiteral("OR ") + b}},
        // Connective letters inside names and values do not split.
        {QStringLiteral("[CITY] LIKE 'PORTLAND%' OR [NAME] LIKE 'ANDREW%' "),
         {QStringLiteral("[CITY] LIKE 'PORTLAND%' "), QStringLiteral("OR [NAME] LIKE 'ANDREW%' ")}},
        {QStringLiteral("[ORDER] = 'SALT AND PEPPER' "),
         {QStringLiteral("[ORDER] = 'SALT AND PEPPER' ")}},
        {QStringLiteral("([a] = 1 OR [b] = 2) AND [c] BETWEEN 1 AND 5"),
         {QStringLiteral("([a] = 1 OR [b] = 2) "), QStringLiteral("AND [c] BETWEEN 1 AND 5")}},
        {QStringLiteral(""), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitConditions(c.filter), c.parts) << c.filter.toStdString();
        EXPECT_EQ(SplitConditions(c.filter).join(QString()), c.filter);
    }
    // Only a whole leading AND or OR and the space after it are removed, as the [ANDREW] case
    // shows.
    EXPECT_EQ(WithoutConnective(QStringLiteral("AND [나이] >= 30 ")),
              QStringLiteral("[나이] >= 30 "));
    EXPECT_EQ(WithoutConnective(QStringLiteral("OR [x] = 1")), QStringLiteral("[x] = 1"));
    EXPECT_EQ(WithoutConnective(QStringLiteral("[ANDREW] = 1")), QStringLiteral("[ANDREW] = 1"));
}

TEST(ListConditions, OrderByIsFoundAsATopLevelToken) {
    // The result is the index where the top-level ORDER BY starts, here the length of everything
    // before it. A match inside quotes or brackets gives -1.
    EXPECT_EQ(TopLevelOrderBy(QStringLiteral(
                  "SELECT * FROM [DATA1] WHERE ([x] = 'order by'\n) ORDER BY [x] ASC")),
              QStringLiteral("SELECT * FROM [DATA1] WHERE ([x] = 'order by'\n) ").size());
    EXPECT_EQ(TopLevelOrderBy(QStringLiteral("SELECT * FROM [DATA1] WHERE ([order by] = 1\n)")),
              -1);
}

TEST(Cp949, EncodesKoreanInTwoBytesAndRefusesWhatItLacks) {
    const QString text = QStringLiteral("똠방각하 A-1");
    const auto bytes = EncodeCp949(text);
    ASSERT_TRUE(bytes);
    // Four Hangul syllables take two bytes each, and " A-1" takes one byte per character, so 8 + 4
    // = 12.
    EXPECT_EQ(bytes->size(), 4 * 2 + 4);
    EXPECT_EQ(DecodeCp949(*bytes).value_or(QString()), text);
    // Width counts encoded bytes: 2 for 가 and 1 for a.
    EXPECT_EQ(Cp949Width(QStringLiteral("가a")), 3);
    // A character outside the code page: refused whole, or written as "?" in the lossy form.
    const QString emoji = QStringLiteral("가\U0001F600나");
    EXPECT_FALSE(EncodeCp949(emoji));
    EXPECT_EQ(EncodeCp949Lossy(emoji),
              *EncodeCp949(QStringLiteral("가")) + "?" + *EncodeCp949(QStringLiteral("나")));
    // The width matches the lossy form: 2 + 1 for "?" + 2.
    EXPECT_EQ(Cp949Width(emoji), 5);
    // A lone byte fails to decode, so an empty optional comes back instead of partial text.
    EXPECT_FALSE(DecodeCp949(QByteArray("\xB0", 1)));
}
