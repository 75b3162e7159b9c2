#pragma once
// A database file of the engine: open or create it, read and change its table definitions, run
// action queries and open recordsets. SQLite underneath; names are quoted, values bound.

#include "DbError.h"
#include "Recordset.h"
#include "TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace db {

struct Connection;

// Locale given when creating design files; kept for callers, SQLite needs none.
inline const QString kLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");
// Create option asking for the older file format; accepted and ignored.
inline constexpr int dbVersion30 = 32;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens a database file. A connect string that names an installable format ("dBASE IV;",
    // "Text;...") goes to the driver registered for it; empty or ";..." opens a native file.
    // Errors: 3024 missing file, 3343 not a database, 3051 cannot be opened (locked, no access),
    // 3170 no driver for the format.
    static std::unique_ptr<Database> Open(const QString& path, bool exclusive = false,
                                          bool readOnly = false, const QString& connect = {},
                                          DbError* error = nullptr);
    // Creates a new database file; fails with 3204 when the file already exists.
    static std::unique_ptr<Database> Create(const QString& path,
                                            const QString& locale = kLangGeneral, int options = 0,
                                            DbError* error = nullptr);
    // A private database in memory (external sources are read into one).
    static std::unique_ptr<Database> CreateInMemory(DbError* error = nullptr);

    // A driver that reads an external file into a database of its own.
    using FormatDriver = std::function<std::unique_ptr<Database>(
        const QString& path, const QString& connect, bool readOnly, DbError* error)>;
    // Registers the driver for connect strings starting with `format` (compared without case).
    static void RegisterInstallableFormat(const QString& format, FormatDriver driver);

    QString Name() const;
    bool IsReadOnly() const;
    bool IsOpen() const;

    // Table definitions. System tables (sqlite_*) are not listed.
    QStringList TableNames() const;
    std::optional<TableDef> GetTableDef(const QString& name, DbError* error = nullptr) const;
    bool HasTable(const QString& name) const;
    DbError AppendTableDef(const TableDef& def);
    DbError DeleteTableDef(const QString& name);
    DbError RenameTable(const QString& oldName, const QString& newName);
    DbError AppendField(const QString& table, const FieldDef& field);
    DbError DeleteField(const QString& table, const QString& field);
    DbError RenameField(const QString& table, const QString& oldName, const QString& newName);
    DbError AppendIndex(const QString& table, const IndexDef& index);
    DbError DeleteIndex(const QString& table, const QString& index);

    // Runs one action query; values go in as bound parameters ("?").
    DbError Execute(const QString& sql, const QVariantList& params = {},
                    qint64* recordsAffected = nullptr);
    // Opens a recordset over a table name or a SELECT text (with bound parameters).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source,
                                             RecordsetType type = dbOpenDynaset, int options = 0,
                                             DbError* error = nullptr,
                                             const QVariantList& params = {});
    // A single value of a query, such as "SELECT SUM(...)".
    QVariant QueryValue(const QString& sql, const QVariantList& params = {},
                        DbError* error = nullptr);

    // Checks that `condition` is a condition on the rows of `table` only: one expression that
    // reads nothing but that table (no second statement, no write, no other table).
    DbError CheckCondition(const QString& table, const QString& condition) const;

    // Open recordsets of this database.
    int RecordsetCount() const;
    void CloseRecordsets();

    DbError BeginTrans();
    DbError CommitTrans();
    DbError Rollback();
    bool InTransaction() const;

    void Close();

    // Rows stepped over by full table scans so far (finished statements of every database plus
    // this one's live statements): lets tests prove that lookups seek instead of scanning.
    qint64 FullScanSteps() const;

    // For drivers that fill a database directly.
    ::sqlite3* handle() const;

private:
    explicit Database(std::shared_ptr<Connection> c);
    static std::unique_ptr<Database> openNative(const QString& path, bool exclusive, bool readOnly,
                                                DbError* error);
    std::shared_ptr<Connection> mConn;
};

}  // namespace db
