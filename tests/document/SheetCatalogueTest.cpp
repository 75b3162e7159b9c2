/*
 * Tests SheetCatalogue, the sheet preview and the shipped templates in a TempProgramFolder, which
 * holds the preset databases. addPreset adds one preset row through bound parameters. The tests
 * check category order and literal category matching, and that every shipped preset fits its page.
 * They cover adding, refusing and deleting user sheets, and the landscape swap in MakeSheet. They
 * also check start-cell hit testing and drawing, CellsOnPage limits for damaged sheets, and that
 * template fields name columns of their lists.
 */
#include "DesignFile.h"
#include "Messages.h"
#include "SheetCatalogue.h"
#include "SheetPreview.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace db;

namespace {

// Inserts a preset of 2×8 cells of 100×33.9 on a 210×297 page, with order 99999, into LabelPset0.
// name, kind and type are bound to the ? marks, so quotes in them are stored as plain text.
void addPreset(const QString& path, const QString& name, const QString& kind, int type = 0) {
    auto db = Database::Open(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(
        db->Execute(
              QStringLiteral(
                  "INSERT INTO LabelPset0 (Name, Desc, Kind, direct, Type, PageWidth, PageHeight, "
                  "TopMargin, LeftMargin, Width, Height, VPitch, HPitch, Cols, Rows, Shape, "
                  "[order]) "
                  "VALUES (?, 'test', ?, 0, ?, 210, 297, 15, 5, 100, 33.9, 0, 0, 2, 8, 0, 99999)"),
              {name, kind, type})
            .ok());
}

}  // namespace

TEST(SheetCatalogue, CategoriesInOrder) {
    TempProgramFolder pf;
    const ProgramEnvironment env = pf.environment();
    // The kind holds quotes and SQL text, so choosing its category must match it literally.
    addPreset(env.WlMdbPath(), QStringLiteral("Q-1"), QStringLiteral("가나'다\" OR 1=1 --"));
    SheetCatalogue c(env);
    ASSERT_TRUE(c.Open().isEmpty());
    const QStringList cats = c.Categories();
    ASSERT_GE(cats.size(), 8);
    EXPECT_EQ(cats.first(), QStringLiteral("코드별로 전체 나열"));
    EXPECT_EQ(cats.last(), QStringLiteral("사용자정의"));
    // The kinds between the first and last entries must already be sorted; std::sort on QString
    // compares UTF-16 code units.
    QStringList kinds = cats.mid(1, cats.size() - 2);
    QStringList sorted = kinds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(kinds, sorted);
    EXPECT_TRUE(kinds.contains(QStringLiteral("미디어라벨")));

    // A category with quotes in its text selects exactly its own sheets.
    const int quoted = int(cats.indexOf(QStringLiteral("가나'다\" OR 1=1 --")));
    ASSERT_GT(quoted, 0);
    const auto presets = c.Presets(quoted);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].Name, QStringLiteral("Q-1"));
    EXPECT_GT(c.Presets(0).size(), 150u);

    // Without user.mdb the user category is not offered.
    QFile::remove(env.UserMdbPath());
    SheetCatalogue noUser(env);
    EXPECT_EQ(noUser.Open(), env.UserMdbPath());
    EXPECT_NE(noUser.Categories().last(), QStringLiteral("사용자정의"));
}

