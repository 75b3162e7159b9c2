/*
 * Checks the design file format. DesignFile::Write stores a LabelDocument as a database with
 * LabelSetting, LabelDesign and, when there are sheet shapes, LabelFrame tables, and
 * DesignFile::Read fills a LabelDocument back from it. The tests cover a full round trip, the
 * exact column lists, pictures split into 32768-byte pieces, an older file without the DesignLock
 * column, an unwritable folder and several broken files. columns lists each field of a table as
 * name, numeric type and size.
 */
#include "DesignFixtures.h"
#include "app/Messages.h"
#include "document/DesignFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace db;

namespace {

QStringList columns(const QString& path, const QString& table) {
    auto db = Database::Open(path);
    auto def = db->GetTableDef(table);
    QStringList out;
    // A missing table gives an empty list rather than a failure.
    if (def)
        for (auto& f : def->fields)
            out << QStringLiteral("%1:%2:%3").arg(f.name).arg(int(f.type)).arg(f.size);
    return out;
}

}  // namespace

TEST(DesignFile, RoundTripKeepsEveryStoredField) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("전체.ald"));
    const LabelDocument saved = FullDesign();
    ASSERT_TRUE(DesignFile::Write(saved, path).ok());

    LabelDocument back;
    // Passing false as the second argument reads the binding as well as the design.
    ASSERT_TRUE(DesignFile::Read(path, false, back).ok());
    const SheetSettings &a = saved.SheetSettings, &b = back.SheetSettings;
    EXPECT_EQ(b.이름, a.이름);
    EXPECT_EQ(b.방향, a.방향);
    EXPECT_EQ(b.형식, a.형식);
    for (auto m : {&SheetSettings::PageWidth, &SheetSettings::PageHeight,
                   &SheetSettings::LeftMargin, &SheetSettings::TopMargin, &SheetSettings::Width,
                   &SheetSettings::Height, &SheetSettings::HPitch, &SheetSettings::VPitch,
                   &SheetSettings::EWidth, &SheetSettings::EHeight})
        EXPECT_EQ(b.*m, a.*m);
    EXPECT_EQ(b.Cols, a.Cols);
    EXPECT_EQ(b.Rows, a.Rows);
    EXPECT_EQ(b.Shape, a.Shape);
    // StartCell and DBConnectStr are compared with fixed values, 1 and empty, rather than with the
    // saved document.
    EXPECT_EQ(b.StartCell, 1);
    EXPECT_EQ(back.DataUsed, true);
    EXPECT_EQ(back.DataDBPath, saved.DataDBPath);
    EXPECT_EQ(back.DataTblName, saved.DataTblName);
    EXPECT_EQ(back.DBConnectStr, QString());
    EXPECT_EQ(back.DataFilter, saved.DataFilter);
    EXPECT_TRUE(back.DesignLocked);
    EXPECT_EQ(back.BackgroundPicture, saved.BackgroundPicture);

    // The deleted frame is gone; the others keep their order and fields.
    std::vector<FrameRecord> expected;
    // Frames that report IsDeleted are not written, so the expected list drops them and keeps the
    // rest in order.
    for (const FrameRecord& f : saved.Frames)
        if (!f.IsDeleted()) expected.push_back(f);
    ASSERT_EQ(back.Frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(back.Frames[i].SameStoredFields(expected[i])) << i;
    // The last frame reads back as WMF and the second as PNG, so each picture keeps its own
    // format.
    EXPECT_EQ(back.Frames.back().Pic.format(), QStringLiteral("WMF"));
    EXPECT_EQ(back.Frames[1].Pic.format(), QStringLiteral("PNG"));
    ASSERT_EQ(back.SheetShapes.size(), 1u);
    EXPECT_TRUE(back.SheetShapes[0].SameStoredFields(saved.SheetShapes[0]));

    // Design-only leaves the list unbound.
    LabelDocument designOnly;
    // Reading with true loads the frames but leaves DataUsed false.
    ASSERT_TRUE(DesignFile::Read(path, true, designOnly).ok());
    EXPECT_FALSE(designOnly.DataUsed);
    EXPECT_EQ(designOnly.Frames.size(), expected.size());
}

