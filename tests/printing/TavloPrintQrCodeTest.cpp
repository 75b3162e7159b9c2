// tavlo-print on a design whose QR code is bound to a list of a thousand records: sample pages of
// the PDF rendered and every QR code on them read back to its record.

#include "BarcodeDecoder.h"
#include "PrintFixtures.h"
#include "document/DesignFile.h"
#include "document/FrameFields.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

namespace {

// Builds the text each record carries and each QR code must encode. The 0-based index is shown
// 1-based and zero-padded to four digits (index 0 gives 0001, index 999 gives 1000). Writing the
// list and checking the read-back both call this, so the two cannot drift apart.
QString recordName(int index) {
    return QStringLiteral("목록 %1 홍길동 https://tavlo.kr/r/%1")
        .arg(index + 1, 4, 10, QLatin1Char('0'));
}

}  // namespace

TEST(TavloPrintQrCode, AThousandRecordsPrintAndReadBackOnSamplePages) {
    constexpr int kRecords = 1000;
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.adb"));
    std::vector<TestRecord> records;
    // Every record gets the same leading fields; only the text differs, so each decoded code
    // identifies exactly one record.
    for (int i = 0; i < kRecords; ++i) records.push_back({true, 1, recordName(i)});
    WriteTestList(list, records);

    LabelDocument doc;
    doc.SheetSettings = Sheet3x8();
    FrameRecord qr;
    qr.Type = kFrameBarcode;
    qr.Left = Twips(4);
    qr.Top = Twips(4);
    qr.Width = Twips(30);
    qr.Height = Twips(30);
    // The braces name a list field, so each label's code encodes its own record's text rather than
    // fixed content.
    qr.Cont = QStringLiteral("NanumGothic,8,{#이름}");
    SetBarcodeFields(qr, kQrCode, 2, 0);  // level M, no text
    doc.Frames = {qr};
    doc.DataUsed = true;
    doc.DBType = kListProgramFile;
    doc.DataDBPath = list;
    doc.DataTblName = QStringLiteral("DATA1");
    const QString design = dir.filePath(QStringLiteral("qr.ald"));
    ASSERT_TRUE(DesignFile::Write(doc, design).ok());

    const QString pdf = dir.filePath(QStringLiteral("qr.pdf"));
    QProcess p;
    p.start(QStringLiteral(TAVLO_PRINT_EXE), {QStringLiteral("-o"), pdf, design});
    // Ten minutes, a wide allowance for rendering a thousand codes.
    ASSERT_TRUE(p.waitForFinished(600000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    constexpr int kPerPage = 24;
    // Ceiling division: (1000 + 23) / 24 = 42 pages. The last page holds 1000 − 41 × 24 = 16
    // labels and leaves 8 cells empty.
    const int pages = (kRecords + kPerPage - 1) / kPerPage;
    ASSERT_EQ(PdfPageCount(pdf), pages);

    // The first, a middle and the last (part-filled) page: every cell's code, in reading order.
    constexpr int kDpi = 300;
    const double pxPerMm = kDpi / 25.4;
    std::vector<QImage> cells;
    std::vector<int> expected;
    // Pages 1, 21 and 42. Page 21 holds records 480 to 503; page 42 is the part-filled one.
    for (int page : {1, 21, pages}) {
        const QImage image = RenderPdfPage(pdf, page, kDpi);
        ASSERT_FALSE(image.isNull()) << page;
        if (const QString shots = qEnvironmentVariable("TAVLO_RENDER_PNG_DIR"); !shots.isEmpty())
            image.save(QStringLiteral("%1/tavlo-print-qr-page%2.png").arg(shots).arg(page));
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 3; ++column) {
                // The 0-based record index of the cell. On page 42 the last record, 999, is 41 ×
                // 24 + 15, which is row 5, column 0. The next cell, row 5, column 1, gives 1000
                // and is expected empty.
                const int record = (page - 1) * kPerPage + row * 3 + column;
                // Assumes the Sheet3x8 geometry: 70 mm columns, 37 mm rows, 0.5 mm top offset. At
                // 300 dpi (about 11.81 px/mm) a cell crops to 826 × 437 px. Changing that fixture
                // means changing these numbers.
                const QRect cell(int(column * 70 * pxPerMm), int((0.5 + row * 37) * pxPerMm),
                                 int(70 * pxPerMm), int(37 * pxPerMm));
                cells.push_back(AroundInk(image.copy(cell)));
                // -1 marks a cell past the last record, which must decode to nothing.
                expected.push_back(record < kRecords ? record : -1);
            }
    }
    // The cells are decoded in one batch. read[i] holds every symbol found in cell i, in step with
    // expected[i].
    const auto read = ZxingRead(cells);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        if (expected[i] < 0) {
            EXPECT_TRUE(read[i].empty());
            continue;
        }
        // Exactly one symbol per filled cell, so a crop that caught a neighbour's code fails here.
        ASSERT_EQ(read[i].size(), 1u);
        EXPECT_EQ(read[i][0].format, QStringLiteral("QRCode"));
        EXPECT_EQ(read[i][0].text, recordName(expected[i]));
        // Confirms that the level given to SetBarcodeFields reached the printed symbol.
        EXPECT_EQ(read[i][0].ecLevel, QStringLiteral("M"));
    }
}

