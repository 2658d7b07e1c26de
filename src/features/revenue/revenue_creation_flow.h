#pragma once

#include "core/widgets/foundation/app_icons.h"
#include "features/revenue/models/revenue_outcome.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class AppChoiceCard;

inline const QString revenueKindPlan = QStringLiteral("plan");
inline const QString revenueKindStandalone = QStringLiteral("standalone");

// A new revenue from the start: the patient (kept among the recent patients), the kind of revenue, then the
// matching wizard for that patient. `none` when the user gave up at any step.
QCoro::Task<RevenueOutcome> startRevenueCreationFlow(QWidget* context);

// "Como deseja criar a receita?": "plan" or "standalone"; none when dismissed.
QCoro::Task<std::optional<QString>> showRevenueTypeChoice(QWidget* context);

// The wizard of `kind` ("plan", else the standalone one) for one patient, until it closes.
QCoro::Task<RevenueOutcome> runRevenueWizard(QWidget* context, QString kind, QString patientId, QString patientName);

// "Receita criada com sucesso!" when a revenue was created; the wizard has already told the other endings.
void tellRevenueOutcome(QWidget* context, RevenueOutcome outcome);

// The option card of the revenue choices: icon, bold title, small muted description; `onTap` on a click.
AppChoiceCard* revenueChoiceCard(AppIconKind icon, const QString& title, const QString& description,
    std::function<void()> onTap, QWidget* parent = nullptr);

} // namespace oravela
