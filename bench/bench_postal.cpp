// bench_postal build DIR [ROWS] [ADDRESSES] — generates DIR/ZIP.MDB (at least ROWS postal rows)
//                                            and DIR/list.adb (ADDRESSES records), fixed seed
// bench_postal measure DIR                  — fills the postal codes of a fresh copy of the list
//
// The postal table is made of invented place names in the shapes of the real table (dongs with
// lot ranges, mountain lots and lots with sub-numbers, apartments with building ranges, buildings,
// eup and myeon with ri, cities with districts, post-office boxes); the addresses are written the
// ways people write them (every province form, lots, apartments, buildings, ri, some unknown).
// Measuring runs in a process of its own so the peak memory is that of the batch fill alone.

#include "BenchSupport.h"
#include "app/Interaction.h"
#include "app/db/Database.h"
#include "postal/ZipWiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

using namespace db;

namespace {

// Passes Answer::Cancel to BenchInteraction; ZipWiz receives this object in measure.
struct SilentInteraction : BenchInteraction {
    SilentInteraction() : BenchInteraction(Answer::Cancel) {}
};

// The syllables name() draws from, one at random per syllable.
const QString kSyllables = QStringLiteral(
    "가강건경고관광구금기나남내노다대덕도두마명목문미민반방백보봉부사상석선성세소송수신아안양연영오"
    "옥용우운원월유은"
    "의이인장전정조주지진창천청초춘충태평포하학한해향현호화황효흥");

// The 16 provinces: the short form the table stores and the other forms people write.
const char* kProvinces[16][4] = {
    {"서울", "서울특별시", "서울시", "서울"},       {"부산", "부산광역시", "부산시", "부산직할시"},
    {"대구", "대구광역시", "대구시", "대구직할시"}, {"인천", "인천광역시", "인천시", "인천직할시"},
    {"광주", "광주광역시", "광주시", "광주직할시"}, {"대전", "대전광역시", "대전시", "대전직할시"},
    {"울산", "울산광역시", "울산시", "울산직할시"}, {"경기", "경기도", "경기도", "경기도"},
    {"강원", "강원도", "강원도", "강원도"},         {"충북", "충청북도", "충북도", "충북도"},
    {"충남", "충청남도", "충남도", "충남도"},       {"전북", "전라북도", "전북도", "전북도"},
    {"전남", "전라남도", "전남도", "전남도"},       {"경북", "경상북도", "경북도", "경북도"},
    {"경남", "경상남도", "경남도", "경남도"},       {"제주", "제주도", "제주도", "제주도"},
};

// An inclusive range, read with between(), which is inclusive too.
struct Range {
    int lo, hi;
};

// One Zip table row; build binds z0 to z5 in this order to the six placeholders of its INSERT.
struct PostalRowData {
    QString z0, z1, z2, z3, z4, z5;
};

// One dong (or eup/myeon with its ri) and what an address there may name.
struct Place {
    // Row index into kProvinces.
    int province = 0;
    QString district;  // "강남구", "수원시", "수원시 장안구", "양평군"
    QString dong;      // "역삼1동", "양평읍"
    QString ri;        // for eup/myeon addresses
    // Ranges address() draws lot numbers from; dong() always adds at least five and town() one or
    // two, so it is never empty.
    std::vector<Range> lots;
    QString apartment;
    // Inclusive building numbers the apartment rows cover.
    Range buildings{0, 0};
    QString building;
};

// One random generator feeds both the postal rows and the addresses, so the order of calls decides
// the output; build calls generate before any address(), which keeps a seed's files alike.
class Generator {
public:
    explicit Generator(quint32 seed) : mRng(seed) {}

