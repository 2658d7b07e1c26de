#pragma once

#include "features/stock/widgets/stock_settings_list_tab.h"

#include <optional>

namespace oravela {

// "Unidades de medida": a unit's name and abbreviation.
class StockUnitsTab : public StockSettingsListTab
{
    Q_OBJECT

public:
    explicit StockUnitsTab(QWidget* parent = nullptr);
    void setData(const StockSettingsData& data) override;

private:
    void edit(const QJsonObject& unit);
};

} // namespace oravela
