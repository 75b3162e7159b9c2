/*
 * Ties the list source type codes to their readers. The type tests classify each code, TableNames
 * lists a file's tables or sheets, and Open reads the chosen table into a fresh temporary
 * database, except that an SQLite file under the Access type is opened in place. Readers share
 * MakeColumnNames for legal, unique column names and TableWriter, which creates the table and
 * inserts rows through one prepared statement inside a transaction that Finish commits.
 * ProgressScope keeps a per-thread stack of callbacks; TableWriter reports to it every 512 rows,
 * and a false answer cancels the read.
 */
#include "lists/ExternalSource.h"

#include "app/db/Connection.h"
#include "app/db/SqlText.h"
#include "document/LabelDocument.h"
#include "lists/ContainedReader.h"
#include "lists/DbfSource.h"
#include "lists/HtmlSource.h"
#include "lists/MdbSource.h"
#include "lists/OdbcSource.h"
#include "lists/ServerAddress.h"
#include "lists/ServerDatabase.h"
#include "lists/ServerListCopy.h"
#include "lists/TextSource.h"
#include "lists/XlsSource.h"
#include "lists/XlsxSource.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

using namespace db;

namespace ExternalSource {

namespace {

constexpr int kMaxNameLength = 64;

// The Paradox types are the contiguous codes from kListParadox3 through kListParadox5.
bool IsParadox(int type) {
    return type >= kListParadox3 && type <= kListParadox5;
}

bool forbiddenInName(QChar c) {
    return c.unicode() < 32 || c == QLatin1Char('.') || c == QLatin1Char('!') ||
           c == QLatin1Char('`') || c == QLatin1Char('[') || c == QLatin1Char(']');
}

}  // namespace

// A code without a case, such as kListServer or kListHtml, gets an empty connect string.
QString ConnectStringFor(int type) {
    switch (type) {
        case kListProgramFile:
        case kListAccess:
        case kListProtected:
        case kListPhoneMemo21:
        case kListPhoneMemo22:
        case kListCompanyInfo:
        case kListPhoneMemo25:
            // The protected data file's password protected nothing (it was compiled into the
            // program): the file opens as a plain database. The other programs' databases have
            // none either.
            return QStringLiteral(";");
        case kListAvery:
            return QStringLiteral("dBASE IV;");
        case kListDBase3:
            return QStringLiteral("dBASE III;");
        case kListDBase4:
            return QStringLiteral("dBASE IV;");
        case kListDBase5:
            return QStringLiteral("dBASE 5.0;");
        case kListParadox3:
            return QStringLiteral("Paradox 3.x;");
        case kListParadox4:
            return QStringLiteral("Paradox 4.x;");
        case kListParadox5:
            return QStringLiteral("Paradox 5.x;");
        case kListFoxPro20:
            return QStringLiteral("FoxPro 2.0;");
        case kListFoxPro25:
            return QStringLiteral("FoxPro 2.5;");
        case kListFoxPro26:
            return QStringLiteral("FoxPro 2.6;");
        case kListText:
            return TextSource::ConnectString(TextSource::Format{});
        case kListOdbc:
            return QStringLiteral("ODBC;");
        case kListExcel3:
            return QStringLiteral("Excel 3.0;HDR =True;");
        case kListExcel4:
            return QStringLiteral("Excel 4.0;HDR =True;");
        case kListExcel5:
            return QStringLiteral("Excel 5.0;HDR =True;");
        case kListExcel97:
            return QStringLiteral("Excel 8.0;HDR =True;");
        default:
            return {};
    }
}

bool IsSingleFile(int type) {
    // Single-file types, whose table is a file inside the folder, are Avery and the codes from
    // kListDBase3 through kListText.
    return type == kListAvery || (type >= kListDBase3 && type <= kListText);
}

bool IsLinkedDatabase(int type) {
    return type == kListPhoneMemo21 || type == kListPhoneMemo22 || type == kListCompanyInfo ||
           type == kListPhoneMemo25;
}

bool IsWorkbook(int type) {
    return type >= kListExcel3 && type <= kListExcel97;
}

// Only these types are handled by Open; the program file, the protected file and the linked
// databases are refused there with kNoInstallableFormat.
bool ReadsIntoCopy(int type) {
    return IsSupported(type) && type != kListProgramFile && type != kListProtected &&
           !IsLinkedDatabase(type);
}

bool ChoosesTable(int type) {
    return IsWorkbook(type) || type == kListAccess || type == kListOdbc;
}

// Dispatches by type: workbooks to the xlsx or xls reader by content test, Access to MdbSource for
// SQLite files and to the helper otherwise, HTML and ODBC to their readers, and linked databases
// opened directly. Any other type gives kNoInstallableFormat with its code as the text.
QStringList TableNames(int type, const QString& path, DbError* error) {
    if (IsWorkbook(type))
        return XlsxSource::IsXlsx(path) ? XlsxSource::SheetNames(path, error)
                                        : XlsSource::SheetNames(path, error);
    if (type == kListAccess)
        // Only a Jet file needs mdbtools; an SQLite one is our own engine's.
        return MdbSource::IsSqlite(path) ? MdbSource::TableNames(path, error)
                                         : ContainedReader::TableNames(path, error);
    if (type == kListHtml) return HtmlSource::TableNames(path, error);
    if (type == kListOdbc) return OdbcSource::TableNames(OdbcSource::DataSourceOf(path), error);
    if (IsLinkedDatabase(type)) {
        auto database = Database::Open(path, false, true, ConnectStringFor(type), error);
        if (!database) return {};
        QStringList names;
        for (const QString& name : database->TableNames())
            if (!name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) names << name;
        if (error) *error = {};
        return names;
    }
    if (error) *error = DbError::make(kNoInstallableFormat, QString::number(type));
    return {};
}

bool IsSupported(int type) {
    return type == kListProgramFile || type == kListAvery || type == kListAccess ||
           type == kListServer || type == kListHtml || type == kListProtected ||
           type == kListOdbc || IsLinkedDatabase(type) || IsWorkbook(type) || IsParadox(type) ||
           (type >= kListDBase3 && type <= kListDBase5) ||
           (type >= kListFoxPro20 && type <= kListFoxPro26) || type == kListText;
}

std::unique_ptr<Database> Open(int type, const QString& folder, const QString& table,
                               const QString& connect, DbError* error) {
    // Stores the error when the caller asked for it and returns null, so every failure below
    // reports through one place.
    auto fail = [&](DbError e) -> std::unique_ptr<Database> {
        if (error) *error = std::move(e);
        return nullptr;
    };
    if (!ReadsIntoCopy(type))
        return fail(DbError::make(kNoInstallableFormat, QString::number(type)));
    if (type == kListServer) {
        // The "folder" is the server's address as the design stores it; the table is read as
        // one snapshot into a private copy.
        auto address = ServerAddress::FromStored(folder);
        if (!address) return fail(DbError::make(kCannotOpenFile, folder));
        DbError e;
        auto server = ServerDatabase::Open(*address, &e);
        if (!server) return fail(e);
        auto database = Database::CreateTemporary(&e);
        if (database) e = ServerListCopy::ServerToDatabase(*server, table, *database, table);
        if (e) return fail(e);
        if (error) *error = {};
        return database;
    }
    if (type == kListOdbc) {
        // The data source is named by the connect string, not by a path.
        const QString source = OdbcSource::DataSourceOf(connect);
        // A connect string that names no data source is treated as a cancelled choice.
        if (source.isEmpty()) return fail(DbError::make(kOperationCancelled));
        DbError e;
        auto database = Database::CreateTemporary(&e);
        if (database) e = OdbcSource::Read(source, table, *database);
        if (e) return fail(e);
        if (error) *error = {};
        return database;
    }
    QString file = folder;
    if (IsSingleFile(type)) {
        // The table is a file name inside the folder, never a path of its own.
        if (table.isEmpty() || table.contains(QLatin1Char('/')) ||
            table.contains(QLatin1Char('\\')))
            return fail(DbError::make(kInvalidName, table));
        // For example, folder /data with table names.dbf opens /data/names.dbf, while a table of
        // ../x.dbf has already been refused above for its slash.
        file = QDir(folder).filePath(table);
    }
    const QFileInfo info(file);
    // Existence, kind and readability are checked before any reader runs; the empty-table check
    // comes after, so a missing file is reported first.
    if (!info.exists()) return fail(DbError::make(kFileNotFound, file));
    if (!info.isFile() || !info.isReadable()) return fail(DbError::make(kCannotOpenFile, file));
    if (table.isEmpty()) return fail(DbError::make(kTableNotFound, table));

    DbError e;
    // An SQLite file under an Access name is read where it is.
    if (type == kListAccess && MdbSource::IsSqlite(file)) {
        auto database = MdbSource::OpenSqlite(file, table, &e);
        if (!database) return fail(e);
        if (error) *error = {};
        return database;
    }
    // Every other reader writes into a fresh temporary database that is returned only on success;
    // on error the unique_ptr discards it.
    auto database = Database::CreateTemporary(&e);
    if (!database) return fail(e);
    // Any type matched by none of these branches, such as Avery, dBASE or FoxPro, goes to
    // DbfSource.
    if (type == kListText)
        e = TextSource::Read(file, connect, *database, table);
    else if (IsParadox(type))
        e = ContainedReader::Read(ContainedReader::Format::Paradox, file, table, *database);
    else if (type == kListAccess)
        e = ContainedReader::Read(ContainedReader::Format::Access, file, table, *database);
    else if (type == kListHtml)
        e = HtmlSource::Read(file, connect, *database, table);
    else if (IsWorkbook(type) && XlsxSource::IsXlsx(file))
        e = XlsxSource::Read(file, table, *database, table);
    else if (IsWorkbook(type))
        e = XlsSource::Read(file, table, *database, table);
    else
        e = DbfSource::Read(file, *database, table);
    if (e) return fail(e);
    if (error) *error = {};
    return database;
}

// Example: Name, name, an empty name and a.b become Name, name_2, F3 and a_b.
QStringList MakeColumnNames(const QStringList& raw) {
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < raw.size(); ++i) {
        QString n = raw[i];
        // Forbidden characters are replaced first, then the name is trimmed, then cut to 64
        // characters.
        for (QChar& c : n)
            if (forbiddenInName(c)) c = QLatin1Char('_');
        n = n.trimmed();
        if (n.size() > kMaxNameLength) n.truncate(kMaxNameLength);
        // An empty name takes its one-based position: F1, F2 and so on.
        if (n.isEmpty()) n = QStringLiteral("F") + QString::number(i + 1);
        QString unique = n;
        // Duplicates are compared case-folded and get _2, _3 and so on, with the base cut so that
        // name and suffix stay within 64 characters.
        for (int k = 2; taken.contains(unique.toCaseFolded()); ++k) {
            const QString suffix = QLatin1Char('_') + QString::number(k);
            unique = n.left(kMaxNameLength - int(suffix.size())) + suffix;
        }
        taken.insert(unique.toCaseFolded());
        names << unique;
    }
    return names;
}

