#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

// The item suppliers dialog (see showStockItemSuppliersDialog).
class StockItemSuppliersDialog : public AppDialog
{
    Q_OBJECT

public:
    StockItemSuppliersDialog(QWidget* context, QString itemId, const QString& itemName);

    // The second line of a supplier row: purchases, brands, the last purchase's day and cost.
    static QString rowSubtitle(const QJsonObject& supplier);

private:
    void load();
    void render();
    QWidget* rowWidget(const QJsonObject& supplier, QWidget* parent);
    QCoro::Task<> writeToItem(QJsonObject changes);
    // A supplier of the clinic's list becomes the item's; its button stays off until the choice is stored.
    QCoro::Task<> attachFromList();

    QString m_itemId;
    // The same choice sent again after its answer was lost keeps its key.
    RetriedWrite<QJsonObject> m_writes;
    LoadState<JsonList> m_suppliers;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

// A list of names to choose one from ("Adicionar fornecedor ao item"); answers the chosen name.
class StockSupplierChoiceDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the chosen supplier's name.
    static inline const QString dialogKey = QStringLiteral("stock_supplier_choice");

    StockSupplierChoiceDialog(QWidget* context, const JsonList& suppliers);
};

} // namespace oravela
