/*
 * Converts field values between the application's QVariant forms and what is stored in SQLite, and
 * runs Recordset on top of RecordsetImpl in four modes. Keyset keeps a list of row keys, shared
 * with clones through a version counter. Cursor steps in index order with LIMIT 1 seeks. Snapshot
 * holds rows in memory, and Forward steps one live statement. Most public calls first check that
 * the recordset and its connection are open, cancel any pending edit, and call sync() so positions
 * follow changes made through clones. Reads go through rawValue and FromStorage. Edits collect
 * values through ToStorage in editValues, and Update writes them with one INSERT or UPDATE keyed
 * by _rowid_.
 */
#include "app/db/Recordset.h"

#include "app/Units.h"
#include "app/db/RecordsetImpl.h"
#include "app/db/Schema.h"
#include "app/db/SqlText.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace db {

// ---------------------------------------------------------------------------------------------
// Value conversion

namespace {

// Tries each format in order and returns the first that parses, or an invalid QDateTime when none
// does. A time-only text (formats starting with HH) that QDateTime rejects is read as a QTime and
// placed on 1899-12-30, the day zero used by fromOleDate. Example: "14:30" gives 1899-12-30 14:30.
QDateTime parseDate(const QString& text) {
    const QString t = text.trimmed();
    static const char* formats[] = {"yyyy-MM-dd HH:mm:ss",
                                    "yyyy-MM-ddTHH:mm:ss",
                                    "yyyy-MM-dd HH:mm",
                                    "yyyy-MM-dd",
                                    "yyyy/MM/dd HH:mm:ss",
                                    "yyyy/MM/dd",
                                    "yyyy.MM.dd",
                                    "HH:mm:ss",
                                    "HH:mm"};
    for (const char* f : formats) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
        if (QLatin1String(f).startsWith(QLatin1String("HH"))) {
            QTime tm = QTime::fromString(t, QLatin1String(f));
            if (tm.isValid()) return QDateTime(QDate(1899, 12, 30), tm);
        }
    }
    return {};
}

// The whole part counts days from 1899-12-30 and the fraction is the time of day. The fraction is
// taken by absolute value, so a negative serial still counts its time forward. Example: 1.5 gives
// 1899-12-31 12:00. For -1.25, floor is -2 and the fraction is 0.75, giving 1899-12-28 18:00.
QDateTime fromOleDate(double d) {
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    const qint64 days = qint64(std::floor(d));
    const double frac = std::fabs(d - double(days));
    return base.addDays(days).addMSecs(qint64(std::llround(frac * 86400000.0)));
}

bool toNumber(const QVariant& v, double& out) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            out = v.toBool() ? -1 : 0;
            return true;  // the engine's True is -1
        case QMetaType::QString: {
            bool ok = false;
            out = v.toString().trimmed().toDouble(&ok);
            return ok;
        }
        case QMetaType::QByteArray:
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return false;
        default: {
            bool ok = false;
            out = v.toDouble(&ok);
            return ok;
        }
    }
}

}  // namespace

// Returns the stored value in the type of the field's declared type. Null or invalid input gives
// an invalid QVariant. A value that cannot be converted comes back unchanged rather than failing,
// so a reader still sees what the file holds.
QVariant FromStorage(FieldType type, const QVariant& raw) {
    if (!raw.isValid() || raw.isNull()) return QVariant();
    switch (type) {
        case FieldType::Boolean: {
            // Text reads as true only for TRUE, YES, -1 or 1 (trimmed, any case). Any other text
            // reads as false.
            if (raw.typeId() == QMetaType::QString) {
                const QString u = raw.toString().trimmed().toUpper();
                return QVariant(u == QLatin1String("TRUE") || u == QLatin1String("YES") ||
                                u == QLatin1String("-1") || u == QLatin1String("1"));
            }
            // Any non-zero number is true, so both the stored 1 and the engine's -1 read as true.
            return QVariant(raw.toDouble() != 0.0);
        }
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            // A stored integer is cast straight to int. Only reals and text go through the
            // rounding and clamping below.
            if (raw.typeId() == QMetaType::LongLong) return QVariant(int(raw.toLongLong()));
            double d = 0;
            if (!toNumber(raw, d)) return raw;
            // A file may hold any real in an integer column: one past the range of int is held
            // at its end (and not a number is 0), never converted with undefined behaviour.
            if (std::isnan(d)) return QVariant(0);
            // Rounds with RoundHalfEvenReal, then clamps to int's range. For example, 3e10 becomes
            // 2147483647 and -3e10 becomes -2147483648.
            const double r =
                std::clamp(RoundHalfEvenReal(d), double(std::numeric_limits<int>::min()),
                           double(std::numeric_limits<int>::max()));
            return QVariant(int(r));
        }
        case FieldType::Single: {
            double d = 0;
            if (!toNumber(raw, d)) return raw;
            constexpr double kMax = std::numeric_limits<float>::max();
            // A finite value beyond float range is clamped to plus or minus FLT_MAX so the float
            // cast stays defined. Infinities pass through as float infinities.
            if (std::isfinite(d)) d = std::clamp(d, -kMax, kMax);
            return QVariant(float(d));
        }
        case FieldType::Currency:
        case FieldType::Double: {
            double d = 0;
            // Currency is read back as a plain double. ToStorage has already rounded it to four
            // decimal places when it was written.
            if (toNumber(raw, d)) return QVariant(d);
            return raw;
        }
        case FieldType::Date: {
            if (raw.typeId() == QMetaType::QString) {
                // Text dates go through parseDate. Text that does not parse is returned as it is.
                QDateTime d = parseDate(raw.toString());
                return d.isValid() ? QVariant(d) : raw;
            }
            // A stored number is a date serial in days, converted by fromOleDate.
            if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::LongLong)
                return QVariant(fromOleDate(raw.toDouble()));
            return raw;
        }
        case FieldType::Text:
        case FieldType::Memo:
            // A blob in a text column is decoded as UTF-8.
            if (raw.typeId() == QMetaType::QByteArray)
                return QVariant(QString::fromUtf8(raw.toByteArray()));
            return QVariant(raw.toString());
        case FieldType::LongBinary:
            // Text stored in a binary column comes back as its UTF-8 bytes.
            if (raw.typeId() == QMetaType::QString) return QVariant(raw.toString().toUtf8());
            return raw;
    }
    return raw;
}

