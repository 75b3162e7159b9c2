// List files (.adb): an SQLite file bound as the program's own list (table DATA1), its legacy
// columns renamed, every record read.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "app/db/Recordset.h"
#include "lists/ListFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.adb"), data, size);
    db::DbError e;
    auto database = db::Database::Open(path, false, false, {}, &e);
    if (!database) return 0;
    ListFile::RenameLegacyColumns(*database);
    fuzz::ReadAll(*database, ListFile::kTable);
    return 0;
}
