/*
 * Checks how barcode values are prepared and how the symbology table describes its rows.
 * PrepareBarcodeValue cuts, pads and splits a fixed value by row. PrepareBarcodeData first
 * resolves "{#…}" field and "{$…}" serial references through a BarcodeValueSource, and returns
 * nothing when a reference cannot be resolved. Code39CheckCharacter sums character values modulo
 * 43. FakeSource answers those lookups from two maps that each test fills before calling.
 */
#include "app/Messages.h"
#include "render/barcode/BarcodeData.h"
#include "render/barcode/BarcodeValueSource.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Fields of one record and serial codes with their numbers at the current counter.
class FakeSource : public BarcodeValueSource {
public:
    // Keyed by field name, read by FieldText.
    QMap<QString, QString> fields;
    // Keyed by the serial code text that follows "$", read by SerialText.
    QMap<QString, QString> serials;
    std::optional<QString> FieldText(const QString& name) const override {
        // Checking contains() first keeps a missing key apart from a present empty value, since
        // QMap::value returns an empty string for both.
        if (!fields.contains(name)) return std::nullopt;
        return fields.value(name);
    }
    std::optional<QString> SerialText(const QString& code) const override {
        if (!serials.contains(code)) return std::nullopt;
        return serials.value(code);
    }
};

}  // namespace

TEST(PrepareBarcodeData, CutsPadsAndSplitsByRow) {
    // bit2 is passed as the option bit that, for Code 39, appends the check character; main and
    // addOn are the expected halves.
    struct Case {
        int row;
        const char* value;
        bool bit2;
        const char* main;
        const char* addOn;
    } cases[] = {
        {kUpcA, "123", false, "12300000000", ""},
        {kUpcA, "1234567890123", false, "12345678901", ""},
        {kUpcA5, "123", false, "12300000000", "00000"},
        {kUpcE, "123456", false, "0123456", ""},
        {kUpcE2, "12345678", false, "0123456", "78"},
        {kEan13Plus5, "12345678901212345", false, "123456789012", "12345"},
        {kEan13Plus2, "1234567890121", false, "123456789012", "10"},
        {kEan8, "12345678", false, "1234567", ""},
        {kInterleaved2of5, "12345", false, "012345", ""},
        {kInterleaved2of5, "1234", false, "1234", ""},
        {kCode39, "CODE39", true, "CODE39W", ""},
        {kCode39, "CODE39", false, "CODE39", ""},
        {kCode128B, "free, text", true, "free, text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("row %1 value %2").arg(c.row).arg(QLatin1String(c.value)).toStdString());
        // Each case is traced by row and value so a failing expectation names its input.
        const PreparedBarcodeData d = PrepareBarcodeValue(QLatin1String(c.value), c.row, c.bit2);
        EXPECT_EQ(d.main, QLatin1String(c.main));
        EXPECT_EQ(d.addOn, QLatin1String(c.addOn));
    }
}

// A 13-digit field value put into EAN-13 is cut to 12 digits. The serial text "012" in Interleaved
// 2 of 5 is padded to the even length "0012".
TEST(PrepareBarcodeData, LooksUpFieldsAndSerialNumbers) {
    FakeSource source;
    source.fields[QStringLiteral("상품코드")] = QStringLiteral("8801234567890");
    source.serials[QStringLiteral("2,,7,,1,3")] = QStringLiteral("012");

    auto field = PrepareBarcodeData(QStringLiteral("{#상품코드}"), kEan13, false, &source);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->main, QStringLiteral("880123456789"));
    auto serial =
        PrepareBarcodeData(QStringLiteral("{$2,,7,,1,3}"), kInterleaved2of5, false, &source);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->main, QStringLiteral("0012"));

    // A field the record lacks, a code that does not format, or no record at all: no barcode.
    EXPECT_FALSE(PrepareBarcodeData(QStringLiteral("{#없는필드}"), kEan13, false, &source));
    // The source has no serial "x", so SerialText yields nothing and no data is prepared.
    EXPECT_FALSE(PrepareBarcodeData(QStringLiteral("{$x}"), kCode128B, false, &source));
    // Without a source, any reference fails, even one the fake would resolve.
    EXPECT_FALSE(PrepareBarcodeData(QStringLiteral("{#상품코드}"), kEan13, false, nullptr));
    // A fixed value needs no source.
    EXPECT_TRUE(PrepareBarcodeData(QStringLiteral("123"), kEan13, false, nullptr));
}