// Checks a value against the field's type and writes the stored form into out. On error, out is
// left untouched. A Null value is accepted here, because Update checks required fields. Failures
// are kWrongValueType naming the field, or kValueTooLong for over-long text.
DbError ToStorage(const FieldInfo& field, const QVariant& value, QVariant& out) {
    const FieldDef& f = field.def;
    if (!value.isValid() || value.isNull()) {
        out = QVariant();
        return {};
    }
    auto wrong = [&] { return DbError::make(kWrongValueType, f.name); };
    switch (f.type) {
        case FieldType::Boolean: {
            if (value.typeId() == QMetaType::QString) {
                const QString u = value.toString().trimmed().toUpper();
                // Booleans are stored as 0 or 1, not -1. Other text must parse as a number, so "2"
                // stores 1 and "maybe" fails.
                if (u == QLatin1String("TRUE") || u == QLatin1String("YES") ||
                    u == QLatin1String("ON")) {
                    out = qint64(1);
                    return {};
                }
                if (u == QLatin1String("FALSE") || u == QLatin1String("NO") ||
                    u == QLatin1String("OFF")) {
                    out = qint64(0);
                    return {};
                }
            }
            double d = 0;
            if (!toNumber(value, d)) return wrong();
            out = qint64(d != 0.0 ? 1 : 0);
            return {};
        }
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            double d = 0;
            // NaN and infinity are refused. Rounding happens before the range check, so for a Byte
            // 255.4 stores 255 while 255.6 rounds to 256 and fails.
            if (!toNumber(value, d) || !std::isfinite(d)) return wrong();
            d = RoundHalfEvenReal(d);
            double lo = -2147483648.0, hi = 2147483647.0;
            // Ranges are Byte 0..255, Integer -32768..32767, and Long the full 32-bit range.
            if (f.type == FieldType::Byte) lo = 0, hi = 255;
            if (f.type == FieldType::Integer) lo = -32768, hi = 32767;
            if (d < lo || d > hi) return wrong();
            out = qint64(d);
            return {};
        }
        case FieldType::Currency: {
            double d = 0;
            if (!toNumber(value, d) || !std::isfinite(d)) return wrong();
            // Keeps four decimals. Example: 1.23456 times 10000 is 12345.6, which rounds to 12346
            // and stores 1.2346.
            out = RoundHalfEvenReal(d * 10000.0) / 10000.0;
            return {};
        }
        case FieldType::Single: {
            double d = 0;
            // Unlike FromStorage, a magnitude beyond float range is refused rather than clamped.
            // Accepted values are rounded to float precision and stored as a double.
            if (!toNumber(value, d) || !std::isfinite(d) ||
                std::fabs(d) > double(std::numeric_limits<float>::max()))
                return wrong();
            out = double(float(d));
            return {};
        }
        case FieldType::Double: {
            double d = 0;
            if (!toNumber(value, d) || !std::isfinite(d)) return wrong();
            out = d;
            return {};
        }
        case FieldType::Date: {
            QDateTime dt;
            // Accepts a QDateTime, a QDate (at midnight), text through parseDate, or a number as a
            // date serial. The result is written as "yyyy-MM-dd HH:mm:ss", which is the first
            // format parseDate tries when reading it back.
            if (value.typeId() == QMetaType::QDateTime)
                dt = value.toDateTime();
            else if (value.typeId() == QMetaType::QDate)
                dt = QDateTime(value.toDate(), QTime(0, 0));
            else if (value.typeId() == QMetaType::QString)
                dt = parseDate(value.toString());
            else {
                double d = 0;
                if (toNumber(value, d)) dt = fromOleDate(d);
            }
            if (!dt.isValid()) return wrong();
            out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return {};
        }
        case FieldType::Text:
        case FieldType::Memo: {
            if (value.typeId() == QMetaType::QByteArray) return wrong();
            // A bool stored in a text field becomes the word True or False.
            QString s = value.typeId() == QMetaType::Bool
                            ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                            : value.toString();
            // Only Text has a length limit: the field size when positive, otherwise
            // kDefaultTextSize. Length is counted in QString UTF-16 units. Memo has no limit.
            if (f.type == FieldType::Text && s.size() > (f.size > 0 ? f.size : kDefaultTextSize))
                return DbError::make(kValueTooLong);
            out = s;
            return {};
        }
        case FieldType::LongBinary:
            // A binary field takes only QByteArray; text is refused.
            if (value.typeId() != QMetaType::QByteArray) return wrong();
            out = value.toByteArray();
            return {};
    }
    return wrong();
}

// ---------------------------------------------------------------------------------------------
// Keyset

qint64 Keyset::positionOf(qint64 key, qint64 hint) {
    // If the key still sits at the caller's last position, the answer costs one comparison.
    if (hint >= 0 && hint < qint64(keys.size()) && keys[size_t(hint)] == key) return hint;
    // The key-to-position map is rebuilt only when version has moved since the last rebuild. After
    // one change, the first lookup pays O(n) and later lookups are hash lookups. A missing key
    // gives -1.
    if (positionsVersion != version) {
        positions.clear();
        positions.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) positions.emplace(keys[i], qint64(i));
        positionsVersion = version;
    }
    auto it = positions.find(key);
    return it == positions.end() ? -1 : it->second;
}

// ---------------------------------------------------------------------------------------------
// RecordsetImpl

RecordsetImpl::~RecordsetImpl() {
    // Matches the insertion in Recordset's constructor, so the connection's set never keeps a
    // destroyed recordset.
    if (conn) conn->recordsets.erase(this);
}

DbError RecordsetImpl::checkOpen() const {
    // Closed means Close() was called here, or the connection is gone or closed. Every caller
    // reports this as kObjectClosed.
    if (closed || !conn || conn->closed) return DbError::make(kObjectClosed);
    return {};
}

// Keyset and Snapshot give their sizes. Forward gives the number of rows reached so far. Cursor
// runs count(*) and caches it until the connection's change count differs from the one seen at the
// last count. A failed count still records that change count, so it is not retried before the next
// change.
qint64 RecordsetImpl::count() const {
    switch (mode) {
        case Mode::Keyset:
            return qint64(keyset->keys.size());
        case Mode::Cursor: {
            const qint64 changes = conn->changes();
            if (countCache < 0 || countChanges != changes) {
                Statement st;
                if (st.prepare(conn->handle, QStringLiteral("SELECT count(*) FROM %1").arg(source))
                        .ok() &&
                    sqlite3_step(st.get()) == SQLITE_ROW)
                    countCache = sqlite3_column_int64(st.get(), 0);
                countChanges = changes;
            }
            return countCache;
        }
        case Mode::Snapshot:
            return qint64(rows->size());
        case Mode::Forward:
            return fwdCount;
    }
    return 0;
}

DbError RecordsetImpl::rebuildKeys() {
    // The keyset is the rowids of source followed by keysetTail, bound with the recordset's own
    // params.
    const QString sql = QStringLiteral("SELECT _rowid_ FROM %1 %2").arg(source, keysetTail);
    Statement st;
    if (DbError e = st.prepare(conn->handle, sql)) return e;
    if (DbError e = st.bind(params)) return e;
    std::vector<qint64> keys;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(st.get(), 0));
    // A stepping error returns before the swap, so the old keys stay in place.
    if (rc != SQLITE_DONE) return MapSqliteError(conn->handle, rc);
    keyset->keys.swap(keys);
    // Bumping version makes every recordset sharing this keyset resync, and makes positionOf
    // rebuild its map.
    keyset->version++;
    return {};
}

// Follows changes made through clones: find the current key again, or note that it is gone.
void RecordsetImpl::sync() {
    if (mode != Mode::Keyset) return;
    if (seenVersion == keyset->version) return;
    seenVersion = keyset->version;
    const qint64 n = qint64(keyset->keys.size());
    if (!onRecord) {
        // Before the first record stays there; after the last stays after the (new) last.
        if (pos >= 0) pos = n;
        return;
    }
    // A deleted current record has no key to look up. Clamping keeps pos on the slot that now
    // holds the following row, which is where MoveNext continues.
    if (currentDeleted) {
        pos = std::min(pos, n);
        return;
    }
    // The old position serves as the hint. When a clone has only appended, the key is still there
    // and the lookup costs nothing. A key that is gone was deleted elsewhere, so the record
    // becomes deleted-current.
    const qint64 p = keyset->positionOf(curKey, pos);
    if (p >= 0) {
        pos = p;
    } else {
        currentDeleted = true;
        pos = std::min(pos, n);
    }
}

