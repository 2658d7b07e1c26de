/*
 * Joins the agenda page's flows, such as booking, blocks, batches, the waiting list and payments,
 * through callbacks, so that none needs to know the others. The constructor creates the batch
 * runner and the waiting list; connectActions() then links them with the appointment actions, the
 * block actions and the creation flow. Callbacks hold guarded pointers and read the state when
 * they run, so they see current data and cope with an object that has gone. The coroutine helpers
 * check those pointers before taking a step.
 */
#include "features/agenda/screens/agenda_page_flows.h"

#include "domain/appointments/series_sender.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/actions/define_activity_rules.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/call_panel/call_patient_on_panel.h"
#include "features/agenda/screens/agenda_block_actions.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/execution/multi_service_execution_dialog.h"
#include "features/payments/register_payment_dialog.h"
#include "features/tasks/quick_task_dialog.h"

namespace oravela {

namespace {

// The activities added to a visit while it was edited go out like any booking: one request per service.
QCoro::Task<> agendaFlowsSendBooking(AppointmentSeriesCatalog catalog, QJsonObject payload)
{
    // The task is kept in a local until it has been awaited, a form the other helpers share.
    // Payload and catalogue arrive by value, so the caller's own objects may go meanwhile.
    auto send = createAdditionalServices(std::move(payload), std::move(catalog));
    co_await std::move(send);
}

// One step of another flow, taken only while that flow is still there; what it answers is not needed here
// (whether someone took a freed slot shows on the reloaded page).
template <typename Flow, typename Result>
QCoro::Task<> agendaFlowsOn(QPointer<Flow> flow, QCoro::Task<Result> (Flow::*step)(QJsonObject), QJsonObject value)
{
    if (!flow)
        co_return;
    // Both template parameters are deduced, so one helper serves steps with different results. The
    // flow is not touched again after the await, so no second check is needed.
    auto task = (flow.data()->*step)(std::move(value));
    co_await std::move(task);
}

QCoro::Task<> agendaFlowsOpenBlock(QPointer<AgendaBlockActions> blocks, std::optional<QString> professional,
    std::optional<QString> room, QString time, QDate day)
{
    if (!blocks)
        co_return;
    auto open = blocks->openBlockDialog(std::move(professional), std::move(room), std::move(time), day);
    co_await std::move(open);
}

// The appointment is passed by reference, so the step works on the caller's own object, which has
// to stay alive until this task ends. With the actions gone the answer is false.
QCoro::Task<bool> agendaFlowsDefineActivity(QPointer<AgendaAppointmentActions> actions, QJsonObject& appointment)
{
    if (!actions)
        co_return false;
    auto define = actions->defineActivityIfPending(appointment);
    co_return co_await std::move(define);
}

// The waiting list books a freed slot in the form a new appointment of the page gets.
QCoro::Task<AppointmentFormInputs> agendaFlowsFormBase(QPointer<AgendaPageState> state)
{
    if (!state)
        co_return AppointmentFormInputs {};
    auto ensure = state->ensureFormReference();
    co_await std::move(ensure);
    // The state may be destroyed while the reference data is awaited, so the guarded pointer is
    // tested again before it is read.
    if (!state)
        co_return AppointmentFormInputs {};
    co_return agendaNewAppointmentInputs(*state);
}

QCoro::Task<> agendaFlowsReload(QPointer<AgendaPageState> state)
{
    if (!state)
        co_return;
    auto reload = state->reload();
    co_await std::move(reload);
}

} // namespace

AgendaPageFlows::AgendaPageFlows(AgendaPageContext page, AgendaCreationFlow* creation, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
    , m_creation(creation)
{
    // Taken from m_page because the page parameter was moved from in the initialiser list. The
    // lambdas capture this guarded pointer, not the flows object.
    const QPointer<AgendaPageState> state = m_page.state;
    const auto reload = [state] { return agendaFlowsReload(state); };
    // Procedures and appointments are fetched through functions rather than handed over, so a
    // batch sees the lists as they are when it asks, or empty ones once the state is gone.
    m_batch = new BatchRunner(m_page.host,
        BatchPageHooks { [state] { return state ? state->appointments() : JsonList(); },
            [state] { return state ? state->reference().procedures : JsonList(); }, reload });
    m_waitlist = new WaitingListFlow(m_page.host,
        WaitingListHooks { [state] { return state ? state->reference() : AgendaReferenceData(); }, reload,
            [state] { return agendaFlowsFormBase(state); } });
    // A freed slot booked from the waiting list goes out through the creation flow, which keeps its progress.
    m_waitlist->setSave([creation = m_creation](QJsonObject payload) {
        return agendaFlowsOn(creation, &AgendaCreationFlow::sendBooking, std::move(payload));
    });
}

void AgendaPageFlows::connectActions(AgendaAppointmentActions* actions, AgendaBlockActions* blocks)
{
    // Built anew for each booking, so procedures and slot length are those in force when it is
    // sent.
    const auto catalog = [state = m_page.state] {
        return state ? AppointmentSeriesCatalog { state->reference().procedures, state->schedule().intervalMinutes }
                     : AppointmentSeriesCatalog {};
    };
    // Designated initialisers must keep the order in which the members are declared, so a new seam
    // has to go in at its declared place.
    actions->setSeams({
        .createAdditional
        = [catalog](QJsonObject payload) { return agendaFlowsSendBooking(catalog(), std::move(payload)); },
        .callOnPanel
        = [](QWidget* context, QJsonObject appointment) { return callPatientOnPanel(context, std::move(appointment)); },
        .addToWaitlist =
            [waitlist = QPointer(m_waitlist)](QJsonObject appointment) {
                // The waiting list's answer is dropped by agendaFlowsOn(); a flow that has gone
                // makes this a task that ends without doing anything.
                return agendaFlowsOn(waitlist, &WaitingListFlow::addToWaitlist, std::move(appointment));
            },
        .offerFreedSlot =
            [waitlist = QPointer(m_waitlist)](QJsonObject cancelled) {
                return agendaFlowsOn(waitlist, &WaitingListFlow::offerFreedSlot, std::move(cancelled));
            },
        .openCreate =
            [creation = m_creation](QJsonObject patient, QString professional) {
                // Does nothing without a creation flow. The professional passes through
                // agendaChosenText() because the form takes an optional choice and the action has
                // a plain text.
                if (creation)
                    creation->open(
                        { .professionalName = agendaChosenText(professional), .patient = std::move(patient) });
            },
        .executeAppointment =
            [state = m_page.state](QWidget* context, QJsonObject appointment) {
                // The dialog opens even when the state has gone, only with an empty list of
                // procedures.
                return showExecuteAppointmentDialog(
                    context, std::move(appointment), state ? state->reference().procedures : JsonList());
            },
        .registerPayment
        = [](QWidget* context, QJsonObject entry) { return showRegisterPaymentDialog(context, std::move(entry)); },
        .createTask =
            [host = m_page.host](QString title) {
                if (host)
                    showQuickTaskDialog(host, QuickTaskOptions { .initialTitle = std::move(title) });
            },
    });
    // The page may have no creation flow. The actions' openCreate then does nothing, and there is
    // nothing here to connect.
    if (m_creation)
        m_creation->setSeams({
            .openBlock =
                [blocks = QPointer(blocks)](
                    std::optional<QString> professional, std::optional<QString> room, QString time, QDate day) {
                    // The block actions are held by a guarded pointer, so a request that comes
                    // after they are gone opens no dialog.
                    return agendaFlowsOpenBlock(blocks, std::move(professional), std::move(room), std::move(time), day);
                },
            .sendConfirmation =
                [actions = QPointer(actions)](QString appointmentId) {
                    // The same sending as the appointment menu, so a refusal reads the same in both places.
                    if (actions)
                        actions->sendConfirmationMessage(QJsonObject { { "id", appointmentId } });
                },
        });
    m_batch->setSeams({ .keepWithDefinedActivity
        =
            [actions = QPointer(actions)](QWidget*, JsonList appointments) {
                // Each appointment goes through the same step that a single one uses in the
                // actions, so the rules for a pending activity stay in one place. The inner lambda
                // copies the guarded pointer and can outlast this call.
                return keepWithDefinedActivity(std::move(appointments),
                    [actions](QJsonObject& appointment) { return agendaFlowsDefineActivity(actions, appointment); });
            },
        .executeServices = showMultiServiceExecution,
        .executeOne = showExecuteAppointmentDialog });
}

} // namespace oravela

#include "moc_agenda_page_flows.cpp"
