/*
 * Saves and loads a label design as a database whose columns are addressed by position. Write
 * either updates an existing design file in one transaction or, for a new, unrecognised or
 * non-design file, builds the tables in a temporary file beside the target and renames it into
 * place; writeContent fills the single LabelSetting row and rewrites the frame tables. Read takes
 * the binding and sheet from the first LabelSetting row, refuses damaged geometry, then loads
 * shapes and frames row by row. Pictures travel through long-binary fields in pieces of
 * kPictureChunk bytes.
 */
#include "document/DesignFile.h"

#include "app/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>

using namespace db;

namespace DesignFile {

namespace {

// The order of these columns is part of the format, since rows are read and written by position;
// LabelDesign and LabelFrame share it, and LabelFrame adds Code after them.
void addFrameColumns(TableDef& t) {
    t.CreateField(QStringLiteral("Type"), FieldType::Integer);
    t.CreateField(QStringLiteral("Top"), FieldType::Single);
    t.CreateField(QStringLiteral("Left"), FieldType::Single);
    t.CreateField(QStringLiteral("Width"), FieldType::Single);
    t.CreateField(QStringLiteral("Height"), FieldType::Single);
    t.CreateField(QStringLiteral("ColorB"), FieldType::Long);
    t.CreateField(QStringLiteral("ColorF"), FieldType::Long);
    t.CreateField(QStringLiteral("Cont"), FieldType::Memo);
    t.CreateField(QStringLiteral("Pic"), FieldType::LongBinary);
    t.CreateField(QStringLiteral("Tag"), FieldType::Integer);
    t.CreateField(QStringLiteral("Tag2"), FieldType::Single);
    t.CreateField(QStringLiteral("Tag3"), FieldType::Single);
    t.CreateField(QStringLiteral("Tag4"), FieldType::Single);
    t.CreateField(QStringLiteral("Selected"), FieldType::Boolean);
}

// A Null field reads as 0; toShort does the same and keeps 16 bits, so 70000 becomes 4464.
float toFloat(const QVariant& v) {
    return v.isValid() ? v.toFloat() : 0.0f;
}
qint16 toShort(const QVariant& v) {
    return v.isValid() ? qint16(v.toInt()) : qint16(0);
}

// The first stored geometry column of a frame that is not a usable number (not finite, or
// farther than any sheet reaches); empty when the frame is sound.
QString damagedFrameValue(const FrameRecord& f) {
    // The longest sheet length in twips: 1440 twips per inch and 25.4 mm per inch, so each
    // millimetre is about 56.7 twips.
    const double limitTwips = SheetSettings::kMaxLengthMm * 1440.0 / 25.4;
    const std::pair<float, const char*> lengths[] = {
        {f.Top, "Top"}, {f.Left, "Left"}, {f.Width, "Width"}, {f.Height, "Height"}};
    for (const auto& [value, column] : lengths)
        if (!std::isfinite(value) || std::abs(value) > limitTwips)
            return QString::fromLatin1(column);
    // Tag2 and Tag3 are only checked for being finite, with no range limit.
    if (!std::isfinite(f.Tag2)) return QStringLiteral("Tag2");
    if (!std::isfinite(f.Tag3)) return QStringLiteral("Tag3");
    return {};
}

DbError addFrameRow(Recordset& rs, const FrameRecord& f, const QString* code) {
    using namespace FrameColumn;
    if (DbError e = rs.AddNew()) return e;
    // A value that a column cannot take is left out; the row is still written.
    rs.SetValue(Type, f.Type);
    rs.SetValue(Top, f.Top);
    rs.SetValue(Left, f.Left);
    rs.SetValue(Width, f.Width);
    rs.SetValue(Height, f.Height);
    rs.SetValue(ColorB, f.ColorB);
    rs.SetValue(ColorF, f.ColorF);
    // A null Cont is stored as an empty, non-null string, so the memo column receives text.
    rs.SetValue(Cont, f.Cont.isNull() ? QString(QLatin1String("")) : f.Cont);
    StorePictureInField(rs, Pic, f.Pic);
    rs.SetValue(Tag, f.Tag);
    rs.SetValue(Tag2, f.Tag2);
    rs.SetValue(Tag3, f.Tag3);
    // Only LabelFrame rows carry the sheet name in Code; LabelDesign rows are written with a null
    // code pointer.
    if (code) rs.SetValue(Code, *code);
    return rs.Update();
}

DbError writeFrames(Database& db, const QString& table, const std::vector<FrameRecord>& frames,
                    const QString* code) {
    if (!db.HasTable(table)) {
        // Older files may lack the table; create it rather than drop the frames.
        if (DbError e = db.AppendTableDef(
                table == QLatin1String("LabelFrame") ? LabelFrameTable() : LabelDesignTable()))
            return e;
    }
    // All existing rows are deleted and the current frames reinserted, so the table ends up
    // matching frames; inside the caller's transaction a later failure rolls back the delete as
    // well.
    if (DbError e = db.Execute(QStringLiteral("DELETE FROM [%1]").arg(table))) return e;
    DbError e;
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), dbOpenDynaset, 0, &e);
    if (!rs) return e;
    for (const FrameRecord& f : frames) {
        // Frames marked deleted are dropped here, so they are gone from the file after the save.
        if (f.IsDeleted()) continue;
        // The first failing row stops the write and its error is returned to the caller, which
        // rolls back.
        if (DbError w = addFrameRow(*rs, f, code)) return w;
    }
    return {};
}

