#pragma once

#include "features/stock/widgets/stock_settings_list_tab.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace oravela {

// "Fornecedores": the supplier form, details and deletion; it reloads only its own list.
class StockSuppliersTab : public StockSettingsListTab
{
    Q_OBJECT

public:
    explicit StockSuppliersTab(QWidget* parent = nullptr);
    void setData(const StockSettingsData& data) override;
    void reloadSuppliers(std::function<void()> then = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runAfterReading();
    void openForm(const std::optional<QJsonObject>& supplier);

    QBoxLayout* m_addRow = nullptr;
    QPushButton* m_add = nullptr;
    // Suppliers whose removal is asked or on its way: another press waits for that answer.
    QSet<QString> m_removing;
    // Reads overlap (a save, then a deletion): only the newest is shown, and what waited on an older one
    // ("Fornecedor excluído.") runs once the newest has answered.
    int m_reading = 0;
    QList<std::function<void()>> m_afterReading;
};

} // namespace oravela
