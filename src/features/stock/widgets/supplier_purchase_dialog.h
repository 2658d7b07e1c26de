#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>
#include <QJsonObject>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;
class StockDateField;

// Registers or edits one purchase of a supplier. The typed values are checked and sent from the form,
// which closes (with true) only once the service stored them.
class SupplierPurchaseDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("supplier_purchase");

    SupplierPurchaseDialog(QWidget* context, QString supplierId, std::optional<QJsonObject> purchase);
    // Set once a save's answer was lost: the purchase list may hold it though the form was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void submit();

    QString m_supplierId;
    std::optional<QJsonObject> m_purchase;
    QDate m_date;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_invoice = nullptr;
    StockDateField* m_dateField = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
