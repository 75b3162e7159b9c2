/*
 * Lists the ODBC data sources and their tables through unixODBC, and copies one table into a
 * target database. Environment, Connection and Statement each own an ODBC handle and free it on
 * every return path; a Statement is made from an opened Connection's dbc. Read checks the name
 * against tablesOf, quotes it with the driver's identifier quote and describes the result columns
 * to build field definitions. It then fetches row by row, reading each field in pieces with
 * textData or binaryData and typing text with typed() before handing the row to an
 * ExternalSource::TableWriter.
 */
#include "lists/OdbcSource.h"

#include "lists/ExternalSource.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

using namespace db;

namespace OdbcSource {

namespace {

// DataSourceOf matches this prefix in any case, so "odbc;dsn=x" gives "x".
const QString kPrefix = QStringLiteral("ODBC;DSN=");
constexpr int kConnectionFailed = 3151;
// Characters read from one field at most (long memo texts are cut there).
constexpr qsizetype kMaxFieldChars = 1 << 20;

// Drivers do not agree whether lengths count characters or bytes: the text ends at the first
// NUL within the length given.
QString fromWide(const SQLWCHAR* text, qsizetype length) {
    // A length of 10 over "abc" followed by a NUL yields "abc".
    qsizetype n = 0;
    while (n < length && text[n] != 0) ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), n);
}

// The driver manager's or driver's description of the last failure of `handle`.
QString diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read; when there is none, the message is empty.
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, message,
                                      SQLSMALLINT(std::size(message)), &length)))
        return {};
    // The reported length can exceed the buffer when the message was cut, so it is clamped to 511
    // characters, leaving room for the NUL.
    return fromWide(message, std::clamp<qsizetype>(length, 0, qsizetype(std::size(message)) - 1));
}

struct Environment {
    SQLHENV env = SQL_NULL_HENV;
    Environment() {
        // ODBC 3 behaviour is set right after allocation. If allocation fails, env stays null and
        // Connection::open refuses to go on.
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                          0);
    }
    ~Environment() {
        if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

struct Connection {
    Environment environment;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    ~Connection() {
        // Disconnects only after a successful connect. The environment member is destroyed after
        // this body runs, so it outlives the connection handle.
        if (connected) SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    DbError open(const QString& dataSource) {
        if (environment.env == SQL_NULL_HENV ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment.env, &dbc)))
            return DbError{kConnectionFailed, dataSource};
        // The name is passed NUL-terminated (SQL_NTS) with an empty user and password, so any
        // credentials come from the data source's own settings.
        const std::u16string name = dataSource.toStdU16String();
        const SQLRETURN rc =
            SQLConnectW(dbc, reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(name.c_str())),
                        SQL_NTS, nullptr, 0, nullptr, 0);
        if (!SQL_SUCCEEDED(rc))
            return DbError{kConnectionFailed,
                           dataSource + QStringLiteral(": ") + diagnostic(SQL_HANDLE_DBC, dbc)};
        connected = true;
        return {};
    }
};

struct Statement {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    explicit Statement(SQLHDBC dbc) {
        // On failure stmt is reset to null, and callers test it before use.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) stmt = SQL_NULL_HSTMT;
    }
    ~Statement() {
        if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    DbError failure(const QString& what) const {
        return DbError{kExternalDriver,
                       what + QStringLiteral(": ") + diagnostic(SQL_HANDLE_STMT, stmt)};
    }
};

// Column `column` of the current row as text; nothing for NULL.
std::optional<QString> textData(SQLHSTMT stmt, SQLUSMALLINT column, bool* failed) {
    QString text;
    // Reads the field in pieces into a 4096-unit buffer, one unit of which holds the NUL; each
    // SQLGetData call continues where the previous one stopped.
    SQLWCHAR buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(stmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) {
            *failed = true;
            return std::nullopt;
        }
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        const qsizetype capacity = qsizetype(std::size(buffer)) - 1;
        // indicator is the length in bytes still left before this piece, or SQL_NO_TOTAL. If 20000
        // bytes are left, that is 10000 characters, more than 4095, so the piece filled the buffer
        // and 4095 are taken.
        const qsizetype got =
            indicator == SQL_NO_TOTAL || indicator / qsizetype(sizeof(SQLWCHAR)) > capacity
                ? capacity
                : qsizetype(indicator / qsizetype(sizeof(SQLWCHAR)));
        // Past kMaxFieldChars the remaining pieces are still fetched but dropped, so the text can
        // pass the limit by at most one piece.
        if (text.size() < kMaxFieldChars) text += fromWide(buffer, got);
        if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more pieces follow
    }
    return text;
}

