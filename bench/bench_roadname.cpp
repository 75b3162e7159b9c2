// bench_roadname: the road-name postal database at the size of the whole country.
//
//   bench_roadname build DIR [ROWS]   writes DIR/country.txt (ROWS rows, default 6,300,000, in
//                                      the post office's 26-column layout, UTF-8) and DIR/list.adb
//                                      (100,000 addresses, road-name and lot, of those rows)
//   bench_roadname import DIR         imports country.txt into DIR/ROADZIP.DB (its own process,
//                                      so its peak memory is the import's)
//   bench_roadname measure DIR        free-form lookups and the batch fill of list.adb
//
// The generator is deterministic: the same rows every time. Invented data, not addresses.

#include "BenchSupport.h"
#include "app/db/Database.h"
#include "postal/RoadBatchFill.h"
#include "postal/RoadFinder.h"
#include "postal/RoadTableImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace db;

namespace {

// A small fixed-seed generator (xorshift), the same on every machine.
struct Random {
    uint64_t s = 0x2015080120240101ull;
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // n must be positive; the result lies in 0 … n−1.
    int below(int n) { return int(next() % uint64_t(n)); }
};

// Indexed by District::province (s % 17). kShort holds the short form of the same province at the
// same index, so both arrays must keep 17 entries in the same order.
const char* kProvinces[] = {"서울특별시",     "부산광역시",     "대구광역시", "인천광역시",
                            "광주광역시",     "대전광역시",     "울산광역시", "세종특별자치시",
                            "경기도",         "강원특별자치도", "충청북도",   "충청남도",
                            "전북특별자치도", "전라남도",       "경상북도",   "경상남도",
                            "제주특별자치도"};
const char* kShort[] = {"서울", "부산", "대구", "인천", "광주", "대전", "울산", "세종", "경기",
                        "강원", "충북", "충남", "전북", "전남", "경북", "경남", "제주"};

// Each syllable is a 3-byte UTF-8 character, so n syllables make 3n bytes.
std::string syllables(Random& r, int n) {
    static const char* s[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차", "카",
                              "타", "파", "하", "강", "남", "동", "서", "북", "중", "신", "한",
                              "평", "산", "천", "성", "안", "양", "원", "영", "청", "화"};
    std::string out;
    for (int i = 0; i < n; ++i) out += s[r.below(32)];
    return out;
}

// In a 군, eupmyeon holds its 읍 or 면 and places holds 8 리. In a 구, eupmyeon stays empty and places
// holds one 동.
struct District {
    int province;
    std::string sigungu, eupmyeon;
    bool gun;  // 읍면 area with 리
    std::vector<std::string> roads;
    std::vector<std::string> places;  // 법정동 (구) or 리 (군)
    int zipBase;
};

// The districts, roads and places of the invented country: about 250 시군구, 3,500 읍면동 and
// 370,000 roads for 6.3 million buildings.
std::vector<District> makeCountry(Random& r) {
    // 250 시군구 × 14 = 3,500 districts, and × 106 roads = 371,000 roads. Every third 시군구 (s % 3 ==
    // 2, 83 of them) is a 군; its first district is a 읍 and the rest are 면.
    std::vector<District> out;
    for (int s = 0; s < 250; ++s) {
        const bool gun = s % 3 == 2;
        const std::string sigungu = syllables(r, 2) + (gun ? "군" : "구");
        for (int e = 0; e < 14; ++e) {
            District d;
            d.province = s % 17;
            d.sigungu = sigungu;
            d.gun = gun;
            if (gun) d.eupmyeon = syllables(r, 2) + (e == 0 ? "읍" : "면");
            for (int k = 0; k < 106; ++k) {
                // Every fourth road is a 대로. Roads with k % 3 == 1 also get a 번길 number from 1 to
                // 90.
                std::string name = syllables(r, 2) + (k % 4 == 0 ? "대로" : "로");
                if (k % 3 == 1) name += std::to_string(1 + r.below(90)) + "번길";
                d.roads.push_back(name);
            }
            for (int k = 0; k < (gun ? 8 : 1); ++k)
                d.places.push_back(syllables(r, 2) + (gun ? "리" : "동"));
            // The modulo binds before the addition: district 2 gets 10050, while district 3,200
            // gets 10000 again. Adding road % 25 later keeps every zip between 10000 and 89999,
            // always five digits.
            d.zipBase = 10000 + int(out.size()) * 25 % 80000;
            out.push_back(std::move(d));
        }
    }
    return out;
}

struct Row {
    std::string zip, roadAddress, lotAddress;
};

// Writes ROWS rows; every 63rd row also becomes an address of the list (road-name and lot in
// turn, in the forms people type).
int build(const QString& dir, qint64 rows) {
    QDir().mkpath(dir);
    Random r;
    const std::vector<District> country = makeCountry(r);
    const QString textPath = dir + QStringLiteral("/country.txt");
    std::FILE* f = std::fopen(QFile::encodeName(textPath).constData(), "wb");
    if (!f) return 1;
    std::fputs(
        "우편번호|시도|시도영문|시군구|시군구영문|읍면|읍면영문|도로명코드|도로명|도로명영문|"
        "지하여부|건물번호본번|건물번호부번|건물관리번호|다량배달처명|시군구용건물명|법정동코드|"
        "법정동명|리명|행정동명|산여부|지번본번|읍면동일련번호|지번부번|구우편번호|"
        "우편번호일련번호\n",
        f);
    std::vector<std::string> addresses;
    // With the default 6,300,000 rows each district gets 6,300,000 / 3,500 + 1 = 1,801 rows.
    // Writing stops once rows are written, so the last districts get fewer rows or none.
    const qint64 perDistrict = rows / qint64(country.size()) + 1;
    qint64 written = 0;
    for (size_t di = 0; di < country.size() && written < rows; ++di) {
        const District& d = country[di];
        const char* sido = kProvinces[d.province];
        for (qint64 i = 0; i < perDistrict && written < rows; ++i, ++written) {
            // Roads are visited in turn, and building numbers go up by two each time all 106 roads
            // have been used. For example, i = 107 lands on road 1 with main number 3.
            const size_t road = size_t(i % qint64(d.roads.size()));
            const int main = 1 + int(i / qint64(d.roads.size())) * 2;
            // The order of the r draws decides every later row and the list's names. One building
            // in five gets a sub-number from 1 to 20, one in fifty is 산 and one in five is a named
            // 아파트.
            const int sub = r.below(5) == 0 ? 1 + r.below(20) : 0;
            const size_t place = size_t(r.below(int(d.places.size())));
            const int lot = 1 + int(i);
            const int san = r.below(50) == 0 ? 1 : 0;
            const bool named = r.below(5) == 0;
            const std::string dong = d.gun ? d.eupmyeon : d.places[place];
            const std::string ri = d.gun ? d.places[place] : "";
            char roadCode[32], dongCode[32], buildingId[64];
            // The road code is 5 digits of 11000 + the 시군구 index plus 7 digits of district-in-시군구
            // × 1000 + road. The 동 code is 5 + 3 + 2 digits, and the building id is that 10-digit
            // code plus the 15-digit row number.
            std::snprintf(roadCode, sizeof roadCode, "%05d%07d", 11000 + int(di / 14),
                          int((di % 14) * 1000 + road));
            std::snprintf(dongCode, sizeof dongCode, "%05d%03d%02d", 11000 + int(di / 14),
                          int(di % 14), int(place));
            std::snprintf(buildingId, sizeof buildingId, "%s%015lld", dongCode,
                          static_cast<long long>(written));
            const std::string name = named ? syllables(r, 3) + "아파트" : "";
            // The 26 fields follow the header. The English columns are "x", and 읍면영문 gets "x" only
            // in a 군. 법정동명 and 행정동명 both get dong, 지번본번 gets the lot, 지번부번 is 0, 구우편번호 stays
            // empty, and the serial is the row number modulo 1000.
            std::fprintf(f,
                         "%05d|%s|x|%s|x|%s|%s|%s|%s|x|0|%d|%d|%s||%s|%s|%s|%s|%s|%d|%d|01|0|"
                         "|%03d\n",
                         d.zipBase + int(road % 25), sido, d.sigungu.c_str(), d.eupmyeon.c_str(),
                         d.gun ? "x" : "", roadCode, d.roads[road].c_str(), main, sub, buildingId,
                         name.c_str(), dongCode, dong.c_str(), ri.c_str(), dong.c_str(), san, lot,
                         int(written % 1000));
            // Rows 0, 63, 126 … are used, so 6,300,000 rows yield exactly 100,000 addresses. Even
            // picks are typed in road-name form and odd picks in lot form.
            if (written % 63 == 0) {
                // Word by word: road-name input with a floor after it, or lot input.
                std::vector<std::string> words;
                if ((written / 63) % 2 == 0) {
                    words = {kShort[d.province],
                             d.sigungu,
                             d.eupmyeon,
                             d.roads[road],
                             std::to_string(main),
                             sub ? std::to_string(sub) : std::string(),
                             "2층"};
                } else {
                    words = {sido, d.sigungu, dong, ri, san ? "산" : "", std::to_string(lot)};
                }
                std::string a;
                for (size_t w = 0; w < words.size(); ++w) {
                    if (words[w].empty()) continue;
                    // A sub-number joins its number with a hyphen.
                    const bool joinsSub = words.size() == 7 && w == 5;
                    if (!a.empty()) a.append(joinsSub ? "-" : " ");
                    a.append(words[w]);
                }
                addresses.push_back(a);
            }
        }
    }
    if (std::fclose(f) != 0) return 1;

    const QString listPath = dir + QStringLiteral("/list.adb");
    QFile::remove(listPath);
    DbError e;
    // Only 이름 and 주소 are written here. 우편번호 and 도로명주소 stay empty for the batch fill in measure.
    auto list = Database::Create(listPath, kLangGeneral, 0, &e);
    if (!list) return 1;
    TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("wlIndex"), FieldType::Long).attributes = dbAutoIncrField;
    t.CreateField(QStringLiteral("wlPrnSel"), FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), FieldType::Integer);
    for (const char* name : {"이름", "주소", "우편번호", "도로명주소"})
        t.CreateField(QString::fromUtf8(name), FieldType::Text, 255);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    if (list->AppendTableDef(t)) return 1;
    sqlite3* h = list->handle();
    // All inserts run in one transaction. SQLITE_TRANSIENT makes SQLite copy each text, since name
    // goes out of scope after every row.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO DATA1 (wlPrnSel, [이름], [주소]) VALUES (1, ?, ?)", -1, &st,
                       nullptr);
    // With fewer matching rows the whole address list is inserted, and the printed count below
    // uses the same cap.
    for (size_t i = 0; i < addresses.size() && i < 100000; ++i) {
        const std::string name = syllables(r, 3);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, addresses[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    std::printf("built %lld rows and %zu addresses in %s\n", static_cast<long long>(written),
                std::min<size_t>(addresses.size(), 100000), qPrintable(dir));
    return 0;
}

int import(const QString& dir) {
    const QString database = dir + QStringLiteral("/ROADZIP.DB");
    // Removed first so that the import builds a new database, and its size and time cover that
    // build alone.
    QFile::remove(database);
    QElapsedTimer timer;
    timer.start();
    const RoadImportResult r = ImportRoadTable({dir + QStringLiteral("/country.txt")}, database);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 1;
    }
    // The processor time too: on a shared machine the wall time depends on the neighbours.
    std::printf("rows=%lld import_s=%.1f import_cpu_s=%.1f peak_mb=%.0f db_mb=%.0f\n",
                static_cast<long long>(r.rows), seconds, CpuSeconds(), PeakMb(),
                double(QFileInfo(database).size()) / 1048576.0);
    return 0;
}

