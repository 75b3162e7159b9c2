// HTML pages: the tables offered by the chooser, then the first one read into a private table.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/HtmlSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.html"), data, size);
    db::DbError e;
    (void)HtmlSource::TableNames(path, &e);
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!HtmlSource::Read(path, HtmlSource::ConnectString(0), *database, QStringLiteral("T")))
        fuzz::ReadAll(*database, QStringLiteral("T"));
    return 0;
}
