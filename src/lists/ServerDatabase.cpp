/*
 * Wraps one libpq connection as a database that runs parameterized SQL for server lists. Open
 * connects with the address's keywords plus fixed settings and switches dates to ISO. Run is the
 * path every statement takes: it sends parameters as text or binary and turns text-format results
 * into QVariants through FromText. The transaction methods, Columns, ListTables, HasTable and
 * CreateListTable are built on Run, and the catalog queries look only at the connection's current
 * schema.
 */
#include "lists/ServerDatabase.h"

#include "app/Messages.h"
#include "app/db/SqlText.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>

using namespace db;

namespace {

// Type ids of the built-in types (pg_type.h), fixed since the first releases.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// Owns the PGresult for the length of one Run, so it is cleared on every return path, error or
// success.
struct ResultHolder {
    PGresult* r;
    ~ResultHolder() { PQclear(r); }
};

// Decodes one non-null field of a text-format result. Booleans arrive as 't' or 'f', numbers as
// decimal text, bytea in the server's escaped form, and every other type, dates included, as UTF-8
// text kept as a string.
QVariant FromText(Oid type, const char* value, int length) {
    switch (type) {
        case kBool:
            return QVariant(value[0] == 't');
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            // Text that does not parse as an integer gives 0.
            return QVariant(QByteArray::fromRawData(value, length).toLongLong());
        case kFloat4:
        case kFloat8:
        case kNumeric:
            // numeric is read into a double, so digits beyond double precision are not kept.
            return QVariant(QByteArray::fromRawData(value, length).toDouble());
        case kBytea: {
            size_t n = 0;
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &n);
            // An empty or undecodable bytea becomes a non-null empty array, which stays distinct
            // from the invalid QVariant that Run uses for SQL NULL.
            if (!raw) return QVariant(QByteArray(""));
            QByteArray bytes =
                n ? QByteArray(reinterpret_cast<const char*>(raw), qsizetype(n)) : QByteArray("");
            PQfreemem(raw);
            return QVariant(bytes);
        }
        default:
            return QVariant(QString::fromUtf8(value, length));
    }
}

// Maps a column's server type to a list field type; any type not listed here stays Memo.
FieldDef FieldFromType(const QString& name, Oid type, int typmod) {
    FieldDef f = FieldDef::make(name, FieldType::Memo);
    switch (type) {
        case kBool:
            f.type = FieldType::Boolean;
            break;
        case kInt2:
            f.type = FieldType::Integer;
            break;
        case kInt4:
            f.type = FieldType::Long;
            break;
        case kInt8:
        // int8 maps to Double because none of the field types used here is a 64-bit integer.
        case kFloat8:
            f.type = FieldType::Double;
            break;
        case kFloat4:
            f.type = FieldType::Single;
            break;
        case kNumeric:
            f.type = FieldType::Currency;
            break;
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            f.type = FieldType::Date;
            break;
        case kVarchar:
        case kBpchar:
            // For varchar and char, typmod is the declared length plus 4, so varchar(40) has
            // typmod 44 and becomes Text of size 40. A length over 255, or typmod -1 for no
            // declared length, leaves the column as Memo.
            if (typmod > 4 && typmod - 4 <= 255) {
                f.type = FieldType::Text;
                f.size = typmod - 4;
            }
            break;
        case kBytea:
            f.type = FieldType::LongBinary;
            break;
        default:
            break;
    }
    f.size = ReportedSize(f.type, f.size);
    return f;
}

}  // namespace

ServerDatabase::ServerDatabase(PGconn* c, ServerAddress a) : mConn(c), mAddress(std::move(a)) {}

ServerDatabase::~ServerDatabase() {
    PQfinish(mConn);
}

