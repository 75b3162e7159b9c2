// The tavlo-print tool, run as a process on the shipped sample designs and on broken input.

#include "PrintFixtures.h"
#include "TestPaths.h"
#include "app/Messages.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// code stays -1 when the run timed out or did not exit normally. That way a test expecting 0, 1 or
// 2 fails instead of reading a meaningless code.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool with a two-minute limit. On timeout it returns -1 and empty streams without
// reading output; otherwise both streams are decoded as UTF-8.
ToolRun tavloPrint(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVLO_PRINT_EXE), args);
    ToolRun r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A copy of the shipped sample designs and their lists.
class Samples : public ::testing::Test {
protected:
    // Copies the designs and their lists into a temporary folder, so tests can change or damage
    // them without touching the shipped files. A failed copy aborts the test before its body runs.
    void SetUp() override {
        for (const char* f : {"주소용-기본.ald", "주소록.adb", "바코드-상품.ald", "바코드.adb"})
            ASSERT_TRUE(QFile::copy(DistPath(QStringLiteral("Template/") + U(f)), path(f))) << f;
    }
    QString path(const char* name) const { return dir.filePath(U(name)); }
    QTemporaryDir dir;
};

TEST(TavloPrintUsage, AnswersHelpAndRefusesWrongUsage) {
    ASSERT_TRUE(QFileInfo(QStringLiteral(TAVLO_PRINT_EXE)).isExecutable());
    // The tool must sit in the distribution folder itself, not just be executable somewhere.
    EXPECT_EQ(QFileInfo(QStringLiteral(TAVLO_PRINT_EXE)).absolutePath(),
              QFileInfo(QStringLiteral(TAVLO_DIST_DIR)).absoluteFilePath());
    const ToolRun help = tavloPrint({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: tavlo-print")));
    for (const char* option :
         {"--output", "--printer", "--plan", "--list", "--copies", "--by-run", "--record-copies",
          "--fill-down", "--start", "--range", "--new-page-per-repeat", "--margins"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    // Wrong usage is told in the tool's own words, whatever the option's spelling.
    const struct {
        QStringList args;
        // The text expected right after the "tavlo-print: " prefix on stderr.
        const char* told;
    } wrong[] = {
        {{}, "no design file given"},
        {{"x.ald"}, "give one of --output, --printer and --plan"},
        {{"--plan", "--bogus", "x.ald"}, "unknown option --bogus"},
        {{"--plan", "-yx", "x.ald"}, "unknown option -x"},
        {{"--plan", "-c", "0", "x.ald"}, "--copies needs a number from 1 to 32767"},
        {{"--plan", "--range", "5-3", "x.ald"}, "--range needs FROM-TO"},
        {{"x.ald", "-o"}, "--output needs a file"},
        {{"--output=", "x.ald"}, "--output needs a file"},
        {{"--plan", "a.ald", "b.ald"}, "one design file at a time"},
    };
    // Among the cases above: "-yx" must name only -x, so the combined short options are taken one
    // letter at a time and -y is accepted. "--output=" with no value counts as a missing file, and
    // --copies accepts only 1 to 32767.
    for (const auto& w : wrong) {
        const ToolRun r = tavloPrint(w.args);
        // Usage errors exit with 2, unlike the runtime failures tested elsewhere, which exit with
        // 1. Nothing may reach stdout.
        EXPECT_EQ(r.code, 2) << w.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("tavlo-print: ") + QLatin1String(w.told)))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Each plan line reads page, column, row, record (1-based) and serial (0-based). Start cell 5 on a
// three-column sheet is column 2, row 2. Two copies of 8 records give 16 lines, and copies of one
// record share a serial.
TEST_F(Samples, PlanListsEveryLabel) {
    // The sample address list has eight marked records; from cell 5 of the 3 × 7 sheet.
    const ToolRun r =
        tavloPrint({QStringLiteral("--plan"), QStringLiteral("--start"), QStringLiteral("5"),
                    QStringLiteral("--copies"), QStringLiteral("2"), path("주소용-기본.ald")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("1\t2\t2\t1\t0"));
    EXPECT_EQ(lines[1], QStringLiteral("1\t3\t2\t1\t0"));
    // The third label is the first copy of record 2, in column 1 of the next row.
    EXPECT_EQ(lines[2], QStringLiteral("1\t1\t3\t2\t1"));
    // The 16th label falls in cell 5 + 15 = 20, which is row 7, column 2.
    EXPECT_EQ(lines[15], QStringLiteral("1\t2\t7\t8\t7"));

    // Without a list the record column is empty and the serial counts labels.
    const ToolRun plain =
        tavloPrint({QStringLiteral("--plan"), QStringLiteral("--no-list"), QStringLiteral("--yes"),
                    QStringLiteral("--copies"), QStringLiteral("22"), path("주소용-기본.ald")});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    const QStringList plainLines = plain.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(plainLines.size(), 22);
    // With 21 cells per sheet, the 22nd label (serial 21) opens page 2 at column 1, row 1, with an
    // empty record column.
    EXPECT_EQ(plainLines[21], QStringLiteral("2\t1\t1\t\t21"));
    // The question about fields without a list was shown on stderr and answered yes.
    EXPECT_TRUE(plain.err.contains(wlGetText(7029)));
}

TEST_F(Samples, WritesAPdfWithItsLabels) {
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ToolRun r = tavloPrint({QStringLiteral("-o"), pdf, QStringLiteral("--range"),
                                  QStringLiteral("2-4"), path("바코드-상품.ald")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The summary counts the three labels of --range 2-4 and names the output file.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("3 labels on 1 page to %1").arg(pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished();
    // Qt writes the space glyph of NanumGothic (굴림, 돋움) as U+0001, so words run together.
    const QString words =
        QString::fromUtf8(text.readAllStandardOutput()).remove(QLatin1Char(' ')).remove(QChar(1));
    // The 2nd to 4th products of the sample list, and not the first.
    EXPECT_TRUE(words.contains(U("제주감귤주스"))) << words.toStdString();
    EXPECT_TRUE(words.contains(U("볶음땅콩")));
    EXPECT_FALSE(words.contains(U("유기농현미")));

    // Sheets of labels without a list, answered yes.
    const ToolRun sheets =
        tavloPrint({QStringLiteral("-o"), pdf, QStringLiteral("--no-list"), QStringLiteral("-y"),
                    QStringLiteral("--sheets"), QStringLiteral("2"), path("주소용-기본.ald")});
    ASSERT_EQ(sheets.code, 0) << sheets.err.toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// The output file is seeded with known bytes. After every failing case it must still hold them, so
// a failed run may not overwrite an existing PDF.
TEST_F(Samples, FailsClearlyAndKeepsAnEarlierPdf) {
    const QString pdf = dir.filePath(QStringLiteral("keep.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // A damaged design, a design whose list is gone, a list with nothing marked.
    QFile damaged(path("damaged.ald"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 4096 filler bytes are not a design file.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    // A design copied alone into an empty folder, so the list it is bound to is absent.
    QTemporaryDir alone;
    ASSERT_TRUE(QFile::copy(path("주소용-기본.ald"), alone.filePath(U("주소용-기본.ald"))));
    const QString unmarked = path("unmarked.adb");
    // Three records, none marked for printing.
    WriteTestList(unmarked, Lettered(3, {false, false, false}));

    struct Case {
        const char* name;
        QStringList args;
        int code;
        QString message;
    };
    // The two "unmarked" cases differ only in -y. Without it the field question goes unanswered
    // and the message points to --yes; with it the run reaches the empty selection. Start cell 22
    // on a 21-cell sheet is a usage error, so it exits with 2.
    const std::vector<Case> cases = {
        {"missing design", {path("없음.ald")}, 1, QStringLiteral("no design file")},
        {"damaged design",
         {path("damaged.ald")},
         1,
         QStringLiteral("not a design file or is damaged")},
        {"missing design list",
         {alone.filePath(U("주소용-기본.ald"))},
         1,
         QStringLiteral("cannot be opened")},
        {"missing list",
         {QStringLiteral("--list"), path("없음.adb"), path("주소용-기본.ald")},
         1,
         QStringLiteral("no list file")},
        {"no marked record",
         {QStringLiteral("--list"), unmarked, QStringLiteral("-y"), path("주소용-기본.ald")},
         1,
         wlGetText(7032)},
        {"field the list lacks",
         {QStringLiteral("--list"), unmarked, path("주소용-기본.ald")},
         1,
         QStringLiteral("--yes")},
        {"start cell past the sheet",
         {QStringLiteral("-s"), QStringLiteral("22"), path("주소용-기본.ald")},
         2,
         QStringLiteral("1 to 21")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = tavloPrint(QStringList{QStringLiteral("-o"), pdf} + c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    }

    const ToolRun printer = tavloPrint(
        {QStringLiteral("-p"), QStringLiteral("tavlo-no-such-printer"), path("주소용-기본.ald")});
    // No output file is given here; the run fails only on the unknown printer name.
    EXPECT_EQ(printer.code, 1);
    EXPECT_TRUE(printer.err.contains(QStringLiteral("no printer named tavlo-no-such-printer")));
}

// Stored numbers that cannot become pixels or loop counts: the design is refused with a clear
// message (at open for damaged numbers, before printing for a sheet that cannot be printed), no
// PDF is written, and nothing is undefined behaviour on the way.
TEST_F(Samples, DamagedGeometryIsRefusedClearly) {
    // Values that cannot be represented are refused at open, with a message naming Table.Column.
    // Values that are stored but make no sheet (zero, negative, NULL, too many rows or columns)
    // give "no usable label sheet". In SQLite the literal 9e999 becomes infinity.
    struct Case {
        const char* name;
        const char* sql;
        const char* message;
    } cases[] = {
        {"label height 1e30", "UPDATE LabelSetting SET Height = 1e30", "LabelSetting.Height"},
        {"page width infinite", "UPDATE LabelSetting SET PageWidth = 9e999",
         "LabelSetting.PageWidth"},
        {"frame left infinite",
         "UPDATE LabelDesign SET [Left] = 9e999 WHERE rowid = (SELECT min(rowid) FROM LabelDesign)",
         "LabelDesign.Left"},
        {"frame height NaN-like huge",
         "UPDATE LabelDesign SET Height = -1e38 WHERE rowid = (SELECT max(rowid) FROM LabelDesign)",
         "LabelDesign.Height"},
        {"a million rows", "UPDATE LabelSetting SET Rows = 1000000", "LabelSetting.Rows"},
        {"30,000 rows", "UPDATE LabelSetting SET Rows = 30000", "no usable label sheet (Rows"},
        {"30,000 columns", "UPDATE LabelSetting SET Cols = 30000", "no usable label sheet (Cols"},
        {"label width 0", "UPDATE LabelSetting SET Width = 0", "no usable label sheet (Width"},
        {"label height negative", "UPDATE LabelSetting SET Height = -5",
         "no usable label sheet (Height"},
        {"label width NULL", "UPDATE LabelSetting SET Width = NULL",
         "no usable label sheet (Width"},
        {"no rows", "UPDATE LabelSetting SET Rows = 0", "no usable label sheet (Rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString design = path("damaged.ald");
        // QFile::copy does not overwrite, so the previous case's copy is removed first. This way
        // each case starts from the pristine sample.
        QFile::remove(design);
        ASSERT_TRUE(QFile::copy(path("주소용-기본.ald"), design));
        // The update below needs to write, even if the copy carried the source's read-only
        // permissions.
        QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = db::Database::Open(design);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->Execute(QString::fromUtf8(c.sql)).ok());
        }
        const QString pdf = dir.filePath(QStringLiteral("damaged.pdf"));
        // -y answers any question, so the only way to fail is the geometry. The PDF is never
        // created in any case, so the existence check holds across cases.
        const ToolRun r = tavloPrint({QStringLiteral("-o"), pdf, QStringLiteral("--cut-lines"),
                                      QStringLiteral("-y"), design});
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// A serial code asking for two billion digits is a malformed code, printed as its text.
TEST_F(Samples, HugeSerialWidthIsAMalformedCode) {
    const QString design = path("serial.ald");
    ASSERT_TRUE(QFile::copy(path("주소용-기본.ald"), design));
    QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = db::Database::Open(design);
        ASSERT_TRUE(db);
        // Only frames of Type 1 get the code. The tool must still exit 0 and print at least one
        // page, with the code shown as its text.
        ASSERT_TRUE(
            db->Execute(QStringLiteral("UPDATE LabelDesign SET Cont = '{$1,,1,,1,2000000000}' "
                                       "WHERE Type = 1"))
                .ok());
    }
    const QString pdf = dir.filePath(QStringLiteral("serial.pdf"));
    const ToolRun r = tavloPrint({QStringLiteral("-o"), pdf, QStringLiteral("-y"), design});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_GE(PdfPageCount(pdf), 1);
}

}  // namespace