int measure(const QString& dir) {
    RoadFinder finder;
    QString why;
    if (!finder.Open(dir + QStringLiteral("/ROADZIP.DB"), &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const QString runPath = dir + QStringLiteral("/run.adb");
    // The fill writes into a copy, so list.adb stays unfilled for the next measure. The copy is
    // deleted after the run.
    QFile::remove(runPath);
    if (!QFile::copy(dir + QStringLiteral("/list.adb"), runPath)) return 1;
    auto list = Database::Open(runPath);
    if (!list) return 1;
    QStringList inputs;
    {
        // The forward-only recordset ends with this block, before the fill opens its own recordset
        // on the table.
        auto rs =
            list->OpenRecordset(QStringLiteral("SELECT [주소] FROM [DATA1]"), dbOpenForwardOnly);
        // Without the floor the list's road-name addresses carry (the fill drops it itself).
        for (; rs && !rs->Eof(); rs->MoveNext())
            inputs << rs->Value(0).toString().remove(QStringLiteral(" 2층"));
    }
    // Free-form lookups, one at a time as the lookup window makes them.
    QElapsedTimer timer;
    timer.start();
    double cpu = CpuSeconds();
    qint64 found = 0;
    // At most the first 20,000 addresses are looked up, alternating road-name and lot forms. A
    // lookup counts as found when it returns at least one address.
    const int lookups = int(std::min<qsizetype>(inputs.size(), 20000));
    for (int i = 0; i < lookups; ++i)
        if (!finder.Find(inputs[i]).addresses.empty()) ++found;
    const double lookupS = double(timer.nsecsElapsed()) / 1e9;
    const double lookupCpuS = CpuSeconds() - cpu;

    // The fill works on every record inside one transaction, replacing what is in the zip and
    // road-name fields. It reads 주소 with the " 2층" still in it.
    auto rs = list->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1]"));
    list->BeginTrans();
    RoadFillOptions options;
    options.addressField = QStringLiteral("주소");
    options.zipField = QStringLiteral("우편번호");
    options.roadField = QStringLiteral("도로명주소");
    options.replace = true;
    timer.restart();
    cpu = CpuSeconds();
    const RoadFillResult fill = RoadBatchFill(finder, *rs, options);
    list->CommitTrans();
    const double fillS = double(timer.nsecsElapsed()) / 1e9;
    const double fillCpuS = CpuSeconds() - cpu;
    // The recordset is released before the database that owns it, and both before the copy is
    // removed.
    rs.reset();
    list.reset();
    QFile::remove(runPath);
    // Per processor second as well: on a shared machine the wall time depends on the neighbours.
    const qint64 records = fill.found + fill.failed;
    std::printf(
        "lookups=%d lookups_found=%lld fill_records=%lld fill_found=%lld "
        "lookups_per_cpu_s=%.0f fill_per_cpu_s=%.0f\n",
        lookups, static_cast<long long>(found), static_cast<long long>(records),
        static_cast<long long>(fill.found), double(lookups) / lookupCpuS,
        double(records) / fillCpuS);
    std::printf("lookups_per_s=%.0f fill_per_s=%.0f\n", double(lookups) / lookupS,
                double(records) / fillS);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program name is dropped. A ROWS value that does not parse as a number gives 0, and then
    // no rows or addresses are written.
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("build"))
        return build(args[1], args.size() > 2 ? args[2].toLongLong() : 6300000);
    if (args.size() >= 2 && args[0] == QLatin1String("import")) return import(args[1]);
    if (args.size() >= 2 && args[0] == QLatin1String("measure")) return measure(args[1]);
    std::fprintf(stderr, "usage: bench_roadname build|import|measure DIR [ROWS]\n");
    return 2;
}