// Quoted index columns joined by commas, or empty with no index. SetBookmark and Seek put them
// after _rowid_ so cursorLoad finds the key values in columns 1 onwards.
QString RecordsetImpl::keyColumns() const {
    QStringList cols;
    for (const QString& f : indexFields) cols << QuoteIdentifier(f);
    return cols.join(QStringLiteral(", "));
}

// Expects column 0 to be the rowid, then one column per index field in index order. It records
// them as the point from which cursorStep continues. It clears both edge flags and the row cache
// so the next read fetches this row.
DbError RecordsetImpl::cursorLoad(sqlite3_stmt* st) {
    curKey = sqlite3_column_int64(st, 0);
    curKeyVals.clear();
    for (int i = 0; i < indexFields.size(); ++i) curKeyVals << ColumnValue(st, i + 1);
    onRecord = true;
    currentDeleted = false;
    bofFlag = eofFlag = false;
    cacheValid = false;
    return {};
}

// The next (or previous) row in index order after the current key. Rows are ordered by the index
// columns and then the row key, Nulls first. The candidates are tried level by level, nearest
// first: same key and a further row key, then the same leading columns and a further value in the
// next column, and so on. Each level is one index range seek with LIMIT 1, so a step costs a few
// seeks whatever the size of the table, and Nulls need no row-value rules.
DbError RecordsetImpl::cursorStep(bool forward, bool fromEdge) {
    QStringList cols;
    for (const QString& f : indexFields) cols << QuoteIdentifier(f);
    // Adding the rowid as the last ordering column makes the order total, so rows with equal index
    // values still have a definite next row.
    cols << QStringLiteral("_rowid_");
    QStringList order;
    for (const QString& c : cols) order << c + (forward ? QString() : QStringLiteral(" DESC"));
    // The select list puts the rowid first and then the index columns, the layout cursorLoad
    // reads.
    QStringList selected{QStringLiteral("_rowid_")};
    selected += cols.mid(0, cols.size() - 1);
    const QString head =
        QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), source);
    const QString tail =
        QStringLiteral(" ORDER BY %1 LIMIT 1").arg(order.join(QStringLiteral(", ")));

    // Statements are cached by their SQL text in stepCache, which SetIndex clears because the text
    // embeds the index columns. The reset after stepping leaves no read open on the statement
    // between calls.
    auto run = [&](const QString& where, const QVariantList& params, bool* found) -> DbError {
        const QString sql =
            head + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + tail;
        auto it = stepCache.find(sql);
        if (it == stepCache.end()) {
            Statement st;
            if (DbError e = st.prepare(conn->handle, sql)) return e;
            it = stepCache.emplace(sql, std::move(st)).first;
        }
        sqlite3_stmt* st = it->second.get();
        sqlite3_reset(st);
        for (int i = 0; i < params.size(); ++i) BindValue(st, i + 1, params[i]);
        const int rc = sqlite3_step(st);
        *found = rc == SQLITE_ROW;
        if (*found) cursorLoad(st);
        sqlite3_reset(st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? DbError() : MapSqliteError(conn->handle, rc);
    };

    bool found = false;
    // From an edge, no WHERE clause is used. The first row in the chosen direction is MoveFirst's
    // or MoveLast's target.
    if (fromEdge) {
        if (DbError e = run(QString(), {}, &found)) return e;
    } else {
        QVariantList vals = curKeyVals;
        vals << curKey;
        // Example with index Name, current row Name 'B' and rowid 7, moving forward. Level 1 tries
        // Name = 'B' AND _rowid_ > 7. If nothing is found, level 0 tries Name > 'B'. Each query is
        // ordered by Name and rowid with LIMIT 1, so it returns the nearest row.
        for (int level = int(cols.size()) - 1; level >= 0 && !found; --level) {
            QStringList terms;
            QVariantList params;
            for (int i = 0; i < level; ++i) {
                // A Null prefix value cannot match "= ?", so it is matched with IS NULL and binds
                // no parameter, keeping params aligned with the "?" marks.
                if (vals[i].isValid()) {
                    terms << cols[i] + QStringLiteral(" = ?");
                    params << vals[i];
                } else {
                    terms << cols[i] + QStringLiteral(" IS NULL");
                }
            }
            const QVariant& v = vals[level];
            // Nulls sort first. Going forward from a Null, any non-Null value in this column comes
            // next. Going backward, the search drops to the shorter prefix.
            if (!v.isValid()) {
                if (!forward) continue;  // nothing sorts before Null
                terms << cols[level] + QStringLiteral(" IS NOT NULL");
            } else {
                terms << cols[level] + (forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
                params << v;
            }
            if (DbError e = run(terms.join(QStringLiteral(" AND ")), params, &found)) return e;
            // The level limit leaves out the rowid column, which is never Null.
            if (!found && !forward && v.isValid() && level < int(cols.size()) - 1) {
                // Going back, the Nulls of this column come after every smaller value.
                terms.removeLast();
                params.removeLast();
                terms << cols[level] + QStringLiteral(" IS NULL");
                if (DbError e = run(terms.join(QStringLiteral(" AND ")), params, &found)) return e;
            }
        }
    }
    if (found) return {};
    onRecord = false;
    currentDeleted = false;
    cacheValid = false;
    // A miss from an edge means the recordset is empty, so both flags are set and kNoCurrentRecord
    // is returned. Stepping off the end of a non-empty recordset only sets the flag for that
    // direction and succeeds.
    if (fromEdge) {
        bofFlag = eofFlag = true;
        return DbError::make(kNoCurrentRecord);
    }
    eofFlag = forward;
    bofFlag = !forward;
    return {};
}

// Clamps p to -1..n, where -1 is before the first row and n is after the last. Example with n = 3:
// setPos(5) gives pos 3 with onRecord false. In keyset mode it records the key and the current
// version so a later sync can find the row again.
void RecordsetImpl::setPos(qint64 p) {
    const qint64 n = count();
    currentDeleted = false;
    cacheValid = false;
    if (p < 0) p = -1;
    if (p > n) p = n;
    pos = p;
    onRecord = pos >= 0 && pos < n;
    if (mode == Mode::Keyset && onRecord) curKey = keyset->keys[size_t(pos)];
    seenVersion = mode == Mode::Keyset ? keyset->version : 0;
}

bool RecordsetImpl::hasCurrent() const {
    if (mode == Mode::Forward) return fwdHasRow;
    if (mode == Mode::Cursor) return onRecord && !currentDeleted;
    return !currentDeleted && pos >= 0 && pos < count();
}

// Keyset and Cursor modes read the current row by rowid on demand. The cached row is reused while
// the key and the connection's change count stay the same, so any write on the connection forces a
// reread. A rowid that no longer exists gives kRecordDeleted.
DbError RecordsetImpl::loadRow() const {
    if (mode != Mode::Keyset && mode != Mode::Cursor) return {};
    const qint64 changes = conn->changes();
    if (cacheValid && cacheKey == curKey && cacheChanges == changes) return {};
    // The row statement is prepared once and then only reset and rebound for each key.
    if (!rowStmt) {
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(selectList, source);
        if (DbError e = rowStmt.prepare(conn->handle, sql)) return e;
    }
    sqlite3_stmt* st = rowStmt.get();
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, curKey);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st);
        return DbError::make(kRecordDeleted);
    }
    if (rc != SQLITE_ROW) {
        DbError e = MapSqliteError(conn->handle, rc);
        sqlite3_reset(st);
        return e;
    }
    cache.clear();
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) cache << ColumnValue(st, i);
    sqlite3_reset(st);
    cacheValid = true;
    cacheKey = curKey;
    cacheChanges = changes;
    return {};
}

