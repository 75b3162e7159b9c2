/*
 * Reads the three update settings from the store, trimming both texts; any nonzero AllowPlainHttp
 * accepts plain HTTP.
 */
#include "update/UpdateSettings.h"

#include "app/SettingsStore.h"

UpdateSettings UpdateSettings::Load(const SettingsStore& s) {
    UpdateSettings u;
    u.serverUrl = s.Read(Section, QStringLiteral("ServerURL")).trimmed();
    u.caBundle = s.Read(Section, QStringLiteral("CABundle")).trimmed();
    u.allowPlainHttp = s.ReadInt(Section, QStringLiteral("AllowPlainHttp"), 0) != 0;
    return u;
}
