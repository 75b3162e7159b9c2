/*
 * Reads label-sheet presets from a system database and a user database, both holding the table
 * named by kTable. It turns a chosen preset into SheetSettings, taking the picture of whole-sheet
 * kinds from the system database's LabelFrame table, and reads sheet shapes from that table. It
 * also adds and deletes user sheets and lists template design files. Open must run first: it sets
 * the two database handles, and the other methods return empty results when the handle they need
 * is missing. Categories defines the index space Presets uses: a fixed first entry for every
 * system preset, then the system kinds, then the user category when its database is open.
 */
#include "SheetCatalogue.h"

#include "DesignFile.h"
#include "Messages.h"
#include "ProgramEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace db;

namespace {

const QString kTable = QStringLiteral("LabelPset") + QStringLiteral("0");

// Copies a preset from the recordset's current record by column name. user records which database
// it came from, which ListText and DeleteSheet rely on. Any non-zero 'direct' value counts as
// true.
SheetPreset readPreset(const Recordset& rs, bool user) {
    SheetPreset p;
    auto f = [&](const char* name) { return rs.Value(QLatin1String(name)); };
    p.Id = f("Id").toInt();
    p.Name = f("Name").toString();
    p.Desc = f("Desc").toString();
    p.Kind = f("Kind").toString();
    p.direct = f("direct").toDouble() != 0;
    p.Type = qint16(f("Type").toInt());
    p.PageWidth = f("PageWidth").toFloat();
    p.PageHeight = f("PageHeight").toFloat();
    p.TopMargin = f("TopMargin").toFloat();
    p.LeftMargin = f("LeftMargin").toFloat();
    p.Width = f("Width").toFloat();
    p.Height = f("Height").toFloat();
    p.VPitch = f("VPitch").toFloat();
    p.HPitch = f("HPitch").toFloat();
    p.Cols = qint16(f("Cols").toInt());
    p.Rows = qint16(f("Rows").toInt());
    p.Shape = qint16(f("Shape").toInt());
    p.userSheet = user;
    return p;
}

// A null or empty recordset gives an empty list; otherwise every record is read from the first, in
// the query's order.
std::vector<SheetPreset> readAll(Recordset* rs, bool user) {
    std::vector<SheetPreset> out;
    if (!rs || rs->RecordCount() == 0) return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out.push_back(readPreset(*rs, user));
    return out;
}

// Reads a frame by column position, 0 to 11 in FrameRecord's stored-field order, with the picture
// from column 8.
FrameRecord readShape(const Recordset& rs) {
    FrameRecord f;
    f.Type = qint16(rs.Value(0).toInt());
    f.Top = rs.Value(1).toFloat();
    f.Left = rs.Value(2).toFloat();
    f.Width = rs.Value(3).toFloat();
    f.Height = rs.Value(4).toFloat();
    f.ColorB = rs.Value(5).toInt();
    f.ColorF = rs.Value(6).toInt();
    f.Cont = rs.Value(7).toString();
    f.Pic = DesignFile::LoadPictureFromField(rs, 8);
    f.Tag = qint16(rs.Value(9).toInt());
    f.Tag2 = rs.Value(10).toFloat();
    f.Tag3 = rs.Value(11).toFloat();
    return f;
}

}  // namespace

SheetCatalogue::SheetCatalogue(const ProgramEnvironment& env) : mEnv(env) {}
SheetCatalogue::~SheetCatalogue() = default;

// Returns an empty string when both databases opened, otherwise the path that was missing or
// failed to open. The system database is tried first, and a failure there leaves the user one
// unopened. Both handles are reset first, so a repeated Open never keeps an old one.
QString SheetCatalogue::Open() {
    mSystem.reset();
    mUser.reset();
    const QString wl = mEnv.WlMdbPath();
    const QString user = mEnv.UserMdbPath();
    if (!QFileInfo(wl).isFile()) return wl;
    mSystem = Database::Open(wl, false, true);
    if (!mSystem) return wl;
    if (!QFileInfo(user).isFile()) return user;
    mUser = Database::Open(user);
    return mUser ? QString() : user;
}

// Kinds come sorted by the query, and an empty kind is skipped, so it never forms a category.
QStringList SheetCatalogue::Categories() const {
    QStringList out{wlGetText(8002)};
    if (mSystem) {
        auto rs = mSystem->OpenRecordset(QStringLiteral("SELECT DISTINCT Kind FROM ") + kTable +
                                             QStringLiteral(" ORDER BY Kind "),
                                         dbOpenForwardOnly);
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString kind = rs->Value(0).toString();
            if (!kind.isEmpty()) out << kind;
        }
    }
    if (mUser) out << wlGetText(2430);
    return out;
}

