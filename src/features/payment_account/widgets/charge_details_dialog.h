#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

// "Detalhes da cobrança": the provider's amounts of one charge and, for a charge in instalments, each
// instalment with its own status. It waits for the details itself and shows a failure inside.
class ChargeDetailsDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("charge_details");

    ChargeDetailsDialog(QWidget* context, QCoro::Task<QJsonObject> details);

private:
    void showDetails(const QJsonObject& details);
    void showFailure(std::exception_ptr error);
    static void addDetailLine(QVBoxLayout* column, const QString& label, const QString& value);
    static void addSchedule(QVBoxLayout* column, const QJsonObject& installment);
    static QWidget* installmentPaymentTile(const QJsonObject& payment, QWidget* parent);
    void replaceBody(QWidget* body);

    QWidget* m_field;
};

// Opens the dialog over the request already running; ends when it is closed.
QCoro::Task<> showChargeDetailsDialog(QWidget* context, QCoro::Task<QJsonObject> details);

} // namespace oravela
