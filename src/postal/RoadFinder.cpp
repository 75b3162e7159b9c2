/*
 * Matches a free-text Korean address (road-name, lot or building name) against a read-only SQLite
 * postal database and returns canonical road-name and lot addresses with five-digit codes. Open
 * loads every district, the road and place name keys and every written form of a district part
 * into memory, so a lookup only queries the database for input endings that are known names.
 * collect parses the input into a prefix and a number, tries each ending of the prefix that is a
 * road or place key, checks with consume that the text before it names that key's district, and
 * queries the buildings. Find ranks and dedupes these candidates, and FindOne keeps a single best
 * one or reports ambiguity. Prepared statements in mStatements and the per-key caches live until
 * Close, and BeginBatch and EndBatch wrap many lookups in one transaction.
 */
#include "postal/RoadFinder.h"

#include "postal/WideDigits.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// The provinces with their usual forms, the current name first. 강원도 became 강원특별자치도 in
// 2023 and 전라북도 전북특별자치도 in 2024; data and addresses of either age are matched.
const std::vector<QStringList>& provinceForms() {
    // Built once, on the first call, as a function-local static; each row's null slots are
    // skipped, so every group holds two or three forms.
    static const std::vector<QStringList> forms = [] {
        const char* table[][4] = {
            {"서울특별시", "서울시", "서울", nullptr},
            {"부산광역시", "부산시", "부산", nullptr},
            {"대구광역시", "대구시", "대구", nullptr},
            {"인천광역시", "인천시", "인천", nullptr},
            {"광주광역시", "광주시", "광주", nullptr},
            {"대전광역시", "대전시", "대전", nullptr},
            {"울산광역시", "울산시", "울산", nullptr},
            {"세종특별자치시", "세종시", "세종", nullptr},
            {"경기도", "경기", nullptr, nullptr},
            {"강원특별자치도", "강원도", "강원", nullptr},
            {"충청북도", "충북", nullptr, nullptr},
            {"충청남도", "충남", nullptr, nullptr},
            {"전북특별자치도", "전라북도", "전북", nullptr},
            {"전라남도", "전남", nullptr, nullptr},
            {"경상북도", "경북", nullptr, nullptr},
            {"경상남도", "경남", nullptr, nullptr},
            {"제주특별자치도", "제주도", "제주", nullptr},
        };
        std::vector<QStringList> out;
        for (const auto& row : table) {
            QStringList l;
            for (const char* f : row)
                if (f) l << QString::fromUtf8(f);
            out.push_back(l);
        }
        return out;
    }();
    return forms;
}

// The forms of the province named `sido` in the data (every one is tried).
QStringList formsOfProvince(const QString& sido) {
    // A sido value no group holds stands for itself alone, so an unknown province still matches
    // its exact name.
    for (const QStringList& group : provinceForms())
        if (group.contains(sido)) return group;
    return {sido};
}

// Drops every character QChar::isSpace reports, so keys compare regardless of spacing: "서울 중구"
// becomes "서울중구".
QString withoutSpaces(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace()) out += c;
    return out;
}

// A name and, when long enough, its stem without the closing 시, 군, 구, 읍 or 면 ("고창군" →
// "고창"), as people write them.
void addForms(QStringList& forms, const QString& name) {
    if (name.isEmpty()) return;
    forms << name;
    static const QString endings = QStringLiteral("시군구읍면");
    // The three-character minimum keeps a two-character name such as 중구 whole, since its stem
    // would be a single character.
    if (name.size() >= 3 && endings.contains(name.back())) forms << name.chopped(1);
}

// The forms in which the parts of a district may be written: [시도] [시군구] [읍면].
std::array<QStringList, 3> districtForms(const QString& sido, const QString& sigungu,
                                         const QString& eupmyeon) {
    std::array<QStringList, 3> steps;
    steps[0] = formsOfProvince(sido);
    const QStringList parts = sigungu.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For a sigungu of several words such as "수원시 팔달구", step 1 gets "수원시팔달구" and "수원시팔달", then
    // "수원시", "수원", "팔달구" and "팔달"; a one-word sigungu gives only its whole form and stem.
    addForms(steps[1], withoutSpaces(sigungu));
    if (parts.size() > 1)
        for (const QString& p : parts) addForms(steps[1], p);
    // An empty eupmyeon leaves the third list empty, so that step can only be skipped.
    addForms(steps[2], eupmyeon);
    return steps;
}