// Returns the value in stored form; Value() converts it. During AddNew or Edit it returns the
// pending edit value, so a caller reads back what it has set.
QVariant RecordsetImpl::rawValue(int index, DbError* error) const {
    auto fail = [&](int n, const QString& d = {}) {
        if (error) *error = DbError::make(n, d);
        return QVariant();
    };
    if (DbError e = checkOpen()) {
        if (error) *error = e;
        return {};
    }
    if (index < 0 || index >= int(fields.size()))
        return fail(kItemNotFound, QString::number(index));
    if (editMode != dbEditNone) return editValues[index];
    if (mode == Mode::Keyset || mode == Mode::Cursor) {
        // Checking for a deleted record first gives kRecordDeleted rather than kNoCurrentRecord,
        // because hasCurrent() is also false for a deleted record.
        if (currentDeleted) return fail(kRecordDeleted);
        if (!hasCurrent()) return fail(kNoCurrentRecord);
        if (DbError e = loadRow()) {
            if (error) *error = e;
            return {};
        }
        return cache.value(index);
    }
    if (mode == Mode::Snapshot) {
        if (!hasCurrent()) return fail(kNoCurrentRecord);
        return (*rows)[size_t(pos)].value(index);
    }
    if (!fwdHasRow) return fail(kNoCurrentRecord);
    return fwdRow.value(index);
}

// Ends any edit and drops its pending values. Every move and find calls this first, so moving away
// always discards unsaved changes.
void RecordsetImpl::cancelEdit() {
    editMode = dbEditNone;
    editValues.clear();
    editSet.clear();
    chunkStarted.clear();
}

// Evaluates a guarded condition over the keys from `from` in recordset order, in growing chunks,
// so a near match costs little and a far one a bounded number of point lookups.
DbError RecordsetImpl::findChunked(Statement& guarded, const QVariantList& condParams, bool forward,
                                   qint64 from, qint64* found) {
    *found = -1;
    const auto& keys = keyset->keys;
    const qint64 n = qint64(keys.size());
    // Chunks start at 64 keys and double up to 500. Example: a match 300 positions from the start
    // is found by the third query, which covers positions 192 to 447.
    qint64 chunk = 64;
    qint64 i = from;
    const int maxChunk = 500;
    Statement st;
    int preparedFor = 0;
    while (forward ? i < n : i >= 0) {
        // Going backward, i + 1 keys remain, at positions i down to 0.
        const qint64 take = std::min<qint64>(chunk, forward ? n - i : i + 1);
        // Re-prepared only when the number of "?" marks changes. The text is the guarded
        // statement's own SQL plus an IN list over the chunk's keys.
        if (preparedFor != take) {
            QString marks;
            for (qint64 k = 0; k < take; ++k)
                marks += k ? QStringLiteral(",?") : QStringLiteral("?");
            const QString sql = QString::fromUtf8(sqlite3_sql(guarded.get())) +
                                QStringLiteral(" AND _rowid_ IN (%1)").arg(marks);
            if (DbError e = PrepareGuarded(conn->handle, table, sql, st)) return e;
            preparedFor = int(take);
        } else {
            sqlite3_reset(st.get());
        }
        int b = 1;
        // Binding order matters: the condition's parameters come first, then the chunk's keys.
        for (const QVariant& p : condParams) BindValue(st.get(), b++, p);
        for (qint64 k = 0; k < take; ++k)
            sqlite3_bind_int64(st.get(), b++, keys[size_t(forward ? i + k : i - k)]);
        std::vector<qint64> hits;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            hits.push_back(sqlite3_column_int64(st.get(), 0));
        if (rc != SQLITE_DONE) return MapSqliteError(conn->handle, rc);
        if (!hits.empty()) {
            // SQLite returns hits in any order. Sorting them allows a binary search for each chunk
            // key in recordset order, so the nearest hit in the chosen direction wins rather than
            // the smallest rowid.
            std::sort(hits.begin(), hits.end());
            for (qint64 k = 0; k < take; ++k) {
                const qint64 p = forward ? i + k : i - k;
                if (std::binary_search(hits.begin(), hits.end(), keys[size_t(p)])) {
                    *found = p;
                    return {};
                }
            }
        }
        i = forward ? i + take : i - take;
        chunk = std::min<qint64>(chunk * 2, maxChunk);
    }
    return {};
}

