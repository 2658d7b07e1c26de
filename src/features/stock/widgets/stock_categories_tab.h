#pragma once

#include "features/stock/widgets/stock_settings_list_tab.h"

#include <optional>

namespace oravela {

// "Categorias": a category can be hidden from the pickers of the appointments.
class StockCategoriesTab : public StockSettingsListTab
{
    Q_OBJECT

public:
    explicit StockCategoriesTab(QWidget* parent = nullptr);
    void setData(const StockSettingsData& data) override;

private:
    void edit(const QJsonObject& category);
};

} // namespace oravela
