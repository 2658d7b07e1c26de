#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One sub-module of marketing, as its tab chip names it.
struct MarketingModuleConfig
{
    QString key;
    QString route;
    QString icon;
    QString title;
    QString subtitle;
};

// The four sub-modules, in the order their chips stand.
const QList<MarketingModuleConfig>& marketingModuleConfigs();

} // namespace oravela