namespace {
// Each thread has its own chain, so a read on one thread never reports to another thread's scope.
thread_local ProgressScope* currentScope = nullptr;
// Rows between two reports: often enough for a moving bar, rare enough to cost nothing.
constexpr qint64 kRowsPerReport = 512;
}  // namespace

// Scopes stack: each new scope becomes current and remembers the outer one, and the destructor
// restores it, so scopes must end in reverse order on the thread that made them.
ProgressScope::ProgressScope(ReadProgress progress)
    : mProgress(std::move(progress)), mOuter(currentScope) {
    currentScope = this;
}

ProgressScope::~ProgressScope() {
    currentScope = mOuter;
}

// Only the innermost scope is asked; with no scope or no callback the read goes on.
bool ProgressScope::Report(qint64 rows, int percent) {
    return !currentScope || !currentScope->mProgress || currentScope->mProgress(rows, percent);
}

TableWriter::TableWriter(Database& database, const QString& table, std::vector<FieldDef> fields,
                         DbError* error)
    : mDb(database), mTable(table), mFields(std::move(fields)) {
    // A single-file source's table carries the file's name, dot and all, which the engine's name
    // rules refuse for new tables: the table is made under a plain name and then renamed.
    const QString made = QStringLiteral("wlSourceCopy");
    TableDef def(made);
    for (const FieldDef& f : mFields) def.fields.push_back(f);
    DbError e = mDb.AppendTableDef(def);
    // A target already named wlSourceCopy needs no rename.
    if (!e && table != made)
        e = mDb.Execute(QStringLiteral("ALTER TABLE ") + QuoteIdentifier(made) +
                        QStringLiteral(" RENAME TO ") + QuoteIdentifier(table));
    // mOpen is set only once the transaction has begun, so the destructor rolls back only a
    // transaction that exists.
    if (!e) e = mDb.BeginTrans();
    if (!e) {
        mOpen = true;
        e = prepare();
    }
    // Errors come back only through error; after one, mInsert may be null, and AddRow then returns
    // kObjectClosed.
    if (error) *error = e;
}

