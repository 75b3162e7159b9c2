// Design files (.ald): an SQLite file read as the open command reads it: the sheet settings, the
// design and every frame with its pictures.
#include "FuzzInput.h"

#include "document/DesignFile.h"
#include "document/LabelDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("input.ald"), data, size);
    LabelDocument doc;
    (void)DesignFile::Read(path, false, doc);
    return 0;
}