    QString name(int syllables) {
        QString s;
        for (int i = 0; i < syllables; ++i)
            s += kSyllables[int(mRng.bounded(quint32(kSyllables.size())))];
        return s;
    }
    // Inclusive at both ends: between(1, 5) yields 1 to 5.
    int between(int lo, int hi) { return lo + int(mRng.bounded(quint32(hi - lo + 1))); }
    // True when a draw from 0 to 99 is below percent, so chance(30) holds 30 times in 100.
    bool chance(int percent) { return int(mRng.bounded(100u)) < percent; }

    std::vector<PostalRowData> rows;
    std::vector<Place> places;

    void addRow(const QString& code, int p, const QString& district, const QString& dong,
                const QString& z4, const QString& z5) {
        // Stores the short province form from column 0; empty z4 and z5 later become NULL in the
        // table.
        rows.push_back({code, QString::fromUtf8(kProvinces[p][0]), district, dong, z4, z5});
    }

    // A dong with its rows: the dong itself, lot ranges, a mountain lot, lots with sub-numbers,
    // an apartment with two building ranges and a building.
    void dong(int p, const QString& district, const QString& dongName, int prefix, int& serial) {
        // The prefix is padded to three digits and the serial taken modulo 1000: prefix 135 with
        // serial 1007 gives "135-007". The serial is shared by reference, so codes keep counting
        // across a district's dongs.
        auto code = [&] {
            return QStringLiteral("%1-%2")
                .arg(prefix, 3, 10, QLatin1Char('0'))
                .arg(serial++ % 1000, 3, 10, QLatin1Char('0'));
        };
        Place place;
        place.province = p;
        place.district = district;
        place.dong = dongName;
        place.building = name(2) + QStringLiteral("빌딩");
        addRow(code(), p, district, dongName, place.building, {});
        place.apartment = name(2) + QStringLiteral("아파트");
        // b is 101, 201, 301, 401 or 501; with b = 301 and hi = 310, the rows read "301∼306" and
        // "307∼310".
        const int b = between(1, 5) * 100 + 1;
        place.buildings = {b, b + between(5, 15)};
        addRow(code(), p, district, dongName, place.apartment,
               QStringLiteral("%1∼%2").arg(b).arg(b + 5));
        addRow(code(), p, district, dongName, place.apartment,
               QStringLiteral("%1∼%2").arg(b + 6).arg(place.buildings.hi));
        // Lot ranges follow one another: each starts one after the previous high end, the first at
        // 1.
        int lot = 1;
        for (int i = 0, n = between(5, 8); i < n; ++i) {
            const int hi = lot + between(10, 120);
            place.lots.push_back({lot, hi});
            addRow(code(), p, district, dongName, {}, QStringLiteral("%1∼%2").arg(lot).arg(hi));
            lot = hi + 1;
        }
        // A lot past the last range, with sub-numbers from 1 up to 10 to 40.
        addRow(code(), p, district, dongName, {},
               QStringLiteral("%1-%2∼%3").arg(lot).arg(1).arg(between(10, 40)));
        // A mountain lot row.
        addRow(code(), p, district, dongName, {},
               QStringLiteral("산%1∼%2").arg(between(1, 5)).arg(between(20, 90)));
        // A row for the dong as a whole, with both detail columns NULL.
        addRow(code(), p, district, dongName, {}, {});
        // Stored after its rows so that address() can name its lots, apartment and building.
        places.push_back(place);
    }

    // An eup or myeon with its ri; some ri are split by lot ranges.
    void town(int p, const QString& county, const QString& townName, int prefix, int& serial) {
        auto code = [&] {
            return QStringLiteral("%1-%2")
                .arg(prefix, 3, 10, QLatin1Char('0'))
                .arg(serial++ % 1000, 3, 10, QLatin1Char('0'));
        };
        // A repeated ri name is skipped, not redrawn, so a town can end up with fewer than n ri.
        QSet<QString> seen;
        for (int i = 0, n = between(6, 12); i < n; ++i) {
            QString ri = name(2) + QStringLiteral("리");
            if (seen.contains(ri)) continue;
            seen.insert(ri);
            Place place;
            place.province = p;
            place.district = county;
            place.dong = townName;
            place.ri = ri;
            // About three in ten ri are split into two lot ranges, each with its own row and code.
            if (chance(30)) {
                place.lots = {{1, 400}, {401, 999}};
                addRow(code(), p, county, townName, ri, QStringLiteral("1∼400"));
                addRow(code(), p, county, townName, ri, QStringLiteral("401∼999"));
            } else {
                place.lots = {{1, 999}};
                addRow(code(), p, county, townName, ri, {});
            }
            places.push_back(place);
        }
        // A row for the eup or myeon as a whole.
        addRow(code(), p, county, townName, {}, {});
    }

