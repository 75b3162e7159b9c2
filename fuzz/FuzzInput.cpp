/*
 * Gives every fuzz target one offscreen QGuiApplication and one temporary folder per process, both
 * kept as function statics and made on first use. Inputs are written into that folder under fixed
 * names, so each run writes over the last one's file, and ReadAll then reads back every value a
 * reader stored in the database.
 */
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "app/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

// The folder lives for the whole process; without it no input could be written, so the process
// stops.
QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tavlo-fuzz-XXXXXX"));
    if (!dir.isValid()) std::abort();
    return dir;
}

}  // namespace

void StartApplication() {
    // QGuiApplication keeps argc and argv for its lifetime, so they are static; the platform is
    // set before the application is made so that the offscreen plugin is the one loaded.
    static int argc = 1;
    static char name[] = "tavlo-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
    folder();
}

QString InputPath(const QString& name) {
    return folder().filePath(name);
}

QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = InputPath(name);
    QFile file(path);
    // Truncate keeps a shorter input from ending in bytes left by the one before it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (size && file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    return path;
}

void ReadAll(db::Database& database, const QString& table) {
    const QStringList tables = table.isEmpty() ? database.TableNames() : QStringList{table};
    for (const QString& name : tables) {
        db::DbError e;
        std::unique_ptr<db::Recordset> rs = database.OpenRecordset(name, db::dbOpenDynaset, 0, &e);
        if (!rs) continue;
        // Reading stops after 100000 rows per table, or when MoveNext returns nonzero.
        for (int rows = 0; !rs->Eof() && rows < 100000; ++rows) {
            for (int i = 0; i < rs->FieldCount(); ++i) (void)rs->Value(i);
            if (rs->MoveNext()) break;
        }
    }
}

}  // namespace fuzz
