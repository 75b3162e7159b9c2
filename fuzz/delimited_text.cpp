// Delimited text in UTF-8 (with or without a BOM), UTF-16 (either order) or CP949. The first
// byte chooses the separator and whether the first row holds names; the rest is the file.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/TextSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TextSource::Format format;
    format.kind = TextSource::Format::Kind(data[0] % 3);
    format.userSeparator = QStringLiteral(";");
    format.firstRowNames = (data[0] & 0x10) != 0;
    const QString path = fuzz::WriteInput(QStringLiteral("input.txt"), data + 1, size - 1);
    db::DbError e;
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!TextSource::Read(path, TextSource::ConnectString(format), *database, QStringLiteral("T")))
        fuzz::ReadAll(*database, QStringLiteral("T"));
    return 0;
}
