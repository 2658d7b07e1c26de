/*
 * Offers three cards that each start a sale for a patient: a budget dialog, or the revenue wizard
 * in its plan or standalone form. Both paths first ask the callback for the current patient, fall
 * back to the search picker, and stop quietly if no usable id comes out. They are coroutines that
 * can outlive the widget, so they hold it through a QPointer and test it after each wait.
 * chargesChanged() tells the owner to look at the charges again.
 */
#include "features/appointment_form/money/widgets/charge_shortcuts.h"

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/budgets/patient_budgets_panel.h"
#include "features/patients/patient_picker_field.h"
#include "features/revenue/revenue_creation_flow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The patient's budgets over the form, already asking for a new one.
AppDialog* budgetsDialogFor(QWidget* context, const QString& patientId, const QString& patientName)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("chargeBudgetsDialog"));
    dialog->setWindowTitle(QStringLiteral("Orçamentos"));
    dialog->resize(int(DialogMetrics::dialogWidth(context, 900)), 640);
    dialog->setMaximumSize(900, 640);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->addWidget(new AppDialogTitle(patientName));
    auto* panel = new PatientBudgetsPanel(patientId, {}, dialog);
    column->addWidget(panel, 1);
    // Runs on the next pass of the event loop, after the dialog has been returned to its caller
    // and could be opened. With the panel as context, the call is dropped if the panel is
    // destroyed first.
    QTimer::singleShot(0, panel, &PatientBudgetsPanel::requestCreate);
    return dialog;
}

} // namespace

// The callback is kept and asked at each click, so a patient chosen after construction is picked
// up.
ChargeShortcuts::ChargeShortcuts(CurrentPatient patient, QWidget* parent)
    : QWidget(parent)
    , m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("chargeShortcuts"));
    // The row of cards must not hold the tab wide: below 560 px they stack.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("Criar cobrança"), this);
    heading->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(heading);
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(12);
    // The task returned by the click handler is dropped on purpose: a QCoro task starts when
    // called and runs on without its handle.
    AppChoiceCard* budget = revenueChoiceCard(
        AppIconKind::requestQuote, QStringLiteral("Orçamento"), QStringLiteral("Montar e enviar um orçamento"),
        [this] { startBudget(this); }, this);
    budget->setObjectName(QStringLiteral("chargeShortcutBudget"));
    AppChoiceCard* plan = revenueChoiceCard(
        AppIconKind::assignment, QStringLiteral("Plano de Acompanhamento"),
        QStringLiteral("Múltiplos serviços com composição"), [this] { startRevenue(this, revenueKindPlan); }, this);
    plan->setObjectName(QStringLiteral("chargeShortcutPlan"));
    AppChoiceCard* standalone = revenueChoiceCard(
        AppIconKind::shoppingBag, QStringLiteral("Serviço Avulso"), QStringLiteral("Criar receita manualmente"),
        [this] { startRevenue(this, revenueKindStandalone); }, this);
    standalone->setObjectName(QStringLiteral("chargeShortcutStandalone"));
    // Equal stretch gives the three cards the same share of the row.
    for (AppChoiceCard* card : { budget, plan, standalone })
        m_cards->addWidget(card, 1);
    column->addLayout(m_cards);
}

void ChargeShortcuts::resizeEvent(QResizeEvent* event)
{
    // At 560 px the cards stand in a row, at 559 px in a column. The ignored horizontal size
    // policy lets the widget shrink far enough to reach the second case.
    QWidget::resizeEvent(event);
    // Three cards side by side need 560 px; on less they stand one under the other.
    m_cards->setDirection(width() >= 560 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// An empty callback counts as no patient, which leads to the picker.
std::optional<QJsonObject> ChargeShortcuts::chosenPatient() const { return m_patient ? m_patient() : std::nullopt; }

// Static, with its arguments taken by value, because the coroutine keeps them across its waits
// while the widget may be destroyed. The widget must be alive at the call itself.
QCoro::Task<> ChargeShortcuts::startRevenue(QPointer<ChargeShortcuts> self, QString kind)
{
    std::optional<QJsonObject> patient = self->chosenPatient();
    if (!patient) {
        QCoro::Task<std::optional<QJsonObject>> picking = showPatientSearchPicker(self);
        auto awaitedPatient = co_await std::move(picking);
        patient = std::move(awaitedPatient);
    }
    // A cancelled picker and a record without an id both give an empty string and end the flow
    // below. Past that check the patient is known to be set, so it can be dereferenced.
    const QString patientId = patient ? jsonIdAsString(patient->value(u"id")).value_or(QString()) : QString();
    if (!self || patientId.isEmpty())
        co_return;
    QCoro::Task<RevenueOutcome> wizard
        = runRevenueWizard(self, kind, patientId, readText(*patient, u"full_name", QStringLiteral("Paciente")));
    const RevenueOutcome outcome = co_await std::move(wizard);
    if (!self)
        co_return;
    // The outcome is shown in any case, but the signal is sent only if the wizard stored
    // something.
    tellRevenueOutcome(self, outcome);
    if (revenueStoredSomething(outcome))
        Q_EMIT self->chargesChanged();
}

QCoro::Task<> ChargeShortcuts::startBudget(QPointer<ChargeShortcuts> self)
{
    std::optional<QJsonObject> patient = self->chosenPatient();
    if (!patient) {
        QCoro::Task<std::optional<QJsonObject>> picking = showPatientSearchPicker(self);
        auto awaitedPatient = co_await std::move(picking);
        patient = std::move(awaitedPatient);
    }
    const QString patientId = patient ? jsonIdAsString(patient->value(u"id")).value_or(QString()) : QString();
    if (!self || patientId.isEmpty())
        co_return;
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(
        budgetsDialogFor(self, patientId, readText(*patient, u"full_name", QStringLiteral("Paciente"))), QString());
    co_await std::move(dialog);
    // The dialog's result doesn't say whether a budget was created or changed, so the signal goes
    // out after every close while the widget is alive.
    if (self)
        Q_EMIT self->chargesChanged();
}

} // namespace oravela

#include "moc_charge_shortcuts.cpp"