// Labels whose barcode the library refuses (here GS1 data with a wrong check digit) still print,
// without the barcode; tavlo-print says how many, with the first reason, and exits 0 as for a
// printed run.
TEST(TavloPrintQrCode, LabelsThatDrewNoBarcodeAreCounted) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.adb"));
    // The second and fourth entries differ from the first only in the last digit of the (01)
    // element. Records 1, 3 and 5 are expected to print.
    WriteTestList(list, {{true, 1, QStringLiteral("[01]08801234567893")},
                         {true, 1, QStringLiteral("[01]08801234567890")},
                         {true, 1, QStringLiteral("[10]AB12")},
                         {true, 1, QStringLiteral("[01]08801234567891")},
                         {true, 1, QStringLiteral("[01]08801234567893[10]A1")}});
    LabelDocument doc;
    doc.SheetSettings = Sheet3x8();
    FrameRecord dm;
    dm.Type = kFrameBarcode;
    dm.Left = Twips(4);
    dm.Top = Twips(4);
    dm.Width = Twips(25);
    dm.Height = Twips(25);
    dm.Cont = QStringLiteral("NanumGothic,8,{#이름}");
    SetBarcodeFields(dm, kGs1DataMatrix, 0, 0);
    doc.Frames = {dm};
    doc.DataUsed = true;
    doc.DBType = kListProgramFile;
    doc.DataDBPath = list;
    doc.DataTblName = QStringLiteral("DATA1");
    const QString design = dir.filePath(QStringLiteral("gs1.ald"));
    ASSERT_TRUE(DesignFile::Write(doc, design).ok());

    const QString pdf = dir.filePath(QStringLiteral("gs1.pdf"));
    QProcess p;
    // The whole trimmed stderr is compared below, so with -q the summary line must be the only
    // thing written there.
    p.start(QStringLiteral(TAVLO_PRINT_EXE),
            {QStringLiteral("-q"), QStringLiteral("-o"), pdf, design});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // EXPECT rather than ASSERT, so the message is still checked when the exit code is wrong.
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    // "first" refers to record 2, the earliest refused label. Its reason is reported even though
    // record 4 was refused too.
    EXPECT_EQ(err.trimmed(),
              QStringLiteral("tavlo-print: 2 of 5 labels drew no barcode (first: AI (01) position "
                             "14: Bad checksum '0', expected '3')"));
    // Five labels fit on one 24-cell sheet.
    ASSERT_EQ(PdfPageCount(pdf), 1);

    // The sound ones read back; the refused ones left their cells empty.
    const QImage page = RenderPdfPage(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    const double pxPerMm = 300 / 25.4;
    std::vector<QImage> cells;
    // Column i % 3 and row i / 3. For example, i = 4 is column 1, row 1, with its top at 37.5 mm.
    for (int i = 0; i < 5; ++i)
        cells.push_back(AroundInk(
            page.copy(QRect(int((i % 3) * 70 * pxPerMm), int((0.5 + (i / 3) * 37) * pxPerMm),
                            int(70 * pxPerMm), int(37 * pxPerMm)))));
    const auto read = ZxingRead(cells);
    // The decoder returns the element numbers and data run together without brackets, so
    // "[01]08801234567893" reads back as "0108801234567893". An empty string marks a refused
    // label.
    const char* expected[] = {"0108801234567893", "", "10AB12", "", "010880123456789310A1"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (!*expected[i]) {
            EXPECT_TRUE(read[size_t(i)].empty());
            continue;
        }
        ASSERT_EQ(read[size_t(i)].size(), 1u);
        EXPECT_EQ(read[size_t(i)][0].text, QString::fromLatin1(expected[i]));
    }
}
