#include "domain/appointments/series_sender.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/actions/define_activity_rules.h"
#include "features/agenda/batch/batch_progress_bar.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/call_panel/call_patient_on_panel.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// The activities added to a visit while it was edited go out like any booking: one request per service.
QCoro::Task<> agendaFlowsSendBooking(AppointmentSeriesCatalog catalog, QJsonObject payload)
{
    auto send = createAdditionalServices(std::move(payload), std::move(catalog));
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

QCoro::Task<bool> agendaFlowsDefineActivity(QPointer<AgendaAppointmentActions> actions, QJsonObject& appointment)
{
    if (!actions)
        co_return false;
    auto define = actions->defineActivityIfPending(appointment);
    co_return co_await std::move(define);
}

} // namespace

void AgendaScreen::buildFlows(QVBoxLayout* column)
{
    const auto reload = [this] { return runLoad({}, {}); };
    m_batch = new BatchRunner(
        this, BatchPageHooks { [this] { return m_appointments; }, [this] { return m_reference.procedures; }, reload });
    // Above the toolbar, as long as a batch of several appointments runs or shows its failures.
    m_batchBar = new BatchProgressBar(column->parentWidget());
    column->insertWidget(0, m_batchBar);
    connect(m_batch, &BatchRunner::changed, m_batchBar,
        [this] { m_batchBar->setBatch(m_batch->items(), m_batch->currentId()); });
    connect(m_batchBar, &BatchProgressBar::retryRequested, m_batch, [this] { m_batch->retryFailed(); });
    connect(m_batchBar, &BatchProgressBar::closeRequested, m_batch, &BatchRunner::close);
    const auto runBatch = [this](const JsonList& appointments) { m_batch->run(appointments); };
    connect(m_dayGrid, &AgendaDayGridView::batchRequested, m_batch, runBatch);
    connect(m_twin, &AgendaTwinDayView::batchRequested, m_batch, runBatch);
    m_waitlist = new WaitingListFlow(this, WaitingListHooks { [this] { return m_reference; }, reload });
    m_waitlist->setSave([this](QJsonObject payload) { return m_creation->sendBooking(std::move(payload)); });
}

void AgendaScreen::connectFlowSeams()
{
    const auto catalog = [this] {
        return AppointmentSeriesCatalog { m_reference.procedures, m_schedule.intervalMinutes };
    };
    m_actions->setSeams({
        .createAdditional
        = [this, catalog](QJsonObject payload) { return agendaFlowsSendBooking(catalog(), std::move(payload)); },
        .callOnPanel
        = [](QWidget* context, QJsonObject appointment) { return callPatientOnPanel(context, std::move(appointment)); },
        .addToWaitlist = [this](QJsonObject appointment) { return m_waitlist->addToWaitlist(std::move(appointment)); },
        .offerFreedSlot
        = [this](QJsonObject cancelled) { return agendaFlowsOfferFreedSlot(m_waitlist, std::move(cancelled)); },
        .openCreate =
            [this](QJsonObject patient, QString professional) {
                m_creation->open(
                    { .professionalName = professional.isEmpty() ? std::nullopt : std::optional(professional),
                        .patient = std::move(patient) });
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
