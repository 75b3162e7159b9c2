#include "postal/ZipWiz.h"

#include "app/Interaction.h"
#include "app/db/Connection.h"
#include "app/db/SqlText.h"
#include "postal/WideDigits.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QChar kRangeMark(u'∼');  // U+223C, as the postal tables write ranges
const QString kDong = QStringLiteral("동");
const QString kBox = QStringLiteral("사서함");
const QString kOfficeBox = QStringLiteral("우체국사서함");
const QString kApartment = QStringLiteral("아파트");

// The province forms; lookups go column by column and the first hit wins.
const std::array<std::array<const char16_t*, 4>, 16> kProvinces = {{
    {u"서울", u"서울특별시", u"서울시", u"서울"},
    {u"인천", u"인천광역시", u"인천시", u"인천직할시"},
    {u"부산", u"부산광역시", u"부산시", u"부산직할시"},
    {u"대구", u"대구광역시", u"대구시", u"대구직할시"},
    {u"광주", u"광주광역시", u"광주시", u"광주직할시"},
    {u"대전", u"대전광역시", u"대전시", u"대전직할시"},
    {u"강원", u"강원도", u"강원도", u"강원도"},
    {u"경기", u"경기도", u"경기도", u"경기도"},
    {u"경남", u"경상남도", u"경남도", u"경남도"},
    {u"경북", u"경상북도", u"경북도", u"경북도"},
    {u"전남", u"전라남도", u"전남도", u"전남도"},
    {u"전북", u"전라북도", u"전북도", u"전북도"},
    {u"제주", u"제주도", u"제주도", u"제주도"},
    {u"충남", u"충청남도", u"충남도", u"충남도"},
    {u"충북", u"충청북도", u"충북도", u"충북도"},
    {u"울산", u"울산광역시", u"울산시", u"울산직할시"},
}};

// Offices whose boxes are numbered in hundred blocks.
const std::array<const char16_t*, 7> kNumberedOffices = {u"강남", u"광화문", u"무역", u"부산",
                                                         u"서초", u"여의도", u"중앙"};

// The patterns of word endings that FindAll accepts, in the order they are tried.
const std::array<const char16_t*, 16> kPatterns = {
    u"시구동",   u"시구가",   u"시군읍",   u"시군면",  u"도군면",   u"도군읍",
    u"도시동",   u"도시가",   u"도시면",   u"도시읍",  u"도시구동", u"도시구가",
    u"도시구읍", u"도시구면", u"도시군읍", u"도시군면"};

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The leading number of a text, as the classic Val() reads it: "101동" is 101, "산12" is 0.
double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    double sign = 1;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) sign = text[i++] == u'-' ? -1 : 1;
    double value = 0;
    while (i < n && isAsciiDigit(text[i])) value = value * 10 + (text[i++].unicode() - u'0');
    if (i < n && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < n && isAsciiDigit(text[i]); ++i, scale /= 10)
            value += (text[i].unicode() - u'0') * scale;
    }
    return sign * value;
}

// The whole text is one number ("123", " 12.5"), as IsNumeric() tells it.
bool isNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// «신당1동» becomes «신당»; «1동» becomes «1». Words not ending in 동 stay as they are.
QString stripDongNumber(const QString& word) {
    if (!word.endsWith(kDong)) return word;
    QString w = word.left(word.size() - 1);
    for (int i = 1; i < w.size(); ++i)
        if (w[i].isDigit()) return w.left(i);
    return w;
}

bool endsWithAny(const QString& word, const char16_t* endings) {
    if (word.isEmpty()) return false;
    for (const char16_t* e = endings; *e; ++e)
        if (word.back() == QChar(*e)) return true;
    return false;
}

// Where the last space-separated word of a row starts and ends.
std::pair<qsizetype, qsizetype> lastWordSpan(const QString& row) {
    qsizetype end = row.size();
    while (end > 0 && row[end - 1] == u' ') --end;
    const qsizetype start = end > 0 ? row.lastIndexOf(QLatin1Char(' '), end - 1) + 1 : 0;
    return {start, end};
}

QString lastWord(const QString& row) {
    const auto [start, end] = lastWordSpan(row);
    return row.mid(start, end - start);
}

QString joinedWithSpaces(const QStringList& words, int from) {
    QString out;
    for (int i = from; i < words.size(); ++i) out += words[i].toUpper() + QLatin1Char(' ');
    return out;
}