    // The serial restarts for each district; dong names are redrawn until there are dongs distinct
    // ones.
    void district(int p, const QString& districtName, int dongs, int prefix) {
        int serial = 0;
        QSet<QString> seen;
        while (seen.size() < dongs) {
            QString d = name(2);
            if (chance(30)) d += QString::number(between(1, 4));
            d += QStringLiteral("동");
            if (seen.contains(d)) continue;
            seen.insert(d);
            dong(p, districtName, d, prefix, serial);
        }
        // A post-office box office with numbered boxes in hundred blocks.
        const QString office =
            districtName.section(QLatin1Char(' '), -1).chopped(1) + QStringLiteral("우체국사서함");
        // Codes prefix-600 to prefix-604, covering boxes "1∼99", then "100∼199" up to "400∼499".
        for (int b = 0; b < 5; ++b)
            addRow(QStringLiteral("%1-%2").arg(prefix, 3, 10, QLatin1Char('0')).arg(600 + b), p,
                   districtName, office, {},
                   b == 0 ? QStringLiteral("1∼99")
                          : QStringLiteral("%1∼%2").arg(b * 100).arg(b * 100 + 99));
    }

    // One eup, then 4 to 7 myeon, all sharing one serial.
    void county(int p, const QString& countyName, int prefix) {
        int serial = 0;
        town(p, countyName, name(2) + QStringLiteral("읍"), prefix, serial);
        for (int i = 0, n = between(4, 7); i < n; ++i)
            town(p, countyName, name(2) + QStringLiteral("면"), prefix, serial);
    }

    void generate(int minRows) {
        // next() yields 101 first and wraps from 999 back to 100, so prefixes repeat in later
        // rounds.
        int prefix = 100;
        auto next = [&] { return prefix = prefix >= 999 ? 100 : prefix + 1; };
        // The size is checked only between provinces, so the table can overshoot minRows by up to
        // a province's worth of rows.
        for (int round = 0; int(rows.size()) < minRows; ++round) {
            for (int p = 0; p < 16 && int(rows.size()) < minRows; ++p) {
                // The first seven provinces get three 구 of 18 dongs each; the rest get a 시 of 18
                // dongs, a 시 split into two 구 of 15 dongs, and a 군.
                if (p < 7) {
                    for (int d = 0; d < 3; ++d)
                        district(p, name(2) + QStringLiteral("구"), 18, next());
                } else {
                    district(p, name(2) + QStringLiteral("시"), 18, next());
                    const QString city = name(2) + QStringLiteral("시");
                    district(p, city + QLatin1Char(' ') + name(2) + QStringLiteral("구"), 15,
                             next());
                    district(p, city + QLatin1Char(' ') + name(2) + QStringLiteral("구"), 15,
                             next());
                    county(p, name(2) + QStringLiteral("군"), next());
                }
            }
        }
    }

