/*
 * Walks the folders in order and, within each, the ".so" files by name. Each plugin's metadata is
 * read, and a plugin is loaded only when its interface matches and its ClassId or ProgId equals
 * the identifier, regardless of case. The first such factory that creates a control wins; a
 * factory that returns none lets the search go on to the next file.
 */
#include "update/ComponentLoader.h"

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

std::unique_ptr<ITavloDown> ComponentLoader::CreateTavloDown(const QStringList& folders,
                                                             const QString& identifier) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
            QPluginLoader loader(dir.filePath(name));
            const QJsonObject meta = loader.metaData();
            if (meta.value(QLatin1String("IID")).toString() != QLatin1String(TAVLODOWN_FACTORY_IID))
                continue;
            const QJsonObject ids = meta.value(QLatin1String("MetaData")).toObject();
            const auto matches = [&](const char* key) {
                return ids.value(QLatin1String(key))
                           .toString()
                           .compare(identifier, Qt::CaseInsensitive) == 0;
            };
            if (!matches("ClassId") && !matches("ProgId")) continue;
            // The loader may go; the library stays loaded until the process ends.
            if (auto* factory = qobject_cast<ITavloDownFactory*>(loader.instance()))
                if (auto control = factory->CreateControl(identifier)) return control;
        }
    }
    return nullptr;
}