TEST(DesignFile, TablesHaveTheColumnsOfTheFormat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ald"));
    ASSERT_TRUE(DesignFile::Write(FullDesign(), path).ok());
    // Entries are name, numeric FieldType and size, in column order; LabelFrame has the
    // LabelDesign columns plus Code.
    EXPECT_EQ(columns(path, QStringLiteral("LabelSetting")),
              (QStringList{"이름:10:50",         "방향:1:1",       "형식:3:2",
                           "PageWidth:6:4",      "PageHeight:6:4", "LeftMargin:6:4",
                           "TopMargin:6:4",      "Cols:3:2",       "Rows:3:2",
                           "Width:6:4",          "Height:6:4",     "HPitch:6:4",
                           "VPitch:6:4",         "Shape:3:2",      "EWidth:6:4",
                           "EHeight:6:4",        "DataUsed:1:1",   "DataDBPath:10:255",
                           "DataTblName:10:255", "BGPic:11:0",     "DBConnectStr:10:255",
                           "DataFilter:10:100",  "DBType:3:2",     "DesignLock:1:1"}));
    const QStringList frame = {"Type:3:2",   "Top:6:4",    "Left:6:4",  "Width:6:4",   "Height:6:4",
                               "ColorB:4:4", "ColorF:4:4", "Cont:12:0", "Pic:11:0",    "Tag:3:2",
                               "Tag2:6:4",   "Tag3:6:4",   "Tag4:6:4",  "Selected:1:1"};
    EXPECT_EQ(columns(path, QStringLiteral("LabelDesign")), frame);
    EXPECT_EQ(columns(path, QStringLiteral("LabelFrame")), frame + QStringList{"Code:10:50"});
    auto db = Database::Open(path);
    // The tables are listed in this order, and the single sheet shape stores the Code 모양 라벨 5.
    EXPECT_EQ(db->TableNames(), (QStringList{"LabelSetting", "LabelFrame", "LabelDesign"}));
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT Code FROM LabelFrame")).toString(),
              QStringLiteral("모양 라벨 5"));

    // Sheets without shapes get no LabelFrame table.
    LabelDocument plain;
    const QString plainPath = dir.filePath(QStringLiteral("b.ald"));
    // A default LabelDocument has no sheet shapes, so no LabelFrame table is written.
    ASSERT_TRUE(DesignFile::Write(plain, plainPath).ok());
    EXPECT_EQ(Database::Open(plainPath)->TableNames(),
              (QStringList{"LabelSetting", "LabelDesign"}));
}

TEST(DesignFile, PicturesGoInPiecesOf32768Bytes) {
    auto db = Database::CreateInMemory();
    ASSERT_TRUE(db->AppendTableDef(DesignFile::LabelDesignTable()).ok());
    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 256) & 0xff);
    const Picture picture(bytes);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM LabelDesign"));
    rs->AddNew();
    // Column 8 of LabelDesign is Pic. The 70000 bytes take three pieces, the last one 4464 bytes
    // long.
    EXPECT_EQ(DesignFile::StorePictureInField(*rs, 8, picture), 3);
    ASSERT_TRUE(rs->Update().ok());
    rs->MoveFirst();
    EXPECT_EQ(rs->GetChunk(8, 2 * 32768, 32768).size(), 4464);
    EXPECT_EQ(DesignFile::LoadPictureFromField(*rs, 8), picture);
    // An empty Picture stores no pieces. Column 13 is Selected, which holds no picture, so loading
    // from it gives a null Picture.
    EXPECT_EQ(DesignFile::StorePictureInField(*rs, 8, Picture()), 0);
    EXPECT_TRUE(DesignFile::LoadPictureFromField(*rs, 13).isNull());
}

TEST(DesignFile, OlderFileWithoutLockColumnStaysAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.ald"));
    LabelDocument doc = FullDesign();
    ASSERT_TRUE(DesignFile::Write(doc, path).ok());
    ASSERT_TRUE(Database::Open(path)
                    ->DeleteField(QStringLiteral("LabelSetting"), QStringLiteral("DesignLock"))
                    .ok());
    // Dropping DesignLock leaves the other 23 settings columns.
    EXPECT_EQ(columns(path, QStringLiteral("LabelSetting")).size(), 23);

    LabelDocument back;
    ASSERT_TRUE(DesignFile::Read(path, false, back).ok());
    EXPECT_FALSE(back.DesignLocked);
    // The document is saved again with DesignLocked set and one frame removed. The file still has
    // 23 columns, so the lock is not kept on reading, but the frame count is.
    back.DesignLocked = true;
    back.Frames.pop_back();
    ASSERT_TRUE(DesignFile::Write(back, path).ok());
    EXPECT_EQ(columns(path, QStringLiteral("LabelSetting")).size(), 23);
    LabelDocument again;
    ASSERT_TRUE(DesignFile::Read(path, false, again).ok());
    EXPECT_FALSE(again.DesignLocked);
    EXPECT_EQ(again.Frames.size(), back.Frames.size());
}

