/*
 * Wraps the Zip table of the postal-code database, which must be opened before use: while mDb is
 * null, every query returns empty, Add fails and Delete returns an error. Public queries pass
 * values only as bound parameters to two helpers: column returns the first column as strings, and
 * rows returns the rowid plus Zip0 to Zip5. Add trims the row, validates it, rejects a code that
 * is already present, then inserts it.
 */
#include "postal/ZipBook.h"

#include <QRegularExpression>

namespace {

// The rowid comes first, so rows() reads Value(0) as the id and Value(1) to Value(6) as Zip0 to
// Zip5.
const QString kColumns = QStringLiteral("rowid, [Zip0], [Zip1], [Zip2], [Zip3], [Zip4], [Zip5]");
// The column widths of the shipped table.
constexpr int kWidths[6] = {7, 20, 50, 50, 100, 50};

}  // namespace

bool ZipBook::Open(const QString& path, db::DbError* error) {
    // The old connection is dropped first, so a failed Open leaves the book closed rather than
    // still on the previous file.
    mDb.reset();
    db::DbError e;
    auto database = db::Database::Open(path, false, false, {}, &e);
    if (database && !database->HasTable(QStringLiteral("Zip")))
        e = db::DbError::make(3078, QStringLiteral("Zip"));
    if (e || !database) {
        // When Open returns no database and sets no error, 3051 is reported, so a false return
        // always comes with an error.
        if (error) *error = e ? e : db::DbError::make(3051);
        return false;
    }
    mDb = std::move(database);
    return true;
}

QStringList ZipBook::column(const QString& sql, const QVariantList& params,
                            db::DbError* error) const {
    QStringList out;
    if (!mDb) return out;
    db::DbError e;
    auto rs = mDb->OpenRecordset(sql, db::dbOpenForwardOnly, 0, &e, params);
    // A null recordset yields an empty list together with the error from opening it.
    for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
    if (error) *error = e;
    return out;
}

std::vector<ZipBook::Row> ZipBook::rows(const QString& sql, const QVariantList& params,
                                        db::DbError* error) const {
    std::vector<Row> out;
    if (!mDb) return out;
    db::DbError e;
    auto rs = mDb->OpenRecordset(sql, db::dbOpenForwardOnly, 0, &e, params);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        Row r;
        r.id = rs->Value(0).toLongLong();
        for (int i = 0; i < 6; ++i) r.zip[size_t(i)] = rs->Value(i + 1).toString();
        out.push_back(std::move(r));
    }
    if (error) *error = e;
    return out;
}

QStringList ZipBook::Provinces(db::DbError* error) const {
    return column(QStringLiteral("SELECT DISTINCT [Zip1] FROM [Zip] ORDER BY [Zip1]"), {}, error);
}

QStringList ZipBook::Districts(const QString& province, db::DbError* error) const {
    return column(
        QStringLiteral("SELECT DISTINCT [Zip2] FROM [Zip] WHERE [Zip1] = ? ORDER BY [Zip2]"),
        {province}, error);
}

std::vector<ZipBook::Row> ZipBook::Rows(const QString& province, const QString& district,
                                        db::DbError* error) const {
    return rows(QStringLiteral("SELECT ") + kColumns +
                    QStringLiteral(" FROM [Zip] WHERE [Zip1] = ? AND [Zip2] = ? ORDER BY rowid"),
                {province, district}, error);
}

std::optional<ZipBook::Row> ZipBook::Find(const QString& text, db::DbError* error) const {
    // Zip3 is tried before Zip4; an error on the Zip3 query returns at once with the error set,
    // which tells it apart from not found.
    for (const char* column : {"Zip3", "Zip4"}) {
        db::DbError e;
        auto found =
            rows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM [Zip] WHERE [") +
                     QLatin1String(column) + QStringLiteral("] = ? ORDER BY rowid LIMIT 1"),
                 {text}, &e);
        if (e) {
            if (error) *error = e;
            return std::nullopt;
        }
        if (!found.empty()) return found.front();
    }
    return std::nullopt;
}

