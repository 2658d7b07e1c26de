#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

class DataCardList;

// "Insumos em <local>": the supplies kept at one place, by name.
class StockPlaceItemsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("stock_place_items");

    StockPlaceItemsDialog(QWidget* context, const QString& placeName, JsonList items);

    DataCardList* list() const { return m_list; }

private:
    DataCardList* m_list = nullptr;
};

// Shows the dialog without blocking; it closes by "Fechar".
void showStockPlaceItems(QWidget* context, const QString& placeName, JsonList items);

} // namespace oravela