    // An address as people write it.
    QString address() {
        // The place is drawn uniformly, and the province is written in one of its four stored
        // forms, column 0 being the table's own.
        const Place& pl = places[size_t(mRng.bounded(quint32(places.size())))];
        const QString province = QString::fromUtf8(kProvinces[pl.province][between(0, 3)]);
        QString head = province + QLatin1Char(' ') + pl.district + QLatin1Char(' ') + pl.dong;
        // A number from a random lot range, with a sub-number from 1 to 30 added four times in
        // ten.
        auto lot = [&] {
            const Range& r = pl.lots[size_t(mRng.bounded(quint32(pl.lots.size())))];
            QString l = QString::number(between(r.lo, r.hi));
            if (chance(40)) l += QLatin1Char('-') + QString::number(between(1, 30));
            return l;
        };
        // kind 1–4 names an invented place not in the table and 5–6 an overseas one; ri places
        // always take ri plus lot; otherwise 7–60 gives a lot, 61–85 an apartment unit and 86–100
        // a building floor.
        const int kind = between(1, 100);
        if (kind <= 4)
            return name(2) + QStringLiteral("구 ") + name(2) + QStringLiteral("동 ") +
                   QString::number(between(1, 900));
        if (kind <= 6) return QStringLiteral("해외 주소 ") + name(3);
        if (!pl.ri.isEmpty()) return head + QLatin1Char(' ') + pl.ri + QLatin1Char(' ') + lot();
        if (kind <= 60) return head + QLatin1Char(' ') + lot();
        // The unit joins the floor, a "0" and a unit number: floor 12 and unit 3 give "1203호".
        if (kind <= 85)
            return head + QLatin1Char(' ') + pl.apartment + QLatin1Char(' ') +
                   QString::number(between(pl.buildings.lo, pl.buildings.hi)) +
                   QStringLiteral("동 ") + QString::number(between(1, 25)) + QStringLiteral("0") +
                   QString::number(between(1, 6)) + QStringLiteral("호");
        return head + QLatin1Char(' ') + pl.building + QLatin1Char(' ') +
               QString::number(between(1, 20)) + QStringLiteral("층");
    }

private:
    QRandomGenerator mRng;
};

// On failure prints SQLite's message, or a generic one when none is given, and frees it.
bool exec(sqlite3* h, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", err ? err : "sqlite error");
    sqlite3_free(err);
    return false;
}

// Empty strings are bound as NULL. SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone
// once b goes out of scope.
void bindText(sqlite3_stmt* st, int i, const QString& v) {
    if (v.isEmpty()) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Both files are deleted first; postal rows are generated in full before any address is drawn,
// from a fixed seed.
int build(const QString& dir, int rows, int addresses) {
    QDir().mkpath(dir);
    const QString zipPath = dir + QStringLiteral("/ZIP.MDB");
    const QString listPath = dir + QStringLiteral("/list.adb");
    QFile::remove(zipPath);
    QFile::remove(listPath);

    Generator gen(20151231);
    gen.generate(rows);

    DbError e;
    auto zip = Database::Create(zipPath, kLangGeneral, 0, &e);
    // The schema comes from the source tree; a failure to create, open or run it ends the build
    // with 1.
    QFile schema(QStringLiteral(TAVLO_SOURCE_DIR "/resources/system/zip_schema.sql"));
    if (!zip || !schema.open(QIODevice::ReadOnly) ||
        !exec(zip->handle(), schema.readAll().constData()))
        return 1;
    sqlite3* h = zip->handle();
    // All postal rows go in one transaction through one prepared statement.
    exec(h, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO [Zip] VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (const PostalRowData& r : gen.rows) {
        // Reset lets the same statement take the next row's values.
        sqlite3_reset(st);
        int i = 1;
        // z0 to z5 are bound to positions 1 to 6.
        for (const QString* v : {&r.z0, &r.z1, &r.z2, &r.z3, &r.z4, &r.z5}) bindText(st, i++, *v);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    // The finder makes this index on first need; made here so that every measurement is alike.
    zip->AppendIndex(
        QStringLiteral("Zip"),
        IndexDef{QStringLiteral("ZIP12345"),
                 {QStringLiteral("Zip1"), QStringLiteral("Zip2"), QStringLiteral("Zip3"),
                  QStringLiteral("Zip4"), QStringLiteral("Zip5")}});
    zip->Close();

    // DATA1 gets an auto-increment wlIndex with a unique index, wlPrnSel defaulting to True,
    // wlPrnCount and three text fields.
    auto list = Database::Create(listPath, kLangGeneral, 0, &e);
    if (!list) return 1;
    TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
    t.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), FieldType::Integer);
    for (const char* f : {"이름", "주소", "우편번호"})
        t.CreateField(QString::fromUtf8(f), FieldType::Text, 255);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    if (list->AppendTableDef(t)) return 1;
    h = list->handle();
    exec(h, "BEGIN");
    // 우편번호 is left out, so it stays NULL for measure to fill.
    sqlite3_prepare_v2(h, "INSERT INTO DATA1 (wlPrnSel, [이름], [주소]) VALUES (1, ?, ?)", -1, &st,
                       nullptr);
    for (int i = 0; i < addresses; ++i) {
        sqlite3_reset(st);
        // The name is drawn before the address, and that order shapes the random sequence.
        bindText(st, 1, gen.name(3));
        bindText(st, 2, gen.address());
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    std::printf("built %zu postal rows and %d addresses in %s\n", gen.rows.size(), addresses,
                qPrintable(dir));
    return 0;
}

// Works on a fresh copy, so each run starts from the unfilled list.
int measure(const QString& dir) {
    const QString runPath = dir + QStringLiteral("/run.adb");
    QFile::remove(runPath);
    if (!QFile::copy(dir + QStringLiteral("/list.adb"), runPath)) {
        std::fprintf(stderr, "no generated list in %s\n", qPrintable(dir));
        return 1;
    }
    SilentInteraction ui;
    ZipWiz finder(ui);
    if (!finder.SetDBPath(dir + QStringLiteral("/ZIP.MDB"))) return 1;
    auto zip = Database::Open(dir + QStringLiteral("/ZIP.MDB"));
    // Counted through a connection of its own, released before the timed part.
    const qint64 postalRows =
        zip->QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Zip]")).toLongLong();
    zip.reset();

    auto list = Database::Open(runPath);
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    const qint64 addresses = rs->RecordCount();
    // The fill runs inside one transaction; the commit is timed apart and shows in with_commit_s.
    list->BeginTrans();
    QElapsedTimer timer;
    const double cpuBefore = CpuSeconds();
    timer.start();
    const ZipWiz::BatchResult r =
        finder.BatchFind(*rs, QStringLiteral("주소"), {}, QStringLiteral("우편번호"), true,
                         QStringLiteral("000-000"), false, {}, true);
    const double fillS = double(timer.nsecsElapsed()) / 1e9;
    const double fillCpuS = CpuSeconds() - cpuBefore;
    list->CommitTrans();
    const double totalS = double(timer.nsecsElapsed()) / 1e9;
    // The recordset is released before its database, and both before the copy is deleted.
    rs.reset();
    list.reset();
    QFile::remove(runPath);
    std::printf(
        "addresses=%lld postal_rows=%lld found=%d failed=%d fill_s=%.2f fill_cpu_s=%.2f "
        "with_commit_s=%.2f addresses_per_s=%.0f addresses_per_cpu_s=%.0f peak_mb=%.1f\n",
        addresses, postalRows, r.found, r.failed, fillS, fillCpuS, totalS,
        double(addresses) / fillS, double(addresses) / fillCpuS, PeakMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // build defaults to 50000 postal rows and 100000 addresses.
    if (args.size() >= 3 && args[1] == QLatin1String("build"))
        return build(args[2], args.size() > 3 ? args[3].toInt() : 50000,
                     args.size() > 4 ? args[4].toInt() : 100000);
    if (args.size() >= 3 && args[1] == QLatin1String("measure")) return measure(args[2]);
    std::fprintf(stderr, "usage: bench_postal build DIR [ROWS] [ADDRESSES] | measure DIR\n");
    return 2;
}
