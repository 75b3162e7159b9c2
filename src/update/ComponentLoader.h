#pragma once
// Finds the download component by its class or program identifier and creates its control. A
// component is registered by being in one of the component folders: its plugin metadata names
// its identifiers, and is read without running any of its code.

#include "TavloDownInterface.h"

#include <QStringList>

#include <memory>

class ComponentLoader {
public:
    // A new control of the component that carries `identifier`, or nullptr when no component in
    // `folders` does. A component once loaded stays loaded for the life of the process.
    static std::unique_ptr<ITavloDown> CreateTavloDown(
        const QStringList& folders,
        const QString& identifier = QLatin1String(TavloDownIds::ClassId));
};
