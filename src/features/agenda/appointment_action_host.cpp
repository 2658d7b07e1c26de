/*
 * Builds the agenda's state, creation flow, actions and flows around another page's widget, reload
 * and navigation. Both open methods first await ensureCatalogues and go on only if it returns
 * true. Since the host can be destroyed while a coroutine is suspended, each one checks a QPointer
 * to itself before touching members again.
 */
#include "features/agenda/appointment_action_host.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/notices/app_notice.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_page_flows.h"
#include "features/agenda/services/agenda_page_state.h"

namespace oravela {

AppointmentActionHost::AppointmentActionHost(AppointmentActionPage page, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
{
    // The state comes first because the context passed to the other three carries its pointer; the
    // flows come last because they need the creation flow.
    m_state = new AgendaPageState(this, AgendaOutsideReload { m_page.reload });
    const AgendaPageContext context { m_page.host, m_state, m_page.navigate };
    m_creation = new AgendaCreationFlow(context, {}, this);
    m_actions = new AgendaAppointmentActions(context, this);
    m_actions->setObjectName(QStringLiteral("hostedAppointmentActions"));
    m_flows = new AgendaPageFlows(context, m_creation, this);
    m_flows->connectActions(m_actions, nullptr);
}

AppointmentActionHost::~AppointmentActionHost() = default;

QCoro::Task<bool> AppointmentActionHost::ensureCatalogues()
{
    if (m_cataloguesLoaded)
        co_return true;
    QPointer<AppointmentActionHost> self(this);
    try {
        auto load = m_state->loadCatalogues();
        co_await std::move(load);
    } catch (...) {
        // `self` is tested before m_page, which is a member and gone if the host died during the
        // load.
        if (self && m_page.host)
            AppNotice::show(
                m_page.host, errorNotice(QStringLiteral("Erro ao carregar a agenda"), std::current_exception()));
        co_return false;
    }
    if (!self)
        co_return false;
    // Set only after a successful load, so a failed one is tried again on the next opening.
    m_cataloguesLoaded = true;
    co_return true;
}

// The appointment is taken by value, so the coroutine keeps its own copy while the catalogues
// load.
QCoro::Task<> AppointmentActionHost::openAppointment(QJsonObject appointment)
{
    QPointer<AppointmentActionHost> self(this);
    auto ready = ensureCatalogues();
    const bool loaded = co_await std::move(ready);
    if (loaded && self)
        co_await m_actions->openDetail(appointment);
}

QCoro::Task<> AppointmentActionHost::openNewAppointment()
{
    QPointer<AppointmentActionHost> self(this);
    auto ready = ensureCatalogues();
    const bool loaded = co_await std::move(ready);
    if (!loaded || !self)
        co_return;
    auto open = m_creation->open({});
    co_await std::move(open);
}

} // namespace oravela

#include "moc_appointment_action_host.cpp"