DbError writeContent(Database& db, const LabelDocument& doc) {
    DbError e;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM LabelSetting"), dbOpenDynaset, 0, &e);
    if (!rs) return e;
    // LabelSetting holds one row: it is edited when present and added when the table is empty, as
    // in a freshly created file.
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        e = rs->Edit();
    } else {
        e = rs->AddNew();
    }
    if (e) return e;
    const SheetSettings& s = doc.SheetSettings;
    // Each value on its own: one that the column cannot hold is skipped, the rest are written.
    rs->SetValue(0, s.이름);
    rs->SetValue(1, s.방향);
    rs->SetValue(2, s.형식);
    rs->SetValue(3, s.PageWidth);
    rs->SetValue(4, s.PageHeight);
    rs->SetValue(5, s.LeftMargin);
    rs->SetValue(6, s.TopMargin);
    rs->SetValue(7, s.Cols);
    rs->SetValue(8, s.Rows);
    rs->SetValue(9, s.Width);
    rs->SetValue(10, s.Height);
    rs->SetValue(11, s.HPitch);
    rs->SetValue(12, s.VPitch);
    rs->SetValue(13, s.Shape);
    rs->SetValue(14, s.EWidth);
    rs->SetValue(15, s.EHeight);
    rs->SetValue(16, doc.DataUsed);
    rs->SetValue(17, doc.DataDBPath);
    rs->SetValue(18, doc.DataTblName);
    // Without a background picture column 19 is not touched at all, so an edited row keeps
    // whatever it held.
    if (!doc.BackgroundPicture.isNull()) StorePictureInField(*rs, 19, doc.BackgroundPicture);
    rs->SetValue(20, doc.DBConnectStr);
    rs->SetValue(21, doc.DataFilter);
    rs->SetValue(22, doc.DBType);
    // Column 23 exists only in 24-column files; a 23-column file is written without the lock.
    if (rs->FieldCount() == kSettingColumns) rs->SetValue(23, doc.DesignLocked);
    if (DbError u = rs->Update()) return u;
    rs->Close();

    // Shapes are written only for sheets that have them, each row tagged with the sheet's 이름 as
    // its Code.
    if (s.HasShapes()) {
        const QString code = s.이름;
        if (DbError w = writeFrames(db, QStringLiteral("LabelFrame"), doc.SheetShapes, &code))
            return w;
    }
    return writeFrames(db, QStringLiteral("LabelDesign"), doc.Frames, nullptr);
}

DbError createTables(Database& db, bool withShapes) {
    if (DbError e = db.AppendTableDef(LabelSettingTable())) return e;
    // LabelFrame is created only when the sheet has shapes, so the file's set of tables follows
    // the sheet.
    if (withShapes)
        if (DbError e = db.AppendTableDef(LabelFrameTable())) return e;
    return db.AppendTableDef(LabelDesignTable());
}