// A small search: each step eats one of its forms or nothing; `best` is the most steps that ate
// all of `rest`. The fourth step is a 법정동 written before a 리 or a road.
void walk(QStringView rest, const std::array<QStringList, 3>& forms, const QString& dong, int step,
          qsizetype pos, int score, int& best) {
    // Reaching the end means all of rest was eaten, and score counts the steps that ate a form.
    if (pos == rest.size()) {
        best = std::max(best, score);
        return;
    }
    if (step == 4) return;
    const QStringView left = rest.mid(pos);
    // Each matching form branches, and the last call skips the step, so every combination of
    // present and absent parts is tried; with at most four steps of a few forms each, the search
    // stays small. Example: "서울중구" eats 서울 at step 0 and 중구 at step 1 for a score of 2.
    if (step < 3) {
        for (const QString& f : forms[size_t(step)])
            if (!f.isEmpty() && left.startsWith(f))
                walk(rest, forms, dong, step + 1, pos + f.size(), score + 1, best);
    } else if (!dong.isEmpty() && left.startsWith(dong)) {
        walk(rest, forms, dong, step + 1, pos + dong.size(), score + 1, best);
    }
    walk(rest, forms, dong, step + 1, pos, score, best);
}

// How many of the district's parts `rest` names, in order: [시도] [시군구] [읍면], each optional,
// with nothing left over; -1 when `rest` holds anything else.
int consume(QStringView rest, const std::array<QStringList, 3>& forms, const QString& eupmyeon,
            const QString& dong) {
    // Input that names no district part scores 0, which is still a match.
    if (rest.isEmpty()) return 0;
    int best = -1;
    // A dong equal to the eupmyeon is passed as empty, which disables the fourth step, so the same
    // text is not counted twice.
    walk(rest, forms, dong != eupmyeon ? dong : QString(), 0, 0, 0, best);
    return best;
}

// The column order is fixed: addressFromRow and the building-name branch of collect read these
// columns by index. The text ends with a space so a WHERE clause can be appended. The road's
// district (d) gives the road-name address, and the place's district (pd) gives the lot address.
const char* kBuildingColumns =
    "SELECT b.id, b.zip, b.underground, b.main, b.sub, b.san, b.lotmain, b.lotsub, b.name, "
    "r.name, d.sido, d.sigungu, d.eupmyeon, p.dong, p.ri, pd.sido, pd.sigungu "
    "FROM building b JOIN road r ON r.id = b.road JOIN district d ON d.id = r.district "
    "JOIN place p ON p.id = b.place JOIN district pd ON pd.id = p.district ";

