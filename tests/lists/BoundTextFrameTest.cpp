// The bound list fills the field references of text frames in a print or preview pass.

#include "ListFixtures.h"
#include "RenderFixtures.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "render/FramePainter.h"
#include "render/KoreanFonts.h"
#include "render/RenderState.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QImage paint(const QString& markup, const RenderState& state, const FieldReader& fields) {
    static const bool fonts = (InstallKoreanFontSubstitutes(), true);
    Q_UNUSED(fonts);
    const SheetSettings sheet;
    QImage img = Surface(260, 60);
    QPainter p(&img);
    PaintFrame(p, Text(markup, 0, 0, 3000, 600), PaintContext{state, sheet, fields}, 0, 0);
    return img;
}

}  // namespace

TEST(BoundTextFrame, MergeModeShowsTheCurrentRecordsValue) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("주소록.adb"));
    WriteList(file, {QStringLiteral("이름"), QStringLiteral("주소1")},
              {{QStringLiteral("김일"), QStringLiteral("서울")},
               {QStringLiteral("이이"), QStringLiteral("부산")},
               {QStringLiteral("박삼"), QStringLiteral("대구")}},
              {false, true, true});
    LabelDocument doc;
    ListBinding binding(doc);
    ASSERT_TRUE(binding.Connect(file, 0).ok());
    const FieldReader fields(&binding);
    const FieldReader none;
    const QString style = QStringLiteral("0{&굴림,12,bius,0}");
    RenderState pass = RenderState::ForScreen();
    pass.MergeMode = true;

    // Opened on the first selected record.
    const QImage merged = paint(style + QStringLiteral("{#이름} {#주소1}"), pass, fields);
    KeepPng(merged, QStringLiteral("lists_merged_record"));
    EXPECT_FALSE(InkBounds(merged).isNull());
    EXPECT_NE(merged, paint(style + QStringLiteral("이름 주소1"), pass, none));
    EXPECT_EQ(merged, paint(style + QStringLiteral("이이 부산"), pass, none));
    // The painters follow the shared recordset.
    binding.ListRecordset()->MoveNext();
    EXPECT_EQ(paint(style + QStringLiteral("{#이름} {#주소1}"), pass, fields),
              paint(style + QStringLiteral("박삼 대구"), pass, none));
    // Outside a pass the editor shows the field names.
    EXPECT_EQ(paint(style + QStringLiteral("{#이름}"), RenderState::ForScreen(), fields),
              paint(style + QStringLiteral("이름"), RenderState::ForScreen(), none));
    // A field the list lacks leaves its place empty.
    EXPECT_TRUE(InkBounds(paint(style + QStringLiteral("{#직위}"), pass, fields)).isNull());
}
