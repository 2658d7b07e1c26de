#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace oravela {

class DataTable;

// One item's movements, newest as the service sends them, sortable by any column.
class StockMovementsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockMovementsDialog(QWidget* context, const QString& itemName, const JsonList& movements);

    DataTable* table() const { return m_table; }

private:
    DataTable* m_table = nullptr;
};

// Fetches the item's movements and shows them; a failed fetch is told and opens nothing.
QCoro::Task<> showStockMovementsHistory(QWidget* context, QJsonObject item);

} // namespace oravela