// Tabs and line breaks in a typed or listed address are spaces: the words are what count, and
// an entry of the result list never holds a break.
QString breaksToSpaces(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString collapseSpaces(QString text) {
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

// "산" followed by a digit: a mountain lot.
bool isMountainLot(const QString& text) {
    return text.size() >= 2 && text[0] == u'산' && text[1].isDigit();
}

// Lot "M-S" as main and sub number (a missing sub number is 0).
std::pair<double, double> lotParts(const QString& lot) {
    const int dash = int(lot.indexOf(QLatin1Char('-')));
    if (dash < 0) return {leadingNumber(lot), 0};
    return {leadingNumber(lot.left(dash)), leadingNumber(lot.mid(dash + 1))};
}

// Whether detail `d` lies in the lot range or value `r` of a row that is not an apartment.
bool lotMatches(QString r, QString d) {
    const bool rMountain = isMountainLot(r);
    const bool dMountain = isMountainLot(d);
    if (rMountain) {
        if (!dMountain) return false;
        r.remove(0, 1);
        d.remove(0, 1);
    } else if (dMountain) {
        return false;
    }
    const bool hasDash = r.contains(QLatin1Char('-'));
    const bool hasRange = r.contains(kRangeMark);
    if (!(hasDash && hasRange)) {
        const int cut = int(d.indexOf(QLatin1Char('-')));
        const QString dMain = cut >= 0 ? d.left(cut) : d;
        const int mark =
            int(r.contains(kRangeMark) ? r.indexOf(kRangeMark) : r.indexOf(QLatin1Char('~')));
        if (mark >= 0) {
            const double lo = leadingNumber(r.left(mark));
            const double hi = leadingNumber(r.mid(mark + 1));
            const double v = leadingNumber(dMain);
            return lo <= v && v <= hi;
        }
        return d == r || dMain == r;
    }
    // Lots with sub numbers: M1-S1 ∼ M2-S2; an upper end without "-" is a sub number of M1.
    const int mark = int(r.indexOf(kRangeMark));
    const QString lower = r.left(mark);
    const QString upper = r.mid(mark + 1);
    const auto [m1, s1] = lotParts(lower);
    double m2 = m1, s2 = 0;
    if (upper.contains(QLatin1Char('-'))) {
        std::tie(m2, s2) = lotParts(upper);
    } else {
        s2 = leadingNumber(upper);
    }
    const auto [md, sd] = lotParts(d);
    if (m1 != m2) return (m1 < md && md < m2) || (md == m1 && sd >= s1) || (md == m2 && sd <= s2);
    return md == m1 && s1 <= sd && sd <= s2;
}

}  // namespace

ZipWiz::ZipWiz(Interaction& ui) : mUi(ui) {}

ZipWiz::~ZipWiz() {
    mStatements.reset();
    mDb.reset();
}

std::optional<QString> ZipWiz::CanonicalProvince(const QString& word) {
    static const std::vector<std::pair<QString, QString>> forms = [] {
        std::vector<std::pair<QString, QString>> out;  // column by column: the first hit wins
        for (int form = 0; form < 4; ++form)
            for (const auto& row : kProvinces)
                out.emplace_back(QString::fromUtf16(row[size_t(form)]), QString::fromUtf16(row[0]));
        return out;
    }();
    for (const auto& [form, canonical] : forms)
        if (word == form) return canonical;
    return std::nullopt;
}

// A forward walk over table "Zip" in the order of one index: a single prepared statement that
// seeks to its first row and steps on, so every lookup reads only the rows it looks at.
class ZipWiz::Walk {
public:
    sqlite3_stmt* st = nullptr;
    bool row = false;
    db::DbError* error = nullptr;  // where a failed step is reported

    bool atRow() const { return row; }
    bool next() {
        const int rc = st ? sqlite3_step(st) : SQLITE_DONE;
        row = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && error && !*error)
            *error = db::MapSqliteError(sqlite3_db_handle(st), rc);
        if (!row) stop();
        return row;
    }
    // The column's UTF-8 text (empty for Null). Matching on the bytes spares a conversion per row:
    // UTF-8 keeps equality, prefixes and contained texts as they are.
    std::string_view bytes(int column) const {
        if (!row) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return text ? std::string_view(text, size_t(sqlite3_column_bytes(st, column)))
                    : std::string_view();
    }
    QString field(int column) const {
        const std::string_view b = bytes(column);
        return QString::fromUtf8(b.data(), qsizetype(b.size()));
    }
    bool contains(int column, const QByteArray& text) const {
        return bytes(column).find(std::string_view(text.constData(), size_t(text.size()))) !=
               std::string_view::npos;
    }
    bool equals(int column, const QByteArray& text) const {
        return bytes(column) == std::string_view(text.constData(), size_t(text.size()));
    }
    bool startsWith(int column, const QByteArray& text) const {
        return bytes(column).substr(0, size_t(text.size())) ==
               std::string_view(text.constData(), size_t(text.size()));
    }
    // Ends the walk: a statement left running would hold the file's read lock.
    void stop() {
        if (st) sqlite3_reset(st);
        st = nullptr;
        row = false;
    }
};