QString text(sqlite3_stmt* st, int col) {
    // A NULL column gives a null QString; the byte count is read after the text, so it is the
    // length of that UTF-8 text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

RoadAddress addressFromRow(sqlite3_stmt* st) {
    const int underground = sqlite3_column_int(st, 2), main = sqlite3_column_int(st, 3),
              sub = sqlite3_column_int(st, 4), san = sqlite3_column_int(st, 5),
              lotMain = sqlite3_column_int(st, 6), lotSub = sqlite3_column_int(st, 7);
    const QString name = text(st, 8), road = text(st, 9), sido = text(st, 10),
                  sigungu = text(st, 11), eupmyeon = text(st, 12), dong = text(st, 13),
                  ri = text(st, 14), lotSido = text(st, 15), lotSigungu = text(st, 16);
    RoadAddress a;
    // The code is stored as an integer, and padding to five digits restores a leading zero: 3172
    // becomes "03172".
    a.zip = QStringLiteral("%1").arg(sqlite3_column_int(st, 1), 5, 10, QLatin1Char('0'));
    QStringList r{sido};
    if (!sigungu.isEmpty()) r << sigungu;
    if (!eupmyeon.isEmpty()) r << eupmyeon;
    r << road;
    if (underground) r << QStringLiteral("지하");
    // Main 110 with sub 0 gives "110"; main 12 with sub 3 gives "12-3".
    r << (sub ? QStringLiteral("%1-%2").arg(main).arg(sub) : QString::number(main));
    // The reference part: the 법정동 in a 동 area, and the name of an apartment building.
    QStringList reference;
    // The 법정동 is referenced only when there is no eupmyeon. It is joined after the building
    // number, as in "서울특별시 중구 세종대로 110 (태평로1가)".
    if (eupmyeon.isEmpty()) reference << dong;
    if (name.contains(QStringLiteral("아파트"))) reference << name;
    a.road = r.join(QLatin1Char(' '));
    if (!reference.isEmpty())
        a.road += QStringLiteral(" (") + reference.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList l{lotSido};
    if (!lotSigungu.isEmpty()) l << lotSigungu;
    l << dong;
    if (!ri.isEmpty()) l << ri;
    // A lot number of 0 or less adds no number, so the lot address ends at the dong or ri.
    if (lotMain > 0) {
        QString n =
            lotSub ? QStringLiteral("%1-%2").arg(lotMain).arg(lotSub) : QString::number(lotMain);
        l << (san ? QStringLiteral("산 ") + n : n);
    }
    a.lot = l.join(QLatin1Char(' '));
    return a;
}

// collect treats longer input as matching nothing, not as an error.
constexpr qsizetype kMaxInput = 200;

struct Parsed {
    QString key;     // the whole input without spaces
    QString prefix;  // before the number
    bool underground = false, san = false, hasNumber = false, hasSub = false;
    int main = 0, sub = 0;
};

Parsed parse(const QString& input) {
    // Wide digits are made narrow first, so the digits reach the number pattern and toInt in
    // narrow form.
    QString s = FromWideDigits(input).trimmed();
    // Full-width parentheses become ASCII ones so the reference cut below also sees them.
    s.replace(QChar(0xFF08), QLatin1Char('(')).replace(QChar(0xFF09), QLatin1Char(')'));
    // The reference part of a canonical address: "(태평로1가)".
    if (s.endsWith(QLatin1Char(')'))) {
        const qsizetype open = s.lastIndexOf(QLatin1Char('('));
        // Only the last parenthesised group is cut. A '(' at position 0 leaves the text whole, so
        // input that is all reference is not emptied.
        if (open > 0) s.truncate(open);
    }
    // Commas become spaces and the key then drops every space: "세종대로 110, (태평로1가)" gives the key
    // "세종대로110".
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    Parsed p;
    p.key = withoutSpaces(s);
    QString k = p.key;
    // The 번지 or 번 tail is removed only from the copy used for the number, so key keeps it for the
    // building-name search.
    for (const char* tail : {"번지", "번"})
        if (k.endsWith(QString::fromUtf8(tail))) {
            k.chop(QString::fromUtf8(tail).size());
            break;
        }
    // Because the prefix is lazy and the pattern is anchored at the end, the number takes the
    // trailing digits, up to five. "중구태평로1가31" gives the prefix "중구태평로1가" and main 31; "산12-3"
    // sets san with main 12 and sub 3.
    static const QRegularExpression number(
        QStringLiteral("^(.*?)(지하)?(산)?(\\d{1,5})(?:-(\\d{1,5}))?$"));
    const auto m = number.match(k);
    // Without a number the prefix is the whole key, so only the road branch (every building of the
    // road) and the building-name branch can match.
    if (!m.hasMatch()) {
        p.prefix = p.key;
        return p;
    }
    p.prefix = m.captured(1);
    p.underground = m.capturedLength(2) > 0;
    p.san = m.capturedLength(3) > 0;
    p.hasNumber = true;
    p.main = m.captured(4).toInt();
    p.hasSub = m.capturedLength(5) > 0;
    p.sub = p.hasSub ? m.captured(5).toInt() : 0;
    return p;
}

}  // namespace

