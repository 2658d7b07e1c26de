#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Where a financial notice leads: the entry in its schedule, the patient's financial tab, charging the
// patient, or the patient's treatment tab.
enum class FinancialNotificationTarget { entry, patientFinance, charge, plan };

// The user's choice in the financial notices, with the notice's item (an entry or a plan) as loaded.
struct FinancialNotificationAction
{
    FinancialNotificationTarget target = FinancialNotificationTarget::entry;
    QJsonObject item;
};

// ModalAnswers keys: the notices answer a FinancialNotificationAction; the assistant nothing.
inline const QString financialNotificationsDialogKey = QStringLiteral("financial_notifications");
inline const QString financialAiDialogKey = QStringLiteral("financial_ai");

// What needs the clinic's attention ("Avisos do financeiro"): overdue and coming receivables and expenses,
// receivables without a date, open attendance fees, and plans waiting for the patient's approval. Answers
// the action chosen, none when closed without one. Without `offerCharge` (an opener that cannot charge
// patients) no notice offers charging.
QCoro::Task<std::optional<FinancialNotificationAction>> showFinancialNotificationsDialog(
    QWidget* context, bool offerCharge = true);

// The financial assistant ("IA financeira"): the month's insights, questions in plain words and the 30-day
// revenue forecast, all answered by the service. Completes when it is closed.
QCoro::Task<> showFinancialAiDialog(QWidget* context);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::FinancialNotificationAction)