struct ZipWiz::Statements {
    std::map<QString, db::Statement> bySql;
    Walk walk;
    ~Statements() { walk.stop(); }
};

bool ZipWiz::SetDBPath(const QString& vZipDBPath) {
    mStatements.reset();
    mDb.reset();
    mIndexes.clear();
    mError = {};
    mDbPath = vZipDBPath;
    if (mDbPath.isEmpty() || !QFileInfo(mDbPath).isFile()) return false;
    db::DbError e;
    mDb = db::Database::Open(mDbPath, false, false, {}, &e);
    if (!mDb)
        mDb = db::Database::Open(mDbPath, false, true, {}, &e);  // a read-only copy still finds
    if (!mDb) return false;
    auto def = mDb->GetTableDef(QStringLiteral("Zip"), &e);
    if (!def) {
        mDb.reset();
        return false;
    }
    // A full table is some megabytes: let the batch fill keep the pages it visits.
    sqlite3_exec(mDb->handle(), "PRAGMA cache_size = -32000; PRAGMA mmap_size = 268435456", nullptr,
                 nullptr, nullptr);
    mStatements = std::make_unique<Statements>();
    return true;
}

namespace {

// The columns of the search order `order`: its digits ("ZIP123" is Zip1, Zip2, Zip3).
QStringList orderColumns(const QString& order) {
    QStringList columns;
    for (int i = 3; i < order.size(); ++i) columns << QStringLiteral("Zip") + order[i];
    return columns;
}

// Each index of table Zip with its columns in order, read from the database itself.
std::vector<std::pair<QString, QStringList>> zipIndexes(sqlite3* h) {
    std::vector<std::pair<QString, QStringList>> out;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT name FROM pragma_index_list('Zip')", -1, &list, nullptr) !=
        SQLITE_OK)
        return out;
    while (sqlite3_step(list) == SQLITE_ROW)
        out.emplace_back(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))),
            QStringList());
    sqlite3_finalize(list);
    for (auto& [name, columns] : out) {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", -1, &info,
                               nullptr) != SQLITE_OK)
            continue;
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(info, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            columns << (text ? QString::fromUtf8(text) : QString());  // "" for an expression
        }
        sqlite3_finalize(info);
    }
    return out;
}

bool sameColumns(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

}  // namespace

QString ZipWiz::indexFor(const QString& order) {
    if (auto it = mIndexes.find(order); it != mIndexes.end()) return it->second;
    const QStringList wanted = orderColumns(order);
    auto lookUp = [&]() -> QString {
        for (const auto& [name, columns] : zipIndexes(mDb->handle()))
            if (sameColumns(columns, wanted)) return name;
        return {};
    };
    QString name = lookUp();
    if (name.isEmpty()) {
        // Made on the table itself the first time it is needed (the database file changes). A
        // read-only table is searched without it: slower, but the answers are the same.
        if (!mDb->AppendIndex(QStringLiteral("Zip"), db::IndexDef{order, wanted})) name = lookUp();
    }
    mIndexes[order] = name;
    return name;
}