TEST(DesignFile, FolderThatTakesNoFileSaysItCannotBeWritten) {
    QTemporaryDir dir;
    // A folder that is a file takes no new file, whoever runs the test.
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(QStringLiteral("folder/new.ald"));
    // The parent path is a file, so the write must fail with a description built for this path.
    const DbError e = DesignFile::Write(LabelDocument(), path);
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.description, wlGetText(4452, path));
    EXPECT_FALSE(e.description.contains(QStringLiteral("읽을")));
}

TEST(DesignFile, BrokenFiles) {
    QTemporaryDir dir;
    LabelDocument out;
    // Settings without the binding columns.
    const QString noBinding = dir.filePath(QStringLiteral("nobinding.ald"));
    {
        auto db = Database::Create(noBinding);
        TableDef t = DesignFile::LabelSettingTable();
        // Keeping the first 16 settings columns drops DataUsed and every column after it.
        t.fields.resize(16);
        db->AppendTableDef(t);
        db->Execute(QStringLiteral("INSERT INTO LabelSetting (이름) VALUES ('x')"));
    }
    // A full read needs the dropped columns and fails with kItemNotFound; a design-only read does
    // without them.
    EXPECT_EQ(DesignFile::Read(noBinding, false, out).number, kItemNotFound);
    EXPECT_TRUE(DesignFile::Read(noBinding, true, out).ok());  // a template read needs no binding

    // No settings row, no settings table, not a database.
    const QString empty = dir.filePath(QStringLiteral("empty.ald"));
    {
        auto db = Database::Create(empty);
        db->AppendTableDef(DesignFile::LabelSettingTable());
    }
    // A settings table with no row gives kNoCurrentRecord, a database with no tables gives
    // kTableNotFound, and a plain text file gives kUnrecognisedFormat.
    EXPECT_EQ(DesignFile::Read(empty, false, out).number, kNoCurrentRecord);
    const QString noTables = dir.filePath(QStringLiteral("none.ald"));
    Database::Create(noTables);
    EXPECT_EQ(DesignFile::Read(noTables, false, out).number, kTableNotFound);
    const QString text = dir.filePath(QStringLiteral("text.ald"));
    QFile f(text);
    f.open(QIODevice::WriteOnly);
    f.write("not a design");
    f.close();
    EXPECT_EQ(DesignFile::Read(text, false, out).number, kUnrecognisedFormat);

    // A design without a frame table opens with no frames; saving it puts the table back.
    const QString noFrames = dir.filePath(QStringLiteral("noframes.ald"));
    ASSERT_TRUE(DesignFile::Write(FullDesign(), noFrames).ok());
    // Removing LabelDesign still leaves a readable design, now with no frames.
    Database::Open(noFrames)->DeleteTableDef(QStringLiteral("LabelDesign"));
    LabelDocument d;
    ASSERT_TRUE(DesignFile::Read(noFrames, false, d).ok());
    EXPECT_TRUE(d.Frames.empty());
    d.Frames = FullDesign().Frames;
    ASSERT_TRUE(DesignFile::Write(d, noFrames).ok());
    LabelDocument d2;
    ASSERT_TRUE(DesignFile::Read(noFrames, false, d2).ok());
    // Write puts LabelDesign back. One frame fewer reads back because the fixture's deleted frame
    // is skipped on writing.
    EXPECT_EQ(d2.Frames.size(), d.Frames.size() - 1);

    // Saving over a file that is not a design replaces it.
    ASSERT_TRUE(DesignFile::Write(FullDesign(), text).ok());
    EXPECT_TRUE(DesignFile::Read(text, false, out).ok());
}
