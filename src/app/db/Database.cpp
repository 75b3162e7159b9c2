/*
 * Implements the database object on one SQLite connection that it shares with its recordsets. Open
 * either hands a connect string to a registered format driver or opens a native SQLite file;
 * Create and CreateInMemory make new databases. Tables, fields and indexes change through
 * generated SQL run by Execute. OpenRecordset chooses one of four modes: forward-only statement,
 * table cursor, keyset of row ids fetched row by row, or snapshot copying every row. Recordsets
 * sit in the connection's set, so Close shuts them before rolling back any open transaction and
 * closing the handle.
 */
#include "Database.h"

#include "Connection.h"
#include "RecordsetImpl.h"
#include "Schema.h"
#include "SqlText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace db {

namespace {

// Written into the header of every file Create makes.
constexpr int kApplicationId = 0x54564C4F;  // "TVLO": written into every file we create

// Drivers are added and looked up under the mutex, so registration may happen from any thread.
struct FormatRegistry {
    QMutex mutex;
    std::vector<std::pair<QString, Database::FormatDriver>> drivers;
};

FormatRegistry& registry() {
    static FormatRegistry r;
    return r;
}

// sqlite3_exec runs each statement in the text in turn. Its allocated error text is freed unread,
// because MapSqliteError takes the message from the connection.
DbError execSimple(sqlite3* h, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    return rc == SQLITE_OK ? DbError() : MapSqliteError(h, rc);
}

void hardenConnection(sqlite3* h) {
    // Files come from users: keep their schema from running functions with side effects and from
    // corrupting itself through writable_schema tricks.
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // A locked file is retried for up to 3000 ms before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(h, 3000);
}

// Fields of a prepared statement, with the definitions of the columns they come from.
std::vector<FieldInfo> describeColumns(sqlite3* h, sqlite3_stmt* st, const QString& baseTable,
                                       bool keyset) {
    std::vector<FieldInfo> out;
    QHash<QString, std::optional<TableDef>> defs;
    // Each source table's definition is read once and cached under its lower-cased name, even when
    // reading it failed and left an empty optional.
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.def.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* tbl = sqlite3_column_table_name(st, i);
        const char* col = sqlite3_column_origin_name(st, i);
        bool described = false;
        if (tbl && col) {
            const QString t = QString::fromUtf8(tbl);
            if (!defs.contains(t.toLower())) defs.insert(t.toLower(), ReadTableDef(h, t, nullptr));
            const auto& def = defs[t.toLower()];
            const FieldDef* fd = def ? def->field(QString::fromUtf8(col)) : nullptr;
            if (fd) {
                const QString alias = f.def.name;
                // The column definition is copied but keeps the result column's name. "SELECT Name
                // AS Customer" gives a field called Customer with Name's type and attributes, and
                // sourceField keeps "Name".
                f.def = *fd;
                f.def.name = alias;
                f.sourceTable = def->name;
                f.sourceField = fd->name;
                // Only keyset columns of the base table that are not auto-increment may be
                // written.
                f.updatable = keyset && t.compare(baseTable, Qt::CaseInsensitive) == 0 &&
                              !fd->autoIncrement();
                described = true;
            }
        }
        // Expressions and columns that cannot be traced to a table fall back on their declared
        // type, when they have one.
        if (!described) {
            const char* decl = sqlite3_column_decltype(st, i);
            if (decl) {
                const DecodedType t = DecodeDeclaredType(QString::fromUtf8(decl));
                f.def.type = t.type;
                f.def.size = ReportedSize(t.type, t.size);
            } else {
                f.def.type = FieldType::Memo;  // refined from the values of a snapshot
                f.def.size = 0;
            }
            f.def.attributes = 0;
        }
        out.push_back(f);
    }
    return out;
}

