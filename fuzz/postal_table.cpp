// Postal-code tables in the table's own layout or the published one, loaded into a new
// postal-code database as the import command does.
#include "FuzzInput.h"

#include "postal/PostalTableImport.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString source = fuzz::WriteInput(QStringLiteral("zip.txt"), data, size);
    const QString database = fuzz::InputPath(QStringLiteral("ZIP.MDB"));
    QFile::remove(database);
    (void)ImportPostalTable(source, database);
    return 0;
}