std::unique_ptr<ServerDatabase> ServerDatabase::Open(const ServerAddress& address, DbError* error) {
    auto keywords = address.Keywords();
    // connect_timeout is in seconds, so an unreachable server gives up after about ten seconds.
    keywords.emplace_back("connect_timeout", "10");
    keywords.emplace_back("application_name", "Tavlo");
    // A UTF8 client encoding matches Run and FromText, which encode and decode all text as UTF-8.
    keywords.emplace_back("client_encoding", "UTF8");
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : keywords) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    // PQconnectdbParams reads both arrays up to a null entry. The pointers stay valid because
    // keywords outlives the call, and the final 0 keeps a dbname value from being parsed as a
    // connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (c && PQstatus(c) == CONNECTION_OK) {
        // Dates come back as list files write them: ISO, year first.
        PGresult* r = PQexec(c, "SET datestyle = 'ISO, YMD'");
        // The SET result is cleared without being checked, so a failure here still returns an open
        // connection.
        PQclear(r);
        return std::unique_ptr<ServerDatabase>(new ServerDatabase(c, address));
    }
    const QString detail = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString();
    // A wrong or missing password: the server asked for one (libpq tells which) or refused it.
    const bool login = c && (PQconnectionNeedsPassword(c) || PQconnectionUsedPassword(c) ||
                             detail.contains(QLatin1String("authentication failed")));
    // A null connection gives an empty detail and is never treated as a login failure.
    if (error) {
        *error =
            login
                ? DbError{ServerErrors::kLoginRefused, wlGetText(4702, address.Display(), detail)}
                : DbError{ServerErrors::kCannotConnect, wlGetText(4701, address.Display(), detail)};
    }
    // A connection that failed still has to be freed.
    PQfinish(c);
    return nullptr;
}

bool ServerDatabase::Connected() const {
    return mConn && PQstatus(mConn) == CONNECTION_OK;
}

const ListDialect& ServerDatabase::Dialect() const {
    return ListDialect::Postgres();
}

// Both cases use the same error number; only the message tells a lost connection from a statement
// the server refused.
DbError ServerDatabase::failure(const QString& detail) const {
    if (!Connected()) return DbError{ServerErrors::kServerFailed, wlGetText(4703, detail)};
    return DbError{ServerErrors::kServerFailed, wlGetText(4706, detail)};
}

DbError ServerDatabase::Run(const QString& sql, const QVariantList& params,
                            std::vector<QVariantList>* rows, qint64* affected) {
    // A dropped connection fails every statement before anything is sent.
    if (!Connected()) return failure(QString());
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> storage;
    // Reserving once keeps storage from reallocating while values collects pointers into its
    // arrays.
    storage.reserve(params.size());
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const QVariant& v : params) {
        // A null or invalid QVariant is sent as SQL NULL. No parameter types are passed, so the
        // server infers each one from the statement.
        if (v.isNull() || !v.isValid()) {
            values.push_back(nullptr);
            lengths.push_back(0);
            formats.push_back(0);
            continue;
        }
        QByteArray b;
        int format = 0;
        switch (v.typeId()) {
            case QMetaType::Bool:
                b = v.toBool() ? "true" : "false";
                break;
            case QMetaType::QByteArray:
                b = v.toByteArray();
                // Byte arrays go in binary format, so their bytes reach a bytea column unchanged,
                // with no escaping.
                format = 1;
                break;
            case QMetaType::QDateTime:
                b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                break;
            case QMetaType::QDate:
                b = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Seventeen significant digits write any double exactly, so the server reads back
                // the same value.
                b = QByteArray::number(v.toDouble(), 'g', 17);
                break;
            default:
                b = v.toString().toUtf8();
                break;
        }
        storage.push_back(b);
        values.push_back(storage.back().constData());
        lengths.push_back(int(storage.back().size()));
        formats.push_back(format);
    }
    ResultHolder r{PQexecParams(mConn, text.constData(), int(params.size()), nullptr, values.data(),
                                lengths.data(), formats.data(), 0)};
    const ExecStatusType status = PQresultStatus(r.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* message = r.r ? PQresultErrorField(r.r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const QString detail =
            QString::fromUtf8(message ? message : PQerrorMessage(mConn)).trimmed();
        const char* state = r.r ? PQresultErrorField(r.r, PG_DIAG_SQLSTATE) : nullptr;
        // A column or table the list expected is gone: another program changed the table.
        if (state && (qstrcmp(state, "42703") == 0 || qstrcmp(state, "42P01") == 0))
            return DbError{ServerErrors::kServerFailed, wlGetText(4707, detail)};
        return failure(detail);
    }
    // PQcmdTuples is empty for commands that report no count, and an empty string reads as 0.
    if (affected) *affected = QByteArray(PQcmdTuples(r.r)).toLongLong();
    if (rows && status == PGRES_TUPLES_OK) {
        const int n = PQntuples(r.r), cols = PQnfields(r.r);
        // Rows are appended, so anything the caller already holds in rows stays in front.
        rows->reserve(rows->size() + size_t(n));
        for (int i = 0; i < n; ++i) {
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(r.r, i, c))
                    row << QVariant();
                else
                    row << FromText(PQftype(r.r, c), PQgetvalue(r.r, i, c), PQgetlength(r.r, i, c));
            }
            rows->push_back(std::move(row));
        }
    }
    return {};
}

