/*
 * Wires the batch run, the waiting list and the appointment actions to one another through
 * callbacks. buildFlows makes the first two and feeds them from the page state; connectFlowSeams
 * then lets the actions book, offer and open through them, and needs both to exist already. The
 * small coroutines at the top take their objects as QPointers by value, so a callback that starts
 * after its object was destroyed ends quietly instead of reaching into it.
 */
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/actions/define_activity_rules.h"
#include "features/agenda/batch/batch_progress_bar.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/call_panel/call_patient_on_panel.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_page_content.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/appointment_series.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// A booking from the waiting list goes out like any other: one request per service and date.
QCoro::Task<> agendaFlowsSendBooking(AppointmentSeriesCatalog catalog, QJsonObject payload)
{
    // Both arguments were taken by value and live in this coroutine's frame, so the booking does
    // not depend on the lambda that started it.
    auto send = createAppointmentsFromPayload(std::move(payload), std::move(catalog));
    co_await std::move(send);
}

// The seam only needs to know the offer ran; whether someone took the slot shows on the reloaded page.
QCoro::Task<> agendaFlowsOfferFreedSlot(QPointer<WaitingListFlow> waitlist, QJsonObject cancelled)
{
    if (!waitlist)
        co_return;
    auto offer = waitlist->offerFreedSlot(std::move(cancelled));
    co_await std::move(offer);
}

// The appointment is only borrowed: the caller has to keep it alive until the task finishes. With
// the actions object gone the answer is false and the appointment stays as it was.
QCoro::Task<bool> agendaFlowsDefineActivity(QPointer<AgendaAppointmentActions> actions, QJsonObject& appointment)
{
    if (!actions)
        co_return false;
    auto define = actions->defineActivityIfPending(appointment);
    co_return co_await std::move(define);
}

QCoro::Task<> agendaFlowsReload(QPointer<AgendaPageState> state)
{
    if (!state)
        co_return;
    auto reload = state->reload();
    co_await std::move(reload);
}

} // namespace

// Needs m_state and m_content to be set and the column to belong to a widget already, since the
// bar takes that widget as its parent.
void AgendaScreen::buildFlows(QVBoxLayout* column)
{
    // The hooks may be called later than the state lives; from then on they answer with empty
    // lists or empty reference data.
    const QPointer<AgendaPageState> state = m_state;
    const auto reload = [state] { return agendaFlowsReload(state); };
    m_batch = new BatchRunner(this,
        BatchPageHooks { [state] { return state ? state->appointments() : JsonList(); },
            [state] { return state ? state->reference().procedures : JsonList(); }, reload });
    // Above the toolbar, as long as a batch of several appointments runs or shows its failures.
    m_batchBar = new BatchProgressBar(column->parentWidget());
    m_batchBar->setObjectName(QStringLiteral("agendaBatchBar"));
    column->insertWidget(0, m_batchBar);
    // Each change hands the bar the whole list and the current id again, so the bar needs no
    // record of its own of what changed.
    connect(m_batch, &BatchRunner::changed, m_batchBar,
        [this] { m_batchBar->setBatch(m_batch->items(), m_batch->currentId()); });
    connect(m_batchBar, &BatchProgressBar::retryRequested, m_batch, [this] { m_batch->retryFailed(); });
    connect(m_batchBar, &BatchProgressBar::closeRequested, m_batch, &BatchRunner::close);
    connect(m_content, &AgendaPageContent::batchRequested, m_batch,
        [this](const JsonList& appointments) { m_batch->run(appointments); });
    m_waitlist = new WaitingListFlow(
        this, WaitingListHooks { [state] { return state ? state->reference() : AgendaReferenceData(); }, reload });
    // m_creation is read when a booking is saved, not here, so it may be made after this call but
    // must exist before the first save.
    m_waitlist->setSave([this](QJsonObject payload) { return m_creation->sendBooking(std::move(payload)); });
}

// Runs after buildFlows: the pointer to the waiting list is copied into a seam here, and a copy
// taken while it was still null would stay null and end every offer without doing anything.
void AgendaScreen::connectFlowSeams()
{
    // Called anew for each additional booking, so a reload that brought other procedures or
    // another interval counts from the next booking on. Without a state the catalog is empty.
    const auto catalog = [state = QPointer(m_state)] {
        return state ? AppointmentSeriesCatalog { state->reference().procedures, state->schedule().intervalMinutes }
                     : AppointmentSeriesCatalog {};
    };
    m_actions->setSeams({
        .createAdditional
        = [catalog](QJsonObject payload) { return agendaFlowsSendBooking(catalog(), std::move(payload)); },
        .callOnPanel
        = [](QWidget* context, QJsonObject appointment) { return callPatientOnPanel(context, std::move(appointment)); },
        .addToWaitlist = [this](QJsonObject appointment) { return m_waitlist->addToWaitlist(std::move(appointment)); },
        .offerFreedSlot
        = [waitlist = QPointer(m_waitlist)](
              QJsonObject cancelled) { return agendaFlowsOfferFreedSlot(waitlist, std::move(cancelled)); },
        .openCreate =
            [this](QJsonObject patient, QString professional) {
                // An empty professional name becomes "no value" here, so the form does not receive
                // an empty text as if it were a choice.
                m_creation->open({ .professionalName = agendaChosenText(professional), .patient = std::move(patient) });
            },
    });
    m_batch->setSeams({ .keepWithDefinedActivity = [this](QWidget*, JsonList appointments) {
        return keepWithDefinedActivity(
            std::move(appointments), [actions = QPointer(m_actions)](QJsonObject& appointment) {
                return agendaFlowsDefineActivity(actions, appointment);
            });
    } });
}

} // namespace oravela