// A binary value (a picture) larger than this is not carried into the copy: no picture that
// large is drawn anyway.
constexpr qsizetype kMaxBinaryBytes = 64 * 1024 * 1024;

// Column `column` of the current row as bytes; nothing for NULL or a value beyond the limit.
std::optional<QByteArray> binaryData(SQLHSTMT stmt, SQLUSMALLINT column, bool* failed) {
    // Uses the same piece-by-piece reading in 64 KiB chunks, with no NUL to allow for.
    QByteArray bytes;
    std::vector<char> buffer(64 * 1024);
    bool tooLarge = false;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_BINARY, buffer.data(),
                                        SQLLEN(buffer.size()), &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) {
            *failed = true;
            return std::nullopt;
        }
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        const qsizetype capacity = qsizetype(buffer.size());
        const qsizetype got =
            indicator < 0 || indicator > capacity ? capacity : qsizetype(indicator);
        // Once the total would pass kMaxBinaryBytes, the remaining pieces are still consumed but
        // none is kept, and the field comes back as NULL rather than cut.
        if (bytes.size() + got > kMaxBinaryBytes)
            tooLarge = true;
        else if (!tooLarge)
            bytes.append(buffer.data(), got);
        if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more pieces follow
    }
    if (tooLarge) return std::nullopt;
    return bytes;
}

FieldType fieldType(SQLSMALLINT sqlType) {
    switch (sqlType) {
        case SQL_BIT:
            return FieldType::Boolean;
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return FieldType::Long;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return FieldType::Double;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            return FieldType::Date;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
            return FieldType::Memo;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return FieldType::LongBinary;
        default:  // characters, exact decimals, times
            return FieldType::Text;
    }
}

// fieldType never yields Currency here; Date, Memo and Text values stay as the driver's text.
QVariant typed(FieldType type, const QString& text) {
    bool ok = false;
    switch (type) {
        case FieldType::Boolean:
            // Empty text is false, as is "0"; anything else is true.
            return QVariant(text.trimmed() != QLatin1String("0") && !text.trimmed().isEmpty());
        case FieldType::Long: {
            const qlonglong n = text.trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : QVariant(text);
        }
        case FieldType::Double: {
            const double d = text.trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant(text);
        }
        default:
            return text;
    }
}

QStringList tablesOf(SQLHDBC dbc, DbError* error) {
    QStringList names;
    Statement s(dbc);
    // Asks only for objects of type TABLE, so views are not listed.
    std::u16string kind = u"TABLE";
    if (s.stmt == SQL_NULL_HSTMT ||
        !SQL_SUCCEEDED(SQLTablesW(s.stmt, nullptr, 0, nullptr, 0, nullptr, 0,
                                  reinterpret_cast<SQLWCHAR*>(kind.data()), SQL_NTS))) {
        if (error) *error = s.failure(QStringLiteral("SQLTables"));
        return names;
    }
    bool failed = false;
    while (SQL_SUCCEEDED(SQLFetch(s.stmt))) {
        // Column 3 of the SQLTables result is the table name. A NULL name is skipped, and MSys
        // names are dropped in any case.
        const auto name = textData(s.stmt, 3, &failed);
        if (name && !name->startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) names << *name;
    }
    // A failed name read reports an error, while the names read so far are still returned.
    if (error) *error = failed ? s.failure(QStringLiteral("SQLTables")) : DbError{};
    return names;
}

}  // namespace

QStringList DataSources(DbError* error) {
    Environment environment;
    QStringList names;
    if (environment.env == SQL_NULL_HENV) {
        if (error) *error = DbError{kConnectionFailed, QStringLiteral("ODBC")};
        return names;
    }
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR description[512];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    // Starts at the first data source and steps to the next until the call stops succeeding, which
    // SQL_NO_DATA does at the end of the list.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST; SQL_SUCCEEDED(SQLDataSourcesW(
             environment.env, direction, name, SQLSMALLINT(std::size(name)), &nameLength,
             description, SQLSMALLINT(std::size(description)), &descriptionLength));
         direction = SQL_FETCH_NEXT)
        names << fromWide(name, std::clamp<qsizetype>(nameLength, 0, SQL_MAX_DSN_LENGTH));
    if (error) *error = {};
    return names;
}