DbError ServerDatabase::Begin() {
    return Run(QStringLiteral("BEGIN"), {});
}

// Repeatable read gives every statement in the transaction the same snapshot of the data.
DbError ServerDatabase::BeginReadOnly(int timeoutMs) {
    if (DbError e = Run(QStringLiteral("BEGIN READ ONLY ISOLATION LEVEL REPEATABLE READ"), {}))
        return e;
    // SET takes no parameters; the number is ours and bounded.
    const int ms = qBound(1, timeoutMs, 600000);
    if (DbError e = Run(QStringLiteral("SET LOCAL statement_timeout = %1").arg(ms), {})) {
        // Rolls back so that a failed setup never leaves a transaction open.
        Rollback();
        return e;
    }
    return {};
}

DbError ServerDatabase::Commit() {
    return Run(QStringLiteral("COMMIT"), {});
}

DbError ServerDatabase::Rollback() {
    if (!Connected()) return {};  // the server ended the transaction with the connection
    return Run(QStringLiteral("ROLLBACK"), {});
}

bool ServerDatabase::InTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(mConn);
    // A transaction in error still counts as open, because it stays open until it is rolled back.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

std::optional<std::vector<FieldDef>> ServerDatabase::Columns(const QString& table, DbError* error) {
    std::vector<QVariantList> rows;
    DbError e =
        Run(QStringLiteral("SELECT a.attname, a.atttypid::bigint, a.atttypmod FROM pg_attribute a "
                           "JOIN pg_class c ON c.oid = a.attrelid "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relname = $1 "
                           "AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
                           "ORDER BY a.attnum"),
            {table}, &rows);
    // A query that succeeds but finds no columns means there is no such table in the current
    // schema.
    if (!e && rows.empty()) e = DbError::make(kTableNotFound, table);
    if (e) {
        if (error) *error = e;
        return std::nullopt;
    }
    std::vector<FieldDef> fields;
    for (const QVariantList& r : rows) {
        FieldDef f = FieldFromType(r[0].toString(), Oid(r[1].toLongLong()), r[2].toInt());
        // The list's index column is flagged as auto-increment whatever its server type.
        if (f.name == ListFile::kIndexColumn) f.attributes |= dbAutoIncrField;
        fields.push_back(f);
    }
    return fields;
}

QStringList ServerDatabase::ListTables(DbError* error) {
    std::vector<QVariantList> rows;
    DbError e =
        Run(QStringLiteral("SELECT c.relname FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                           "AND (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = c.oid "
                           "AND a.attnum > 0 AND NOT a.attisdropped "
                           "AND a.attname IN ($1, $2, $3)) = 3 ORDER BY c.relname"),
            {ListFile::kIndexColumn, ListFile::kSelectColumn, ListFile::kCountColumn}, &rows);
    // The error is handed back, but the names are still returned; a failed query yields none.
    if (error) *error = e;
    QStringList names;
    for (const QVariantList& r : rows) names << r[0].toString();
    return names;
}

bool ServerDatabase::HasTable(const QString& table, DbError* error) {
    std::vector<QVariantList> rows;
    // Matches a relation of any kind with that name in the current schema, so a view or an index
    // with the name counts too.
    DbError e = Run(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                   "c.relnamespace WHERE n.nspname = current_schema() AND "
                                   "c.relname = $1"),
                    {table}, &rows);
    if (error) *error = e;
    // A failed query leaves rows empty, so the result is false and the caller must check error.
    return !rows.empty();
}

DbError ServerDatabase::CreateListTable(const QString& table,
                                        const std::vector<ListFile::FieldDefinition>& fields) {
    // Every name is checked before the server is asked anything. Internal column names are
    // refused, so a field cannot clash with the columns the list adds itself.
    if (!IsValidName(table)) return DbError::make(kInvalidName, table);
    for (const auto& f : fields)
        if (!IsValidName(f.name) || ListFile::IsInternalColumn(f.name))
            return DbError::make(kInvalidName, f.name);
    DbError e;
    // Existence is tested first; when the query failed, HasTable returns false and its error is
    // returned here instead of creating the table.
    if (HasTable(table, &e)) return DbError::make(kTableExists, table);
    if (e) return e;
    // The dialect writes the CREATE statement, which runs without parameters.
    return Run(Dialect().CreateListTable(table, fields), {});
}
