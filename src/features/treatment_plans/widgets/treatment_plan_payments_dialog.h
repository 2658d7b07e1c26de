#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/treatment_plans/models/plan_payment_split.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace oravela {

class PlanPaymentPartCard;

struct TreatmentPlanPaymentsInputs
{
    JsonList initialPayments;
    JsonList bankAccounts;
    std::optional<qint64> planTotalCents;
    // Opened to approve the plan: the parts must then add up to it.
    bool approving = false;
};

// "Pagamento do plano": how the patient will pay, in parts (Pix today, a card in two instalments, cash later),
// with the merged schedule and the balance against the plan. Answers the plan payment entries.
class TreatmentPlanPaymentsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("plan_payments");

    TreatmentPlanPaymentsDialog(QWidget* context, TreatmentPlanPaymentsInputs inputs, PlanSplitContext split);
    ~TreatmentPlanPaymentsDialog() override;

    QList<PlanPaymentPart> parts() const;
    JsonList entries() const;

private:
    void addPart(PlanPaymentPart part);
    void removePart(PlanPaymentPart* part);
    // The bank accounts over the dialog, read again once they close (a failure keeps the ones offered).
    void manageAccounts();
    void refresh();
    void refreshSchedule();
    void refreshBalance();
    void save();

    TreatmentPlanPaymentsInputs m_inputs;
    PlanSplitContext m_split;
    std::vector<std::unique_ptr<PlanPaymentPart>> m_parts;
    std::vector<std::unique_ptr<PlanPaymentPart>> m_removed;
    QList<QPointer<PlanPaymentPartCard>> m_cards;
    int m_nextKey = 0;
    QVBoxLayout* m_partsColumn = nullptr;
    QWidget* m_schedule = nullptr;
    QWidget* m_balance = nullptr;
};

// The dialog over `context`; the entries once saved, nothing when dismissed (ModalAnswers: a QJsonArray). The card-sale
// rule and "today" come from the session.
QCoro::Task<std::optional<JsonList>> showTreatmentPlanPaymentsDialog(
    QWidget* context, TreatmentPlanPaymentsInputs inputs);

} // namespace oravela