// Flushes the folder itself so the rename done in writeFresh is recorded on disk; a folder that
// cannot be opened is passed over silently.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The folder of `path` takes no new file: said as such, not as a file that cannot be read.
DbError cannotWrite(const QString& path) {
    DbError e = DbError::make(kCannotOpenFile, path);
    e.description = wlGetText(4452, path);
    return e;
}

// Builds the design in a new file beside `path` and renames it over `path`.
DbError writeFresh(const LabelDocument& doc, const QString& path) {
    const QFileInfo fi(path);
    QString tmpName;
    {
        // QTemporaryFile replaces XXXXXX with a unique suffix and the leading dot hides the file;
        // keeping it in the target's folder lets the final rename work within one filesystem, and
        // opening it tests that the folder accepts new files.
        QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                             QStringLiteral(".XXXXXX"));
        if (!probe.open()) return cannotWrite(path);
        tmpName = probe.fileName();
    }  // removed again: the engine creates the file itself
    QFile::remove(tmpName);
    DbError e;
    {
        auto db = Database::Create(tmpName, kLangGeneral, 0, &e);
        if (!db) {
            QFile::remove(tmpName);
            return e;
        }
        // Tables and content go in one transaction; on any error it is rolled back and the
        // half-built file is removed below.
        e = db->BeginTrans();
        if (!e) e = createTables(*db, doc.SheetSettings.HasShapes());
        if (!e) e = writeContent(*db, doc);
        if (!e)
            e = db->CommitTrans();
        else
            db->Rollback();
        db->Close();
    }
    // rename replaces path in one step, so readers see either the old file or the complete new
    // one.
    if (!e && std::rename(QFile::encodeName(tmpName).constData(),
                          QFile::encodeName(path).constData()) != 0)
        e = cannotWrite(path);
    if (e) {
        QFile::remove(tmpName);
        // Any journal file left beside the temporary database is removed with it.
        QFile::remove(tmpName + QStringLiteral("-journal"));
        return e;
    }
    syncFolder(fi.absolutePath());
    return {};
}

}  // namespace

FrameRecord ReadFrameRow(const Recordset& rs) {
    using namespace FrameColumn;
    FrameRecord f;
    f.Type = toShort(rs.Value(Type));
    f.Top = toFloat(rs.Value(Top));
    f.Left = toFloat(rs.Value(Left));
    f.Width = toFloat(rs.Value(Width));
    f.Height = toFloat(rs.Value(Height));
    f.ColorB = rs.Value(ColorB).toInt();
    f.ColorF = rs.Value(ColorF).toInt();
    f.Cont = rs.Value(Cont).toString();
    f.Pic = LoadPictureFromField(rs, Pic);
    f.Tag = toShort(rs.Value(Tag));
    f.Tag2 = toFloat(rs.Value(Tag2));
    f.Tag3 = toFloat(rs.Value(Tag3));
    return f;
}

TableDef LabelSettingTable() {
    TableDef t(QStringLiteral("LabelSetting"));
    t.CreateField(QStringLiteral("이름"), FieldType::Text, 50);
    t.CreateField(QStringLiteral("방향"), FieldType::Boolean);
    t.CreateField(QStringLiteral("형식"), FieldType::Integer);
    for (const char* n : {"PageWidth", "PageHeight", "LeftMargin", "TopMargin"})
        t.CreateField(QLatin1String(n), FieldType::Single);
    t.CreateField(QStringLiteral("Cols"), FieldType::Integer);
    t.CreateField(QStringLiteral("Rows"), FieldType::Integer);
    for (const char* n : {"Width", "Height", "HPitch", "VPitch"})
        t.CreateField(QLatin1String(n), FieldType::Single);
    t.CreateField(QStringLiteral("Shape"), FieldType::Integer);
    t.CreateField(QStringLiteral("EWidth"), FieldType::Single);
    t.CreateField(QStringLiteral("EHeight"), FieldType::Single);
    t.CreateField(QStringLiteral("DataUsed"), FieldType::Boolean);
    t.CreateField(QStringLiteral("DataDBPath"), FieldType::Text, 0);
    t.CreateField(QStringLiteral("DataTblName"), FieldType::Text, 255);
    t.CreateField(QStringLiteral("BGPic"), FieldType::LongBinary);
    t.CreateField(QStringLiteral("DBConnectStr"), FieldType::Text, 0);
    t.CreateField(QStringLiteral("DataFilter"), FieldType::Text, 100);
    t.CreateField(QStringLiteral("DBType"), FieldType::Integer);
    t.CreateField(QStringLiteral("DesignLock"), FieldType::Boolean);
    return t;
}

