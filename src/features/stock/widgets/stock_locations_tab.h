#pragma once

#include "features/stock/widgets/stock_settings_list_tab.h"

#include <optional>

namespace oravela {

// "Estoques e localizações": the stocks with their places, the default, the responsible and the colour.
class StockLocationsTab : public StockSettingsListTab
{
    Q_OBJECT

public:
    explicit StockLocationsTab(QWidget* parent = nullptr);
    void setData(const StockSettingsData& data) override;
    QString nextColor() const { return m_nextColor; }

private:
    void makeDefault(const QJsonObject& stock);
    void edit(const QJsonObject& stock);

    StockSettingsData m_data;
    QString m_nextColor = QStringLiteral("#F59E0B");
    // Set while a stock is being made the default: another press waits for that answer.
    bool m_makingDefault = false;
};

} // namespace oravela
