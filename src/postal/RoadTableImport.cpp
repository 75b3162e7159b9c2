/*
 * Streams '|'-separated address lines from one or more files, checks each line's 26 fields, and
 * writes them into a new SQLite file named after the target plus ".new", which is renamed over the
 * target only at the end. Writer owns the connection and five prepared inserts, and keeps hashes
 * of the district, road and place ids it has already inserted so that each building row points at
 * them. Its calls must run in order: open, then add for each accepted line, then finish or
 * discard. ImportRoadTable settles each file's encoding, skips a header line, refuses a bad line
 * through refusal, and on the first failure discards the new file.
 */
#include "postal/RoadTableImport.h"

#include "app/Cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

namespace {

// Equals the number of Column enumerators; refusal checks the field count against it first, so
// every f[c] used later is in range.
constexpr int kColumns = 26;
// A published line is about 200 bytes; a longer one is not a line of this layout.
constexpr qint64 kMaxLineBytes = 4096;

// Positions of the fields in one split line, in the order of the published columns; used only as
// indexes into the field list.
enum Column {
    cZip,
    cSido,
    cSidoEn,
    cSigungu,
    cSigunguEn,
    cEupmyeon,
    cEupmyeonEn,
    cRoadCode,
    cRoad,
    cRoadEn,
    cUnderground,
    cMain,
    cSub,
    cBuildingId,
    cBulkName,
    cBuildingName,
    cDongCode,
    cDong,
    cRi,
    cAdminDong,
    cSan,
    cLotMain,
    cPlaceSerial,
    cLotSub,
    cOldZip,
    cZipSerial,
};

// Only primary keys and the district UNIQUE constraint exist while rows go in; the lookup indexes
// come from kIndexes in finish. Because of that constraint, a second insert of the same (sido,
// sigungu, eupmyeon) would fail, so Writer caches district ids instead.
const char* kSchema = R"(
CREATE TABLE info (key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;
CREATE TABLE district (
  id INTEGER PRIMARY KEY, sido TEXT NOT NULL, sigungu TEXT NOT NULL, eupmyeon TEXT NOT NULL,
  UNIQUE (sido, sigungu, eupmyeon));
CREATE TABLE road (
  id INTEGER PRIMARY KEY, code TEXT NOT NULL, name TEXT NOT NULL, namekey TEXT NOT NULL,
  district INTEGER NOT NULL REFERENCES district (id));
CREATE TABLE place (
  id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, dong TEXT NOT NULL, ri TEXT NOT NULL,
  dongkey TEXT NOT NULL, rikey TEXT NOT NULL, district INTEGER NOT NULL REFERENCES district (id));
CREATE TABLE building (
  id INTEGER PRIMARY KEY, road INTEGER NOT NULL, underground INTEGER NOT NULL,
  main INTEGER NOT NULL, sub INTEGER NOT NULL, zip INTEGER NOT NULL, place INTEGER NOT NULL,
  san INTEGER NOT NULL, lotmain INTEGER NOT NULL, lotsub INTEGER NOT NULL, name TEXT, bulk TEXT,
  oldzip INTEGER);
CREATE TABLE buildingname (namekey TEXT NOT NULL, building INTEGER NOT NULL);
)";

// Run once, after every row is inserted. place_rikey is partial, so places with an empty 리 key
// stay out of it.
const char* kIndexes = R"(
CREATE INDEX road_namekey ON road (namekey);
CREATE INDEX road_district ON road (district, name);
CREATE INDEX place_dongkey ON place (dongkey);
CREATE INDEX place_rikey ON place (rikey) WHERE rikey <> '';
CREATE INDEX building_number ON building (road, main, sub);
CREATE INDEX building_lot ON building (place, lotmain, lotsub);
CREATE INDEX buildingname_key ON buildingname (namekey);
)";