TableDef LabelDesignTable() {
    TableDef t(QStringLiteral("LabelDesign"));
    addFrameColumns(t);
    return t;
}

TableDef LabelFrameTable() {
    TableDef t(QStringLiteral("LabelFrame"));
    addFrameColumns(t);
    t.CreateField(QStringLiteral("Code"), FieldType::Text, 50);
    return t;
}

DbError Write(const LabelDocument& doc, const QString& path) {
    // An empty path is refused as not found before any file is touched.
    if (path.isEmpty()) return DbError::make(kFileNotFound, path);
    if (!QFileInfo::exists(path)) return writeFresh(doc, path);
    DbError e;
    auto db = Database::Open(path, false, false, {}, &e);
    if (!db) {
        // Not a database at all: the user chose to replace it.
        if (e.number == kUnrecognisedFormat) return writeFresh(doc, path);
        return e;
    }
    // A database without LabelSetting is not a design: it is closed and replaced by a fresh file.
    if (!db->HasTable(QStringLiteral("LabelSetting"))) {
        db->Close();
        return writeFresh(doc, path);
    }
    // Read-only files are refused before any transaction starts.
    if (db->IsReadOnly()) return DbError::make(kReadOnly);
    if (DbError b = db->BeginTrans()) return b;
    e = writeContent(*db, doc);
    if (!e)
        e = db->CommitTrans();
    else
        db->Rollback();
    db->Close();
    return e;
}