bool tailHasWord(const QString& tail, const char* word) {
    std::vector<SqlToken> toks;
    // Text that fails to tokenize counts as containing the word, so the caller then assumes an
    // ORDER or LIMIT is present. Only top-level words count: an ORDER BY inside a parenthesised
    // subquery has depth above 0.
    if (!Tokenize(tail, toks)) return true;
    for (const SqlToken& t : toks)
        if (t.depth == 0 && t.kind == SqlToken::Word && t.value == QLatin1String(word)) return true;
    return false;
}

}  // namespace

Database::Database(std::shared_ptr<Connection> c) : mConn(std::move(c)) {}

Database::~Database() {
    Close();
}

void Database::RegisterInstallableFormat(const QString& format, FormatDriver driver) {
    auto& r = registry();
    QMutexLocker lock(&r.mutex);
    // Names are trimmed and upper-cased. A second registration under the same name is added beside
    // the first, not in place of it.
    r.drivers.emplace_back(format.trimmed().toUpper(), std::move(driver));
}

std::unique_ptr<Database> Database::Open(const QString& path, bool exclusive, bool readOnly,
                                         const QString& connect, DbError* error) {
    const QString c = connect.trimmed();
    // A connect string that is empty or starts with ';' opens a native SQLite file. Anything else
    // names a format in the text before its first ';'.
    if (!c.isEmpty() && !c.startsWith(QLatin1Char(';'))) {
        const QString format = c.section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
        FormatDriver driver;
        {
            auto& r = registry();
            QMutexLocker lock(&r.mutex);
            for (auto& [name, d] : r.drivers)
                if (format.startsWith(name)) driver = d;
        }
        if (!driver) {
            if (error) *error = DbError::make(kNoInstallableFormat, format);
            return nullptr;
        }
        // The driver receives the whole trimmed connect string; `exclusive` is not passed to it.
        return driver(path, c, readOnly, error);
    }
    return openNative(path, exclusive, readOnly, error);
}

std::unique_ptr<Database> Database::openNative(const QString& path, bool exclusive, bool readOnly,
                                               DbError* error) {
    auto fail = [&](int n, const QString& d) -> std::unique_ptr<Database> {
        if (error) *error = DbError::make(n, d);
        return nullptr;
    };
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) return fail(kFileNotFound, path);
    if (fi.isDir()) return fail(kCannotOpenFile, path);
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return fail(kCannotOpenFile, path);
        const QByteArray head = f.read(16);
        // The 16-byte SQLite header is checked before SQLite opens the file. A foreign file, a
        // shorter file or an empty one is reported as unrecognised rather than opened as a new
        // empty database.
        if (head != QByteArray("SQLite format 3\0", 16)) return fail(kUnrecognisedFormat, path);
    }
    sqlite3* h = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    // The Connection is made before rc is checked, so on every failure return below its destructor
    // closes any handle sqlite3_open_v2 allocated.
    auto conn = std::make_shared<Connection>();
    conn->handle = h;
    conn->path = path;
    if (rc != SQLITE_OK) return fail(kCannotOpenFile, path);
    hardenConnection(h);
    if (exclusive) {
        // In exclusive locking mode a lock once taken is kept. BEGIN EXCLUSIVE; COMMIT takes the
        // write lock now, and the read-only query takes a shared lock, so another holder shows up
        // here as kLocked and becomes kCannotOpenFile.
        execSimple(h, "PRAGMA locking_mode=EXCLUSIVE");
        if (DbError e = execSimple(
                h, readOnly ? "SELECT count(*) FROM sqlite_master" : "BEGIN EXCLUSIVE; COMMIT;")) {
            if (e.number == kLocked) return fail(kCannotOpenFile, path);
            if (e.number == kUnrecognisedFormat) return fail(kUnrecognisedFormat, path);
            if (error) *error = e;
            return nullptr;
        }
    }
    // Reading sqlite_master makes SQLite load the schema, so a damaged file or a lock surfaces now
    // rather than at the first query.
    if (DbError e = execSimple(h, "SELECT count(*) FROM sqlite_master")) {
        if (e.number == kLocked) return fail(kCannotOpenFile, path);
        if (e.number == kUnrecognisedFormat) return fail(kUnrecognisedFormat, path);
        if (error) *error = e;
        return nullptr;
    }
    // A file asked for read-write can still be opened read-only by SQLite, for example when the
    // file is write-protected. sqlite3_db_readonly reports that case.
    conn->readOnly = readOnly || sqlite3_db_readonly(h, "main") == 1;
    if (error) *error = {};
    return std::unique_ptr<Database>(new Database(conn));
}

