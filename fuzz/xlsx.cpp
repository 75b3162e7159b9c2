// Excel workbooks (.xlsx): the sheet names for the chooser, then the first sheet read into a
// private table.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/XlsxSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.xlsx"), data, size);
    db::DbError e;
    const QStringList sheets = XlsxSource::SheetNames(path, &e);
    if (sheets.isEmpty()) return 0;
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!XlsxSource::Read(path, sheets.first(), *database, QStringLiteral("T")))
        fuzz::ReadAll(*database, QStringLiteral("T"));
    return 0;
}