// Index 0 returns every system preset. The last index reads the user database only when it is open
// and the entry is the user category text; any other index filters the system table by that kind.
// E.g. with kinds "A" and "B" and a user database: 0 all, 1 "A", 2 "B", 3 user sheets.
std::vector<SheetPreset> SheetCatalogue::Presets(int categoryIndex) const {
    const QStringList cats = Categories();
    if (categoryIndex < 0 || categoryIndex >= cats.size()) return {};
    if (categoryIndex == 0) {
        if (!mSystem) return {};
        auto rs = mSystem->OpenRecordset(QStringLiteral("SELECT *  FROM ") + kTable +
                                         QStringLiteral("  ORDER BY [order], [name]"));
        return readAll(rs.get(), false);
    }
    const QString category = cats[categoryIndex];
    const bool user = mUser && categoryIndex == cats.size() - 1 && category == wlGetText(2430);
    Database* db = user ? mUser.get() : mSystem.get();
    if (!db) return {};
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + kTable +
                                    QStringLiteral(" WHERE kind = ? ORDER BY [order], [name]"),
                                dbOpenDynaset, 0, nullptr, {category});
    return readAll(rs.get(), user);
}

// Returns nothing when the database named by userSheet is not open or has no such id.
std::optional<SheetPreset> SheetCatalogue::Preset(qint32 id, bool userSheet) const {
    Database* db = userSheet ? mUser.get() : mSystem.get();
    if (!db) return std::nullopt;
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE id = ?"), dbOpenDynaset,
        0, nullptr, {id});
    if (!rs || rs->RecordCount() == 0) return std::nullopt;
    return readPreset(*rs, userSheet);
}

// User sheets show only their name. System names are padded to 12 characters, e.g. "A4" followed
// by ten spaces and then the description.
QString SheetCatalogue::ListText(const SheetPreset& p) {
    if (p.userSheet) return p.Name;
    // A code longer than the column keeps every character and one space before the description.
    const QString code =
        p.Name.size() < 12 ? p.Name.leftJustified(12, QLatin1Char(' ')) : p.Name + QLatin1Char(' ');
    return code + p.Desc;
}

// Turn runs after the geometry is copied, and before the shape, the zero EWidth and EHeight, and
// start cell 1 are set.
SheetSettings SheetCatalogue::MakeSheet(const SheetPreset& p, bool landscape) const {
    SheetSettings s;
    s.이름 = p.Name;
    s.방향 = landscape;
    s.형식 = p.Type;
    s.PageWidth = p.PageWidth;
    s.PageHeight = p.PageHeight;
    s.LeftMargin = p.LeftMargin;
    s.TopMargin = p.TopMargin;
    s.Cols = p.Cols;
    s.Rows = p.Rows;
    s.Width = p.Width;
    s.Height = p.Height;
    s.HPitch = p.HPitch;
    s.VPitch = p.VPitch;
    if (landscape) s.Turn();
    s.Shape = p.Shape;
    s.EWidth = 0;
    s.EHeight = 0;
    s.StartCell = 1;
    // A whole-sheet sheet takes its picture and that picture's position and size from the
    // LabelFrame record whose Code is the preset name; without such a record the settings have no
    // picture.
    if (s.IsWholeSheet() && mSystem) {
        auto rs = mSystem->OpenRecordset(QStringLiteral("SELECT * FROM LabelFrame Where Code = ?"),
                                         dbOpenDynaset, 0, nullptr, {p.Name});
        if (rs && rs->RecordCount() > 0) {
            s.SheetPicture = DesignFile::LoadPictureFromField(*rs, 8);
            s.PictureTop = rs->Value(1).toInt();
            s.PictureLeft = rs->Value(2).toInt();
            s.PictureWidth = rs->Value(3).toInt();
            s.PictureHeight = rs->Value(4).toInt();
        }
    }
    return s;
}

std::vector<FrameRecord> SheetCatalogue::Shapes(const QString& sheetName) const {
    std::vector<FrameRecord> out;
    if (!mSystem) return out;
    auto rs = mSystem->OpenRecordset(QStringLiteral("SELECT * FROM LabelFrame Where Code = ?"),
                                     dbOpenDynaset, 0, nullptr, {sheetName});
    if (!rs || rs->RecordCount() == 0) return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out.push_back(readShape(*rs));
    return out;
}