std::unique_ptr<Database> Database::Create(const QString& path, const QString& locale, int options,
                                           DbError* error) {
    Q_UNUSED(locale);
    Q_UNUSED(options);
    // An existing file, even an empty one, is refused rather than overwritten.
    if (QFileInfo::exists(path)) {
        if (error) *error = DbError::make(kDatabaseExists, path);
        return nullptr;
    }
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto conn = std::make_shared<Connection>();
    conn->handle = h;
    conn->path = path;
    if (rc != SQLITE_OK) {
        conn->close();
        if (error) *error = DbError::make(kCannotOpenFile, path);
        return nullptr;
    }
    hardenConnection(h);
    // Writing the header makes the file a database at once, even before any table exists.
    if (DbError e = execSimple(h, QStringLiteral("PRAGMA application_id = %1")
                                      .arg(kApplicationId)
                                      .toUtf8()
                                      .constData())) {
        // If the header cannot be written, the new file is closed and removed, so a failed Create
        // leaves nothing on disk.
        conn->close();
        QFile::remove(path);
        if (error) *error = e;
        return nullptr;
    }
    if (error) *error = {};
    return std::unique_ptr<Database>(new Database(conn));
}

std::unique_ptr<Database> Database::CreateInMemory(DbError* error) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and no Connection owns it yet, so
        // it is closed here.
        if (h) sqlite3_close(h);
        if (error) *error = DbError::make(kCannotOpenFile, QStringLiteral(":memory:"));
        return nullptr;
    }
    hardenConnection(h);
    auto conn = std::make_shared<Connection>();
    conn->handle = h;
    // An in-memory database has an empty path, so Name returns an empty string.
    if (error) *error = {};
    return std::unique_ptr<Database>(new Database(conn));
}

QString Database::Name() const {
    return mConn ? mConn->path : QString();
}
bool Database::IsReadOnly() const {
    return mConn && mConn->readOnly;
}
bool Database::IsOpen() const {
    return mConn && !mConn->closed;
}
::sqlite3* Database::handle() const {
    return IsOpen() ? mConn->handle : nullptr;
}

QStringList Database::TableNames() const {
    QStringList names;
    if (!IsOpen()) return names;
    Statement st;
    // Internal sqlite_ tables are skipped; the escape is needed because _ is a LIKE wildcard.
    // Tables are listed in sqlite_master row order, and a failed prepare gives an empty list.
    if (st.prepare(
            mConn->handle,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        return names;
    while (sqlite3_step(st.get()) == SQLITE_ROW) names << ColumnValue(st.get(), 0).toString();
    return names;
}

std::optional<TableDef> Database::GetTableDef(const QString& name, DbError* error) const {
    if (!IsOpen()) {
        if (error) *error = DbError::make(kObjectClosed);
        return std::nullopt;
    }
    return ReadTableDef(mConn->handle, name, error);
}

bool Database::HasTable(const QString& name) const {
    return IsOpen() && !FindTableName(mConn->handle, name).isEmpty();
}

DbError Database::AppendTableDef(const TableDef& def) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    if (HasTable(def.name)) return DbError::make(kTableExists, def.name);
    DbError e;
    const QString sql = CreateTableSql(def, &e);
    if (e) return e;
    // An open transaction of the caller's is joined. Otherwise a transaction of its own makes the
    // table and its indexes succeed or roll back together.
    const bool ownTransaction = !InTransaction();
    if (ownTransaction)
        if (DbError b = BeginTrans()) return b;
    e = Execute(sql);
    for (const IndexDef& idx : def.indexes) {
        if (e) break;
        // Primary indexes are not created as separate indexes here. Each other index goes through
        // AppendIndex, which rereads the table just created.
        if (idx.primary) continue;
        e = AppendIndex(def.name, idx);
    }
    if (ownTransaction) {
        // The first failing step decides the outcome: it causes a rollback, and only a clean run
        // is committed.
        if (e)
            Rollback();
        else
            e = CommitTrans();
    }
    return e;
}

DbError Database::DeleteTableDef(const QString& name) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    const QString real = FindTableName(mConn->handle, name);
    if (real.isEmpty()) return DbError::make(kItemNotFound, name);
    return Execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(real)));
}