// Only keyset mode is supported. The condition must pass IsSelfContainedCondition and prepare
// under PrepareGuarded against the table. Any prepare failure is reported as kConditionSyntax
// naming the condition, and the "?" count must equal the number of params. A start outside 0..n-1
// means no match. A miss sets noMatch and leaves the position alone.
DbError RecordsetImpl::find(const QString& condition, const QVariantList& condParams, bool forward,
                            qint64 from) {
    if (DbError e = checkOpen()) return e;
    if (mode != Mode::Keyset) return DbError::make(kNotSupported);
    cancelEdit();
    sync();
    if (!IsSelfContainedCondition(condition)) return DbError::make(kConditionSyntax, condition);
    // The newline before the closing parenthesis ends any "--" line comment at the end of the
    // condition, so the parenthesis is still parsed.
    const QString where =
        QStringLiteral("SELECT _rowid_ FROM %1 WHERE (%2\n)").arg(source, condition);
    Statement guarded;
    if (PrepareGuarded(conn->handle, table, where, guarded))
        return DbError::make(kConditionSyntax, condition);
    if (sqlite3_bind_parameter_count(guarded.get()) != condParams.size())
        return DbError::make(kInvalidArgument, condition);
    const auto& keys = keyset->keys;
    const qint64 n = qint64(keys.size());
    qint64 found = -1;
    if (from >= 0 && from < n) {
        // With keys in ascending order, SQLite can seek by rowid from the start key. Each hit is
        // checked for membership in the keyset by binary search. A matching row that is not in the
        // keyset is skipped by searching again just past it.
        if (naturalOrder) {
            // Keys ascend: let SQLite walk the table from the starting key.
            QString sql = where;
            // baseWhere narrows hits to the recordset's own filter, which saves retries. If the
            // combined text does not prepare, the search runs without it and relies on the
            // membership check.
            if (!baseWhere.isEmpty()) sql += QStringLiteral(" AND (%1\n)").arg(baseWhere);
            sql += forward ? QStringLiteral(" AND _rowid_ >= ? ORDER BY _rowid_ LIMIT 1")
                           : QStringLiteral(" AND _rowid_ <= ? ORDER BY _rowid_ DESC LIMIT 1");
            Statement st;
            DbError e = PrepareGuarded(conn->handle, table, sql, st);
            if (e && !baseWhere.isEmpty()) {
                sql = where +
                      (forward ? QStringLiteral(" AND _rowid_ >= ? ORDER BY _rowid_ LIMIT 1")
                               : QStringLiteral(" AND _rowid_ <= ? ORDER BY _rowid_ DESC LIMIT 1"));
                e = PrepareGuarded(conn->handle, table, sql, st);
            }
            if (e) return e;
            qint64 start = keys[size_t(from)];
            for (;;) {
                sqlite3_reset(st.get());
                int b = 1;
                for (const QVariant& p : condParams) BindValue(st.get(), b++, p);
                sqlite3_bind_int64(st.get(), b, start);
                const int rc = sqlite3_step(st.get());
                if (rc == SQLITE_DONE) break;
                if (rc != SQLITE_ROW) return MapSqliteError(conn->handle, rc);
                const qint64 key = sqlite3_column_int64(st.get(), 0);
                auto it = std::lower_bound(keys.begin(), keys.end(), key);
                if (it != keys.end() && *it == key) {
                    found = qint64(it - keys.begin());
                    break;
                }
                start = forward ? key + 1 : key - 1;
            }
        } else {
            if (DbError e = findChunked(guarded, condParams, forward, from, &found)) return e;
        }
    }
    // NoMatch() reports this flag until the next find or Seek.
    noMatch = found < 0;
    if (!noMatch) setPos(found);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : d(std::move(impl)) {
    // Registers with the connection; the RecordsetImpl destructor removes the entry.
    if (d->conn) d->conn->recordsets.insert(d.get());
}

Recordset::~Recordset() = default;

RecordsetType Recordset::Type() const {
    return d->type;
}
bool Recordset::Updatable() const {
    // A read-only connection makes every recordset on it not updatable.
    return d->updatable && !d->conn->readOnly;
}
bool Recordset::IsOpen() const {
    return d->checkOpen().ok();
}

bool Recordset::InTransaction() const {
    // sqlite3_get_autocommit returns 0 while an explicit transaction is open on the connection.
    return IsOpen() && d->conn && d->conn->handle && sqlite3_get_autocommit(d->conn->handle) == 0;
}

// Releases the row and forward statements and marks the recordset closed. Shared keyset and rows
// stay alive for clones.
void Recordset::Close() {
    d->cancelEdit();
    d->rowStmt.reset();
    d->fwd.reset();
    d->closed = true;
}

int Recordset::FieldCount() const {
    return int(d->fields.size());
}

const FieldInfo& Recordset::Field(int index) const {
    // An index out of range gets a reference to a static empty FieldInfo instead of failing, valid
    // for the life of the program.
    static const FieldInfo none;
    return index >= 0 && index < int(d->fields.size()) ? d->fields[size_t(index)] : none;
}

// Matches without case; the first matching field wins, and no match gives -1.
int Recordset::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].def.name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList Recordset::FieldNames() const {
    QStringList names;
    for (const FieldInfo& f : d->fields) names << f.def.name;
    return names;
}

// Syncs before reading so a change made through a clone is seen. On success it clears any earlier
// error in *error.
QVariant Recordset::Value(int index, DbError* error) const {
    if (d->mode == RecordsetImpl::Mode::Keyset) d->sync();
    DbError e;
    QVariant raw = d->rawValue(index, &e);
    if (e) {
        if (error) *error = e;
        return {};
    }
    if (error) *error = {};
    return FromStorage(d->fields[size_t(index)].def.type, raw);
}

QVariant Recordset::Value(const QString& name, DbError* error) const {
    const int i = FieldIndex(name);
    if (i < 0) {
        if (error) *error = DbError::make(kItemNotFound, name);
        return {};
    }
    return Value(i, error);
}

// Works only during AddNew or Edit. The value is converted at once through ToStorage, so type and
// length errors appear here rather than at Update. Marking the field as set, and clearing
// chunkStarted, makes a later AppendChunk start over from an empty value.
DbError Recordset::SetValue(int index, const QVariant& value) {
    if (DbError e = d->checkOpen()) return e;
    if (index < 0 || index >= FieldCount())
        return DbError::make(kItemNotFound, QString::number(index));
    if (d->editMode == dbEditNone) return DbError::make(kUpdateWithoutEdit);
    const FieldInfo& f = d->fields[size_t(index)];
    if (!f.updatable) return DbError::make(kFieldNotUpdatable, f.def.name);
    QVariant stored;
    if (DbError e = ToStorage(f, value, stored)) return e;
    d->editValues[index] = stored;
    d->editSet[size_t(index)] = 1;
    d->chunkStarted[size_t(index)] = 0;
    return {};
}

DbError Recordset::SetValue(const QString& name, const QVariant& value) {
    const int i = FieldIndex(name);
    if (i < 0) return DbError::make(kItemNotFound, name);
    return SetValue(i, value);
}

// Gives the byte count for binary values and the QString length for text. A Null or failed read
// gives 0.
qint64 Recordset::FieldSize(int index, DbError* error) const {
    DbError e;
    const QVariant raw = d->rawValue(index, &e);
    if (error) *error = e;
    if (e || !raw.isValid()) return 0;
    if (raw.typeId() == QMetaType::QByteArray) return raw.toByteArray().size();
    return raw.toString().size();
}

// Text is sliced as UTF-8 bytes. An offset past the end gives an empty array.
QByteArray Recordset::GetChunk(int index, qint64 offset, qint64 bytes, DbError* error) const {
    DbError e;
    const QVariant raw = d->rawValue(index, &e);
    if (error) *error = e;
    if (e || !raw.isValid() || offset < 0 || bytes < 0) return {};
    const QByteArray all =
        raw.typeId() == QMetaType::QByteArray ? raw.toByteArray() : raw.toString().toUtf8();
    return all.mid(offset, bytes);
}

// The first piece written during an edit replaces the field's value; later pieces extend it.
DbError Recordset::AppendChunk(int index, const QByteArray& piece) {
    if (DbError e = d->checkOpen()) return e;
    if (index < 0 || index >= FieldCount())
        return DbError::make(kItemNotFound, QString::number(index));
    if (d->editMode == dbEditNone) return DbError::make(kUpdateWithoutEdit);
    const FieldInfo& f = d->fields[size_t(index)];
    if (!f.updatable) return DbError::make(kFieldNotUpdatable, f.def.name);
    if (f.def.type != FieldType::LongBinary && f.def.type != FieldType::Memo)
        return DbError::make(kWrongValueType, f.def.name);
    QVariant& v = d->editValues[index];
    if (f.def.type == FieldType::LongBinary) {
        // editValues holds the row's value from Edit, and the first piece discards it. Example:
        // Edit on a blob "AB", then AppendChunk("C") gives "C", and another AppendChunk("D") gives
        // "CD".
        QByteArray bytes = d->chunkStarted[size_t(index)] ? v.toByteArray() : QByteArray();
        bytes += piece;
        v = bytes;
    } else {
        QString text = d->chunkStarted[size_t(index)] ? v.toString() : QString();
        text += QString::fromUtf8(piece);
        v = text;
    }
    d->chunkStarted[size_t(index)] = 1;
    d->editSet[size_t(index)] = 1;
    return {};
}

bool Recordset::Eof() const {
    d->sync();
    if (d->mode == RecordsetImpl::Mode::Forward) return !d->fwdHasRow;
    if (d->mode == RecordsetImpl::Mode::Cursor) return d->eofFlag;
    // Keyset and Snapshot are at the end when empty or when pos has reached n.
    const qint64 n = d->count();
    return n == 0 || d->pos >= n;
}