TableWriter::~TableWriter() {
    // Without Finish, the rows added since BeginTrans are rolled back.
    if (mInsert) sqlite3_finalize(mInsert);
    if (mOpen) mDb.Rollback();
}

// Builds INSERT INTO t (a, b) VALUES (?, ?) with quoted names and one mark per field, and prepares
// it again whenever the column list grows.
DbError TableWriter::prepare() {
    if (mInsert) sqlite3_finalize(mInsert);
    mInsert = nullptr;
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdentifier(mTable) + QStringLiteral(" (");
    QString marks;
    for (size_t i = 0; i < mFields.size(); ++i) {
        if (i) {
            sql += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        sql += QuoteIdentifier(mFields[i].name);
        marks += QLatin1Char('?');
    }
    sql += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(mDb.handle(), utf8.constData(), int(utf8.size()), &mInsert, nullptr);
    return rc == SQLITE_OK ? DbError{} : MapSqliteError(mDb.handle(), rc, mTable);
}

QStringList TableWriter::ColumnNames() const {
    QStringList names;
    for (const FieldDef& f : mFields) names << f.name;
    return names;
}

// The column is added to the table first, then to mFields, and the statement is rebuilt so that
// later rows carry one more value.
DbError TableWriter::AddTextColumn(const QString& name) {
    FieldDef f = FieldDef::make(name, FieldType::Text, kDefaultTextSize);
    if (DbError e = mDb.AppendField(mTable, f)) return e;
    mFields.push_back(f);
    return prepare();
}

DbError TableWriter::step() {
    const int rc = sqlite3_step(mInsert);
    // Reset and clear_bindings run whatever the result, so each row starts with every parameter
    // NULL.
    sqlite3_reset(mInsert);
    sqlite3_clear_bindings(mInsert);
    if (rc != SQLITE_DONE) return MapSqliteError(mDb.handle(), rc, mTable);
    if (++mRows % kRowsPerReport == 0) {
        // The percent is rows times 100 over the expected count, capped at 100, or -1 when no
        // count was set: 1024 rows of 4096 give 25.
        const int percent =
            mExpected > 0 ? int(std::min<qint64>(100, mRows * 100 / mExpected)) : -1;
        // A false answer from the callback cancels the read; the rows stay uncommitted until the
        // destructor rolls them back.
        if (!ProgressScope::Report(mRows, percent)) return DbError::make(kOperationCancelled);
    }
    return {};
}

DbError TableWriter::AddRow(const QVariantList& values) {
    if (!mInsert) return DbError::make(kObjectClosed);
    // Values beyond the columns are ignored, and columns without a value stay NULL.
    const int n = std::min(int(values.size()), ColumnCount());
    for (int i = 0; i < n; ++i) BindValue(mInsert, i + 1, values[i]);
    return step();
}

DbError TableWriter::AddTextRow(const std::vector<QByteArray>& values, bool nullForNull) {
    if (!mInsert) return DbError::make(kObjectClosed);
    const int n = std::min(int(values.size()), ColumnCount());
    for (int i = 0; i < n; ++i)
        if (!nullForNull || !values[i].isNull())
            sqlite3_bind_text(mInsert, i + 1, values[i].constData(), int(values[i].size()),
                              SQLITE_TRANSIENT);
    return step();
}

DbError TableWriter::Finish() {
    if (mInsert) sqlite3_finalize(mInsert);
    mInsert = nullptr;
    // A second Finish, or one after a failed constructor, returns kObjectClosed; mOpen is cleared
    // before the commit, so the destructor never rolls back after Finish.
    if (!mOpen) return DbError::make(kObjectClosed);
    mOpen = false;
    return mDb.CommitTrans();
}

}  // namespace ExternalSource