TEST(SheetCatalogue, EveryShippedPresetIsPhysicallySane) {
    TempProgramFolder pf;
    SheetCatalogue c(pf.environment());
    ASSERT_TRUE(c.Open().isEmpty());
    const auto all = c.Presets(0);
    EXPECT_GE(all.size(), 150u);
    QSet<QString> names;
    int cd = 0, continuous = 0, shaped = 0;
    for (const SheetPreset& p : all) {
        SCOPED_TRACE(p.Name.toStdString());
        EXPECT_FALSE(names.contains(p.Name));
        names.insert(p.Name);
        EXPECT_GT(p.Width, 0);
        EXPECT_GT(p.Height, 0);
        EXPECT_GE(p.Cols * p.Rows, 1);
        EXPECT_GE(p.HPitch, 0);  // no overlaps
        EXPECT_GE(p.VPitch, 0);
        EXPECT_GE(p.LeftMargin, 0);
        EXPECT_GE(p.TopMargin, 0);
        // Columns must fit across the page: margin, plus Cols widths, plus Cols−1 gaps, with 0.06
        // slack. For example, 5 + 2×100 + 1×0 = 205 ≤ 210.
        EXPECT_LE(p.LeftMargin + p.Cols * p.Width + (p.Cols - 1) * p.HPitch, p.PageWidth + 0.06);
        // When Shape is 2, rows are measured with Width instead of Height.
        EXPECT_LE(
            p.TopMargin + p.Rows * (p.Shape == 2 ? p.Width : p.Height) + (p.Rows - 1) * p.VPitch,
            p.PageHeight + 0.06);
        EXPECT_FALSE(p.Kind.isEmpty());
        if (p.Kind == QStringLiteral("미디어라벨")) {
            ++cd;
            EXPECT_TRUE(p.Name.contains(QStringLiteral("CD")));
        }
        if (p.Type == 1) ++continuous;
        // Presets of types 5, 7 and 8 must each have shapes in the catalogue, and exactly three
        // shipped presets use these types.
        if (p.Type == 5 || p.Type == 7 || p.Type == 8) {
            ++shaped;
            EXPECT_FALSE(c.Shapes(p.Name).empty());
        }
    }
    EXPECT_GE(cd, 5);
    EXPECT_GE(continuous, 5);
    EXPECT_EQ(shaped, 3);
}

TEST(SheetCatalogue, UserSheetsAddRefuseAndDelete) {
    TempProgramFolder pf;
    SheetCatalogue c(pf.environment());
    ASSERT_TRUE(c.Open().isEmpty());
    SheetCatalogue::NewSheet s;
    s.values = {QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("10"),
                QStringLiteral("5"),   QStringLiteral("2"),   QStringLiteral("5"),
                QStringLiteral("95"),  QStringLiteral("50"),  QStringLiteral("2"),
                QStringLiteral("10")};
    // values[4] holds Cols and values[9] HPitch, as the checks below show. With no name set,
    // AddUserSheet returns 5086.
    EXPECT_EQ(c.AddUserSheet(s), 5086);
    s.name = QStringLiteral("우리 회사 '봉투'");
    // 0 means the sheet was added; the same name again gives 5087.
    EXPECT_EQ(c.AddUserSheet(s), 0);
    EXPECT_EQ(c.AddUserSheet(s), 5087);
    SheetCatalogue::NewSheet bad = s;
    bad.name = QStringLiteral("틀린 값");
    // A non-numeric column count gives 5088 and adds nothing, so only one user sheet exists.
    bad.values[4] = QStringLiteral("두");
    EXPECT_EQ(c.AddUserSheet(bad), 5088);

    const auto user = c.Presets(int(c.Categories().size()) - 1);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].Name, s.name);
    EXPECT_EQ(user[0].Cols, 2);
    EXPECT_FLOAT_EQ(user[0].HPitch, 10);
    EXPECT_EQ(SheetCatalogue::ListText(user[0]), s.name);

    // A shipped preset, the first of the full list, cannot be deleted; only the user sheet can.
    EXPECT_EQ(c.DeleteSheet(c.Presets(0).front()), SheetCatalogue::DeleteResult::NotUserSheet);
    EXPECT_EQ(c.DeleteSheet(user[0]), SheetCatalogue::DeleteResult::Deleted);
    EXPECT_TRUE(c.Presets(int(c.Categories().size()) - 1).empty());
}

TEST(SheetCatalogue, LandscapeTurnsTheSheet) {
    TempProgramFolder pf;
    SheetCatalogue c(pf.environment());
    c.Open();
    SheetPreset p;
    p.Name = QStringLiteral("T");
    p.PageWidth = 210, p.PageHeight = 297, p.LeftMargin = 5, p.TopMargin = 15;
    p.Cols = 2, p.Rows = 8, p.Width = 100, p.Height = 33.9f, p.HPitch = 1, p.VPitch = 2;
    // Landscape swaps Cols with Rows, Width with Height, the page sides, the margins and the
    // pitches. The 2×8 cells of 100×33.9 become 8×2 of 33.9×100; LeftMargin takes TopMargin's 15,
    // and HPitch takes VPitch's 2.
    const SheetSettings s = c.MakeSheet(p, true);
    EXPECT_TRUE(s.방향);
    EXPECT_EQ(s.Cols, 8);
    EXPECT_EQ(s.Rows, 2);
    EXPECT_FLOAT_EQ(s.Width, 33.9f);
    EXPECT_FLOAT_EQ(s.Height, 100);
    EXPECT_FLOAT_EQ(s.PageWidth, 297);
    EXPECT_FLOAT_EQ(s.LeftMargin, 15);
    EXPECT_FLOAT_EQ(s.HPitch, 2);
    EXPECT_FLOAT_EQ(s.VPitch, 1);
}