bool Recordset::Bof() const {
    d->sync();
    // A forward-only recordset is at the start only if it has never moved and its query returned
    // no rows.
    if (d->mode == RecordsetImpl::Mode::Forward) return !d->fwdMoved && !d->fwdHasRow;
    if (d->mode == RecordsetImpl::Mode::Cursor) return d->bofFlag;
    return d->count() == 0 || d->pos < 0;
}

qint64 Recordset::RecordCount() const {
    d->sync();
    return d->count();
}

DbError Recordset::MoveFirst() {
    if (DbError e = d->checkOpen()) return e;
    d->cancelEdit();
    if (d->mode == RecordsetImpl::Mode::Forward) {
        // A forward-only recordset cannot rewind once it has moved. Before that it is already on
        // its first row.
        if (d->fwdMoved) return DbError::make(kNotSupported);
        return d->fwdHasRow ? DbError() : DbError::make(kNoCurrentRecord);
    }
    if (d->mode == RecordsetImpl::Mode::Cursor) return d->cursorStep(true, true);
    d->sync();
    if (d->count() == 0) return DbError::make(kNoCurrentRecord);
    d->setPos(0);
    return {};
}

DbError Recordset::MoveLast() {
    if (DbError e = d->checkOpen()) return e;
    d->cancelEdit();
    if (d->mode == RecordsetImpl::Mode::Forward) return DbError::make(kNotSupported);
    if (d->mode == RecordsetImpl::Mode::Cursor) return d->cursorStep(false, true);
    d->sync();
    if (d->count() == 0) return DbError::make(kNoCurrentRecord);
    d->setPos(d->count() - 1);
    return {};
}

DbError Recordset::MoveNext() {
    if (DbError e = d->checkOpen()) return e;
    d->cancelEdit();
    if (d->mode == RecordsetImpl::Mode::Forward) {
        if (!d->fwdHasRow) return DbError::make(kNoCurrentRecord);
        d->fwdMoved = true;
        // Each step copies the column values, because the statement's columns change on the next
        // step. fwdCount counts the rows reached.
        const int rc = sqlite3_step(d->fwd.get());
        d->fwdRow.clear();
        d->fwdHasRow = rc == SQLITE_ROW;
        if (d->fwdHasRow) {
            ++d->fwdCount;
            for (int i = 0; i < sqlite3_column_count(d->fwd.get()); ++i)
                d->fwdRow << ColumnValue(d->fwd.get(), i);
        } else if (rc != SQLITE_DONE) {
            return MapSqliteError(d->conn->handle, rc);
        }
        return {};
    }
    if (d->mode == RecordsetImpl::Mode::Cursor) {
        if (d->eofFlag) return DbError::make(kNoCurrentRecord);
        // Off a record (for example past the start), the next step begins from the first row.
        return d->cursorStep(true, !d->onRecord);
    }
    d->sync();
    if (Eof()) return DbError::make(kNoCurrentRecord);
    // After a Delete, pos already names the row that followed the deleted one, so it is not
    // advanced.
    d->setPos(d->currentDeleted ? d->pos : d->pos + 1);
    return {};
}

DbError Recordset::MovePrevious() {
    if (DbError e = d->checkOpen()) return e;
    d->cancelEdit();
    if (d->mode == RecordsetImpl::Mode::Forward) return DbError::make(kNotSupported);
    if (d->mode == RecordsetImpl::Mode::Cursor) {
        if (d->bofFlag) return DbError::make(kNoCurrentRecord);
        return d->cursorStep(false, !d->onRecord);
    }
    d->sync();
    if (Bof()) return DbError::make(kNoCurrentRecord);
    // After a Delete, pos - 1 is the row before the deleted one.
    d->setPos(d->pos - 1);
    return {};
}

// A count of 0 only checks that there is a current record. Forward and Cursor modes repeat single
// steps; Cursor stops without error when it runs off an edge. Keyset and Snapshot jump directly,
// and setPos clamps an overshoot to BOF or EOF without an error.
DbError Recordset::Move(qint64 rows) {
    if (rows == 0) return d->hasCurrent() ? DbError() : DbError::make(kNoCurrentRecord);
    if (d->mode == RecordsetImpl::Mode::Forward) {
        if (rows < 0) return DbError::make(kNotSupported);
        for (qint64 i = 0; i < rows; ++i)
            if (DbError e = MoveNext()) return e;
        return {};
    }
    if (DbError e = d->checkOpen()) return e;
    if (d->mode == RecordsetImpl::Mode::Cursor) {
        if (!d->onRecord) return DbError::make(kNoCurrentRecord);
        for (qint64 i = 0; i < (rows < 0 ? -rows : rows); ++i) {
            if (DbError e = rows > 0 ? MoveNext() : MovePrevious()) return e;
            if (!d->onRecord) break;
        }
        return {};
    }
    d->cancelEdit();
    d->sync();
    if (!d->hasCurrent()) return DbError::make(kNoCurrentRecord);
    qint64 base = d->pos;
    if (d->currentDeleted && rows > 0) base -= 1;
    d->setPos(base + rows);
    return {};
}

// A 0-based position, or -1 for Forward and Cursor modes or when there is no current record.
qint64 Recordset::AbsolutePosition() const {
    if (d->mode == RecordsetImpl::Mode::Forward || d->mode == RecordsetImpl::Mode::Cursor)
        return -1;
    d->sync();
    return d->hasCurrent() ? d->pos : -1;
}

DbError Recordset::SetAbsolutePosition(qint64 position) {
    if (DbError e = d->checkOpen()) return e;
    if (d->mode == RecordsetImpl::Mode::Forward || d->mode == RecordsetImpl::Mode::Cursor)
        return DbError::make(kNotSupported);
    d->cancelEdit();
    d->sync();
    if (position < 0 || position >= d->count())
        return DbError::make(kInvalidArgument, QString::number(position));
    d->setPos(position);
    return {};
}

bool Recordset::Bookmarkable() const {
    return d->mode != RecordsetImpl::Mode::Forward;
}

// The bookmark is 8 little-endian bytes. A snapshot bookmark holds the row position. Other modes
// hold the rowid, so the bookmark stays valid in any keyset recordset that still contains that
// row.
QByteArray Recordset::Bookmark(DbError* error) const {
    d->sync();
    if (!Bookmarkable()) {
        if (error) *error = DbError::make(kNotSupported);
        return {};
    }
    if (!d->hasCurrent()) {
        if (error) *error = DbError::make(kNoCurrentRecord);
        return {};
    }
    if (error) *error = {};
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(d->mode == RecordsetImpl::Mode::Snapshot ? d->pos : d->curKey,
                            b.data());
    return b;
}

// A bookmark of the wrong size, or one naming a missing row or position, gives kInvalidBookmark.
// By then any edit has already been cancelled.
DbError Recordset::SetBookmark(const QByteArray& bookmark) {
    if (DbError e = d->checkOpen()) return e;
    if (!Bookmarkable()) return DbError::make(kNotSupported);
    if (bookmark.size() != 8) return DbError::make(kInvalidBookmark);
    d->cancelEdit();
    d->sync();
    const qint64 v = qFromLittleEndian<qint64>(bookmark.constData());
    if (d->mode == RecordsetImpl::Mode::Snapshot) {
        if (v < 0 || v >= d->count()) return DbError::make(kInvalidBookmark);
        d->setPos(v);
        return {};
    }
    if (d->mode == RecordsetImpl::Mode::Cursor) {
        // Cursor mode reloads the row by rowid together with its index values, so later steps
        // continue from it in index order.
        const QString cols = d->keyColumns();
        Statement st;
        if (DbError e = st.prepare(
                d->conn->handle,
                QStringLiteral("SELECT _rowid_%1 FROM %2 WHERE _rowid_ = ?")
                    .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + cols, d->source)))
            return e;
        st.bind({v});
        if (sqlite3_step(st.get()) != SQLITE_ROW) return DbError::make(kInvalidBookmark);
        return d->cursorLoad(st.get());
    }
    const qint64 p = d->keyset->positionOf(v, d->pos);
    if (p < 0) return DbError::make(kInvalidBookmark);
    d->setPos(p);
    return {};
}

