#pragma once

#include "core/api/stock/stock_api.h"
#include "core/json/json_read.h"
#include "features/stock/stock_settings.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace oravela {

class AppMultiChipSelect;
class AppSelectField;
class PatientPickerField;

// The filters the history of the whole stock adds: items (the options the service answered with the
// movements), category (by name), stock, place (of the chosen stock, or of none) and patient. Each change
// is told through `changed`; the option lists come from the host and are read again after the stock
// settings were managed from a filter.
class StockHistoryGeneralFilters : public QWidget
{
    Q_OBJECT

public:
    StockHistoryGeneralFilters(JsonList categories, JsonList stocks, JsonList places, QWidget* parent = nullptr);

    // Its five controls in their order, for the history's filter strip to lay out among its own.
    QList<QWidget*> controls() const;
    void setItemOptions(const JsonList& options);
    void applyTo(StockMovementFilter& filter) const;
    void applyTo(QJsonObject& query) const;
    const std::optional<QString>& stockId() const { return m_stockId; }
    const std::optional<QString>& placeId() const { return m_placeId; }

Q_SIGNALS:
    void changed();

private:
    void refillOptions();
    void refillPlaces();
    void manage(StockSettingsTab tab);

    JsonList m_categories;
    JsonList m_stocks;
    JsonList m_places;
    QStringList m_itemIds;
    std::optional<QString> m_category;
    std::optional<QString> m_stockId;
    std::optional<QString> m_placeId;
    std::optional<QString> m_patientId;
    AppMultiChipSelect* m_items = nullptr;
    AppSelectField* m_categoryBox = nullptr;
    AppSelectField* m_stockBox = nullptr;
    AppSelectField* m_placeBox = nullptr;
    PatientPickerField* m_patient = nullptr;
};

} // namespace oravela
