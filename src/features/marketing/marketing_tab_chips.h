#pragma once

#include "core/widgets/navigation/app_tab_chip_bar.h"

#include <QList>
#include <QString>

namespace oravela {

// The chips of the four marketing sub-modules, the one of `currentKey` selected (none for another key); a
// chip replaces the current location with its sub-module's route.
QList<AppTabChipItem> marketingTabChipItems(const QString& currentKey);

// The chip bar for the top of a marketing page.
AppTabChipBar* makeMarketingTabChipBar(const QString& currentKey, QWidget* parent = nullptr);

} // namespace oravela