DbError Database::RenameTable(const QString& oldName, const QString& newName) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    const QString real = FindTableName(mConn->handle, oldName);
    if (real.isEmpty()) return DbError::make(kItemNotFound, oldName);
    if (!IsValidName(newName)) return DbError::make(kInvalidName, newName);
    return Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                       .arg(QuoteIdentifier(real), QuoteIdentifier(newName)));
}

DbError Database::AppendField(const QString& table, const FieldDef& field) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e;
    auto def = GetTableDef(table, &e);
    if (!def) return e;
    if (!IsValidName(field.name)) return DbError::make(kInvalidName, field.name);
    if (def->field(field.name)) return DbError::make(kDuplicateFieldName, field.name);
    // Auto-increment fields cannot be added to an existing table, and a Text field must be 0 to
    // 255 characters long.
    if (field.autoIncrement()) return DbError::make(kInvalidArgument, field.name);
    if (field.type == FieldType::Text && (field.size < 0 || field.size > 255))
        return DbError::make(kInvalidArgument, field.name);
    QString col = QuoteIdentifier(field.name) + QLatin1Char(' ') + DeclaredType(field);
    const QString dflt = DefaultValueToSql(field);
    if (field.required) {
        if (dflt.isEmpty())
            return DbError::make(kNullNotAllowed, field.name);  // existing rows would hold Null
        col += QStringLiteral(" NOT NULL");
    }
    if (!dflt.isEmpty()) col += QStringLiteral(" DEFAULT ") + dflt;
    return Execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteIdentifier(def->name), col));
}

DbError Database::DeleteField(const QString& table, const QString& field) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e;
    auto def = GetTableDef(table, &e);
    if (!def) return e;
    const FieldDef* f = def->field(field);
    if (!f) return DbError::make(kItemNotFound, field);
    // A field used by any index, primary included, cannot be dropped while that index exists.
    for (const IndexDef& i : def->indexes)
        for (const QString& c : i.fields)
            if (c.compare(f->name, Qt::CaseInsensitive) == 0)
                return DbError::make(kInvalidOperation, field);
    return Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                       .arg(QuoteIdentifier(def->name), QuoteIdentifier(f->name)));
}

DbError Database::RenameField(const QString& table, const QString& oldName,
                              const QString& newName) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e;
    auto def = GetTableDef(table, &e);
    if (!def) return e;
    const FieldDef* f = def->field(oldName);
    if (!f) return DbError::make(kItemNotFound, oldName);
    if (!IsValidName(newName)) return DbError::make(kInvalidName, newName);
    const FieldDef* clash = def->field(newName);
    // Renaming a field to its own name in other letter case is allowed, because the clash found is
    // the field itself.
    if (clash && clash != f) return DbError::make(kDuplicateFieldName, newName);
    return Execute(
        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
            .arg(QuoteIdentifier(def->name), QuoteIdentifier(f->name), QuoteIdentifier(newName)));
}

