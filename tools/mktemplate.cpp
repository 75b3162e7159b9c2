// tavlo-mktemplate OUT.ald SPEC.json WL.MDB
// Builds a template design from a readable description: the sheet is a preset of the catalogue,
// frames are given in millimetres from the label's corner (converted to twips), texts in markup.

#include "DesignFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace {

// Prints the message with the tool's prefix to stderr and returns 1, so every error path in main
// can exit with a plain `return fail(...)`.
int fail(const QString& text) {
    std::fprintf(stderr, "tavlo-mktemplate: %s\n", qPrintable(text));
    return 1;
}

// Converts millimetres to twips (1440 per inch, 25.4 mm per inch) and rounds to one decimal place;
// for example, 10 mm gives 566.929..., times 10 is 5669.29, nearbyint makes it 5669, and the
// result is 566.9.
float twips(double mm) {
    return float(std::nearbyint(mm * 1440.0 / 25.4 * 10.0) / 10.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: tavlo-mktemplate OUT.ald SPEC.json WL.MDB"));
    QFile specFile(args[2]);
    if (!specFile.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + args[2]);
    QJsonParseError perr;
    // Only the top-level object is used, so every key read below that is absent falls back to the
    // default given at the point it is read.
    const QJsonObject spec = QJsonDocument::fromJson(specFile.readAll(), &perr).object();
    if (perr.error != QJsonParseError::NoError)
        return fail(args[2] + QStringLiteral(": ") + perr.errorString());

    db::DbError e;
    auto wl = db::Database::Open(args[3], false, true, {}, &e);
    if (!wl) return fail(e.description);
    const QString preset = spec.value(QStringLiteral("preset")).toString();
    // The preset name is passed as a bound parameter rather than spliced into the SQL text.
    auto rs = wl->OpenRecordset(QStringLiteral("SELECT * FROM LabelPset0 WHERE Name = ?"),
                                db::dbOpenDynaset, 0, &e, {preset});
    // Fails both when the query could not run (null recordset) and when no preset carries that
    // name.
    if (!rs || rs->RecordCount() == 0) return fail(QStringLiteral("no preset ") + preset);

    LabelDocument doc;
    // Every sheet geometry field is copied directly from the preset row; only the sheet's name
    // comes from the spec.
    SheetSettings& s = doc.SheetSettings;
    s.이름 = preset;
    s.형식 = qint16(rs->Value(QStringLiteral("Type")).toInt());
    s.PageWidth = rs->Value(QStringLiteral("PageWidth")).toFloat();
    s.PageHeight = rs->Value(QStringLiteral("PageHeight")).toFloat();
    s.LeftMargin = rs->Value(QStringLiteral("LeftMargin")).toFloat();
    s.TopMargin = rs->Value(QStringLiteral("TopMargin")).toFloat();
    s.Cols = qint16(rs->Value(QStringLiteral("Cols")).toInt());
    s.Rows = qint16(rs->Value(QStringLiteral("Rows")).toInt());
    s.Width = rs->Value(QStringLiteral("Width")).toFloat();
    s.Height = rs->Value(QStringLiteral("Height")).toFloat();
    s.HPitch = rs->Value(QStringLiteral("HPitch")).toFloat();
    s.VPitch = rs->Value(QStringLiteral("VPitch")).toFloat();
    s.Shape = qint16(rs->Value(QStringLiteral("Shape")).toInt());

    // The list beside the template: found again through the design's own folder.
    const QString list = spec.value(QStringLiteral("list")).toString();
    // Without a "list" key the document stays unbound to data, and the four data fields keep their
    // defaults.
    if (!list.isEmpty()) {
        doc.DataUsed = true;
        doc.DataDBPath = list;
        doc.DataTblName = QStringLiteral("DATA1");
        doc.DBType = 0;
    }
    // A spec with no "frames" array yields an empty array here, so the design is written with no
    // frames.
    for (const QJsonValue& v : spec.value(QStringLiteral("frames")).toArray()) {
        const QJsonObject o = v.toObject();
        FrameRecord f;
        // Frames default to type 1, and only the four position and size values are converted from
        // millimetres.
        f.Type = qint16(o.value(QStringLiteral("type")).toInt(1));
        f.Top = twips(o.value(QStringLiteral("top")).toDouble());
        f.Left = twips(o.value(QStringLiteral("left")).toDouble());
        f.Width = twips(o.value(QStringLiteral("width")).toDouble());
        f.Height = twips(o.value(QStringLiteral("height")).toDouble());
        f.ColorB = o.value(QStringLiteral("colorB")).toInt(0);
        f.ColorF = o.value(QStringLiteral("colorF")).toInt(0xFFFFFF);
        f.Cont = o.value(QStringLiteral("cont")).toString();
        f.Tag = qint16(o.value(QStringLiteral("tag")).toInt(0));
        // The default for tag2 depends on the type just read: -1 for text frames, 0 for all
        // others.
        f.Tag2 = float(o.value(QStringLiteral("tag2")).toDouble(f.Type == kFrameText ? -1 : 0));
        f.Tag3 = float(o.value(QStringLiteral("tag3")).toDouble(0));
        doc.Frames.push_back(f);
    }
    // Any existing output file is removed before writing; the result is ignored because a missing
    // file is not an error here.
    QFile::remove(args[1]);
    // The returned error tests true only when writing failed, and in that case its description is
    // reported.
    if (db::DbError w = DesignFile::Write(doc, args[1])) return fail(w.description);
    return 0;
}