struct RoadFinder::Candidate {
    // kind ranks candidates before score does, so a road-name match outranks any lot or name
    // match.
    int kind = 0;   // 0 road-name input, 1 lot input, 2 building name
    int score = 0;  // how many parts of the district the input named
    qint64 id = 0;
    RoadAddress address;
};

RoadFinder::~RoadFinder() {
    Close();
}

// sqlite3_finalize accepts a null statement, so slots never prepared are harmless.
void RoadFinder::Close() {
    for (sqlite3_stmt*& st : mStatements) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    // Ends a transaction BeginBatch opened and EndBatch never committed; with no transaction open,
    // the error is ignored.
    if (mDb) sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    if (mDb) sqlite3_close(mDb);
    mDb = nullptr;
    // The caches hold pointers into mDistricts (Named::district), so they are cleared together
    // with it.
    mDistricts.clear();
    mRoadsByKey.clear();
    mPlacesByKey.clear();
    mRoadKeys.clear();
    mPlaceKeys.clear();
    mAreaForms.clear();
    mLongestForm = 0;
}

bool RoadFinder::Open(const QString& path, QString* error) {
    // Reopening drops the previous database first. Every failure goes through fail, which closes
    // again, so a failed Open leaves mDb null.
    Close();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        Close();
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("no road-name postal database at %1").arg(path));
    if (sqlite3_open_v2(path.toUtf8().constData(), &mDb, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return fail(QStringLiteral("cannot open %1: %2")
                        .arg(path, mDb ? QString::fromUtf8(sqlite3_errmsg(mDb)) : QString()));
    sqlite3_stmt* st = nullptr;
    // Preparing a query over the four tables fails when any one is missing, and LIMIT 0 reads no
    // rows.
    const int rc = sqlite3_prepare_v2(mDb, "SELECT 1 FROM building, road, district, place LIMIT 0",
                                      -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        return fail(QStringLiteral("%1 is not a road-name postal database: %2")
                        .arg(path, QString::fromUtf8(sqlite3_errmsg(mDb))));
    // The names of roads and places in memory (a few hundred thousand for the whole country):
    // a lookup then asks the database only about the endings of the input that are names.
    mRoadKeys.clear();
    mPlaceKeys.clear();
    mAreaForms.clear();
    if (sqlite3_prepare_v2(mDb, "SELECT id, sido, sigungu, eupmyeon FROM district", -1, &st,
                           nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(mDb)));
    int read;
    while ((read = sqlite3_step(st)) == SQLITE_ROW) {
        // The id from the district table is the key that named looks up for each road and place
        // row.
        District& d = mDistricts[sqlite3_column_int64(st, 0)];
        d.sido = text(st, 1);
        d.sigungu = text(st, 2);
        d.eupmyeon = text(st, 3);
        d.forms = districtForms(d.sido, d.sigungu, d.eupmyeon);
    }
    sqlite3_finalize(st);
    // The loop stops on any code other than a row, and only SQLITE_DONE means every district was
    // read.
    if (read != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errmsg(mDb)));
    // mAreaForms first receives the raw sido, sigungu and eupmyeon names; they are expanded into
    // forms below.
    const std::pair<const char*, QSet<QString>*> keys[] = {
        {"SELECT DISTINCT namekey FROM road", &mRoadKeys},
        {"SELECT dongkey FROM place UNION SELECT rikey FROM place WHERE rikey <> ''", &mPlaceKeys},
        {"SELECT sido FROM district UNION SELECT sigungu FROM district UNION "
         "SELECT eupmyeon FROM district",
         &mAreaForms}};
    for (const auto& [sql, set] : keys) {
        if (sqlite3_prepare_v2(mDb, sql, -1, &st, nullptr) != SQLITE_OK)
            return fail(QString::fromUtf8(sqlite3_errmsg(mDb)));
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) set->insert(text(st, 0));
        sqlite3_finalize(st);
        if (step != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errmsg(mDb)));
    }
    // Every form in which a district part may be written: the provinces' short and former
    // names, 시군구 whole, by part and by stem, 읍면 and their stems, and the places.
    QSet<QString> forms;
    for (const QStringList& group : provinceForms())
        for (const QString& f : group) forms.insert(f);
    // Each district name contributes its spaceless whole, each of its words, and the stems of
    // these, as districtForms does.
    for (const QString& area : std::as_const(mAreaForms)) {
        QStringList list;
        addForms(list, withoutSpaces(area));
        for (const QString& part : area.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            addForms(list, part);
        for (const QString& f : list) forms.insert(f);
    }
    forms.unite(mPlaceKeys);
    forms.remove(QString());
    // The raw names are replaced by the full set of forms, and mLongestForm bounds the inner loop
    // of nameStarts.
    mAreaForms = forms;
    for (const QString& f : std::as_const(mAreaForms))
        mLongestForm = std::max(mLongestForm, f.size());
    // Pages read through memory mapping rather than a read call each.
    sqlite3_exec(mDb, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
    sqlite3_exec(mDb, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    return true;
}

qint64 RoadFinder::RowCount() const {
    if (!mDb) return 0;
    sqlite3_stmt* st = nullptr;
    qint64 n = 0;
    // Reports the highest building id rather than a count of rows; it is 0 when closed, when the
    // table is empty (max gives NULL) or on failure.
    if (sqlite3_prepare_v2(mDb, "SELECT max(id) FROM building", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// A breadth-first walk of at most four steps; a position once reached is not queued again. With 서울
// and 중구 among the forms, "서울중구덕수궁" reaches positions 0, 2 and 4.
std::vector<bool> RoadFinder::nameStarts(const QString& key) const {
    // The positions reached from the start by eating district forms, at most four of them.
    std::vector<bool> reached(size_t(key.size()) + 1, false);
    reached[0] = true;
    std::vector<qsizetype> frontier{0};
    for (int step = 0; step < 4 && !frontier.empty(); ++step) {
        std::vector<qsizetype> next;
        for (qsizetype pos : frontier)
            for (qsizetype n = 1; n <= mLongestForm && pos + n <= key.size(); ++n)
                if (!reached[size_t(pos + n)] && mAreaForms.contains(key.mid(pos, n))) {
                    reached[size_t(pos + n)] = true;
                    next.push_back(pos + n);
                }
        frontier = std::move(next);
    }
    return reached;
}

void RoadFinder::BeginBatch() const {
    // A transaction is opened only when none is open, so a repeated BeginBatch is harmless; the
    // lookups of a batch then share one read transaction.
    if (mDb && sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "BEGIN", nullptr, nullptr, nullptr);
}

void RoadFinder::EndBatch() const {
    // Commits only when a transaction is open, so EndBatch without BeginBatch does nothing.
    if (mDb && !sqlite3_get_autocommit(mDb)) sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
}

QString RoadFinder::ProvinceName(const QString& form) {
    // Any form, spaces ignored, maps to its group's first name; an unknown form gives an empty
    // string.
    const QString f = withoutSpaces(form);
    for (const QStringList& group : provinceForms())
        if (group.contains(f)) return group.first();
    return {};
}

const std::vector<RoadFinder::Named>* RoadFinder::named(QHash<QString, std::vector<Named>>& cache,
                                                        sqlite3_stmt*& statement, const char* sql,
                                                        const QString& key, bool places) const {
    // A key already looked up, including one that found no rows, is answered from the cache
    // without a query.
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return &*it;
    // The statement is prepared into the caller's slot on first use and reused afterwards.
    if (!statement && sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(statement, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    std::vector<Named> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // A row of a district the table does not hold has no address (as an inner join).
        const auto d = mDistricts.find(sqlite3_column_int64(statement, 1));
        // A road or place whose district id Open did not load is skipped.
        if (d == mDistricts.end()) continue;
        Named n;
        n.id = sqlite3_column_int64(statement, 0);
        n.district = &d->second;
        if (places) {
            n.dong = text(statement, 2);
            n.byRi = sqlite3_column_int(statement, 3) != 0;
        }
        rows.push_back(std::move(n));
    }
    // The reset lets the next call rebind the statement. An error returns before caching, so a
    // later call tries the key again.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) return nullptr;
    // The names of a whole country's list stay well below this; a pathological one starts over.
    if (cache.size() >= 200000) cache.clear();
    return &*cache.insert(key, std::move(rows));
}

// Returns false only on a database error, with SQLite's message in error; true with out empty
// means nothing matched.
bool RoadFinder::collect(const QString& input, std::vector<Candidate>& out, int limit,
                         QString* error) const {
    // An address is a few dozen characters; longer input is nothing this finder can match, and
    // the work below grows with its length.
    if (input.size() > kMaxInput) return true;
    const Parsed p = parse(input);
    auto failed = [&]() {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(mDb));
        return false;
    };
    // Statements are prepared once per finder and kept.
    auto prepare = [&](sqlite3_stmt*& s, const QByteArray& sql) {
        return s || sqlite3_prepare_v2(mDb, sql.constData(), -1, &s, nullptr) == SQLITE_OK;
    };
    auto bindText = [](sqlite3_stmt* st, int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    // Adds the buildings a prepared statement yields.
    auto take = [&](sqlite3_stmt* st, int kind, int score) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Candidate c;
            c.kind = kind;
            c.score = score;
            c.id = sqlite3_column_int64(st, 0);
            c.address = addressFromRow(st);
            out.push_back(c);
            // Once out holds more than four times limit, each later take adds at most one row. A
            // stop on a row still counts as success.
            if (int(out.size()) > limit * 4) break;
        }
        const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    };
    const QString& prefix = p.prefix;

    // Road-name input: the prefix ends with a road name.
    if (!prefix.isEmpty() && (prefix.endsWith(u'로') || prefix.endsWith(u'길'))) {
        sqlite3_stmt*& roads = mStatements[0];
        sqlite3_stmt*& numbered = mStatements[1];
        sqlite3_stmt*& any = mStatements[2];
        if (!prepare(numbered, QByteArray(kBuildingColumns) +
                                   "WHERE b.road = ?1 AND b.underground = ?2 AND b.main = ?3 "
                                   "AND (b.sub = ?4 OR ?5) ORDER BY b.sub, b.id"))
            return failed();
        if (!prepare(any, QByteArray(kBuildingColumns) +
                              "WHERE b.road = ?1 ORDER BY b.underground, b.main, b.sub LIMIT ?2"))
            return failed();
        std::vector<std::pair<qint64, int>> matches;
        for (qsizetype i = 0; i + 1 < prefix.size(); ++i) {
            const QString suffix = prefix.mid(i);
            if (!mRoadKeys.contains(suffix)) continue;
            const std::vector<Named>* list =
                named(mRoadsByKey, roads, "SELECT id, district FROM road WHERE namekey = ?1",
                      suffix, false);
            if (!list) return failed();
            matches.clear();
            for (const Named& n : *list) {
                // Road-name input is given no dong, so a 법정동 written before the road name makes
                // consume fail.
                const int score = consume(QStringView(prefix).left(i), n.district->forms,
                                          n.district->eupmyeon, QString());
                if (score >= 0) matches.push_back({n.id, score});
            }
            for (const auto& [road, score] : matches) {
                // Without a number, up to limit buildings of the road are added, in number order.
                if (!p.hasNumber) {
                    sqlite3_bind_int64(any, 1, road);
                    sqlite3_bind_int(any, 2, limit);
                    if (!take(any, 0, score)) return failed();
                    continue;
                }
                sqlite3_bind_int64(numbered, 1, road);
                sqlite3_bind_int(numbered, 2, p.underground ? 1 : 0);
                sqlite3_bind_int(numbered, 3, p.main);
                sqlite3_bind_int(numbered, 4, p.sub);
                // Without a sub-number: the building without one, else every one of the number.
                sqlite3_bind_int(numbered, 5, 0);
                const size_t before = out.size();
                if (!take(numbered, 0, score + 1)) return failed();
                if (!p.hasSub && out.size() == before) {
                    sqlite3_bind_int(numbered, 5, 1);
                    if (!take(numbered, 0, score)) return failed();
                }
            }
        }
    }

    // Lot input: the prefix ends with a 법정동 or 리.
    if (p.hasNumber && !p.underground && !prefix.isEmpty()) {
        sqlite3_stmt*& places = mStatements[3];
        sqlite3_stmt*& lots = mStatements[4];
        if (!prepare(lots, QByteArray(kBuildingColumns) +
                               "WHERE b.place = ?1 AND b.lotmain = ?2 AND b.san = ?3 "
                               "AND (b.lotsub = ?4 OR ?5) ORDER BY b.lotsub, b.id"))
            return failed();
        std::vector<std::pair<qint64, int>> matches;
        for (qsizetype i = 0; i + 1 < prefix.size(); ++i) {
            const QString suffix = prefix.mid(i);
            if (!mPlaceKeys.contains(suffix)) continue;
            // Two halves rather than one OR, so that each uses its index.
            const std::vector<Named>* list =
                named(mPlacesByKey, places,
                      "SELECT id, district, dong, 0 FROM place WHERE dongkey = ?1 "
                      "UNION ALL SELECT id, district, dong, 1 FROM place "
                      "WHERE rikey = ?1 AND rikey <> ''",
                      suffix, true);
            if (!list) return failed();
            matches.clear();
            for (const Named& n : *list) {
                const int score = consume(QStringView(prefix).left(i), n.district->forms,
                                          n.district->eupmyeon, n.byRi ? n.dong : QString());
                if (score >= 0) matches.push_back({n.id, score});
            }
            for (const auto& [place, score] : matches) {
                sqlite3_bind_int64(lots, 1, place);
                sqlite3_bind_int(lots, 2, p.main);
                sqlite3_bind_int(lots, 3, p.san ? 1 : 0);
                sqlite3_bind_int(lots, 4, p.sub);
                sqlite3_bind_int(lots, 5, 0);
                const size_t before = out.size();
                if (!take(lots, 1, score + 1)) return failed();
                if (!p.hasSub && out.size() == before) {
                    sqlite3_bind_int(lots, 5, 1);
                    if (!take(lots, 1, score)) return failed();
                }
            }
        }
    }

    // A building name, when nothing else matched: the input ends with it.
    if (out.empty() && p.key.size() >= 2) {
        sqlite3_stmt*& names = mStatements[5];
        if (!prepare(names, QByteArray(kBuildingColumns) +
                                "WHERE b.id IN (SELECT building FROM buildingname "
                                "WHERE namekey = ?1) ORDER BY b.zip, b.id"))
            return failed();
        // Whether a building bears the name at all: a probe of the index, where the query above
        // builds temporary tables for its IN list and its order even when nothing matches (and
        // most endings tried, such as "세종대로110 2층" in a list, match nothing).
        sqlite3_stmt*& probe = mStatements[6];
        if (!prepare(probe, "SELECT 1 FROM buildingname WHERE namekey = ?1 LIMIT 1"))
            return failed();
        // A name starts where the words before it are place names (or at the start).
        const std::vector<bool> starts = nameStarts(p.key);
        // Each tried name has at least two characters and starts where nameStarts reached. The
        // text before it must name the building's district, including its 법정동.
        for (qsizetype i = 0; i + 1 < p.key.size(); ++i) {
            if (!starts[size_t(i)]) continue;
            const QString name = p.key.mid(i);
            bindText(probe, 1, name);
            int rc = sqlite3_step(probe);
            sqlite3_reset(probe);
            // SQLITE_DONE from the probe means no building has this name, so the costlier query is
            // skipped.
            if (rc == SQLITE_DONE) continue;
            if (rc != SQLITE_ROW) return failed();
            bindText(names, 1, name);
            const QString rest = p.key.left(i);
            while ((rc = sqlite3_step(names)) == SQLITE_ROW) {
                const QString eupmyeon = text(names, 12);
                // The district forms are built per row from the joined columns, because these rows
                // do not pass through named.
                const int score =
                    consume(rest, districtForms(text(names, 10), text(names, 11), eupmyeon),
                            eupmyeon, text(names, 13));
                if (score < 0) continue;
                Candidate c;
                c.kind = 2;
                c.score = score;
                c.id = sqlite3_column_int64(names, 0);
                c.address = addressFromRow(names);
                out.push_back(c);
            }
            sqlite3_reset(names);
            if (rc != SQLITE_DONE) return failed();
        }
    }
    return true;
}

RoadFinder::Result RoadFinder::Find(const QString& input, int limit) const {
    Result result;
    if (!mDb) {
        result.ok = false;
        result.error = QStringLiteral("the road-name postal database is not open");
        return result;
    }
    // The limit is clamped to between 1 and 10000; it also bounds how many rows collect takes.
    limit = std::clamp(limit, 1, 10000);
    std::vector<Candidate> found;
    if (!collect(input, found, limit, &result.error)) {
        result.ok = false;
        return result;
    }
    // Road-name matches first, then lot matches, then names; within each, the inputs that named
    // more of the district first; a building once.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.score > b.score;
    });
    QSet<qint64> seen;
    for (const Candidate& c : found) {
        // A building reached through several endings or branches is listed once, at its best rank.
        if (seen.contains(c.id)) continue;
        seen.insert(c.id);
        result.addresses.push_back(c.address);
        if (int(result.addresses.size()) >= limit) break;
    }
    return result;
}

RoadFinder::Result RoadFinder::FindOne(const QString& input, bool* ambiguous) const {
    Result result;
    if (ambiguous) *ambiguous = false;
    if (!mDb) {
        result.ok = false;
        result.error = QStringLiteral("the road-name postal database is not open");
        return result;
    }
    std::vector<Candidate> found;
    // A database error gives ok false; no match gives ok with no address and ambiguous false.
    if (!collect(input, found, 8, &result.error)) {
        result.ok = false;
        return result;
    }
    if (found.empty()) return result;
    // The best kind and score; several buildings there is ambiguous.
    auto better = [](const Candidate& a, const Candidate& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.score > b.score;
    };
    // min_element returns the first of the equally best candidates, so ties keep collect's order.
    const Candidate best = *std::min_element(found.begin(), found.end(), better);
    for (const Candidate& c : found)
        if (c.kind == best.kind && c.score == best.score && c.id != best.id) {
            if (ambiguous) *ambiguous = true;
            return result;
        }
    result.addresses.push_back(best.address);
    return result;
}

QStringList RoadFinder::Provinces(QString* error) const {
    QStringList out;
    if (!mDb) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(mDb, "SELECT DISTINCT sido FROM district ORDER BY sido", -1, &st,
                           nullptr) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(mDb));
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) out << text(st, 0);
    sqlite3_finalize(st);
    return out;
}

