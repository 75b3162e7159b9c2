/*
 * Builds SQLite databases for the postal tests and reads one back. runSource feeds a whole SQL
 * source file to sqlite3_exec on the database's handle. The two zip builders load the schema that
 * way before any rows arrive. MakeList builds the DATA1 list table directly, and ListColumn reads
 * one of its columns in wlIndex order.
 */
#include "PostalFixtures.h"

#include "TestPaths.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Runs every statement of the file in one sqlite3_exec call. It returns false if the file does not
// open or any statement fails.
bool runSource(db::Database& db, const char* relative) {
    QFile source(SourcePath(QString::fromUtf8(relative)));
    return source.open(QIODevice::ReadOnly) &&
           sqlite3_exec(db.handle(), source.readAll().constData(), nullptr, nullptr, nullptr) ==
               SQLITE_OK;
}

}  // namespace

bool MakeZipDatabase(const QString& path, const std::vector<PostalRow>& rows) {
    // Each call starts from an empty file instead of one holding rows from an earlier run.
    QFile::remove(path);
    auto db = db::Database::Create(path);
    if (!db || !runSource(*db, "resources/system/zip_schema.sql")) return false;
    db->BeginTrans();
    for (const PostalRow& r : rows) {
        QVariantList values;
        // An empty string is stored as Null, as the import tests expect. Each row supplies one
        // value per placeholder.
        for (const QString& v : r) values << (v.isEmpty() ? QVariant() : QVariant(v));
        // A truthy result from Execute counts as failure here.
        if (db->Execute(QStringLiteral("INSERT INTO [Zip] VALUES (?, ?, ?, ?, ?, ?)"), values))
            return false;
    }
    return db->CommitTrans().ok();
}

bool MakeSampleZipDatabase(const QString& path) {
    QFile::remove(path);
    auto db = db::Database::Create(path);
    // As with Execute, a truthy BeginTrans result means failure. Both SQL sources then run inside
    // that one transaction.
    if (!db || db->BeginTrans()) return false;
    return runSource(*db, "resources/system/zip_schema.sql") &&
           runSource(*db, "resources/system/zip_sample.sql") && db->CommitTrans().ok();
}

std::unique_ptr<db::Database> MakeList(const QString& path, const QStringList& fields,
                                       const std::vector<QStringList>& rows) {
    // An empty path gives an in-memory database that lives only as long as the returned object.
    auto db = path.isEmpty() ? db::Database::CreateInMemory() : db::Database::Create(path);
    if (!db) return nullptr;
    db::TableDef t(QStringLiteral("DATA1"));
    t.CreateField(QStringLiteral("wlIndex"), db::FieldType::Long).attributes = db::dbAutoIncrField;
    // The inserts name only the text fields, so wlIndex numbers rows automatically and wlPrnSel
    // takes this default.
    t.CreateField(QStringLiteral("wlPrnSel"), db::FieldType::Boolean).defaultValue =
        QStringLiteral("True");
    t.CreateField(QStringLiteral("wlPrnCount"), db::FieldType::Integer);
    for (const QString& f : fields) t.CreateField(f, db::FieldType::Text, 255);
    t.CreateIndex(QStringLiteral("wlIndex"), {QStringLiteral("wlIndex")}, true);
    if (db->AppendTableDef(t)) return nullptr;
    QStringList cols, marks;
    for (const QString& f : fields) {
        // Brackets quote the field names, which the tests give in Korean.
        cols << QLatin1Char('[') + f + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    db->BeginTrans();
    for (const QStringList& r : rows) {
        QVariantList values;
        // Only a null QString becomes Null here, so an empty but non-null value stays an empty
        // string. MakeZipDatabase, by contrast, nulls every empty value.
        for (const QString& v : r) values << (v.isNull() ? QVariant() : QVariant(v));
        db->Execute(QStringLiteral("INSERT INTO DATA1 (%1) VALUES (%2)")
                        .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
    }
    db->CommitTrans();
    return db;
}

QStringList ListColumn(db::Database& list, const QString& field) {
    QStringList out;
    auto rs = list.OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY wlIndex"));
    if (!rs) return out;
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Value(field).toString();
    return out;
}
