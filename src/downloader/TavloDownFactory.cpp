#include "downloader/TavloDownFactory.h"

#include "downloader/CTavloDownCtrl.h"

#include <curl/curl.h>

#include <mutex>

TavloDownFactory::TavloDownFactory() {
    // Once per process, before any worker can start; never cleaned up, as workers may outlive
    // every control.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<ITavloDown> TavloDownFactory::CreateControl(const QString& identifier) {
    if (identifier.compare(QLatin1String(TavloDownIds::ClassId), Qt::CaseInsensitive) != 0 &&
        identifier.compare(QLatin1String(TavloDownIds::ProgId), Qt::CaseInsensitive) != 0)
        return nullptr;
    return std::make_unique<CTavloDownCtrl>();
}
