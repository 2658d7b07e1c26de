#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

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
    // Set once a refund's answer was lost: the money may have gone back even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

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

// Saved once the service accepted the refund; unconfirmed when left after a lost answer.
QCoro::Task<FormDialogEnd> showRefundDialog(
    QWidget* context, QString chargeId, qint64 refundableCents, QString patientName);

} // namespace oravela
