/*
 * Holds the low-level SQLite layer. It closes connections and finalizes prepared statements,
 * adding each statement's full-scan count to a process-wide total. It maps SQLite result codes to
 * DbError numbers and converts QVariants to bound parameters and column values back. It also
 * prepares condition statements under an authorizer that limits them to one table.
 * Statement::prepare is the single way a statement is made; bind and PrepareGuarded work on its
 * result, and reset is where every handle is finalized.
 */
#include "Connection.h"

#include <QDateTime>

#include <atomic>
#include <cstring>

namespace db {

namespace {
// A process-wide total, atomic because statements on any connection may be finalized from any
// thread.
std::atomic<qint64> gFinishedFullScanSteps{0};
}  // namespace

qint64 FinishedFullScanSteps() {
    return gFinishedFullScanSteps.load();
}

void Statement::reset() {
    if (mStmt) {
        // The statement's count is read just before finalize, because it is gone once the handle
        // is freed. Database::FullScanSteps adds the counts of statements still open to this
        // total.
        gFinishedFullScanSteps += sqlite3_stmt_status(mStmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
        sqlite3_finalize(mStmt);
    }
    mStmt = nullptr;
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    if (handle) {
        // sqlite3_close_v2 defers the real close until every statement on the handle is finalized,
        // so Statements still alive can finalize later without fault.
        sqlite3_close_v2(handle);
        handle = nullptr;
    }
    // `closed` is set even when the handle was already null, so IsOpen reports false after any
    // close.
    closed = true;
}

DbError Connection::lastError(int rc, const QString& context) const {
    return MapSqliteError(handle, rc, context);
}

DbError MapSqliteError(sqlite3* db, int rc, const QString& context) {
    // The extended code from the connection tells a NOT NULL failure from a UNIQUE one. Without a
    // connection only the plain rc and sqlite3_errstr's generic text are available.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Masking to the low byte turns an extended code such as SQLITE_IOERR_READ into its primary
    // SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            // Success codes give an empty DbError, so callers may pass the result of any step.
            return {};
        case SQLITE_CONSTRAINT:
            if (ext == SQLITE_CONSTRAINT_NOTNULL)
                return DbError::make(kNullNotAllowed, context.isEmpty() ? msg : context);
            if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY ||
                ext == SQLITE_CONSTRAINT_ROWID)
                return DbError::make(kDuplicateKey, msg);
            // Other constraint failures, such as CHECK or FOREIGN KEY, are reported as a wrong
            // value type.
            return DbError::make(kWrongValueType, context.isEmpty() ? msg : context);
        case SQLITE_READONLY:
            return DbError::make(kReadOnly);
        case SQLITE_FULL:
            return DbError::make(kDiskFull);
        case SQLITE_IOERR:
            return DbError::make(kDiskError, msg);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::make(kLocked);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DbError::make(kUnrecognisedFormat, context);
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return DbError::make(kCannotOpenFile, context);
        case SQLITE_AUTH:
            return DbError::make(kInvalidSql, msg);
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return DbError::make(kOperationCancelled);
        case SQLITE_TOOBIG:
            return DbError::make(kValueTooLong);
        case SQLITE_ERROR:
            if (msg.startsWith(QLatin1String("no such table")))
                return DbError::make(kTableNotFound, msg.section(QLatin1Char(':'), 1).trimmed());
            if (msg.startsWith(QLatin1String("no such column")))
                return DbError::make(kUnknownName, msg.section(QLatin1Char(':'), 1).trimmed());
            // Both "table X already exists" and "index X already exists" contain the phrase. Only
            // a message that starts with "index" becomes kIndexExists.
            if (msg.contains(QLatin1String("already exists"))) {
                if (msg.startsWith(QLatin1String("index")))
                    return DbError::make(kIndexExists, context);
                return DbError::make(kTableExists, context);
            }
            if (msg.startsWith(QLatin1String("duplicate column")))
                return DbError::make(kDuplicateFieldName, context);
            if (msg.startsWith(QLatin1String("not authorized")))
                return DbError::make(kInvalidSql, msg);
            return DbError::make(kInvalidSql, msg);
        default:
            return DbError::make(kInvalidSql, msg);
    }
}