DbError Read(const QString& path, bool designOnly, LabelDocument& out) {
    DbError e;
    auto db = Database::Open(path, false, false, {}, &e);
    if (!db) return e;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM LabelSetting"), dbOpenDynaset, 0, &e);
    if (!rs) return e;
    if (DbError m = rs->MoveFirst()) return m;

    // Everything is built into a local document and moved into out only at the end, so any early
    // return leaves out unchanged.
    LabelDocument doc;
    if (!designOnly) {
        // Binding columns in the order DataUsed, DataDBPath, DBConnectStr, DataTblName,
        // DataFilter, DBType, matching the assignments below; any read error here ends the whole
        // read.
        const int cols[] = {16, 17, 20, 18, 21, 22};
        QVariant v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = rs->Value(cols[i], &e);
            if (e) return e;
        }
        doc.DataUsed = v[0].toBool();
        doc.DataDBPath = v[1].toString();
        doc.DBConnectStr = v[2].toString();
        doc.DataTblName = v[3].toString();
        doc.DataFilter = v[4].toString();
        doc.DBType = toShort(v[5]);
    } else {
        // With designOnly the binding fields stay at their defaults and the design is marked
        // unbound.
        doc.DataUsed = false;
    }

    // From here on a failing read leaves the value at its default.
    SheetSettings& s = doc.SheetSettings;
    DbError e0, e1, e2;
    const QVariant name = rs->Value(0, &e0), land = rs->Value(1, &e1), kind = rs->Value(2, &e2);
    // If any of the first three columns fails to read, all three fall back together to empty,
    // false and 0.
    if (e0 || e1 || e2) {
        s.이름.clear();
        s.방향 = false;
        s.형식 = 0;
    } else {
        s.이름 = name.toString();
        s.방향 = land.toBool();
        s.형식 = toShort(kind);
    }
    s.PageWidth = toFloat(rs->Value(3));
    s.PageHeight = toFloat(rs->Value(4));
    s.LeftMargin = toFloat(rs->Value(5));
    s.TopMargin = toFloat(rs->Value(6));
    // Read at 64 bits so an out-of-range count is refused instead of wrapping: 40000 fails, while
    // 32767 fits qint16.
    const qint64 cols = rs->Value(7).toLongLong(), rows = rs->Value(8).toLongLong();
    if (cols < -32768 || cols > 32767)
        return DbError::make(kWrongValueType, QStringLiteral("LabelSetting.Cols"));
    if (rows < -32768 || rows > 32767)
        return DbError::make(kWrongValueType, QStringLiteral("LabelSetting.Rows"));
    s.Cols = qint16(cols);
    s.Rows = qint16(rows);
    s.Width = toFloat(rs->Value(9));
    s.Height = toFloat(rs->Value(10));
    s.HPitch = toFloat(rs->Value(11));
    s.VPitch = toFloat(rs->Value(12));
    s.Shape = toShort(rs->Value(13));
    s.EWidth = toFloat(rs->Value(14));
    s.EHeight = toFloat(rs->Value(15));
    // StartCell is not stored in the file and is reset to 1 on every load.
    s.StartCell = 1;
    // Geometry becomes pixels and loop counts: a damaged number refuses the file.
    if (const QString damaged = s.DamagedValue(); !damaged.isEmpty())
        return DbError::make(kWrongValueType, QStringLiteral("LabelSetting.") + damaged);
    doc.BackgroundPicture = LoadPictureFromField(*rs, 19);
    // A 23-column file has no DesignLock column and loads unlocked.
    doc.DesignLocked = rs->FieldCount() == kSettingColumns ? rs->Value(23).toBool() : false;
    rs->Close();

    if (s.HasShapes()) {
        // When LabelFrame cannot be opened the sheet just has no shapes and the read goes on.
        if (auto shapes = db->OpenRecordset(QStringLiteral("SELECT * FROM LabelFrame"))) {
            // MoveFirst is only tried when rows exist, and its failure ends the loop before any
            // row is read.
            for (bool more = shapes->RecordCount() > 0 && shapes->MoveFirst().ok();
                 more && !shapes->Eof(); shapes->MoveNext()) {
                doc.SheetShapes.push_back(ReadFrameRow(*shapes));
                // Each row is checked as soon as it is read; the first damaged one refuses the
                // whole file.
                if (const QString damaged = damagedFrameValue(doc.SheetShapes.back());
                    !damaged.isEmpty())
                    return DbError::make(kWrongValueType, QStringLiteral("LabelFrame.") + damaged);
            }
        }
    }
    if (auto frames = db->OpenRecordset(QStringLiteral("SELECT * FROM LabelDesign"))) {
        for (bool more = frames->RecordCount() > 0 && frames->MoveFirst().ok();
             more && !frames->Eof(); frames->MoveNext()) {
            // Frames beyond kMaxFrames are dropped without an error.
            if (int(doc.Frames.size()) >= LabelDocument::kMaxFrames) break;
            doc.Frames.push_back(ReadFrameRow(*frames));
            if (const QString damaged = damagedFrameValue(doc.Frames.back()); !damaged.isEmpty())
                return DbError::make(kWrongValueType, QStringLiteral("LabelDesign.") + damaged);
        }
    }
    db->Close();
    out = std::move(doc);
    return {};
}

int StorePictureInField(Recordset& rs, int field, const Picture& picture, DbError* error) {
    if (error) *error = {};
    if (picture.isNull()) return 0;
    const QByteArray& bytes = picture.bytes();
    int pieces = 0;
    // A 70000-byte picture goes in as pieces of 32768, 32768 and 4464 bytes, returning 3; on
    // failure the count written so far is returned and the error is stored when error is given.
    for (qsizetype at = 0; at < bytes.size(); at += kPictureChunk) {
        if (DbError e = rs.AppendChunk(field, bytes.mid(at, kPictureChunk))) {
            if (error) *error = e;
            return pieces;
        }
        ++pieces;
    }
    return pieces;
}

Picture LoadPictureFromField(const Recordset& rs, int field) {
    DbError e;
    const qint64 size = rs.FieldSize(field, &e);
    // An error from FieldSize or an empty field yields a null Picture.
    if (e || size <= 0) return {};
    QByteArray bytes;
    bytes.reserve(size);
    // Each call asks for up to kPictureChunk bytes from offset at; an empty or failing piece
    // discards everything read so far instead of returning a truncated picture.
    for (qint64 at = 0; at < size; at += kPictureChunk) {
        const QByteArray piece = rs.GetChunk(field, at, kPictureChunk, &e);
        if (e || piece.isEmpty()) return {};
        bytes += piece;
    }
    return Picture(bytes);
}

}  // namespace DesignFile
