// Access databases (.mdb) through mdbtools, read by the code the reading child process runs:
// the user tables, then the first one read into a private table.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/MdbSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.mdb"), data, size);
    db::DbError e;
    const QStringList tables = MdbSource::TableNames(path, &e);
    if (tables.isEmpty()) return 0;
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!MdbSource::Read(path, tables.first(), *database)) fuzz::ReadAll(*database, tables.first());
    return 0;
}