ZipWiz::Walk* ZipWiz::seek(const QString& indexName, const QString& op, const QStringList& keys) {
    if (!mDb || !mStatements) return nullptr;
    Walk& walk = mStatements->walk;
    walk.stop();
    walk.error = &mError;
    if (mError) return nullptr;  // the search has failed already
    const QString index = indexFor(indexName);
    QStringList columns;
    for (const QString& c : orderColumns(indexName)) columns << db::QuoteIdentifier(c);
    if (columns.isEmpty() || keys.isEmpty() || keys.size() > columns.size()) return nullptr;
    const QStringList used = columns.mid(0, keys.size());
    QStringList marks;
    for (int i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
    const QString lhs = used.size() == 1
                            ? used[0]
                            : QLatin1Char('(') + used.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString rhs =
        marks.size() == 1 ? marks[0]
                          : QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString where = lhs + QLatin1Char(' ') + op + QLatin1Char(' ') + rhs;
    const QString order = columns.join(QStringLiteral(", ")) + QStringLiteral(", _rowid_");
    const QString indexed =
        index.isEmpty() ? QString() : QStringLiteral(" INDEXED BY ") + db::QuoteIdentifier(index);
    const QString sql = QStringLiteral(
                            "SELECT [Zip0], [Zip1], [Zip2], [Zip3], [Zip4], [Zip5] FROM [Zip]%1 "
                            "WHERE %2 ORDER BY %3")
                            .arg(indexed, where, order);
    auto it = mStatements->bySql.find(sql);
    if (it == mStatements->bySql.end()) {
        db::Statement st;
        if (db::DbError e = st.prepare(mDb->handle(), sql)) {
            mError = e;  // a database that cannot be searched, never "not found"
            return nullptr;
        }
        it = mStatements->bySql.emplace(sql, std::move(st)).first;
    }
    walk.st = it->second.get();
    for (int i = 0; i < keys.size(); ++i) {
        const QByteArray k = keys[i].toUtf8();
        sqlite3_bind_text(walk.st, i + 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    }
    return walk.next() ? &walk : nullptr;
}

void ZipWiz::addRow(const Walk& walk) {
    std::string entry;
    entry.reserve(96);
    for (int c = 0; c < 6; ++c) {
        const std::string_view b = walk.bytes(c);
        if (c >= 4 && b.empty()) continue;
        if (c > 0) entry += c == 1 ? '\t' : ' ';
        entry += b;
    }
    mList << QString::fromUtf8(entry.data(), qsizetype(entry.size()));
}

void ZipWiz::tell(const QString& text, Interaction::Icon icon) {
    mUi.Tell(text, QString(), icon);
}

QString ZipWiz::List(int index) const {
    return index >= 0 && index < mList.size() ? mList[index] : QString();
}
QString ZipWiz::ListZip(int index) const {
    return List(index).left(7);
}
QString ZipWiz::ListAdd(int index) const {
    return List(index).mid(8);
}
void ZipWiz::List2(int Index, QString& vZip, QString& /*vZip5*/) const {
    vZip = List(Index);
}

// ---------------------------------------------------------------------------------------------
// Find

void ZipWiz::Find(const QString& typed, const QString& /*vAddr2*/) {
    if (typed.isEmpty()) return;
    mList.clear();
    mError = {};
    const QString vAddr1 = breaksToSpaces(typed);
    if (mDbPath.isEmpty() || !QFileInfo(mDbPath).isFile() || !mDb) {
        // Shown even when quiet: without a database nothing can be found.
        tell(QStringLiteral("DBPath 속성이 지정되어 있지 않거나, 지정된 파일이 없습니다.\n"
                            "먼저 우편번호 데이터베이스의 경로를 지정해 주세요."),
             Interaction::Icon::Error);
        return;
    }
    QString q = vAddr1.trimmed().toUpper();
    q.replace(QStringLiteral("APT"), kApartment);
    q.replace(QStringLiteral("@"), kApartment);
    q.replace(QStringLiteral("(아)"), kApartment);
    q.replace(QStringLiteral("A.P.T."), kApartment);
    q.replace(QStringLiteral("A.P.T"), kApartment);
    mDetail.clear();
    if (q.size() <= 1) {
        if (!mQuiet)
            tell(QStringLiteral("두 글자 이상을 입력하셔야 합니다."), Interaction::Icon::Error);
        return;
    }
    mQuery = collapseSpaces(q);
    mWords = mQuery.split(QLatin1Char(' '));
    mWordCount = int(mWords.size());

    bool codeSearch = false;
    if (mQuery.contains(kBox)) {
        boxSearch();
    } else if (mWordCount == 1) {
        if (mQuery.size() >= 3 && mQuery[0].isDigit() && mQuery[1].isDigit() &&
            mQuery[2].isDigit()) {
            codeSearch = true;
            zipSearch();
        } else {
            oneWordSearch();
        }
    } else if (mWordCount == 2) {
        twoWordSearch(mWords[0], mWords[1], {}, 0);
        if (mList.size() > 1 && !mDetail.isEmpty()) lotFilter();
    } else {
        manyWordSearch();
        if (mList.size() > 1 && !mDetail.isEmpty()) lotFilter();
        if (mList.size() > 1) exactThreeWordMatch();
    }

    if (mStatements) mStatements->walk.stop();

    if (mError) {
        // A search that failed found nothing about the address: say what failed instead.
        mList.clear();
        if (!mQuiet) tell(mError.description, Interaction::Icon::Error);
        return;
    }
    if (mList.size() == 1) {
        // The user's own lot number or building replaces the row's range.
        QString row = mList[0].trimmed();
        const QString last = lastWord(row);
        if (last.contains(kRangeMark)) row = row.replace(last, QString()).trimmed();
        QString detail = mDetail.trimmed();
        // A detail the row already ends with («… 내외빌딩» found by the word 내외빌딩) is not
        // written twice: the list manager would put the doubled text into the user's address.
        if (!detail.isEmpty() &&
            (row.endsWith(QLatin1Char(' ') + detail) || row.endsWith(QLatin1Char('\t') + detail)))
            detail.clear();
        mList[0] = row + QLatin1Char(' ') + detail;
    } else if (mList.isEmpty() && !mQuiet && !codeSearch) {
        // The postal-code search has said its own "not found".
        tell(QStringLiteral("주소를 찾을 수 없습니다."), Interaction::Icon::Warning);
    }
}

void ZipWiz::zipSearch() {
    if (Walk* w = seek(QStringLiteral("ZIP0"), QStringLiteral("="), {mQuery})) {
        addRow(*w);
    } else if (!mQuiet && !mError) {
        tell(QStringLiteral("우편번호에 대한 주소를 찾을 수 없습니다."),
             Interaction::Icon::Warning);
    }
}

void ZipWiz::oneWordSearch() {
    const QString q = mQuery;
    if (q.isEmpty()) return;  // an empty text is contained in every row
    const QByteArray q8 = q.toUtf8();
    for (const auto& [index, column] :
         {std::pair{QStringLiteral("ZIP3"), 3}, std::pair{QStringLiteral("ZIP4"), 4}}) {
        Walk* w = seek(index, QStringLiteral(">="), {q});
        while (w && w->atRow() && w->contains(column, q8)) {
            addRow(*w);
            w->next();
        }
    }
}

void ZipWiz::twoWordSearch(QString w0, QString w1, const QString& extra, int w0Index) {
    const qsizetype before = mList.size();
    auto added = [&] { return mList.size() > before; };
    // Adds rows from the current one while column a contains x and column b contains y.
    auto run = [&](Walk* w, int a, const QString& x, int b, const QString& y) {
        const QByteArray x8 = x.toUtf8(), y8 = y.toUtf8();
        while (w && w->atRow() && w->contains(a, x8) && w->contains(b, y8)) {
            addRow(*w);
            w->next();
        }
    };
    const QString ge = QStringLiteral(">=");

    if (auto province = CanonicalProvince(w0)) {
        w0 = *province;
        run(seek(QStringLiteral("ZIP13"), ge, {w0, w1}), 1, w0, 3, w1);
        run(seek(QStringLiteral("ZIP14"), ge, {w0, w1}), 1, w0, 4, w1);
    } else if (endsWithAny(w0, u"시군구")) {
        const QString zip23 = QStringLiteral("ZIP23");
        Walk* w = seek(zip23, ge, {w0, w1});
        if (w && w->field(2).contains(w0) && w->field(3).contains(w1)) {
            run(w, 2, w0, 3, w1);
        } else if (!w || w0 != w->field(2)) {
            // Walk on within the city or district to the first row whose dong matches.
            bool met = false;
            while (w && w->atRow() && w->field(2).contains(w0)) {
                if (w->field(3).contains(w1)) {
                    met = true;
                    break;
                }
                w->next();
            }
            if (met) {
                run(w, 2, w0, 3, w1);
            } else {
                if (!extra.isEmpty()) {
                    w0 = extra + QLatin1Char(' ') + w0;  // the city before its district
                    run(seek(zip23, ge, {w0, w1}), 2, w0, 3, w1);
                }
                return;
            }
        }
        if (!added() && !extra.isEmpty()) {
            w0 = extra + QLatin1Char(' ') + w0;
            run(seek(zip23, ge, {w0, w1}), 2, w0, 3, w1);
            if (added()) return;
        }
        run(seek(QStringLiteral("ZIP24"), ge, {w0, w1}), 2, w0, 4, w1);
    }

    if (!added()) {
        QString plain = w1;
        plain.remove(QLatin1Char('-'));
        if (isNumber(plain)) {
            mQuery = w0;
            mDetail = w1;
        } else {
            mQuery = w1;
        }
        oneWordSearch();
        if (!added() && !mDetail.isEmpty() && mQuery.endsWith(kDong)) {
            mQuery = stripDongNumber(mQuery);
            oneWordSearch();
        }
    }
    if (!added()) {
        mQuery = w0;
        mDetail = joinedWithSpaces(mWords, w0Index + 1);
        oneWordSearch();
    }
}

void ZipWiz::manyWordSearch() {
    const bool savedQuiet = mQuiet;
    mQuiet = true;
    QStringList words = mWords;

    // Searches with words[j] as the place word; returns nothing.
    auto searchAt = [&](int j, bool withExtra) {
        mWords = words;
        mDetail = joinedWithSpaces(words, j + 1);
        QString place = words[j].toUpper();
        if (!mDetail.isEmpty() && place.endsWith(kDong)) place = stripDongNumber(place);
        if (j > 0) {
            twoWordSearch(words[j - 1], place, withExtra && j >= 2 ? words[j - 2] : QString(),
                          j - 1);
        } else {
            mQuery = place;
            oneWordSearch();
        }
    };

    int j = -1;
    for (int i = 0; i < words.size() && j < 0; ++i)
        if (endsWithAny(words[i], u"동가읍면리")) j = i;

    if (j >= 0) searchAt(j, true);

    if (mList.isEmpty() && j > 0) {
        // A dong written apart from its name («신당 1동»): join and search again.
        QString number = words[j];
        number.chop(1);
        if (isNumber(number)) {
            words[j - 1] = words[j - 1] + words[j];
            words.removeAt(j);
            searchAt(j - 1, false);
        }
    }
    mWords = words;

    if (mList.isEmpty() && !words.isEmpty()) {
        mQuery = words.last();
        oneWordSearch();
        if (mList.isEmpty() && words.size() >= 2) {
            mQuery = words[words.size() - 2];
            oneWordSearch();
        }
    }
    if (mList.size() > 1) narrowByWord();
    mQuiet = savedQuiet;
}

void ZipWiz::narrowByWord() {
    mDetail.clear();
    for (int i = int(mWords.size()) - 1; i >= 0; --i) {
        const QString& w = mWords[i];
        if (leadingNumber(w) != 0) continue;  // lot and building numbers such as «101동»
        const QString s = stripDongNumber(w);
        if (s.isEmpty()) continue;
        QStringList kept;
        for (const QString& row : mList)
            if (row.contains(s)) kept << row;
        if (kept.isEmpty()) continue;
        mList = kept;
        if (i == mWords.size() - 1 && lastWord(kept[0]).contains(s)) mDetail = s;
        mDetail += joinedWithSpaces(mWords, i + 1);
        if (mList.size() > 1 && !mDetail.isEmpty()) lotFilter();
        return;
    }
}

void ZipWiz::exactThreeWordMatch() {
    if (mWords.size() < 3) return;
    QString w0 = mWords[0];
    if (auto province = CanonicalProvince(w0)) w0 = *province;
    // Nulls sort first, so a row without building and range comes first in its group.
    Walk* w = seek(QStringLiteral("ZIP12345"), QStringLiteral(">="), {w0, mWords[1], mWords[2]});
    if (w && w->field(1) == w0 && w->field(2) == mWords[1] && w->field(3) == mWords[2] &&
        w->field(4).isEmpty() && w->field(5).isEmpty()) {
        mList.clear();
        addRow(*w);
    }
}

void ZipWiz::lotFilter() {
    const QString d = mDetail.trimmed();
    QStringList kept;
    for (const QString& row : mList) {
        if (row.contains(kBox)) continue;
        const QString r = lastWord(row);
        bool keep = false;
        if (row.contains(kApartment)) {
            if (!mQuery.contains(kApartment)) continue;
            QString b = d;
            if (d.contains(kDong))
                b = d.left(d.indexOf(kDong));
            else if (d.contains(QLatin1Char('-')))
                b = d.left(d.indexOf(QLatin1Char('-')));
            if (r.contains(kRangeMark)) {
                const int mark = int(r.indexOf(kRangeMark));
                const QString lo = r.left(mark);
                const QString hi = r.mid(mark + 1);
                if (isNumber(b)) {
                    const double v = b.toDouble();
                    keep = leadingNumber(lo) <= v && v <= leadingNumber(hi);
                } else {
                    keep = lo <= b && b <= hi;
                }
            } else {
                keep = b == r;
            }
        } else {
            keep = lotMatches(r, d);
        }
        if (!keep) continue;
        // The kept row loses its range word. Only the last word goes: the same text may occur
        // earlier in the row (a range «1» in a row for «을지로1가»).
        kept << row.left(lastWordSpan(row).first).trimmed();
    }
    if (!kept.isEmpty()) {
        mList = kept;
    } else if (mList.size() >= 2) {
        for (const QString& row : mList)
            if (row.endsWith(mQuery)) {
                mList = QStringList{row};
                break;
            }
    }
}

void ZipWiz::boxSearch() {
    int a = 0;
    while (a < mWords.size() && !mWords[a].contains(kBox)) ++a;
    if (a >= mWords.size()) return;
    QString w = mWords[a];
    if (a > 0 && (w.size() == 3 || w == kOfficeBox)) w = mWords[a - 1] + w;
    if (!w.endsWith(kOfficeBox))
        w = w.left(w.size() - 3) + kOfficeBox;  // «광화문사서함» → «광화문우체국사서함»

    bool numbered = false;
    for (const char16_t* office : kNumberedOffices)
        if (w.contains(QString::fromUtf16(office))) numbered = true;
    if (!numbered) {
        rangeSeek(w, 0);
        return;
    }
    if (a + 1 < mWords.size()) {
        const QString next = mWords[a + 1];
        const bool marked =
            next.contains(QStringLiteral("호")) || next.contains(QStringLiteral("번지"));
        if (!marked && isNumber(next)) {
            const qint64 n = qint64(next.trimmed().toDouble());
            mDetail = QString::number(n) + QStringLiteral("호");
            // The first number of the hundred block: 1 for 1-99, else n rounded down to hundreds.
            const qint64 box = n < 100 ? 1 : n / 100 * 100;
            rangeSeek(w, double(box));
            return;
        }
        if (marked) {
            QString digits;
            for (QChar c : next)
                if (isAsciiDigit(c)) digits += c;
            if (!digits.isEmpty()) {
                const qint64 n = digits.toLongLong();
                mDetail = QString::number(n) + QStringLiteral("호");
                rangeSeek(w, double(n));
                return;
            }
        }
    }
    oneWordSearch();  // no usable box number: the whole query
}

void ZipWiz::rangeSeek(const QString& word, double box) {
    Walk* w = seek(QStringLiteral("ZIP3"), QStringLiteral("="), {word});
    if (!w) return;
    if (w->field(5).isEmpty()) {
        addRow(*w);
        return;
    }
    for (; w->atRow(); w->next()) {
        const QString r = w->field(5);
        const int mark = int(r.indexOf(kRangeMark));
        const double lo = leadingNumber(mark >= 0 ? r.left(mark) : r);
        const double hi = mark >= 0 ? leadingNumber(r.mid(mark + 1)) : lo;
        if (lo <= box && box <= hi) {
            addRow(*w);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FindAll and BatchFind

void ZipWiz::FindAll(const QString& typed) {
    mList.clear();
    mDepth = 0;
    mDetail.clear();
    mError = {};
    const QString vAddr = breaksToSpaces(typed);
    mQuery = collapseSpaces(vAddr.trimmed());
    if (mQuery.isEmpty()) return;
    mWords = mQuery.split(QLatin1Char(' '));
    mWordCount = int(mWords.size());
    auto province = CanonicalProvince(mWords[0]);
    if (!province) {
        Find(vAddr);
        return;
    }
    mWords[0] = *province;
    if (!mDb) return;

    auto lastLetter = [&](int i) { return mWords[i].isEmpty() ? QChar() : mWords[i].back(); };
    int depth = 0;
    for (const char16_t* p : kPatterns) {
        const QString pattern = QString::fromUtf16(p);
        if (pattern.size() == 3 && mWords.size() >= 3 && lastLetter(1) == pattern[1] &&
            lastLetter(2) == pattern[2]) {
            depth = 3;
            break;
        }
        if (pattern.size() == 4 && mWords.size() >= 4 && lastLetter(1) == pattern[1] &&
            lastLetter(2) == pattern[2] && lastLetter(3) == pattern[3]) {
            depth = 4;
            break;
        }
    }
    if (depth == 0) return;
    mDepth = depth;

    QString place = mWords[depth - 1];
    if (place.endsWith(kDong) || place.endsWith(QStringLiteral("가"))) place.chop(1);
    while (place.size() > 1 && isAsciiDigit(place.back())) place.chop(1);
    const QString district = depth == 3 ? mWords[1] : mWords[1] + QLatin1Char(' ') + mWords[2];

    Walk* w = seek(QStringLiteral("ZIP123"), QStringLiteral(">="), {mWords[0], district, place});
    const QByteArray province8 = mWords[0].toUtf8(), district8 = district.toUtf8(),
                     place8 = place.toUtf8();
    while (w && w->atRow() && w->equals(1, province8) && w->equals(2, district8) &&
           w->startsWith(3, place8)) {
        addRow(*w);
        w->next();
    }
    if (mStatements) mStatements->walk.stop();
    if (mError) mList.clear();
}

ZipWiz::BatchResult ZipWiz::BatchFind(db::Recordset& vRS, const QString& vAddFld,
                                      const QString& vAddFld2, const QString& vZipFld,
                                      bool vReplace, const QString& vNFChar, bool vNFReplace,
                                      const ProgressLabel& vLblHelper, bool vNum2Wide) {
    BatchResult result;
    if (vRS.Bof() && vRS.Eof()) {
        mUi.Tell(QStringLiteral("주어진 데이터베이스에 자료가 없습니다."),
                 QStringLiteral("변환오류"), Interaction::Icon::Error);
        return result;
    }
    result.ran = true;
    mQuiet = true;
    mRunning = true;
    vRS.MoveFirst();
    // One read transaction on the postal-code database for the whole run: the lookups then share
    // one file lock and page cache instead of taking them again for every statement.
    const bool ownTransaction = mDb && !mDb->InTransaction() && mDb->BeginTrans().ok();
    const bool inListTransaction = vRS.InTransaction();
    auto show = [&](const QString& text) {
        if (vLblHelper) vLblHelper(text);
    };

    qint64 passed = 0;
    while (!vRS.Eof() && mRunning) {
        const QString existing = vRS.Value(vZipFld).toString();
        if (vReplace || existing.isEmpty()) {
            QString address = vRS.Value(vAddFld).toString().trimmed();
            if (!vAddFld2.isEmpty())
                address += QLatin1Char(' ') + vRS.Value(vAddFld2).toString().trimmed();
            if (!address.trimmed().isEmpty()) {
                Cls();
                FindAll(address);
                if (mError) {
                    // The postal table cannot be searched: every further record would fail too.
                    result.error = mError;
                    break;
                }
                QString code;
                if (mList.size() == 1) {
                    code = ListZip(0);
                } else if (mList.size() > 1) {
                    // The rest after the place words: a building, an apartment or a lot number.
                    const QStringList parts = mQuery.split(QLatin1Char(' '));
                    const QString rest = parts.size() > mDepth
                                             ? parts.mid(mDepth).join(QLatin1Char(' '))
                                             : QString();
                    for (int i = int(mList.size()) - 1; i >= 0 && code.isEmpty(); --i) {
                        const QString lw = lastWord(mList[i]);
                        if (!lw.isEmpty() && rest.contains(lw)) code = ListZip(i);
                    }
                    if (code.isEmpty()) {
                        const int space = int(rest.indexOf(QLatin1Char(' ')));
                        mDetail = space >= 0 ? rest.left(space + 1) : rest;
                        lotFilter();
                        if (mList.size() == 1) {
                            code = ListZip(0);
                        } else {
                            const QString place =
                                QStringList(mWords.mid(0, mDepth)).join(QLatin1Char(' '));
                            for (int i = 0; i < mList.size() && code.isEmpty(); ++i)
                                if (ListAdd(i) == place) code = ListZip(i);
                        }
                    }
                }
                bool write = true;
                QString value;
                if (!code.isEmpty()) {
                    value = vNum2Wide ? ToWideDigits(code) : code;
                } else {
                    if (vNFReplace && !existing.isEmpty())
                        write = false;  // the old code stays
                    else
                        value = vNFChar;
                }
                // A record counts as found only when its code was written.
                db::DbError written;
                if (write) {
                    written = vRS.Edit();
                    if (!written) written = vRS.SetValue(vZipFld, value);
                    if (!written) written = vRS.Update();
                    if (written) vRS.CancelUpdate();
                }
                if (!code.isEmpty() && !written)
                    ++result.found;
                else
                    ++result.failed;
                // A value the field refuses fails this record only; an error that ends the
                // list's transaction (a full disk, an I/O error) ends the run, or the records
                // after it would be written one by one outside it.
                if (written &&
                    (written.number == db::kDiskFull || written.number == db::kDiskError ||
                     written.number == db::kUnrecognisedFormat ||
                     (inListTransaction && !vRS.InTransaction()))) {
                    result.error = written;
                    break;
                }
                show(QString::number(result.found) +
                     QStringLiteral("개의 우편번호를 찾았습니다. (") +
                     QString::number(result.failed) + QStringLiteral("개 실패)"));
                Cls();
            }
        }
        mUi.ProcessEvents();
        ++passed;
        if (mRecordHook) {
            if (db::DbError e = mRecordHook(passed)) {
                result.error = e;
                break;
            }
        }
        if (vRS.MoveNext()) break;
    }
    if (ownTransaction) mDb->CommitTrans();
    result.stopped = !result.error && !mRunning && !vRS.Eof();
    mRunning = false;
    show(QStringLiteral("일괄 입력 끝 : ") + QString::number(result.found) +
         QStringLiteral("개의 우편번호를 찾고, ") + QString::number(result.failed) +
         QStringLiteral("개 실패했습니다."));
    mQuiet = false;
    return result;
}