// The bookmark of the last row written by Update, empty until the first Update.
QByteArray Recordset::LastModified() const {
    return d->lastModified;
}

DbError Recordset::FindFirst(const QString& condition, const QVariantList& params) {
    // FindFirst searches forward from position 0, FindLast backward from the last record.
    return d->find(condition, params, true, 0);
}

DbError Recordset::FindLast(const QString& condition, const QVariantList& params) {
    d->sync();
    return d->find(condition, params, false, d->count() - 1);
}

DbError Recordset::FindNext(const QString& condition, const QVariantList& params) {
    d->sync();
    // After a Delete, pos already holds the following row, so the search starts there rather than
    // one row later.
    const qint64 from = d->currentDeleted ? d->pos : d->pos + 1;
    return d->find(condition, params, true, std::max<qint64>(from, 0));
}

DbError Recordset::FindPrevious(const QString& condition, const QVariantList& params) {
    d->sync();
    // From EOF (pos n) the search starts at the last row. From BOF (pos -1) the start is -2, which
    // find treats as no match.
    return d->find(condition, params, false, std::min(d->pos, d->count()) - 1);
}

bool Recordset::NoMatch() const {
    return d->noMatch;
}

QString Recordset::Index() const {
    return d->indexName;
}

// Only for table-type recordsets. An empty name clears the index, so steps follow the rowid alone.
// The name is matched without case against indexes read fresh from the schema, and the index's own
// spelling is kept. It then moves to the first record; an empty table is not an error.
DbError Recordset::SetIndex(const QString& indexName) {
    if (DbError e = d->checkOpen()) return e;
    if (d->type != dbOpenTable) return DbError::make(kNotSupported);
    d->cancelEdit();
    QStringList fields;
    QString name;
    if (!indexName.isEmpty()) {
        DbError e;
        auto def = ReadTableDef(d->conn->handle, d->table, &e);
        if (!def) return e;
        for (const IndexDef& i : def->indexes)
            if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) {
                fields = i.fields;
                name = i.name;
            }
        if (name.isEmpty()) return DbError::make(kItemNotFound, indexName);
    }
    d->indexName = name;
    d->indexFields = fields;
    // The cached step statements embed the old index columns, so they must go.
    d->stepCache.clear();
    const DbError e = d->cursorStep(true, true);
    return e.number == kNoCurrentRecord ? DbError() : e;
}

// The keys may cover any leading part of the index fields. Several keys are compared as a row
// value, (a, b) >= (?, ?). For < and <=, the order is descending so LIMIT 1 returns the nearest
// row below. Example with index (Last, First) and Seek(">=", {"M"}): WHERE "Last" >= ? ORDER BY
// "Last", "First", _rowid_ LIMIT 1.
DbError Recordset::Seek(const QString& comparison, const QVariantList& keys) {
    if (DbError e = d->checkOpen()) return e;
    if (d->type != dbOpenTable) return DbError::make(kNotSupported);
    if (d->indexFields.isEmpty()) return DbError::make(kInvalidOperation);
    if (keys.isEmpty() || keys.size() > d->indexFields.size())
        return DbError::make(kInvalidArgument);
    const QString op = comparison.trimmed();
    if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String(">") &&
        op != QLatin1String("<=") && op != QLatin1String("<"))
        return DbError::make(kInvalidArgument, comparison);
    d->cancelEdit();
    d->sync();
    QStringList cols, marks, order;
    for (int i = 0; i < keys.size(); ++i) {
        cols << QuoteIdentifier(d->indexFields[i]);
        marks << QStringLiteral("?");
    }
    const bool descending = op.startsWith(QLatin1Char('<'));
    for (const QString& f : d->indexFields)
        order << QuoteIdentifier(f) + (descending ? QStringLiteral(" DESC") : QString());
    order << (descending ? QStringLiteral("_rowid_ DESC") : QStringLiteral("_rowid_"));
    const QString lhs = keys.size() == 1
                            ? cols[0]
                            : QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString rhs =
        keys.size() == 1 ? marks[0]
                         : QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString sql =
        QStringLiteral("SELECT _rowid_, %1 FROM %2 WHERE %3 %4 %5 ORDER BY %6 LIMIT 1")
            .arg(d->keyColumns(), d->source, lhs, op, rhs, order.join(QStringLiteral(", ")));
    Statement st;
    if (DbError e = st.prepare(d->conn->handle, sql)) return e;
    // Keys take the column's type, as the index compares them.
    for (int i = 0; i < keys.size(); ++i) {
        QVariant v = keys[i];
        const int fi = FieldIndex(d->indexFields[i]);
        if (fi >= 0) {
            QVariant stored;
            // A key that does not convert is bound as given.
            if (ToStorage(d->fields[size_t(fi)], v, stored).ok()) v = stored;
        }
        BindValue(st.get(), i + 1, v);
    }
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        d->noMatch = false;
        return d->cursorLoad(st.get());
    }
    if (rc != SQLITE_DONE) return MapSqliteError(d->conn->handle, rc);
    // No match leaves no current record.
    d->noMatch = true;
    // A miss leaves the recordset at EOF, so MoveNext fails until MoveFirst, MoveLast or a
    // successful Seek.
    d->onRecord = false;
    d->eofFlag = true;
    d->bofFlag = false;
    return {};
}

// Prefills editValues from field defaults, converted through ToStorage. A default that does not
// convert, or one on an autoincrement field, stays Null so the database fills it. Update writes
// any valid prefilled value in add mode even though the field is not marked as set.
DbError Recordset::AddNew() {
    if (DbError e = d->checkOpen()) return e;
    if (!Updatable()) return DbError::make(d->conn->readOnly ? kReadOnly : kNotSupported);
    d->sync();
    d->cancelEdit();
    d->editMode = dbEditAdd;
    d->editValues.clear();
    for (const FieldInfo& f : d->fields) {
        QVariant v;
        if (!f.def.defaultValue.isEmpty() && !f.def.autoIncrement()) {
            QString dv = f.def.defaultValue;
            // Example: the default "N/A" with its double quotes becomes N/A. A lone quote
            // character is kept, because stripping needs at least two characters.
            if (dv.size() >= 2 && dv.startsWith(QLatin1Char('"')) && dv.endsWith(QLatin1Char('"')))
                dv = dv.mid(1, dv.size() - 2);
            QVariant stored;
            if (ToStorage(f, dv, stored).ok()) v = stored;
        }
        d->editValues << v;
    }
    d->editSet.assign(d->fields.size(), 0);
    d->chunkStarted.assign(d->fields.size(), 0);
    return {};
}