// Builds every stored name key (namekey, dongkey, rikey, buildingname) by dropping all whitespace,
// so "강남대로 94길" and "강남대로94길" get the same key.
QString withoutSpaces(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace()) out += c;
    return out;
}

// Accepts only ASCII '0'–'9', so full-width digits fail, and a string shorter than minLength fails
// too; with minLength 1, an empty string is refused.
bool allDigits(const QString& s, int minLength, int maxLength) {
    if (s.size() < minLength || s.size() > maxLength) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Why the fields of one line are refused, or empty.
QString refusal(const QStringList& f) {
    // The column count is checked first because every later check indexes f directly; a line with
    // 25 '|' gives the 26 fields expected.
    if (f.size() != kColumns)
        return QStringLiteral("expected %1 columns separated by '|', found %2")
            .arg(kColumns)
            .arg(f.size());
    // Any code below 0x20, tab included, refuses the line. The column is reported 1-based and the
    // character as four hex digits, e.g. "column 3 holds a control character (U+0009)".
    for (int i = 0; i < f.size(); ++i)
        for (QChar c : f[i])
            if (c.unicode() < 0x20 || c.category() == QChar::Other_Control ||
                c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                return QStringLiteral("column %1 holds a control character (U+%2)")
                    .arg(i + 1)
                    .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    if (!allDigits(f[cZip], 5, 5))
        return QStringLiteral("\"%1\" is not a five-digit postal code").arg(f[cZip]);
    if (f[cSido].isEmpty()) return QStringLiteral("the province (시도) is empty");
    if (!allDigits(f[cRoadCode], 12, 12))
        return QStringLiteral("\"%1\" is not a 12-digit road code").arg(f[cRoadCode]);
    if (f[cRoad].isEmpty()) return QStringLiteral("the road name is empty");
    if (f[cUnderground] != u"0" && f[cUnderground] != u"1")
        return QStringLiteral("지하여부 \"%1\" is neither 0 nor 1").arg(f[cUnderground]);
    // "0" and "00000" pass allDigits but give 0 from toInt, so a building number of zero is
    // refused here.
    if (!allDigits(f[cMain], 1, 5) || f[cMain].toInt() == 0)
        return QStringLiteral("\"%1\" is not a building number").arg(f[cMain]);
    // An empty sub-number, 산여부, lot number or lot sub-number is allowed; add stores it as 0,
    // because toInt of an empty string gives 0.
    if (!f[cSub].isEmpty() && !allDigits(f[cSub], 1, 5))
        return QStringLiteral("\"%1\" is not a building sub-number").arg(f[cSub]);
    if (!allDigits(f[cBuildingId], 25, 25))
        return QStringLiteral("\"%1\" is not a 25-digit building number").arg(f[cBuildingId]);
    if (!allDigits(f[cDongCode], 10, 10))
        return QStringLiteral("\"%1\" is not a 10-digit 법정동 code").arg(f[cDongCode]);
    if (f[cDong].isEmpty()) return QStringLiteral("the 법정동 is empty");
    if (!f[cSan].isEmpty() && f[cSan] != u"0" && f[cSan] != u"1")
        return QStringLiteral("산여부 \"%1\" is neither 0 nor 1").arg(f[cSan]);
    if (!f[cLotMain].isEmpty() && !allDigits(f[cLotMain], 1, 5))
        return QStringLiteral("\"%1\" is not a lot number").arg(f[cLotMain]);
    if (!f[cLotSub].isEmpty() && !allDigits(f[cLotSub], 1, 5))
        return QStringLiteral("\"%1\" is not a lot sub-number").arg(f[cLotSub]);
    // The old code may carry a hyphen: "123-456" becomes "123456" and passes as six digits, while
    // an empty field stays allowed.
    QString old = f[cOldZip];
    old.remove(u'-');
    if (!old.isEmpty() && !allDigits(old, 6, 6))
        return QStringLiteral("\"%1\" is not a six-digit postal code").arg(f[cOldZip]);
    // Caps the stored text columns at 200 UTF-16 units each; the error names the column 1-based.
    const int widths[] = {cSido, cSigungu, cEupmyeon, cRoad, cDong, cRi, cBuildingName, cBulkName};
    for (int c : widths)
        if (f[c].size() > 200) return QStringLiteral("column %1 is too long").arg(c + 1);
    return {};
}

// One open statement, finalized with its owner.
struct Statement {
    // Finalizing a null statement does nothing, so a Statement that open never prepared, or that
    // finish or discard already cleared, is harmless when destroyed.
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
    // An empty string is bound as NULL, for the nullable name and bulk columns; bindText below is
    // for NOT NULL columns.
    void bind(int i, const QString& s) {
        if (s.isEmpty()) {
            sqlite3_bind_null(st, i);
            return;
        }
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void bindText(int i, const QString& s) {  // an empty text stays empty (NOT NULL columns)
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(st, i, v); }
    // Steps once and then resets, so the same statement can be bound again for the next row. Only
    // SQLITE_DONE counts as success, and callers then read the reason from message().
    bool run() {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }
};

// Builds the new database file from accepted lines, giving each district, road and place one row,
// however many buildings refer to it.
class Writer {
public:
    explicit Writer(const QString& path) : mPath(path) {}
    ~Writer() {
        if (mDb) sqlite3_close(mDb);
    }

    // Deletes any leftover file at the path first, so the schema is created on an empty file.
    // Returns empty on success, else SQLite's message. The BEGIN here opens the single transaction
    // that every add writes into and that finish commits.
    QString open() {
        QFile::remove(mPath);
        if (sqlite3_open_v2(mPath.toUtf8().constData(), &mDb,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return message();
        // The file is new and is thrown away on any failure: no journal is needed.
        for (const char* sql :
             {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA cache_size = -65536",
              "PRAGMA temp_store = FILE", "BEGIN", kSchema})
            if (sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return message();
        // The order of these statements must match the st array below, since both are walked by
        // the same index 0 to 4.
        const char* sql[] = {
            "INSERT INTO district (sido, sigungu, eupmyeon) VALUES (?, ?, ?)",
            "INSERT INTO road (code, name, namekey, district) VALUES (?, ?, ?, ?)",
            "INSERT INTO place (code, dong, ri, dongkey, rikey, district) VALUES (?, ?, ?, ?, ?, "
            "?)",
            "INSERT INTO building (road, underground, main, sub, zip, place, san, lotmain, lotsub, "
            "name, bulk, oldzip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            "INSERT INTO buildingname (namekey, building) VALUES (?, ?)"};
        Statement* st[] = {&mDistrict, &mRoad, &mPlace, &mBuilding, &mName};
        for (int i = 0; i < 5; ++i)
            if (sqlite3_prepare_v2(mDb, sql[i], -1, &st[i]->st, nullptr) != SQLITE_OK)
                return message();
        return {};
    }

    // Expects fields that refusal accepted. It gets the district id, then the road and place ids
    // (inserting each only when new), then the building row, then up to two name rows that point
    // at the building's rowid.
    QString add(const QStringList& f) {
        const qint64 district = districtId(f[cSido], f[cSigungu], f[cEupmyeon]);
        if (district < 0) return message();
        // The road code is joined with the district id by U+001F, so one road code in two
        // districts gets two road rows. Refusal rejects control characters, so a field can never
        // contain that separator.
        const QString roadKey = f[cRoadCode] + QChar(0x1f) + QString::number(district);
        qint64 road = mRoads.value(roadKey, -1);
        if (road < 0) {
            mRoad.bindText(1, f[cRoadCode]);
            mRoad.bindText(2, f[cRoad]);
            mRoad.bindText(3, withoutSpaces(f[cRoad]));
            mRoad.bind(4, district);
            if (!mRoad.run()) return message();
            road = sqlite3_last_insert_rowid(mDb);
            mRoads.insert(roadKey, road);
        }
        // Places are keyed by the 법정동 code alone: the first line with a given code fixes that
        // place's dong, 리 and district, and later lines reuse its id.
        qint64 place = mPlaces.value(f[cDongCode], -1);
        if (place < 0) {
            mPlace.bindText(1, f[cDongCode]);
            mPlace.bindText(2, f[cDong]);
            mPlace.bindText(3, f[cRi]);
            mPlace.bindText(4, withoutSpaces(f[cDong]));
            mPlace.bindText(5, withoutSpaces(f[cRi]));
            mPlace.bind(6, district);
            if (!mPlace.run()) return message();
            place = sqlite3_last_insert_rowid(mDb);
            mPlaces.insert(f[cDongCode], place);
        }
        QString old = f[cOldZip];
        old.remove(u'-');
        mBuilding.bind(1, road);
        mBuilding.bind(2, qint64(f[cUnderground].toInt()));
        mBuilding.bind(3, qint64(f[cMain].toInt()));
        mBuilding.bind(4, qint64(f[cSub].toInt()));
        mBuilding.bind(5, qint64(f[cZip].toInt()));
        mBuilding.bind(6, place);
        mBuilding.bind(7, qint64(f[cSan].toInt()));
        mBuilding.bind(8, qint64(f[cLotMain].toInt()));
        mBuilding.bind(9, qint64(f[cLotSub].toInt()));
        mBuilding.bind(10, f[cBuildingName]);
        mBuilding.bind(11, f[cBulkName]);
        // The old postal code is NULL when the field was empty, rather than 0.
        if (old.isEmpty())
            sqlite3_bind_null(mBuilding.st, 12);
        else
            mBuilding.bind(12, qint64(old.toInt()));
        if (!mBuilding.run()) return message();
        const qint64 building = sqlite3_last_insert_rowid(mDb);
        // Skips an empty name, and a bulk name whose key equals the building name's key, so two
        // identical names give one buildingname row, not two.
        QString last;
        for (const QString& name : {f[cBuildingName], f[cBulkName]}) {
            const QString key = withoutSpaces(name);
            if (key.isEmpty() || key == last) continue;
            last = key;
            mName.bindText(1, key);
            mName.bind(2, building);
            if (!mName.run()) return message();
        }
        return {};
    }

    // The order matters: indexes are built after all rows, the info rows go in, then COMMIT. The
    // five statements are finalized before the connection is closed, because SQLite will not close
    // a connection that still has unfinalized statements. Clearing mDb keeps the destructor from
    // closing it again.
    QString finish(qint64 rows, const QStringList& sources) {
        if (sqlite3_exec(mDb, kIndexes, nullptr, nullptr, nullptr) != SQLITE_OK) return message();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(mDb, "INSERT INTO info (key, value) VALUES (?, ?)", -1, &st,
                               nullptr) != SQLITE_OK)
            return message();
        // "rows" is the total over all files; "sources" is the file list, one path per line.
        const QString values[][2] = {{QStringLiteral("rows"), QString::number(rows)},
                                     {QStringLiteral("sources"), sources.join(QLatin1Char('\n'))}};
        for (const auto& kv : values) {
            const QByteArray k = kv[0].toUtf8(), v = kv[1].toUtf8();
            sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                sqlite3_finalize(st);
                return message();
            }
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return message();
        for (Statement* s : {&mDistrict, &mRoad, &mPlace, &mBuilding, &mName}) {
            sqlite3_finalize(s->st);
            s->st = nullptr;
        }
        if (sqlite3_close(mDb) != SQLITE_OK) return message();
        mDb = nullptr;
        return {};
    }

    // Used on every failure and on a stop: it drops the statements and the connection,
    // uncommitted, and deletes the new file, so nothing partial is left beside the database.
    void discard() {
        for (Statement* s : {&mDistrict, &mRoad, &mPlace, &mBuilding, &mName}) {
            sqlite3_finalize(s->st);
            s->st = nullptr;
        }
        if (mDb) sqlite3_close(mDb);
        mDb = nullptr;
        QFile::remove(mPath);
    }

private:
    // Returns the cached id when the triple was seen before; otherwise inserts and caches it.
    // Returns -1 when the insert fails, and add then reports message().
    qint64 districtId(const QString& sido, const QString& sigungu, const QString& eupmyeon) {
        const QString key = sido + QChar(0x1f) + sigungu + QChar(0x1f) + eupmyeon;
        if (const auto it = mDistricts.constFind(key); it != mDistricts.constEnd()) return *it;
        mDistrict.bindText(1, sido);
        mDistrict.bindText(2, sigungu);
        mDistrict.bindText(3, eupmyeon);
        if (!mDistrict.run()) return -1;
        const qint64 id = sqlite3_last_insert_rowid(mDb);
        mDistricts.insert(key, id);
        return id;
    }
    // sqlite3_open_v2 leaves the handle null only when it cannot allocate one, which is why a null
    // connection is reported as out of memory.
    QString message() const {
        return mDb ? QString::fromUtf8(sqlite3_errmsg(mDb)) : QStringLiteral("out of memory");
    }

    QString mPath;
    sqlite3* mDb = nullptr;
    Statement mDistrict, mRoad, mPlace, mBuilding, mName;
    QHash<QString, qint64> mDistricts, mRoads, mPlaces;
};

// Kept per file: it stays Unknown until a BOM or the first non-ASCII line settles it.
enum class Encoding { Unknown, Utf8, Cp949 };

// An all-ASCII line reads the same in UTF-8 and CP949, so it is decoded as Latin-1 and does not
// settle the encoding.
bool isAscii(const QByteArray& b) {
    for (char c : b)
        if (uchar(c) >= 0x80) return false;
    return true;
}

// Any invalid byte sequence sets hasError, and the line then counts as not UTF-8.
std::optional<QString> decodeUtf8(const QByteArray& b) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(b);
    if (utf8.hasError()) return std::nullopt;
    return s;
}

}  // namespace

const char* RoadSchemaSql() {
    return kSchema;
}
const char* RoadIndexSql() {
    return kIndexes;
}

// Each line of each source goes through decoding, refusal and Writer::add in turn; the first
// failure ends the whole import.
RoadImportResult ImportRoadTable(const QStringList& sources, const QString& database,
                                 const std::function<void(qint64)>& progress,
                                 const std::function<bool()>& stop) {
    RoadImportResult result;
    if (sources.isEmpty()) {
        result.error = QStringLiteral("no file to read");
        return result;
    }
    // fail discards the new file, records the reason, resets rows to 0, and returns a copy of
    // result.
    const QString temporary = database + QStringLiteral(".new");
    Writer writer(temporary);
    auto fail = [&](const QString& why) {
        writer.discard();
        result.error = why;
        result.rows = 0;
        return result;
    };
    if (const QString e = writer.open(); !e.isEmpty())
        return fail(QStringLiteral("cannot create %1: %2").arg(temporary, e));

    // Each file needs at least one data row; a file holding only a header or blank lines fails the
    // whole import.
    for (const QString& source : sources) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        Encoding encoding = Encoding::Unknown;
        qint64 lineNumber = 0, fileRows = 0;
        auto at = [&](const QString& why) {
            return QStringLiteral("%1, line %2: %3").arg(source).arg(lineNumber).arg(why);
        };
        while (!in.atEnd()) {
            QByteArray bytes = in.readLine(kMaxLineBytes + 1);
            ++lineNumber;
            if (bytes.isEmpty() && in.error() != QFileDevice::NoError)
                return fail(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
            // A line with no '\n' within the cap is too long when more of the file remains;
            // otherwise it is a last line without a line end, which is refused too.
            if (!bytes.endsWith('\n')) {
                if (!in.atEnd())
                    return fail(
                        at(QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes)));
                return fail(
                    at(QStringLiteral("the line has no line end (is the file cut "
                                      "short?)")));
            }
            // Drops the LF, then a CR, so LF and CRLF files both work.
            bytes.chop(1);
            if (bytes.endsWith('\r')) bytes.chop(1);
            // A BOM is honoured only at the very start of the file, and it fixes the encoding to
            // UTF-8, so a later line that is not valid UTF-8 is refused rather than read as CP949.
            if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF")) {
                bytes.remove(0, 3);
                encoding = Encoding::Utf8;
            }
            // Blank lines are skipped without counting as rows, but lineNumber still counts them,
            // so errors point at the real line.
            if (bytes.trimmed().isEmpty()) continue;
            std::optional<QString> text;
            if (isAscii(bytes)) {
                text = QString::fromLatin1(bytes);
            } else {
                // While the encoding is Unknown, UTF-8 is tried first and CP949 only when that
                // fails. Once CP949 is settled, UTF-8 is not tried again, and once UTF-8 is
                // settled, CP949 is not tried.
                if (encoding != Encoding::Cp949) text = decodeUtf8(bytes);
                if (text && encoding == Encoding::Unknown) encoding = Encoding::Utf8;
                if (!text && encoding != Encoding::Utf8) {
                    text = DecodeCp949(bytes);
                    if (text) encoding = Encoding::Cp949;
                }
                if (!text)
                    return fail(at(encoding == Encoding::Utf8
                                       ? QStringLiteral("the line is not UTF-8 text like the "
                                                        "lines before it")
                                   : encoding == Encoding::Cp949
                                       ? QStringLiteral("the line is not CP949 text like the "
                                                        "lines before it")
                                       : QStringLiteral("the line is neither UTF-8 nor CP949 "
                                                        "text")));
            }
            // split always returns at least one element, so fields[0] below is safe even before
            // refusal checks the count.
            const QStringList fields = text->split(QLatin1Char('|'));
            // The header is recognised only before this file's first data row: a first field that
            // is not five digits and contains "우편번호".
            if (fileRows == 0 && !allDigits(fields[0], 5, 5) &&
                fields[0].contains(QStringLiteral("우편번호")))
                continue;  // the header line
            if (const QString why = refusal(fields); !why.isEmpty()) return fail(at(why));
            if (const QString e = writer.add(fields); !e.isEmpty())
                return fail(QStringLiteral("cannot write %1: %2").arg(temporary, e));
            ++fileRows;
            ++result.rows;
            // The row count runs across all files, so progress and stop are polled every 20000
            // rows in total. A stop discards the new file and leaves the old database untouched.
            if (result.rows % 20000 == 0) {
                if (progress) progress(result.rows);
                if (stop && stop()) {
                    writer.discard();
                    result.rows = 0;
                    result.interrupted = true;
                    result.error = QStringLiteral("stopped; %1 was not changed").arg(database);
                    return result;
                }
            }
        }
        if (fileRows == 0) return fail(QStringLiteral("%1 holds no address rows").arg(source));
    }
    // Checked once more before the commit, so a stop that comes after the last poll still leaves
    // the old database as it was.
    if (stop && stop()) {
        writer.discard();
        result.rows = 0;
        result.interrupted = true;
        result.error = QStringLiteral("stopped; %1 was not changed").arg(database);
        return result;
    }
    // finish commits and closes the new file before it is renamed; if it fails, the new file is
    // discarded instead.
    if (const QString e = writer.finish(result.rows, sources); !e.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(temporary, e));
    // rename() replaces the old file in one step: a reader sees the old table or the new one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(database).constData()) != 0)
        return fail(QStringLiteral("cannot move %1 into place as %2").arg(temporary, database));
    // A last progress call with the final total, which is also reported when the total is not a
    // multiple of 20000.
    if (progress) progress(result.rows);
    result.ok = true;
    return result;
}
