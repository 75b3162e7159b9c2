#pragma once
// The postal-code finder: finds six-digit Korean postal codes for free-form addresses
// (and addresses for a code) in the table "Zip" of the postal-code database, and fills the
// postal-code field of a whole list (BatchFind). Every lookup is an index seek followed by a
// forward walk that stops at the first row that no longer matches; no table is scanned whole.

#include "Interaction.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class ZipWiz {
public:
    // Receives the progress texts of BatchFind (shown in the batch-fill window's help label).
    using ProgressLabel = std::function<void(const QString&)>;

    struct BatchResult {
        int found = 0;
        int failed = 0;
        bool stopped = false;  // BatchFindStop ended the run early
        bool ran = false;      // false when the recordset had no records
        // A database error that ended the run (the list's transaction or the postal table):
        // the caller rolls the list back. Empty when the run went through.
        db::DbError error;
    };

    // Messages go through `ui` (none while quiet); `ui` must outlive the finder.
    explicit ZipWiz(Interaction& ui);
    ~ZipWiz();
    ZipWiz(const ZipWiz&) = delete;
    ZipWiz& operator=(const ZipWiz&) = delete;

    // The postal-code database. Writing opens the file and its table "Zip" (read-write when
    // possible, as the finder may add the index "ZIP12345"); returns false when it cannot.
    QString DBPath() const { return mDbPath; }
    bool SetDBPath(const QString& vZipDBPath);

    // Searches one address; `vAddr2` is not read. Results in the list.
    void Find(const QString& vAddr1, const QString& vAddr2 = {});
    // The strict search used by the batch fill: "province city/district … place" patterns only.
    void FindAll(const QString& vAddr);
    // Fills the postal-code field `vZipFld` of every record of `vRS` (a list recordset). Yields to
    // the user interface after each record, so BatchFindStop from a window takes effect.
    BatchResult BatchFind(db::Recordset& vRS, const QString& vAddFld, const QString& vAddFld2,
                          const QString& vZipFld, bool vReplace, const QString& vNFChar,
                          bool vNFReplace, const ProgressLabel& vLblHelper, bool vNum2Wide);
    void BatchFindStop() { mRunning = false; }

    // The database error of the last search, if one failed: its empty list then means nothing
    // about the address. Find tells it (unless quiet) instead of "not found".
    const db::DbError& LastError() const { return mError; }

    void Cls() { mList.clear(); }
    int ListCount() const { return int(mList.size()); }
    int WordCount() const { return mWordCount; }
    // Entry `Zip0` TAB `Zip1` " " `Zip2` " " `Zip3` [" " `Zip4`] [" " `Zip5`]; empty past the end.
    QString List(int index) const;
    QString ListZip(int index) const;  // characters 1 to 7: the postal code
    QString ListAdd(int index) const;  // from character 9 on: the address
    void List2(int Index, QString& vZip, QString& vZip5) const;

    bool Quiet() const { return mQuiet; }
    void SetQuiet(bool quiet) { mQuiet = quiet; }

    // The canonical short form ("서울", "경기", …) of a province form, or nothing.
    static std::optional<QString> CanonicalProvince(const QString& word);

private:
    class Walk;
    struct Statements;

    // Positions the walk on the first row at (op "=") or from (op ">=") `keys` in the order of
    // index `indexName`; nothing when there is no such row.
    Walk* seek(const QString& indexName, const QString& op, const QStringList& keys);
    void addRow(const Walk& walk);
    void tell(const QString& text, Interaction::Icon icon);

    void zipSearch();
    void oneWordSearch();
    void twoWordSearch(QString w0, QString w1, const QString& extra, int w0Index);
    void manyWordSearch();
    void narrowByWord();
    void exactThreeWordMatch();
    void lotFilter();
    void boxSearch();
    void rangeSeek(const QString& word, double box);

    Interaction& mUi;
    QString mDbPath;
    std::unique_ptr<db::Database> mDb;
    std::unique_ptr<Statements>
        mStatements;  // prepared lookups, finished before the database closes
    // The table's index for each search order ("ZIP13": Zip1, Zip3), found by its columns
    // whatever it is called; empty when there is none and none could be made.
    std::map<QString, QString> mIndexes;
    QString indexFor(const QString& order);
    db::DbError mError;

    QStringList mList;
    QString mQuery;
    QStringList mWords;
    int mWordCount = 0;
    QString mDetail;
    int mDepth = 0;
    bool mQuiet = false;
    bool mRunning = false;
};