QString ZipBook::Validate(const PostalRow& row) {
    static const QRegularExpression code(QStringLiteral("^[0-9]{3}-[0-9]{3}$"));
    // The first failing check wins, so '123-45' is refused for its pattern before the empty-field
    // and length checks are reached.
    if (!code.match(row[0]).hasMatch())
        return QStringLiteral(
            "우편번호는 123-456처럼 숫자 세 자리, \"-\", 숫자 세 자리로 "
            "입력하십시오.");
    for (int i : {1, 2, 3})
        if (row[size_t(i)].trimmed().isEmpty())
            return QStringLiteral("시/도, 시/군/구, 동/읍/면을 모두 입력하십시오.");
    // Sizes count the UTF-16 units of the values as given; Add passes trimmed values, but other
    // callers' spaces count.
    for (int i = 0; i < 6; ++i)
        if (row[size_t(i)].size() > kWidths[i])
            return QStringLiteral("입력한 값이 너무 깁니다. (%1자까지)").arg(kWidths[i]);
    return {};
}

// Repeats Validate's checks in the same order, so the position returned is the field whose message
// Validate gives; both must change together.
int ZipBook::InvalidField(const PostalRow& row) {
    static const QRegularExpression code(QStringLiteral("^[0-9]{3}-[0-9]{3}$"));
    if (!code.match(row[0]).hasMatch()) return 0;
    for (int i : {1, 2, 3})
        if (row[size_t(i)].trimmed().isEmpty()) return i;
    for (int i = 0; i < 6; ++i)
        if (row[size_t(i)].size() > kWidths[i]) return i;
    return -1;
}

ZipBook::AddResult ZipBook::Add(const PostalRow& row, QString* why, db::DbError* error) {
    PostalRow r;
    for (size_t i = 0; i < 6; ++i) r[i] = row[i].trimmed();
    if (const QString invalid = Validate(r); !invalid.isEmpty()) {
        if (why) *why = invalid;
        return AddResult::Invalid;
    }
    if (!mDb) return AddResult::Failed;
    db::DbError e;
    const QVariant taken =
        mDb->QueryValue(QStringLiteral("SELECT 1 FROM [Zip] WHERE [Zip0] = ? LIMIT 1"), {r[0]}, &e);
    // A query error skips the duplicate test and the insert and ends as Failed.
    if (!e && taken.isValid()) return AddResult::Duplicate;
    if (!e) {
        QVariantList values;
        // Empty values are bound as Null, so an empty Zip4 or Zip5 is stored as Null.
        for (const QString& v : r) values << (v.isEmpty() ? QVariant() : QVariant(v));
        e = mDb->Execute(
            QStringLiteral("INSERT INTO [Zip] ([Zip0], [Zip1], [Zip2], [Zip3], [Zip4], "
                           "[Zip5]) VALUES (?, ?, ?, ?, ?, ?)"),
            values);
    }
    if (e) {
        if (error) *error = e;
        return AddResult::Failed;
    }
    return AddResult::Added;
}

db::DbError ZipBook::Delete(qint64 id, bool* deleted) {
    if (deleted) *deleted = false;
    if (!mDb) return db::DbError::make(3051);
    qint64 affected = 0;
    db::DbError e =
        mDb->Execute(QStringLiteral("DELETE FROM [Zip] WHERE rowid = ?"), {id}, &affected);
    // A missing id is not an error: deleted stays false.
    if (!e && deleted) *deleted = affected > 0;
    return e;
}

QString ZipBook::RowText(const PostalRow& zip) {
    QString text = zip[3];
    // For example, Zip3 'A', an empty Zip4, Zip5 'B' and Zip0 '123-456' give 'A B\t123-456'.
    if (!zip[4].isEmpty()) text += QLatin1Char(' ') + zip[4];
    if (!zip[5].isEmpty()) text += QLatin1Char(' ') + zip[5];
    return text + QLatin1Char('\t') + zip[0];
}
