#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace oravela {

// One plan of the overview: its activities (sold against done) and the ways on: its instalments
// ("Pagamentos") and the plan in the patient's record.
class PlanOverviewDetailDialog : public AppFormDialog
{
    Q_OBJECT

public:
    PlanOverviewDetailDialog(QWidget* context, QJsonObject plan);

    // The plan's dashboard as far as it is known: being fetched, held, or not to be had.
    void showDashboard(const std::optional<QJsonObject>& dashboard, bool loading);

Q_SIGNALS:
    void paymentsRequested();
    void recordRequested();

private:
    QJsonObject m_plan;
    QVBoxLayout* m_activities = nullptr;
};

// "patient · plan" with the plan's instalments; true when the user asked to see them in the schedule.
QCoro::Task<bool> showPlanInstallmentsDialog(QWidget* context, QJsonObject plan, JsonList installments);

} // namespace oravela
