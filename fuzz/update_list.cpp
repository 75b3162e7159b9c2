// The update list (SETUP.LST) as the update check reads it, with every entry's checks.
#include "FuzzInput.h"

#include "update/UpdateList.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const UpdateEntry& entry :
         UpdateList::Read(text, fuzz::InputPath(QStringLiteral("program"))))
        (void)entry.Handled();
    return 0;
}
