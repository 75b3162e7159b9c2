/*
 * Tests the message table. It checks the entry count and plain lookups, substitution of the !1–!3
 * codes by wlGetText, and that stored texts keep trailing spaces and line breaks. It also scans
 * the program's sources to check that every four-digit number passed to wlGetText has a stored
 * entry under that number plus 10000. The remaining tests apply spelling and menu-caption rules to
 * every stored text and check that the language module offers only one language.
 */
#include "TestPaths.h"
#include "app/Messages.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

TEST(Messages, TableHoldsEveryEntry) {
    // An exact count, so adding or removing an entry must change this number.
    EXPECT_EQ(MessageCount(), 909);
    EXPECT_TRUE(MessageExists(11001));
    EXPECT_TRUE(MessageExists(19999));
    EXPECT_EQ(wlGetText(9000), QStringLiteral("Tavlo"));
}

TEST(Messages, SubstitutionLineBreaksAndTrailingSpaces) {
    // Each case is a message number, up to three values and the expected text. An empty expected
    // text is what a number with no entry gives (1000).
    struct Case {
        int number;
        QString v1, v2, v3, expected;
    } cases[] = {
        {2105, QStringLiteral(".ald"), {}, {}, QStringLiteral("이름없음.ald")},
        {8016, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
         QStringLiteral("3 개 / 2매 (1장)")},
        // The third value is used only when the second is given.
        {8016, QStringLiteral("3"), {}, QStringLiteral("1"), QStringLiteral("3 개 / !2매 (!3장)")},
        {8016, {}, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("!1 개 / !2매 (!3장)")},
        // A value holding a later code is replaced in turn.
        {8016, QStringLiteral("!2"), QStringLiteral("x"), {}, QStringLiteral("x 개 / x매 (!3장)")},
        {2301, {}, {}, {}, QStringLiteral("인쇄")},
        {1000, QStringLiteral("a"), {}, {}, QString()},
    };
    // The case with no first value shows that nothing is substituted at all when the first value
    // is empty, even with the second and third given.
    for (const Case& c : cases)
        EXPECT_EQ(wlGetText(c.number, c.v1, c.v2, c.v3), c.expected)
            << c.number << " " << c.v1.toStdString();

    // The stored text of 12301 ends in 31 spaces, so trailing spaces survive storage and lookup.
    EXPECT_TRUE(StoredMessage(12301).endsWith(QString(31, QLatin1Char(' '))));
    const QStringList lines = wlGetText(5092).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 3);
    // Line breaks come out as CRLF, and no literal "$/$" is left in the result.
    EXPECT_FALSE(wlGetText(5092).contains(QLatin1String("$/$")));
}

TEST(Messages, EveryNumberTheProgramLooksUpExists) {
    // wlGetText(NNNN...) calls in the program's sources, and StoredMessage(1NNNN).
    const QRegularExpression call(QStringLiteral(R"(wlGetText\(\s*(\d{4})\b)"));
    QStringList missing;
    int seen = 0;
    QDirIterator it(SourcePath(QStringLiteral("src")),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const int number = m.next().captured(1).toInt();
            ++seen;
            // The source numbers are stored 10000 higher, so wlGetText(7042) needs entry 17042.
            if (!MessageExists(number + 10000))
                missing << QStringLiteral("%1 in %2").arg(number).arg(path);
        }
    }
    // Requiring more than 20 matches keeps the test from passing with nothing checked if the
    // source path or the pattern finds nothing.
    EXPECT_GT(seen, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

// Texts are in today's spelling, with one word for one thing, and menu items end "name(&K)...".
TEST(Messages, TextsUseCurrentSpellingAndOneFormForMenus) {
    // pattern is a regular expression read as UTF-8; why is the wanted form, printed beside any
    // hit.
    struct Retired {
        const char* pattern;
        const char* why;
    } retired[] = {
        {"데이타", "데이터"},
        {"날자", "날짜"},
        {"갯수", "개수"},
        {"하십시요", "하십시오"},
        {"메뉴얼", "매뉴얼"},
        {"레이져", "레이저"},
        {"디지탈", "디지털"},
        {"에버리|에이브리", "에이버리"},
        {"대량 등기", "다량 등기"},
        {"우편번호 관리", "우편번호부"},
        {R"(\.\.\.\(&|\(&.\)\.\.\.\S|…|[^.]\.\.$)", "name(&K)..."},
        {R"( \(&.\))", "no space before (&K)"},
    };
    QStringList found;
    // Scans every possible stored id from 11000 to 19999. One text can be reported once for each
    // pattern it matches.
    for (int id = 11000; id < 20000; ++id) {
        if (!MessageExists(id)) continue;
        const QString text = StoredMessage(id);
        for (const Retired& r : retired)
            if (text.contains(QRegularExpression(QString::fromUtf8(r.pattern))))
                found << QStringLiteral("%1 %2 (%3)").arg(id).arg(text, QString::fromUtf8(r.why));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Messages, LanguageModuleOffersKoreanOnly) {
    // Only index 0 exists, so there is no other language and the menu caption for switching is
    // empty.
    EXPECT_EQ(Language::CurrentIndex(), 0);
    EXPECT_FALSE(Language::OtherLanguageAvailable());
    EXPECT_TRUE(Language::SwitchCaption().isEmpty());
}
