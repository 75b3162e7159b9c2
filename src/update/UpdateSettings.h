#pragma once
// Settings of the update check, section "Update" of the settings store.

#include <QString>

class SettingsStore;

struct UpdateSettings {
    static inline const QString Section = QStringLiteral("Update");

    // "ServerURL": the update folder on the server, e.g. "https://host/Tavlo/Down". The list is
    // "<url>/SETUP.LST" and a file F is "<url>/Support/F". Empty (the default): no check.
    QString serverUrl;
    // "CABundle": a PEM file of the authorities the server's certificate must chain to. Empty
    // (the default): the system's trusted certificates.
    QString caBundle;
    // "AllowPlainHttp": "1" accepts an "http://" server, for a local mirror. Default "0".
    bool allowPlainHttp = false;

    static UpdateSettings Load(const SettingsStore& settings);
};
