#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

class DataCardList;

// Picks a stock item not yet in a supplier's catalogue, searched by name and technical name.
class SupplierCatalogPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("supplier_catalog_picker");

    SupplierCatalogPickerDialog(QWidget* context, JsonList catalog, JsonList items);

    QLineEdit* search() const { return m_search; }
    DataCardList* list() const { return m_list; }

private:
    void filter();

    JsonList m_catalog;
    JsonList m_items;
    QLineEdit* m_search = nullptr;
    DataCardList* m_list = nullptr;
    QLabel* m_none = nullptr;
};

// The chosen item, or none when the picker was closed.
QCoro::Task<std::optional<QJsonObject>> pickSupplierCatalogItem(QWidget* context, JsonList catalog, JsonList items);

} // namespace oravela
