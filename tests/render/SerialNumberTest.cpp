/*
 * Checks the helpers that fill in label text. It covers serial codes formatted into numbered text,
 * number parsing and printing, field names gathered from text frames, the date and time formats,
 * zoom read from text, and how the serial counter advances in a print pass. A serial code has six
 * comma-separated fields: mode, prefix, start, suffix, increment and width. The number shown is
 * start plus counter times increment, padded according to the mode. The last test drives
 * RenderState and FormatSerialNumber together the way a print pass does.
 */
#include "document/LabelDocument.h"
#include "render/DateTimeFormats.h"
#include "render/FieldReferences.h"
#include "render/NumberText.h"
#include "render/RenderState.h"
#include "render/SerialNumber.h"

#include <gtest/gtest.h>

// Each row traces start + counter × increment. For example, "2,A-,7,,1,3" at counter 5 gives 7 + 5
// = 12, zero-filled to A-012. The row with start and increment 100000 at counter 30000 reaches
// 3000100000, which is beyond a 32-bit int.
TEST(FormatSerialNumber, Codes) {
    struct Case {
        const char* code;
        int counter;
        const char* expected;  // nullptr: cannot be formatted
    } cases[] = {
        {"2,A-,7,,1,3", 0, "A-007"},
        {"2,A-,7,,1,3", 5, "A-012"},
        {"1,,98,번,1,4", 3, " 101번"},
        {"0,,98,번,1,4", 3, "101번"},
        {"2,,5,,10,2", 12, "125"},  // longer than the width: not cut
        {"0,,1.5,,1,1", 1, "2.5"},
        {"2,,-5,,1,3", 3, "-02"},  // zero fill goes after the sign
        {"1,,-5,,1,3", 3, " -2"},
        {"7,,3,,1,3", 0, "003"},      // any other non-zero mode fills with zeros
        {"2,,abc,,1,3", 4, "004"},    // a start that is not a number counts from 0
        {"2,,12abc,,1,3", 0, "012"},  // ...or from the number it starts with
        {"0,,1,,2.5,1", 1, "3"},      // increment 2.5 rounds to the even 2
        {"0,,100000,,100000,1", 30000, "3000100000"},
        {"2,,5,,1", 0, nullptr},      // five fields
        {"2,,5,,1,3,x", 0, nullptr},  // seven
        {"x,,5,,1,3", 0, nullptr},    // mode not a number
        {"2,,5,,a,3", 0, nullptr},
        {"2,,5,,1,", 0, nullptr},
        // Widths beyond the serial dialog's 99 are malformed (no label builds a huge text).
        {"1,,1,,1,2000000000", 0, nullptr},
        {"2,,1,,1,100", 0, nullptr},
    };
    for (const Case& c : cases) {
        // A code that cannot be formatted gives an empty optional, and value_or turns it into a
        // marker so a wrong result shows in the failure message.
        const auto got = FormatSerialNumber(QString::fromUtf8(c.code), c.counter);
        if (!c.expected)
            EXPECT_FALSE(got.has_value()) << c.code;
        else
            EXPECT_EQ(got.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected))
                << c.code << " @" << c.counter;
    }
}

TEST(FormatSerialNumber, WidestCodeTheDialogMakes) {
    // Width 99 with start 1 at counter 0 gives 97 zeros followed by "01".
    const auto got = FormatSerialNumber(QStringLiteral("2,,1,,1,99"), 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->size(), 99);
    EXPECT_TRUE(got->endsWith(QStringLiteral("01")));
}