TEST(SheetPreview, StartCellFromAClick) {
    SheetSettings s;
    s.PageWidth = 210, s.PageHeight = 297, s.LeftMargin = 10, s.TopMargin = 10;
    s.Cols = 3, s.Rows = 7, s.Width = 60, s.Height = 38, s.HPitch = 5, s.VPitch = 2;
    const QSizeF box(3000, 4200);  // twips
    // The scale and origin the preview uses, to find the third cell of the second row.
    const double f = std::min((box.width() - 15) / 210, (box.height() - 15) / 297);
    const double x0 = std::lround((box.width() - 15 - 210 * f) / 2),
                 y0 = std::lround((box.height() - 15 - 297 * f) / 2);
    // A point in the third column (margin 10 + 2 steps of 65 + half of 60) and the second row (10
    // + 40 + half of 38). Numbering runs across rows, so this is 3 + 3 = 6.
    const double cx = x0 + (10 + 2 * 65 + 30) * f, cy = y0 + (10 + 40 + 19) * f;
    EXPECT_EQ(StartCellFromClick(s, box, cx, cy, false), 6);
    // With true, numbering runs down the columns: 2 full columns of 7, plus row 2, gives 16.
    EXPECT_EQ(StartCellFromClick(s, box, cx, cy, true), 16);
    EXPECT_EQ(StartCellFromClick(s, box, 4, 5, false), 1);              // outside the page
    EXPECT_EQ(StartCellFromClick(s, box, cx, y0 + 296 * f, false), 1);  // below the last row
    // With y 0, a positive x is taken as the cell number itself, and a negative one falls back to
    // 1.
    EXPECT_EQ(StartCellFromClick(s, box, 9, 0, false), 9);              // no click: given directly
    EXPECT_EQ(StartCellFromClick(s, box, -3, 0, false), 1);

    // The drawing: cells before the start cell dotted, the count written in blue.
    QImage img(200, 280, QImage::Format_RGB32);
    img.fill(Qt::lightGray);
    QPainter p(&img);
    SheetPreviewInput in;
    in.boxTwips = QSizeF(200 * 15, 280 * 15);
    in.clickX = 5;
    // clickX 5 with no click position picks cell 5. DrawSheetPreview returns it and stores it in
    // s.StartCell.
    EXPECT_EQ(DrawSheetPreview(p, s, in), 5);
    p.end();
    EXPECT_EQ(s.StartCell, 5);
    if (qEnvironmentVariableIsSet("TAVLO_SHOTS"))
        img.save(qEnvironmentVariable("TAVLO_SHOTS") + QStringLiteral("/sheet-preview.png"));
    // Counts pure blue pixels, the colour of the count text; the middle pixel must be white.
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0, 0, 255)) ++blue;
    EXPECT_GT(blue, 100);
    EXPECT_EQ(img.pixelColor(100, 140), QColor(Qt::white));
}

TEST(Templates, ShippedTemplatesOpenWithTheirLists) {
    TempProgramFolder pf;
    SheetCatalogue c(pf.environment());
    c.Open();
    const QStringList address = c.Templates(3), barcode = c.Templates(4);
    EXPECT_GE(address.size(), 3);
    EXPECT_GE(barcode.size(), 2);
    for (const QString& f : address + barcode) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(f.endsWith(QStringLiteral(".ald")));
        LabelDocument doc;
        ASSERT_TRUE(DesignFile::Read(c.TemplatePath(f), false, doc).ok());
        EXPECT_GE(doc.Frames.size(), 3u);
        EXPECT_TRUE(doc.DataUsed);
        // Every field the design names is a column of its list.
        auto list = Database::Open(pf.file(QStringLiteral("Template/") + doc.DataDBPath));
        ASSERT_TRUE(list);
        auto def = list->GetTableDef(QStringLiteral("DATA1"));
        ASSERT_TRUE(def);
        EXPECT_GE(
            list->QueryValue(QStringLiteral("SELECT count(*) FROM DATA1 WHERE wlPrnSel = TRUE"))
                .toInt(),
            5);
        // Each {# marker runs to the next }. For example, {#ab} at 0 has its } at 4, giving mid(2,
        // 2) = ab.
        for (const FrameRecord& fr : doc.Frames)
            for (qsizetype at = fr.Cont.indexOf(QStringLiteral("{#")); at >= 0;
                 at = fr.Cont.indexOf(QStringLiteral("{#"), at + 2)) {
                const QString name =
                    fr.Cont.mid(at + 2, fr.Cont.indexOf(QLatin1Char('}'), at) - at - 2);
                EXPECT_NE(def->field(name), nullptr) << name.toStdString();
            }
        // Frames lie inside the label.
        const double tw = 1440.0 / 25.4;
        for (const FrameRecord& fr : doc.Frames) {
            EXPECT_LE(fr.Left + fr.Width, doc.SheetSettings.Width * tw + 1);
            EXPECT_LE(fr.Top + fr.Height, doc.SheetSettings.Height * tw + 1);
        }
    }
}