QStringList RoadFinder::Districts(const QString& province, QString* error) const {
    QStringList out;
    if (!mDb) return out;
    sqlite3_stmt* st = nullptr;
    // sigungu and eupmyeon are joined by a space and trimmed, so an empty part leaves no stray
    // space. Roads compares against the same expression, so a value from Districts can be passed
    // to it unchanged.
    if (sqlite3_prepare_v2(mDb,
                           "SELECT trim(sigungu || ' ' || eupmyeon) FROM district WHERE sido = ? "
                           "ORDER BY sigungu, eupmyeon",
                           -1, &st, nullptr) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(mDb));
        return out;
    }
    const QByteArray b = province.toUtf8();
    sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) out << text(st, 0);
    sqlite3_finalize(st);
    return out;
}

QStringList RoadFinder::Roads(const QString& province, const QString& district,
                              QString* error) const {
    QStringList out;
    if (!mDb) return out;
    sqlite3_stmt* st = nullptr;
    // DISTINCT lists a road name once even when several roads of the district share it.
    if (sqlite3_prepare_v2(mDb,
                           "SELECT DISTINCT r.name FROM road r JOIN district d "
                           "ON d.id = r.district WHERE d.sido = ?1 "
                           "AND trim(d.sigungu || ' ' || d.eupmyeon) = ?2 ORDER BY r.name",
                           -1, &st, nullptr) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(mDb));
        return out;
    }
    const QByteArray a = province.toUtf8(), b = district.toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) out << text(st, 0);
    sqlite3_finalize(st);
    return out;
}
