/*
 * Lists the user tables of an Access or SQLite file and copies one Access table into a target
 * database through mdbtools. Every open goes through checkFile, then openMdb, which reads the
 * table catalogue and sets the bind size and the text formats that value() parses later. Handle
 * and Table release what mdbtools allocated on every return path. Read checks the name against
 * userTables, maps each column with fieldType and binds one buffer per column. It then turns each
 * fetched row into typed values for an ExternalSource::TableWriter, whose Finish ends the copy.
 */
#include "lists/MdbSource.h"

#include "lists/ExternalSource.h"

#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <vector>

using namespace db;

namespace MdbSource {

namespace {

// Bytes bound per column: memo texts longer than this are cut.
constexpr size_t kBindSize = 64 * 1024;

struct Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

// Frees a table definition on scope exit; in Read it is declared after Handle, so it is freed
// before the database it came from is closed.
struct Table {
    MdbTableDef* def = nullptr;
    ~Table() {
        if (def) mdb_free_tabledef(def);
    }
};

// Only that the file is there and can be read: what makes mdbtools loop or grow without end (a
// catalog row's chain of property pages leading back to itself) lies in the catalog's rows and
// pages, which only a reader as complete as mdbtools could check. The process that runs this code
// (tavlo-read) is what bounds such a file: its memory limit ends the growth, its stop without
// progress the wait.
DbError checkFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return DbError::make(kFileNotFound, file);
    QFile f(file);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    return {};
}

DbError openMdb(const QString& file, Handle& handle) {
    if (DbError e = checkFile(file)) return e;
    handle.mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    // checkFile has already opened the file, so a file mdbtools cannot open, or whose catalogue it
    // cannot read, is reported as a wrong format.
    if (!handle.mdb || !mdb_read_catalog(handle.mdb, MDB_TABLE))
        return DbError::make(kExternalFormat, file);
    // Every bound value is cut to kBindSize bytes, and Read sizes its buffers to match.
    mdb_set_bind_size(handle.mdb, kBindSize);
    // Dates reach value() as text in this one fixed form, and booleans as digits, which value()
    // compares against "0".
    mdb_set_date_fmt(handle.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(handle.mdb);
    return {};
}

bool isSystemName(const QString& name) {
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

QStringList userTables(MdbHandle* mdb) {
    QStringList names;
    // Keeps catalogue order, and only the table entries mdbtools counts as user tables whose names
    // do not start with MSys in any case.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        const QString name = QString::fromUtf8(entry->object_name);
        if (!isSystemName(name)) names << name;
    }
    return names;
}

FieldType fieldType(int mdbType) {
    switch (mdbType) {
        case MDB_BOOL:
            return FieldType::Boolean;
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            return FieldType::Long;
        case MDB_MONEY:
            return FieldType::Currency;
        case MDB_FLOAT:
        case MDB_DOUBLE:
            return FieldType::Double;
        case MDB_DATETIME:
            return FieldType::Date;
        case MDB_MEMO:
            return FieldType::Memo;
        case MDB_OLE:
            return FieldType::LongBinary;
        default:  // text, decimal numbers (kept exact as text), replication ids
            return FieldType::Text;
    }
}

// A Long or Double whose trimmed text does not parse is kept as the original text rather than
// dropped: " 42 " becomes 42, but "4x" stays "4x". Currency takes the Double path and comes out as
// a double.
QVariant value(FieldType type, const char* text, int length) {
    const QByteArray bytes(text, length);
    switch (type) {
        case FieldType::Boolean:
            return QVariant(bytes.trimmed() != "0");
        case FieldType::Long: {
            bool ok = false;
            const qlonglong n = bytes.trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : QVariant(QString::fromUtf8(bytes));
        }
        case FieldType::Currency:
        case FieldType::Double: {
            bool ok = false;
            const double d = bytes.trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant(QString::fromUtf8(bytes));
        }
        case FieldType::LongBinary:
            return {};  // OLE objects are not carried into the copy
        default:
            return QString::fromUtf8(bytes);
    }
}

}  // namespace

// Compares the first 16 bytes with the SQLite header text, including its closing NUL; a shorter
// file reads fewer bytes and never matches.
bool IsSqlite(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// checkFile runs before the SQLite test, so a missing file reports its own error. The list is
// empty whenever the error is set.
QStringList TableNames(const QString& file, DbError* error) {
    QStringList names;
    DbError e = checkFile(file);
    if (!e && IsSqlite(file)) {
        auto database = Database::Open(file, false, true, {}, &e);
        if (database)
            for (const QString& n : database->TableNames())
                if (!isSystemName(n)) names << n;
    } else if (!e) {
        Handle handle;
        e = openMdb(file, handle);
        if (!e) names = userTables(handle.mdb);
    }
    if (error) *error = e;
    return names;
}

std::unique_ptr<Database> OpenSqlite(const QString& file, const QString& table, DbError* error) {
    DbError e;
    auto database = Database::Open(file, false, true, {}, &e);
    // A system-named table is refused even when it exists; the opened database is then released,
    // so nothing is returned with the not-found error.
    if (database && (isSystemName(table) || !database->TableNames().contains(table))) {
        e = DbError::make(kTableNotFound, table);
        database.reset();
    }
    if (error) *error = e;
    return database;
}

DbError Read(const QString& file, const QString& table, Database& target) {
    Handle handle;
    if (DbError e = openMdb(file, handle)) return e;
    // Only a name that userTables lists reaches mdbtools, so a system table or a non-table object
    // with that name counts as not found.
    if (!userTables(handle.mdb).contains(table)) return DbError::make(kTableNotFound, table);
    QByteArray name = table.toUtf8();
    Table t;
    t.def = mdb_read_table_by_name(handle.mdb, name.data(), MDB_TABLE);
    if (!t.def || !mdb_read_columns(t.def) || mdb_rewind_table(t.def) != 0)
        return DbError::make(kExternalFormat, file);

    const unsigned columns = t.def->num_cols;
    // Zero columns or more than 255 counts as malformed; the cap also bounds the buffers below to
    // 255 × (kBindSize + 1) bytes.
    if (columns == 0 || columns > 255) return DbError::make(kExternalFormat, file);
    QStringList raw;
    std::vector<FieldType> types;
    for (unsigned i = 0; i < columns; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
        raw << QString::fromUtf8(col->name);
        types.push_back(fieldType(col->col_type));
    }
    std::vector<FieldDef> defs;
    // The index loop below takes the name at each column's position in this list.
    const QStringList names = ExternalSource::MakeColumnNames(raw);
    for (unsigned i = 0; i < columns; ++i)
        defs.push_back(FieldDef::make(names[int(i)], types[i],
                                      types[i] == FieldType::Text ? kDefaultTextSize : 0));

    std::vector<std::vector<char>> buffers(columns, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(columns, 0);
    for (unsigned i = 0; i < columns; ++i)
        mdb_bind_column(t.def, int(i) + 1, buffers[i].data(), &lengths[i]);

    DbError e;
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    // The catalogue's row count is only passed on as an expectation; the loop runs until
    // mdb_fetch_row stops.
    writer.SetExpectedRows(qint64(t.def->num_rows));
    QVariantList row;
    while (mdb_fetch_row(t.def)) {
        row.clear();
        for (unsigned i = 0; i < columns; ++i) {
            // Clamping keeps a negative or oversized bound length from reading outside the buffer.
            const int length = std::clamp(lengths[i], 0, int(kBindSize));
            // An empty bound value is a NULL field.
            row << (length == 0 ? QVariant() : value(types[i], buffers[i].data(), length));
        }
        // The first writer error stops the copy without calling Finish.
        if ((e = writer.AddRow(row))) return e;
    }
    return writer.Finish();
}

}  // namespace MdbSource
