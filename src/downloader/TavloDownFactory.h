#pragma once
// The component's plugin root: its metadata names the control's identifiers, and it creates
// controls on request.

#include "TavloDownInterface.h"

#include <QObject>

class TavloDownFactory : public QObject, public ITavloDownFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVLODOWN_FACTORY_IID FILE "TavloDown.json")
    Q_INTERFACES(ITavloDownFactory)
public:
    TavloDownFactory();
    std::unique_ptr<ITavloDown> CreateControl(const QString& identifier) override;
};
