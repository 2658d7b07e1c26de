#include "features/agenda/batch/batch_progress_bar.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/appointment_series.h"
#include "features/agenda/waiting_list/waiting_list_flow.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// A booking from the waiting list goes out like any other: one request per service and date.
QCoro::Task<> agendaFlowsSendBooking(AppointmentSeriesCatalog catalog, QJsonObject payload)
{
    auto send = createAppointmentsFromPayload(std::move(payload), std::move(catalog));
    co_await std::move(send);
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
    m_waitlist->setSave([this](QJsonObject payload) {
        return agendaFlowsSendBooking(
            AppointmentSeriesCatalog { m_reference.procedures, m_schedule.intervalMinutes }, std::move(payload));
    });
}

} // namespace oravela
