#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSwitchRow;
class SaveAction;

// "Estornar cobrança": a received charge refunded in full, or in part by an amount in integer cents that may
// not pass what was received. It closes only once the service accepted the refund.
class RefundDialog : public AppFormDialog
{
    Q_OBJECT

public:
    RefundDialog(QWidget* context, QString chargeId, qint64 refundableCents, const QString& patientName);

    AppSwitchRow* partialSwitch() const { return m_partial; }
    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* reasonField() const { return m_reason; }
    AppFieldFrame* amountFrame() const { return m_amountFrame; }

private:
    void showPartial(bool partial);
    void submit();

    QString m_chargeId;
    qint64 m_refundable;
    AppSwitchRow* m_partial;
    QLineEdit* m_amount;
    AppFieldFrame* m_amountFrame;
    QLineEdit* m_reason;
    SaveAction* m_save;
};

// The amount's check: none when the text is a refund of at most `refundableCents`.
std::optional<QString> refundAmountError(const QString& text, qint64 refundableCents);

// True once the service accepted the refund.
QCoro::Task<bool> showRefundDialog(QWidget* context, QString chargeId, qint64 refundableCents, QString patientName);

} // namespace oravela
