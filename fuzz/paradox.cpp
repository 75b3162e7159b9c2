// Paradox tables (.db) with their memo file (.mb), read by the code the reading child process
// runs. The input holds the table, then optionally the separator line below and the memo file.
#include "FuzzInput.h"

#include "app/db/Database.h"
#include "lists/ParadoxSource.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {
constexpr char kSeparator[] = "\n--memo--\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t separator = std::strlen(kSeparator);
    const uint8_t* end = data + size;
    const uint8_t* split = std::search(data, end, kSeparator, kSeparator + separator);
    const QString path = fuzz::WriteInput(QStringLiteral("input.db"), data, size_t(split - data));
    if (split != end)
        fuzz::WriteInput(QStringLiteral("input.mb"), split + separator,
                         size_t(end - split) - separator);
    else
        QFile::remove(fuzz::InputPath(QStringLiteral("input.mb")));
    db::DbError e;
    auto database = db::Database::CreateInMemory(&e);
    if (!database) return 0;
    if (!ParadoxSource::Read(path, *database, QStringLiteral("T")))
        fuzz::ReadAll(*database, QStringLiteral("T"));
    return 0;
}