TEST(FormatSerialNumber, CodeText) {
    // Start is kept as text ("12"), and ToText writes the six fields back in the order they were
    // read.
    const auto c = SerialCode::Parse(QStringLiteral("1,AB,12,-X,3,5"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->mode, 1);
    EXPECT_EQ(c->prefix, QStringLiteral("AB"));
    EXPECT_EQ(c->start, QStringLiteral("12"));
    EXPECT_EQ(c->suffix, QStringLiteral("-X"));
    EXPECT_EQ(c->increment, 3);
    EXPECT_EQ(c->digits, 5);
    EXPECT_EQ(c->ToText(), QStringLiteral("1,AB,12,-X,3,5"));
}

TEST(NumberText, LeadingNumberAndShortestForm) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"12", 12},  {" 12abc", 12}, {"-3.5x", -3.5}, {"+7", 7},
                 {".5", 0.5}, {"1e3", 1000},  {"1e", 1},       {"abc", 0},
                 {"", 0},     {"-", 0},       {"1.2.3", 1.2}};
    // The text may begin with spaces and a sign, and may contain one decimal point. An exponent
    // counts only if digits follow it, so "1e" reads as 1 and "1.2.3" stops at the second point.
    // Text with no number reads as 0.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // The expected forms are the shortest ones. 1.1 + 1 is not exactly 2.1 in binary but still
    // prints as "2.1", and negative zero loses its sign.
    EXPECT_EQ(ShortestNumberText(7), QStringLiteral("7"));
    EXPECT_EQ(ShortestNumberText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(ShortestNumberText(1.1 + 1), QStringLiteral("2.1"));
    EXPECT_EQ(ShortestNumberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(ShortestNumberText(123456789012.0), QStringLiteral("123456789012"));
    // Exponents as written, without a padding zero.
    EXPECT_EQ(ShortestNumberText(1.5e-7), QStringLiteral("1.5e-7"));
    EXPECT_EQ(ShortestNumberText(-2e+20), QStringLiteral("-2e+20"));
}

// Only text frames are searched. Each name appears once, in order of first use, and case counts
// (Name and name are two names). An empty {#} and an unclosed {#열림 give nothing.
TEST(CollectFieldReferences, DistinctNamesOfTextFramesInOrder) {
    LabelDocument doc;
    auto frame = [](qint16 type, const char* cont) {
        FrameRecord f;
        f.Type = type;
        f.Cont = QString::fromUtf8(cont);
        f.Width = 100;
        return f;
    };
    doc.Frames = {
        frame(kFrameText, "0{&굴림,9,bius,0}{#성명} 님 {#주소}"),
        frame(kFrameBarcode,
              "Arial,10,{#바코드}"),  // barcodes and postal barcodes are not collected
        frame(kFramePostCode, "{#우편번호"),
        frame(kFrameText, "0{&굴림,9,bius,0}{#주소}{#성명}{#Name}{#name}{#}{#열림"),
    };
    EXPECT_EQ(CollectFieldReferences(doc),
              (QStringList{QStringLiteral("성명"), QStringLiteral("주소"), QStringLiteral("Name"),
                           QStringLiteral("name")}));
}

TEST(FormatDateTime, NineFormats) {
    // Hour 15 shows as 오후 03 in the twelve-hour formats and hour 0 as 오전 12. The 24-hour formats
    // keep 15 and 00.
    const QDateTime afternoon(QDate(2024, 5, 3), QTime(15, 4, 5));  // a Friday
    const QDateTime morning(QDate(2009, 12, 27), QTime(0, 7, 9));   // a Sunday, just past midnight
    const char* expected[][2] = {
        {"24-05-03", "09-12-27"},
        {"2024년 05월 03일 금요일", "2009년 12월 27일 일요일"},
        {"2024/05/03", "2009/12/27"},
        {"2024년 05월 03일 오후 03시 04분 05초", "2009년 12월 27일 오전 12시 07분 09초"},
        {"오후 03시 04분 05초", "오전 12시 07분 09초"},
        {"15시 04분 05초", "00시 07분 09초"},
        {"05/03/24 03:04:05 오후", "12/27/09 12:07:09 오전"},
        {"03:04:05 오후", "12:07:09 오전"},
        {"15:04:05", "00:07:09"},
    };
    for (int i = 0; i < kDateTimeFormatCount; ++i) {
        EXPECT_EQ(FormatDateTime(afternoon, i), QString::fromUtf8(expected[i][0])) << i;
        EXPECT_EQ(FormatDateTime(morning, i), QString::fromUtf8(expected[i][1])) << i;
    }
    EXPECT_TRUE(FormatDateTime(afternoon, 9).isEmpty());
}

TEST(RenderState, ZoomFromTextAndScales) {
    struct Case {
        const char* text;
        double zoom;
    } cases[] = {{"150%", 1.5}, {"50", 0.5},  {" 200 % ", 2.0},
                 {"0%", 1.0},   {"abc", 1.0}, {"", 1.0}};
    for (const Case& c : cases) {
        RenderState s;
        // Zoom starts at 0.25, so the rows that expect 1.0 show that zero or unreadable text
        // resets the zoom instead of keeping the old value.
        s.Zoom = 0.25;
        s.SetZoomFromText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(s.Zoom, c.zoom) << c.text;
    }
    // 1440 twips per inch over 96 pixels is 15 twips per pixel at full zoom, so half zoom gives
    // 30. Twips per millimetre, 1440 / 25.4 ≈ 56.69, does not depend on zoom.
    const RenderState half = RenderState::ForScreen(0.5);
    EXPECT_DOUBLE_EQ(half.TwipsPerPixelX, 30);
    EXPECT_NEAR(half.TwipsPerMmX, 56.69, 0.01);
    EXPECT_FALSE(half.PrinterMode);
    EXPECT_EQ(half.SerialCounter, 0);
}

TEST(SerialCounter, PassesCountRecordsOrLabels) {
    const QString code = QStringLiteral("0,No.,10,,5,1");
    // listBound decides which call moves the counter. With a list, only AfterRecordPrinted does;
    // without one, AfterLabelPrinted does after every copy.
    auto printed = [&](bool listBound, int records, int copies) {
        RenderState s;
        s.MergeMode = true;
        s.StartSerialCount();
        QStringList out;
        for (int r = 0; r < records; ++r) {
            for (int c = 0; c < copies; ++c) {
                out << FormatSerialNumber(code, s.SerialCounter).value_or(QString());
                s.AfterLabelPrinted(listBound);
            }
            s.AfterRecordPrinted(listBound);
        }
        return out.join(QLatin1Char(' '));
    };
    // With a list every copy of a record shows the record's number.
    EXPECT_EQ(printed(true, 3, 3),
              QStringLiteral("No.10 No.10 No.10 No.15 No.15 No.15 No.20 No.20 No.20"));
    // Without a list every label counts, copies included.
    EXPECT_EQ(printed(false, 2, 2), QStringLiteral("No.10 No.15 No.20 No.25"));
    // Long runs do not wrap around.
    RenderState s;
    // 32767 is the largest 16-bit value, and one more label makes 32768. Start 1 plus 32768 prints
    // 32769. MergeMode is not set here, yet AfterLabelPrinted still advances the counter.
    s.SerialCounter = 32767;
    s.AfterLabelPrinted(false);
    EXPECT_EQ(FormatSerialNumber(QStringLiteral("0,,1,,1,1"), s.SerialCounter).value_or(QString()),
              QStringLiteral("32769"));
}
