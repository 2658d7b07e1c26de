#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

namespace oravela {

class DataCardList;

// "Para onde vão os itens?": the place that takes the items of a place being deleted.
class StockPlaceChoiceDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("stock_place_choice");

    StockPlaceChoiceDialog(QWidget* context, const QString& text, JsonList candidates);

    DataCardList* list() const { return m_list; }

private:
    DataCardList* m_list = nullptr;
};

// The id of the chosen place, or none.
QCoro::Task<std::optional<QString>> chooseStockPlace(QWidget* context, QString text, JsonList candidates);

} // namespace oravela
