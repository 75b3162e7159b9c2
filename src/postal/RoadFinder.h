#pragma once
// The five-digit postal-code finder over the road-name database (see RoadTableImport.h): one
// free-form address in, in either system, ranked candidates out.
//
// Road-name input: [시도] [시군구] [읍면] 도로명 [지하] 건물번호[-부번] ("세종대로 110",
// "서울 중구 세종대로 110-5", "강남대로94길 15", "지하 12"). Lot input: [시도] [시군구] [읍면]
// 법정동 or 리 [산] 본번[-부번] ("중구 태평로1가 31", "산 12-3"). Building names where the data
// carries them. Provinces by their usual short forms and their former names (강원도, 전라북도);
// spaces may be missing or doubled; digits may be full-width. Text in parentheses at the end
// (the reference part of a canonical address) and "번지" after a lot number are ignored.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct RoadAddress {
    QString zip;   // five digits
    QString road;  // "서울특별시 중구 세종대로 110 (태평로1가)"
    QString lot;   // "서울특별시 중구 태평로1가 31"
    bool operator==(const RoadAddress&) const = default;
};

class RoadFinder {
public:
    RoadFinder() = default;
    ~RoadFinder();
    RoadFinder(const RoadFinder&) = delete;
    RoadFinder& operator=(const RoadFinder&) = delete;

    // Opens the road-name database read-only. False (with the reason) when it cannot be read or
    // is not one.
    bool Open(const QString& path, QString* error = nullptr);
    void Close();
    bool IsOpen() const { return mDb != nullptr; }
    // The number of buildings in the table (0 when not open).
    qint64 RowCount() const;

    struct Result {
        bool ok = true;  // false: the database could not be read (`error` says why)
        QString error;
        std::vector<RoadAddress> addresses;  // best first; empty: nothing matches
    };
    // The candidates for `input`, at most `limit` of them.
    Result Find(const QString& input, int limit = 100) const;

    // The one road-name address for `input` when the best candidates agree on it; for a batch fill.
    // `ambiguous` tells whether several buildings matched equally well.
    Result FindOne(const QString& input, bool* ambiguous = nullptr) const;

    // A batch of lookups shares one read transaction (one file lock) between these two calls.
    void BeginBatch() const;
    void EndBatch() const;

    // The tree of the postal-code book: provinces, their 시군구 (with 읍면 as "시군구 읍면"), and
    // the roads of one of them.
    QStringList Provinces(QString* error = nullptr) const;
    QStringList Districts(const QString& province, QString* error = nullptr) const;
    QStringList Roads(const QString& province, const QString& district,
                      QString* error = nullptr) const;

    // The canonical name of a province for any of its usual forms ("서울" → "서울특별시",
    // "강원도" → "강원특별자치도"), or empty.
    static QString ProvinceName(const QString& form);

private:
    struct Candidate;
    // A district (시도, 시군구, 읍면) with the forms in which each part may be written.
    struct District {
        QString sido, sigungu, eupmyeon;
        std::array<QStringList, 3> forms;
    };
    // The roads or places of one name key, in the table's order.
    struct Named {
        qint64 id = 0;
        const District* district = nullptr;
        QString dong;       // places: the 법정동
        bool byRi = false;  // places: matched by the 리
    };
    // The rows of `key` from `statement` (id, district[, dong, by ri]), read once and kept.
    const std::vector<Named>* named(QHash<QString, std::vector<Named>>& cache,
                                    sqlite3_stmt*& statement, const char* sql, const QString& key,
                                    bool places) const;
    bool collect(const QString& key, std::vector<Candidate>& out, int limit, QString* error) const;

    sqlite3* mDb = nullptr;
    mutable std::array<sqlite3_stmt*, 7> mStatements{};
    // Where after the district words of `key` a name may start.
    std::vector<bool> nameStarts(const QString& key) const;

    QSet<QString> mRoadKeys, mPlaceKeys;  // names without spaces
    QSet<QString> mAreaForms;             // the forms of provinces, 시군구, 읍면 and places
    // Every district by id, and the roads and places of the names looked up so far: a batch
    // fill asks about the same names again and again.
    std::unordered_map<qint64, District> mDistricts;
    mutable QHash<QString, std::vector<Named>> mRoadsByKey, mPlacesByKey;
    qsizetype mLongestForm = 0;
};