DbError Database::AppendIndex(const QString& table, const IndexDef& index) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e;
    auto def = GetTableDef(table, &e);
    if (!def) return e;
    if (!IsValidName(index.name)) return DbError::make(kInvalidName, index.name);
    if (index.fields.isEmpty()) return DbError::make(kInvalidArgument, index.name);
    for (const IndexDef& i : def->indexes) {
        if (i.name.compare(index.name, Qt::CaseInsensitive) == 0)
            return DbError::make(kIndexExists, index.name);
        // Only one primary index is allowed per table; a second one is refused before any SQL
        // runs.
        if (index.primary && i.primary) return DbError::make(kPrimaryKeyExists);
    }
    QStringList cols;
    for (const QString& c : index.fields) {
        const FieldDef* f = def->field(c);
        if (!f) return DbError::make(kItemNotFound, c);
        cols << QuoteIdentifier(f->name);
    }
    // A primary index added after the table exists is kept as a unique index.
    const bool unique = index.unique || index.primary;
    // The index is stored under the name StoredIndexName derives from the table and index names.
    return Execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                            QuoteIdentifier(StoredIndexName(def->name, index.name)),
                            QuoteIdentifier(def->name), cols.join(QStringLiteral(", "))));
}

DbError Database::DeleteIndex(const QString& table, const QString& index) {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e;
    auto def = GetTableDef(table, &e);
    if (!def) return e;
    for (const IndexDef& i : def->indexes) {
        if (i.name.compare(index, Qt::CaseInsensitive) != 0) continue;
        if (i.primary) return DbError::make(kInvalidOperation, index);
        DbError d = Execute(QStringLiteral("DROP INDEX %1")
                                .arg(QuoteIdentifier(StoredIndexName(def->name, i.name))));
        // If dropping the derived name fails, the plain index name is tried, so indexes stored
        // under either name can be deleted. The second attempt's result is returned.
        if (d) d = Execute(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(i.name)));
        return d;
    }
    return DbError::make(kItemNotFound, index);
}