// Each comment gives the summed character values and the remainder, which indexes the Code 39
// character set.
TEST(Code39CheckCharacter, SumsModulo43) {
    struct Case {
        const char* text;
        char check;
    } cases[] = {
        {"CODE39", 'W'},                    // 12+24+13+14+3+9 = 75, 75 mod 43 = 32
        {"code39", 'W'},                    // compared upper-case
        {"", '0'},       {"-. $/+%", 'F'},  // 36+37+38+39+40+41+42 = 273, 273 mod 43 = 15
        {"A#B", 'L'},                       // "#" counts 0: 10 + 11 = 21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Code39CheckCharacter(QLatin1String(c.text)), QLatin1Char(c.check));
    }
}

TEST(SymbologyTable, RowsAndHints) {
    const auto& t = SymbologyTable();
    // The table holds 30 rows: the linear ones first, then the two-dimensional ones.
    ASSERT_EQ(t.size(), 30u);
    EXPECT_EQ(t[kUpcA].storedLength, 12);
    EXPECT_EQ(t[kUpcE5].storedLength, 7);
    EXPECT_EQ(t[kUpcE5].addOnLength, 5);
    // DigitsEntered agrees with the main lengths PrepareBarcodeValue produces above: 12 for EAN-13
    // with an add-on, 7 for EAN-8.
    EXPECT_EQ(t[kEan13Plus2].DigitsEntered(), 12);
    EXPECT_EQ(t[kEan8].DigitsEntered(), 7);
    // A stored length of 0 marks a variable-length row.
    EXPECT_EQ(t[kCode39].storedLength, 0);
    for (int row : {kCode39, kCode128A, kCode128B, kCode128C})
        EXPECT_TRUE(t[size_t(row)].alphanumeric);
    EXPECT_FALSE(t[kGs1128A].alphanumeric);
    EXPECT_EQ(t[kInterleaved2of5].name, QStringLiteral("EAN-14 (ITF 2 of 5)"));

    // Some hints come from the message catalogue, some rows have literal hints, and Codabar has
    // none.
    EXPECT_EQ(SymbologyHint(kPostnet), wlGetText(7036));
    EXPECT_EQ(SymbologyHint(kCode128B), wlGetText(7037));
    EXPECT_EQ(SymbologyHint(kEan13Plus5),
              QStringLiteral("숫자만 주코드 12 자리, 부코드 5 자리를 입력하세요"));
    EXPECT_EQ(SymbologyHint(kUpcE), QStringLiteral("숫자만 6 자리를 입력하세요"));
    EXPECT_EQ(SymbologyHint(kCodabar), QString());

    // The two-dimensional rows follow the linear ones, which keep their numbers; they take any
    // text, GS1 Data Matrix application identifiers.
    for (int row = 0; row < kSymbologyCount; ++row) {
        // The matrix flag in the table and MatrixSymbology must agree for every row.
        EXPECT_EQ(t[size_t(row)].matrix, row >= kLinearSymbologyCount) << row;
        EXPECT_EQ(MatrixSymbology(row), row >= kLinearSymbologyCount) << row;
    }
    EXPECT_EQ(t[kQrCode].name, QStringLiteral("QR Code"));
    EXPECT_EQ(t[kAztec].name, QStringLiteral("Aztec"));
    EXPECT_TRUE(t[kGs1DataMatrix].alphanumeric);
    EXPECT_FALSE(t[kMicroQr].FixedLength());
    EXPECT_EQ(SymbologyHint(kPdf417), wlGetText(2547));
    EXPECT_EQ(SymbologyHint(kGs1DataMatrix), wlGetText(2548));
    // A row of a later version: no row of ours, and the hint says so.
    for (int row : {-1, kSymbologyCount, 300}) {
        // Rows outside 0..kSymbologyCount-1 are unknown, and their hint is message 2545 formatted
        // with the row number.
        EXPECT_FALSE(KnownSymbology(row));
        EXPECT_EQ(SymbologyHint(row), wlGetText(2545, QString::number(row)));
    }
}