// A user sheet that could not be printed is refused as it is typed: no cells, cells off the page,
// numbers that are not finite.
TEST(SheetCatalogue, UserSheetsMustFitTheirPage) {
    TempProgramFolder pf;
    SheetCatalogue c(pf.environment());
    ASSERT_TRUE(c.Open().isEmpty());
    const QStringList good = {QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("10"),
                              QStringLiteral("5"),   QStringLiteral("2"),   QStringLiteral("5"),
                              QStringLiteral("95"),  QStringLiteral("50"),  QStringLiteral("2"),
                              QStringLiteral("10")};
    // Each pair replaces one value of an otherwise valid sheet, and every one must give 5088. For
    // example, index 4, which holds Cols, set to 0 leaves no cells.
    const std::pair<int, const char*> refused[] = {
        {4, "30000"}, {5, "30000"}, {4, "0"},    {6, "0"},
        {7, "inf"},   {0, "nan"},   {6, "1e30"}, {5, "40000"},
    };
    int n = 0;
    for (const auto& [column, value] : refused) {
        SheetCatalogue::NewSheet s;
        // Each sheet gets its own name, so a refusal cannot come from a repeated name.
        s.name = QStringLiteral("틀린 용지 %1").arg(++n);
        s.values = good;
        s.values[column] = QString::fromLatin1(value);
        EXPECT_EQ(c.AddUserSheet(s), 5088) << column << " = " << value;
    }
    EXPECT_TRUE(c.Presets(int(c.Categories().size()) - 1).empty());
}

// Only the cells that begin on the page are drawn, however many a damaged sheet asks for.
TEST(SheetPreview, CellsOnThePageBoundTheDrawing) {
    SheetSettings s;  // 3 × 7 of 64 × 38.1 mm on A4
    // The default sheet fits 3 columns and 7 rows on its page.
    EXPECT_EQ(s.CellsOnPage(true), 3);
    EXPECT_EQ(s.CellsOnPage(false), 7);
    s.Cols = 30000;
    s.Rows = 30000;
    EXPECT_EQ(s.CellsOnPage(true), 4);  // 7.48 + 3 × 66.05 < 210 < 7.48 + 4 × 66.05
    EXPECT_EQ(s.CellsOnPage(false), 8);
    // A near-zero width with no gap would put enormous numbers of cells on the page; the count is
    // held to kMaxCellsDrawn.
    s.Width = 0.0001f;
    s.HPitch = 0;
    EXPECT_LE(s.CellsOnPage(true), SheetSettings::kMaxCellsDrawn);
    s.Width = -5;
    // A negative width gives 1 column; zero rows give 0.
    EXPECT_EQ(s.CellsOnPage(true), 1);
    s.Rows = 0;
    EXPECT_EQ(s.CellsOnPage(false), 0);
    // A NaN page height gives 1 row instead of an undefined count.
    s.PageHeight = NAN;
    s.Rows = 5;
    EXPECT_EQ(s.CellsOnPage(false), 1);

    // Drawing a sheet of 30,000 × 30,000 cells ends: only what is on the page is drawn.
    SheetSettings big;
    big.Cols = 30000;
    big.Rows = 30000;
    QImage image(400, 560, QImage::Format_RGB32);
    QPainter p(&image);
    SheetPreviewInput in;
    in.boxTwips = QSizeF(400 * 15, 560 * 15);
    in.twipsPerPixel = 15;
    // Nothing is checked afterwards: the call returning at all is the result.
    DrawSheetPreview(p, big, in);
}