DbError Database::Execute(const QString& sql, const QVariantList& params, qint64* recordsAffected) {
    if (recordsAffected) *recordsAffected = 0;
    if (!IsOpen()) return DbError::make(kObjectClosed);
    // The older "DELETE * FROM" form.
    static const QRegularExpression deleteStar(QStringLiteral(R"(^\s*DELETE\s+\*\s+FROM\s)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    auto m = deleteStar.match(text);
    // "DELETE * FROM Orders WHERE x" becomes "DELETE FROM Orders WHERE x"; the match needs
    // whitespace after FROM.
    if (m.hasMatch()) text = QStringLiteral("DELETE FROM ") + text.mid(m.capturedEnd());
    Statement st;
    if (DbError e = st.prepare(mConn->handle, text)) return e;
    if (DbError e = st.bind(params)) return e;
    int rc;
    // Steps to the end, so a statement that returns rows runs fully and its rows are discarded.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return MapSqliteError(mConn->handle, rc);
    // sqlite3_changes64 counts the rows changed by the most recent INSERT, UPDATE or DELETE on the
    // connection. Other statements leave its earlier value.
    if (recordsAffected) *recordsAffected = sqlite3_changes64(mConn->handle);
    return {};
}

QVariant Database::QueryValue(const QString& sql, const QVariantList& params, DbError* error) {
    if (!IsOpen()) {
        if (error) *error = DbError::make(kObjectClosed);
        return {};
    }
    Statement st;
    DbError e = st.prepare(mConn->handle, sql);
    if (!e) e = st.bind(params);
    QVariant v;
    if (!e) {
        const int rc = sqlite3_step(st.get());
        // Only the first column of the first row is returned. No row at all gives an invalid
        // QVariant and no error.
        if (rc == SQLITE_ROW)
            v = ColumnValue(st.get(), 0);
        else if (rc != SQLITE_DONE)
            e = MapSqliteError(mConn->handle, rc);
    }
    if (error) *error = e;
    return v;
}

DbError Database::CheckCondition(const QString& table, const QString& condition) const {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    const QString real = FindTableName(mConn->handle, table);
    if (real.isEmpty()) return DbError::make(kTableNotFound, table);
    Statement st;
    // The condition goes in parentheses after a newline, so a trailing -- comment in it cannot
    // swallow the closing parenthesis. Any failure of the guarded prepare, a denied read included,
    // becomes kConditionSyntax.
    DbError e = PrepareGuarded(
        mConn->handle, real,
        QStringLiteral("SELECT _rowid_ FROM %1 WHERE (%2\n)").arg(QuoteIdentifier(real), condition),
        st);
    if (e) return DbError::make(kConditionSyntax, condition);
    // A condition with ? placeholders is refused, because nothing supplies values for them.
    if (sqlite3_bind_parameter_count(st.get()) != 0)
        return DbError::make(kConditionSyntax, condition);
    return {};
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, RecordsetType type,
                                                   int options, DbError* error,
                                                   const QVariantList& params) {
    Q_UNUSED(options);
    auto fail = [&](const DbError& e) -> std::unique_ptr<Recordset> {
        if (error) *error = e;
        return nullptr;
    };
    if (!IsOpen()) return fail(DbError::make(kObjectClosed));
    sqlite3* h = mConn->handle;
    auto impl = std::make_unique<RecordsetImpl>();
    impl->conn = mConn;
    impl->type = type;
    impl->params = params;

    QString sql;
    SelectParts parts;
    // A bare table name becomes SELECT * with its parts filled in here. Text LooksLikeQuery
    // accepts is parsed by AnalyzeSelect instead.
    if (!LooksLikeQuery(source)) {
        const QString real = FindTableName(h, source.trimmed());
        if (real.isEmpty()) return fail(DbError::make(kTableNotFound, source));
        sql = QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(real));
        parts.isSelect = parts.simple = true;
        parts.selectList = QStringLiteral("*");
        parts.table = real;
        parts.source = QuoteIdentifier(real);
    } else {
        // Table mode needs a table name, not a query.
        if (type == dbOpenTable) return fail(DbError::make(kInvalidOperation));
        sql = source;
        parts = AnalyzeSelect(sql);
    }

    // Only the first row is fetched now: fwdRow holds it, and fwdCount counts the rows read so
    // far.
    if (type == dbOpenForwardOnly) {
        impl->mode = RecordsetImpl::Mode::Forward;
        if (DbError e = impl->fwd.prepare(h, sql)) return fail(e);
        if (DbError e = impl->fwd.bind(params)) return fail(e);
        impl->fields = describeColumns(h, impl->fwd.get(), QString(), false);
        const int rc = sqlite3_step(impl->fwd.get());
        if (rc == SQLITE_ROW) {
            impl->fwdHasRow = true;
            impl->fwdCount = 1;
            for (int i = 0; i < sqlite3_column_count(impl->fwd.get()); ++i)
                impl->fwdRow << ColumnValue(impl->fwd.get(), i);
            // Columns with neither a source table nor a declared type take their type from the
            // first row's value. Integer gives Long, real gives Double, blob gives LongBinary, and
            // text or null gives Memo.
            for (size_t i = 0; i < impl->fields.size(); ++i)
                if (!impl->fields[i].sourceTable.size() &&
                    !sqlite3_column_decltype(impl->fwd.get(), int(i)))
                    impl->fields[i].def.type = [&] {
                        switch (sqlite3_column_type(impl->fwd.get(), int(i))) {
                            case SQLITE_INTEGER:
                                return FieldType::Long;
                            case SQLITE_FLOAT:
                                return FieldType::Double;
                            case SQLITE_BLOB:
                                return FieldType::LongBinary;
                            default:
                                return FieldType::Memo;
                        }
                    }();
        } else if (rc != SQLITE_DONE) {
            return fail(MapSqliteError(h, rc));
        }
        if (error) *error = {};
        return std::make_unique<Recordset>(std::move(impl));
    }

    if (type == dbOpenTable) {
        // A table recordset walks the table in index order, one seek per move.
        impl->mode = RecordsetImpl::Mode::Cursor;
        impl->table = parts.table;
        impl->source = QuoteIdentifier(parts.table);
        impl->selectList = QStringLiteral("*");
        impl->keyset = std::make_shared<Keyset>();  // unused; keeps clones uniform
        if (DbError e = impl->rowStmt.prepare(
                h, QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = ?").arg(impl->source)))
            return fail(e);
        impl->fields = describeColumns(h, impl->rowStmt.get(), parts.table, true);
        impl->updatable = true;
        // The first step positions on the first row. kNoCurrentRecord only means the table is
        // empty and is not an error.
        const DbError first = impl->cursorStep(true, true);
        if (first && first.number != kNoCurrentRecord) return fail(first);
        if (error) *error = {};
        return std::make_unique<Recordset>(std::move(impl));
    }

    // Only a simple SELECT from one table can become a keyset.
    const QString baseTable = parts.simple ? FindTableName(h, parts.table) : QString();
    bool keysetOk = false;
    if (!baseTable.isEmpty()) {
        // A key set needs a real table with row keys: views and WITHOUT ROWID tables are read
        // whole.
        Statement probe;
        // Selecting _rowid_ prepares only when the source has row ids.
        keysetOk = probe
                       .prepare(h, QStringLiteral("SELECT _rowid_ FROM %1 LIMIT 0")
                                       .arg(QuoteIdentifier(baseTable)))
                       .ok();
    }
    if (keysetOk) {
        impl->mode = RecordsetImpl::Mode::Keyset;
        impl->table = baseTable;
        impl->source = parts.source;
        impl->selectList = parts.selectList;
        impl->keysetTail = parts.tail;
        // Without a top-level ORDER or LIMIT, the keys are sorted by row id so the row order stays
        // stable.
        impl->naturalOrder = !tailHasWord(parts.tail, "ORDER") && !tailHasWord(parts.tail, "LIMIT");
        if (impl->naturalOrder) impl->keysetTail += QStringLiteral(" ORDER BY _rowid_");
        // The WHERE text is kept only when it cannot depend on bound values: any params or a ? in
        // it leave baseWhere empty.
        if (params.isEmpty() && !parts.whereClause.contains(QLatin1Char('?')))
            impl->baseWhere = parts.whereClause;
        impl->keyset = std::make_shared<Keyset>();
        // Each row is fetched by its id with the query's own select list.
        const QString rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?")
                                   .arg(impl->selectList, impl->source);
        DbError e = impl->rowStmt.prepare(h, rowSql);
        if (!e) {
            impl->fields = describeColumns(h, impl->rowStmt.get(), baseTable, true);
            e = impl->rebuildKeys();
        }
        if (e) {
            // The statement itself may be at fault: report what SQLite says about it.
            Statement check;
            if (DbError c = check.prepare(h, sql)) return fail(c);
            impl->rowStmt.reset();
            // If the query itself prepares, the keyset is dropped and the snapshot path below
            // reads the rows whole.
            keysetOk = false;
        } else {
            // The recordset counts as updatable when at least one of its fields is.
            impl->updatable = std::any_of(impl->fields.begin(), impl->fields.end(),
                                          [](const FieldInfo& f) { return f.updatable; });
        }
    }
    if (!keysetOk) {
        impl->mode = RecordsetImpl::Mode::Snapshot;
        impl->rows = std::make_shared<std::vector<QVariantList>>();
        Statement st;
        if (DbError e = st.prepare(h, sql)) return fail(e);
        if (DbError e = st.bind(params)) return fail(e);
        impl->fields = describeColumns(h, st.get(), QString(), false);
        // typed marks columns whose type is already known. Any other column takes its type from
        // the first non-null value in any row and then stays fixed. NULL in row 1 and 3.5 in row 2
        // gives Double.
        std::vector<char> typed(impl->fields.size(), 0);
        for (size_t i = 0; i < impl->fields.size(); ++i)
            typed[i] = !impl->fields[i].sourceTable.isEmpty() ||
                       sqlite3_column_decltype(st.get(), int(i)) != nullptr;
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            QVariantList row;
            const int n = sqlite3_column_count(st.get());
            for (int i = 0; i < n; ++i) {
                row << ColumnValue(st.get(), i);
                if (!typed[size_t(i)] && sqlite3_column_type(st.get(), i) != SQLITE_NULL) {
                    switch (sqlite3_column_type(st.get(), i)) {
                        case SQLITE_INTEGER:
                            impl->fields[size_t(i)].def.type = FieldType::Long;
                            break;
                        case SQLITE_FLOAT:
                            impl->fields[size_t(i)].def.type = FieldType::Double;
                            break;
                        case SQLITE_BLOB:
                            impl->fields[size_t(i)].def.type = FieldType::LongBinary;
                            break;
                        default:
                            impl->fields[size_t(i)].def.type = FieldType::Memo;
                            break;
                    }
                    impl->fields[size_t(i)].def.size =
                        ReportedSize(impl->fields[size_t(i)].def.type, 0);
                    typed[size_t(i)] = 1;
                }
            }
            impl->rows->push_back(std::move(row));
        }
        // An error partway through discards the rows read so far.
        if (rc != SQLITE_DONE) return fail(MapSqliteError(h, rc));
        // A snapshot is a copy of the rows and is never updatable.
        impl->updatable = false;
    }
    // Positions on the first row, or on -1 when there are no rows.
    impl->setPos(impl->count() > 0 ? 0 : -1);
    if (error) *error = {};
    return std::make_unique<Recordset>(std::move(impl));
}

int Database::RecordsetCount() const {
    if (!mConn) return 0;
    int n = 0;
    for (RecordsetImpl* r : mConn->recordsets)
        if (!r->closed) ++n;
    return n;
}

void Database::CloseRecordsets() {
    if (!mConn) return;
    for (RecordsetImpl* r : mConn->recordsets) {
        // Pending edits are cancelled and statements finalized before the connection closes. The
        // recordsets stay in the set, marked closed.
        r->cancelEdit();
        r->rowStmt.reset();
        r->fwd.reset();
        r->closed = true;
    }
}

bool Database::InTransaction() const {
    // Autocommit is off only inside an explicit transaction.
    return IsOpen() && sqlite3_get_autocommit(mConn->handle) == 0;
}

DbError Database::BeginTrans() {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    return execSimple(mConn->handle, "BEGIN");
}

DbError Database::CommitTrans() {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    DbError e = execSimple(mConn->handle, "COMMIT");
    // A failed COMMIT can leave the transaction open, for instance on SQLITE_BUSY. It is rolled
    // back so the connection does not stay inside it, and the COMMIT error is returned.
    if (e && InTransaction()) execSimple(mConn->handle, "ROLLBACK");
    return e;
}

DbError Database::Rollback() {
    if (!IsOpen()) return DbError::make(kObjectClosed);
    // Rolling back when no transaction is open succeeds and does nothing.
    if (!InTransaction()) return {};
    return execSimple(mConn->handle, "ROLLBACK");
}

qint64 Database::FullScanSteps() const {
    // The finished total covers statements on every connection. The counts of statements still
    // open are added only for this connection.
    qint64 n = FinishedFullScanSteps();
    if (IsOpen())
        for (sqlite3_stmt* st = sqlite3_next_stmt(mConn->handle, nullptr); st;
             st = sqlite3_next_stmt(mConn->handle, st))
            n += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    return n;
}

void Database::Close() {
    // The closed flag makes a second Close do nothing.
    if (!mConn || mConn->closed) return;
    CloseRecordsets();
    // Recordsets close first so their statements are finalized. An open transaction is rolled
    // back, never committed.
    if (InTransaction()) execSimple(mConn->handle, "ROLLBACK");
    mConn->close();
}

}  // namespace db
