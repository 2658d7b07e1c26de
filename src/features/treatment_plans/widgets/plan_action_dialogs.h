#pragma once

#include "features/treatment_plans/widgets/plan_dialog_send.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The small questions of the patient tab's plan actions.

struct PlanStatusAnswer
{
    QString status;
    // "keep" or "cancel": what happens to the plan's open charges when it stops.
    QString openReceivables = QStringLiteral("keep");
};

// ModalAnswers keys: a map of "status" and "open_receivables"; the template's name; the prices' key.
inline const QString planStatusDialogKey = QStringLiteral("plan_status");
inline const QString planTemplateNameDialogKey = QStringLiteral("plan_template_name");
inline const QString planQuotePricesDialogKey = QStringLiteral("plan_quote_prices");

// "Alterar status": the chosen status and what to do with the open charges; none when given up.
QCoro::Task<std::optional<PlanStatusAnswer>> askPlanStatus(QWidget* context, QJsonObject plan);
// "Salvar como modelo": the dialog sends `send(name)` itself with the trimmed name and closes once it
// succeeded; a refusal keeps it open with the name typed.
QCoro::Task<PlanReasonSent> askPlanTemplateNameAndSend(
    QWidget* context, QString initialName, std::function<QCoro::Task<>(QString)> send);
// "Quais valores saem no orçamento?": "full", "items" or "total"; none when dismissed.
QCoro::Task<std::optional<QString>> askQuotePrices(QWidget* context);

} // namespace oravela
