// dBASE tables (.dbf), read into a private table; the same bytes are also read as the field-name
// file (.avd) that comes with label-sheet lists.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/DbfSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.dbf"), data, size);
    db::DbError e;
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!DbfSource::Read(path, *database, QStringLiteral("T")))
        fuzz::ReadAll(*database, QStringLiteral("T"));
    QStringList names;
    (void)DbfSource::ReadAveryFieldNames(path, names);
    return 0;
}