DbError Statement::prepare(sqlite3* db, const QString& sql) {
    // Any statement held before is finalized first, so one Statement can be prepared again.
    reset();
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &mStmt, &tail);
    if (rc != SQLITE_OK) {
        DbError e = MapSqliteError(db, rc);
        reset();
        return e;
    }
    // SQLite returns OK without a statement for text holding only whitespace or comments. That
    // case is reported as invalid SQL.
    if (!mStmt) return DbError::make(kInvalidSql, QStringLiteral("(empty)"));
    if (tail) {
        // Only semicolons and whitespace may follow the first statement. "SELECT 1; SELECT 2"
        // fails at the second S, and so does a trailing comment; the prepared statement is then
        // discarded.
        for (const char* p = tail; *p; ++p) {
            if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
            reset();
            return DbError::make(kInvalidSql, QStringLiteral("(more than one statement)"));
        }
    }
    return {};
}

int BindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    // An invalid QVariant and a null QVariant of any type both bind SQL NULL.
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(stmt, index, v.toLongLong());
        case QMetaType::Float:
        case QMetaType::Double:
            return sqlite3_bind_double(stmt, index, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is
            // destroyed when this case returns.
            return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()),
                                       SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime: {
            // Stored as text with second precision in the form yyyy-MM-dd HH:mm:ss. A QDate gets
            // the time 00:00:00 below.
            const QByteArray t =
                v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDate: {
            const QByteArray t =
                v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        default: {
            // Strings and every other type bind as their toString text, encoded as UTF-8.
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}

DbError Statement::bind(const QVariantList& params) {
    if (!mStmt) return DbError::make(kInvalidOperation);
    // A statement needs exactly one value per ? placeholder, so an empty list is accepted only for
    // a statement without parameters.
    const int expected = sqlite3_bind_parameter_count(mStmt);
    if (expected != params.size())
        return DbError::make(
            kInvalidArgument,
            QStringLiteral("%1 parameters given, %2 expected").arg(params.size()).arg(expected));
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so list index i binds parameter i + 1.
        int rc = BindValue(mStmt, i + 1, params[i]);
        // The first failing bind stops the loop, and the values bound before it stay on the
        // statement.
        if (rc != SQLITE_OK) return MapSqliteError(sqlite3_db_handle(mStmt), rc);
    }
    return {};
}

QVariant ColumnValue(sqlite3_stmt* stmt, int col) {
    // Conversion follows each value's storage class, not the declared type, so one column can give
    // qint64 in one row and QString in another.
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt, col)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, col));
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, col)));
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
            return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, col)));
        }
        default:
            // SQLITE_NULL gives an invalid QVariant.
            return QVariant();
    }
}

namespace {

// Carries the one table name that a guarded statement may read.
struct GuardContext {
    QString table;
};

int guardAuthorizer(void* ctx, int action, const char* a1, const char* a2, const char* dbName,
                    const char* trigger) {
    auto* g = static_cast<GuardContext*>(ctx);
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ: {
            const QString table = QString::fromUtf8(a1 ? a1 : "");
            // A read of any other table, including one inside a subquery, is denied.
            if (table.compare(g->table, Qt::CaseInsensitive) != 0) return SQLITE_DENY;
            if (dbName && std::strcmp(dbName, "main") == 0) return SQLITE_OK;
            // The row id of the table (or a condition that reads no column at all) arrives as a
            // read of column "" without a database name. Nothing but main is attached to the
            // connections that check conditions, so this can only be the allowed table.
            if (!dbName && (!a2 || !*a2)) return SQLITE_OK;
            return SQLITE_DENY;
        }
        case SQLITE_FUNCTION: {
            // Function names are compared in lower case. The listed names and any sqlite_ function
            // are denied; others such as lower() or length() pass.
            const QString fn = QString::fromUtf8(a2 ? a2 : "").toLower();
            if (fn == QLatin1String("load_extension") || fn == QLatin1String("fts3_tokenizer") ||
                fn == QLatin1String("readfile") || fn == QLatin1String("writefile") ||
                fn == QLatin1String("edit") || fn.startsWith(QLatin1String("sqlite_")))
                return SQLITE_DENY;
            return SQLITE_OK;
        }
        default:
            return SQLITE_DENY;
    }
}

}  // namespace

// The authorizer is installed only for this prepare and cleared before returning. It points at
// `ctx` on this stack frame, and leaving it installed would also limit later statements on the
// connection.
DbError PrepareGuarded(sqlite3* db, const QString& table, const QString& sql, Statement& out) {
    GuardContext ctx{table};
    sqlite3_set_authorizer(db, guardAuthorizer, &ctx);
    DbError e = out.prepare(db, sql);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return e;
}

}  // namespace db