// Copies the current row, in stored form, into editValues and keeps its rowid in editKey. Update
// then targets the row read here.
DbError Recordset::Edit() {
    if (DbError e = d->checkOpen()) return e;
    if (!Updatable()) return DbError::make(d->conn->readOnly ? kReadOnly : kNotSupported);
    d->sync();
    d->cancelEdit();
    if (d->currentDeleted) return DbError::make(kRecordDeleted);
    if (!d->hasCurrent()) return DbError::make(kNoCurrentRecord);
    if (DbError e = d->loadRow()) return e;
    d->editValues = d->cache;
    d->editSet.assign(d->fields.size(), 0);
    d->chunkStarted.assign(d->fields.size(), 0);
    d->editKey = d->curKey;
    d->editMode = dbEditInProgress;
    return {};
}

DbError Recordset::Update() {
    if (DbError e = d->checkOpen()) return e;
    if (d->editMode == dbEditNone) return DbError::make(kUpdateWithoutEdit);
    // Rules the file format cannot enforce itself.
    for (size_t i = 0; i < d->fields.size(); ++i) {
        const FieldInfo& f = d->fields[i];
        if (!f.updatable) continue;
        const QVariant& v = d->editValues[int(i)];
        const bool isNull = !v.isValid() || v.isNull();
        if (f.def.required && isNull) return DbError::make(kNullNotAllowed, f.def.name);
        if (!f.def.allowZeroLength && IsTextType(f.def.type) && !isNull && v.toString().isEmpty())
            return DbError::make(kZeroLengthNotAllowed, f.def.name);
    }
    QStringList cols;
    QVariantList values;
    // Writes only fields that were set, or in add mode that hold a value. Fields that are not
    // updatable are skipped, and each column is written under its sourceField name.
    for (size_t i = 0; i < d->fields.size(); ++i) {
        if (!d->editSet[i] && !(d->editMode == dbEditAdd && d->editValues[int(i)].isValid()))
            continue;
        if (!d->fields[i].updatable) continue;
        cols << QuoteIdentifier(d->fields[i].sourceField);
        values << d->editValues[int(i)];
    }
    sqlite3* h = d->conn->handle;
    const QString table = QuoteIdentifier(d->table);
    QString sql;
    if (d->editMode == dbEditAdd) {
        if (cols.isEmpty()) {
            // An added record with no values at all is inserted with DEFAULT VALUES.
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
    } else {
        if (cols.isEmpty()) {
            // An Edit with nothing changed runs no SQL but still records the row as last modified.
            d->lastModified = Bookmark();
            d->cancelEdit();
            return {};
        }
        QStringList sets;
        for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                  .arg(table, sets.join(QStringLiteral(", ")));
        values << d->editKey;
    }
    Statement st;
    if (DbError e = st.prepare(h, sql)) return e;
    if (DbError e = st.bind(values)) return e;
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) return MapSqliteError(h, rc);
    // No row changed means the row disappeared after Edit, so the edit ends with kRecordDeleted.
    if (d->editMode == dbEditInProgress && sqlite3_changes(h) == 0) {
        d->cancelEdit();
        return DbError::make(kRecordDeleted);
    }
    const bool added = d->editMode == dbEditAdd;
    // A new record's rowid comes from sqlite3_last_insert_rowid on this connection.
    const qint64 key = added ? sqlite3_last_insert_rowid(h) : d->editKey;
    d->cancelEdit();
    d->cacheValid = false;
    QByteArray mark(8, '\0');
    qToLittleEndian<qint64>(key, mark.data());
    d->lastModified = mark;
    if (d->mode == RecordsetImpl::Mode::Cursor) {
        // An edited key moves the record to its new place in index order.
        if (!added && d->onRecord && d->curKey == key && !d->indexFields.isEmpty())
            SetBookmark(mark);
    } else if (added) {
        // A new record joins the end of a dynaset; the current record stays current.
        auto& keys = d->keyset->keys;
        keys.push_back(key);
        // A new rowid lower than the previous last key breaks ascending order, so find stops
        // seeking by rowid. Example: keys [3, 8] plus a new 5 gives [3, 8, 5], and naturalOrder
        // becomes false.
        if (d->naturalOrder && keys.size() > 1 && keys[keys.size() - 2] > key)
            d->naturalOrder = false;
        d->keyset->version++;
        if (!d->onRecord && d->pos >= 0) d->pos = d->count();  // an end position stays at the end
        // Clones see the version change and resync; this recordset marks it as already seen.
        d->seenVersion = d->keyset->version;
    }
    return {};
}

DbError Recordset::CancelUpdate() {
    if (DbError e = d->checkOpen()) return e;
    if (d->editMode == dbEditNone) return DbError::make(kUpdateWithoutEdit);
    d->cancelEdit();
    return {};
}

// Deletes by rowid. In keyset mode the key is removed at pos, so pos now names the following row.
// A clone positioned on this row finds its key gone at its next sync and treats the record as
// deleted.
DbError Recordset::Delete() {
    if (DbError e = d->checkOpen()) return e;
    if (!Updatable()) return DbError::make(d->conn->readOnly ? kReadOnly : kNotSupported);
    d->sync();
    d->cancelEdit();
    if (d->currentDeleted) return DbError::make(kRecordDeleted);
    if (!d->hasCurrent()) return DbError::make(kNoCurrentRecord);
    Statement st;
    if (DbError e = st.prepare(
            d->conn->handle,
            QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(QuoteIdentifier(d->table))))
        return e;
    st.bind({d->curKey});
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) return MapSqliteError(d->conn->handle, rc);
    if (d->mode == RecordsetImpl::Mode::Keyset) {
        auto& keys = d->keyset->keys;
        keys.erase(keys.begin() + d->pos);
        d->keyset->version++;
        d->seenVersion = d->keyset->version;
    }
    // The deleted record stays current (and unreadable) until the next move.
    d->currentDeleted = true;
    d->cacheValid = false;
    return {};
}

EditMode Recordset::GetEditMode() const {
    return d->editMode;
}

// The clone shares the connection, keyset, rows and field list, but keeps its own position, edit
// state, statements and caches. It starts before the first record. Forward-only recordsets cannot
// be cloned.
std::unique_ptr<Recordset> Recordset::Clone(DbError* error) const {
    if (DbError e = d->checkOpen()) {
        if (error) *error = e;
        return nullptr;
    }
    if (d->mode == RecordsetImpl::Mode::Forward) {
        if (error) *error = DbError::make(kNotSupported);
        return nullptr;
    }
    auto c = std::make_unique<RecordsetImpl>();
    c->conn = d->conn;
    c->type = d->type;
    c->mode = d->mode;
    c->updatable = d->updatable;
    c->table = d->table;
    c->source = d->source;
    c->selectList = d->selectList;
    c->keysetTail = d->keysetTail;
    c->baseWhere = d->baseWhere;
    c->params = d->params;
    c->naturalOrder = d->naturalOrder;
    c->keyset = d->keyset;
    c->indexName = d->indexName;
    c->indexFields = d->indexFields;
    c->rows = d->rows;
    c->fields = d->fields;
    c->pos = -1;  // a clone has no current record until it moves
    c->bofFlag = true;
    c->eofFlag = false;
    // Starting from the current keyset version stops the clone from resyncing over changes made
    // before it existed.
    c->seenVersion = d->keyset ? d->keyset->version : 0;
    if (error) *error = {};
    return std::make_unique<Recordset>(std::move(c));
}

}  // namespace db