// Deletes only a record whose Kind is the user category text; any other record, even in the user
// database, gives NotUserSheet.
SheetCatalogue::DeleteResult SheetCatalogue::DeleteSheet(const SheetPreset& p) {
    Database* db = p.userSheet ? mUser.get() : mSystem.get();
    if (!db) return DeleteResult::Failed;
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE ID = ?"), dbOpenDynaset,
        0, nullptr, {p.Id});
    if (!rs || rs->RecordCount() == 0) return DeleteResult::Failed;
    if (rs->Value(QStringLiteral("Kind")).toString() != wlGetText(2430))
        return DeleteResult::NotUserSheet;
    return rs->Delete().ok() ? DeleteResult::Deleted : DeleteResult::Failed;
}

// Returns 0 on success, otherwise 5086 for an empty name, 5087 for a name already present and 5088
// for every other failure. values holds ten texts in the order of columns below.
int SheetCatalogue::AddUserSheet(const NewSheet& sheet) {
    if (sheet.name.isEmpty()) return 5086;
    if (!mUser) return 5088;
    auto rs = mUser->OpenRecordset(QStringLiteral("SELECT *  FROM ") + kTable +
                                   QStringLiteral("  ORDER BY [order], [name]"));
    if (!rs) return 5088;
    if (rs->FindFirst(QStringLiteral("Name = ?"), {sheet.name}).ok() && !rs->NoMatch()) return 5087;
    if (sheet.values.size() != 10) return 5088;
    static const char* columns[] = {"PageWidth", "PageHeight", "TopMargin", "LeftMargin", "Cols",
                                    "Rows",      "Width",      "Height",    "VPitch",     "HPitch"};
    // The typed values must make a sheet that prints: numbers, cells of some size, on the page.
    double typed[10];
    for (int i = 0; i < 10; ++i) {
        bool isNumber = false;
        typed[i] = sheet.values[i].trimmed().toDouble(&isNumber);
        if (!isNumber || !std::isfinite(typed[i]) || typed[i] < 0) return 5088;
    }
    // Cols and Rows must fit qint16 before the casts below.
    if (typed[4] > 32767 || typed[5] > 32767) return 5088;
    SheetSettings check;
    check.PageWidth = float(typed[0]);
    check.PageHeight = float(typed[1]);
    check.TopMargin = float(typed[2]);
    check.LeftMargin = float(typed[3]);
    check.Cols = qint16(typed[4]);
    check.Rows = qint16(typed[5]);
    check.Width = float(typed[6]);
    check.Height = float(typed[7]);
    check.VPitch = float(typed[8]);
    check.HPitch = float(typed[9]);
    // A sheet that PrintProblem reports on is refused before anything is written.
    if (!check.PrintProblem().isEmpty()) return 5088;
    if (rs->AddNew()) return 5088;
    bool ok = rs->SetValue(QStringLiteral("Name"), sheet.name).ok() &&
              rs->SetValue(QStringLiteral("direct"), sheet.direction).ok() &&
              rs->SetValue(QStringLiteral("Type"), sheet.paper).ok() &&
              rs->SetValue(QStringLiteral("Shape"), sheet.shape).ok() &&
              rs->SetValue(QStringLiteral("Kind"), wlGetText(2430)).ok();
    // The texts are parsed again as they are written; the checks above have already passed each
    // one.
    for (int i = 0; ok && i < 10; ++i) {
        bool isNumber = false;
        const double v = sheet.values[i].trimmed().toDouble(&isNumber);
        ok = isNumber && v >= 0 && rs->SetValue(QLatin1String(columns[i]), v).ok();
    }
    // A failed field write or update cancels the pending record, so the recordset is not left in
    // the middle of an edit.
    if (!ok || rs->Update()) {
        rs->CancelUpdate();
        return 5088;
    }
    return 0;
}

// Kind 4 uses one name prefix and any other kind another. Returns only file names, sorted by name,
// that start with the prefix and end in .ald, both compared without regard to case.
QStringList SheetCatalogue::Templates(int kind) const {
    const QString prefix = wlGetText(kind == 4 ? 3002 : 3000);
    QDir dir(mEnv.TemplateFolder());
    QStringList out;
    for (const QString& f : dir.entryList(QDir::Files, QDir::Name))
        if (f.startsWith(prefix, Qt::CaseInsensitive) &&
            f.endsWith(QLatin1String(".ald"), Qt::CaseInsensitive))
            out << f;
    return out;
}

// Joins the template folder and a name from Templates into a path.
QString SheetCatalogue::TemplatePath(const QString& fileName) const {
    return mEnv.TemplateFolder() + QLatin1Char('/') + fileName;
}

// The sheet of a design file, read design-only; nothing when the read reports an error.
std::optional<SheetSettings> ReadDesignSheet(const QString& path) {
    LabelDocument doc;
    if (DesignFile::Read(path, true, doc)) return std::nullopt;
    return doc.SheetSettings;
}