QString ConnectString(const QString& dataSource) {
    return kPrefix + dataSource;
}

QString DataSourceOf(const QString& connect) {
    return connect.startsWith(kPrefix, Qt::CaseInsensitive) ? connect.mid(kPrefix.size())
                                                            : QString();
}

QStringList TableNames(const QString& dataSource, DbError* error) {
    Connection c;
    DbError e = c.open(dataSource);
    QStringList names;
    if (!e) names = tablesOf(c.dbc, &e);
    if (error) *error = e;
    return names;
}

DbError Read(const QString& dataSource, const QString& table, Database& target) {
    Connection c;
    if (DbError e = c.open(dataSource)) return e;
    // e gets tablesOf's error; when the listing failed, that error is returned instead of the
    // not-found one.
    DbError e;
    // The table name comes from a design file: only a table the source lists is read.
    if (!tablesOf(c.dbc, &e).contains(table)) return e ? e : DbError::make(kTableNotFound, table);

    SQLWCHAR quote[8] = {};
    SQLSMALLINT quoteLength = 0;
    QString q = QStringLiteral("\"");
    // The driver's identifier quote replaces the double quote only when it is one character; a
    // space, meaning no quoting, trims to empty and is ignored.
    if (SQL_SUCCEEDED(
            SQLGetInfoW(c.dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLength))) {
        // quoteLength counts bytes, so it is halved to get characters.
        const QString got = fromWide(quote, std::clamp<qsizetype>(quoteLength / 2, 0, 7)).trimmed();
        if (got.size() == 1) q = got;
    }
    QString quoted = table;
    // Quote characters inside the name are doubled: with " as the quote, the name a"b becomes
    // "a""b".
    quoted.replace(q, q + q);
    const std::u16string sql =
        QString(QStringLiteral("SELECT * FROM ") + q + quoted + q).toStdU16String();

    Statement s(c.dbc);
    if (s.stmt == SQL_NULL_HSTMT ||
        !SQL_SUCCEEDED(SQLExecDirectW(
            s.stmt, reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(sql.c_str())), SQL_NTS)))
        return s.failure(table);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(s.stmt, &columns);
    // A result with no columns, a failed count that leaves columns at 0, or more than 255 columns
    // is refused.
    if (columns <= 0 || columns > 255) return DbError::make(kExternalFormat, table);

    QStringList raw;
    std::vector<FieldType> types;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columns); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(s.stmt, i, name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
                        &digits, &nullable);
        // The name is clamped to the 255 characters the buffer holds besides its NUL.
        raw << fromWide(name, std::clamp<qsizetype>(nameLength, 0, 255));
        types.push_back(fieldType(sqlType));
    }
    std::vector<FieldDef> defs;
    const QStringList names = ExternalSource::MakeColumnNames(raw);
    // Only Text columns get a size, kDefaultTextSize; the other types get 0.
    for (int i = 0; i < columns; ++i)
        defs.push_back(FieldDef::make(names[i], types[size_t(i)],
                                      types[size_t(i)] == FieldType::Text ? kDefaultTextSize : 0));
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    QVariantList row;
    for (;;) {
        const SQLRETURN rc = SQLFetch(s.stmt);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return s.failure(table);
        row.clear();
        bool failed = false;
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columns); ++i) {
            const FieldType type = types[i - 1u];
            // Binary columns are read as bytes; every other type goes through text and typed().
            if (type == FieldType::LongBinary) {
                const auto bytes = binaryData(s.stmt, i, &failed);
                row << (bytes ? QVariant(*bytes) : QVariant());
                continue;
            }
            const auto text = textData(s.stmt, i, &failed);
            row << (text ? typed(type, *text) : QVariant());
        }
        // A read failure in any field stops the copy after the rest of that row has been tried,
        // and the row is not written.
        if (failed) return s.failure(table);
        if ((e = writer.AddRow(row))) return e;
    }
    return writer.Finish();
}

}  // namespace OdbcSource
