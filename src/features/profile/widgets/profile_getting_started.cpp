/*
 * Two separate checks set two flags, m_noPatient and m_hoursMissing, and render() turns them into
 * at most one card, with the patient step first. Each check waits for a request and touches its
 * flag only after an answer, so a failure leaves the screen as it was. When a flag changes,
 * render() replaces the card instead of updating it.
 */
#include "features/profile/widgets/profile_getting_started.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "features/dashboard/getting_started_card.h"
#include "features/team_chat/support_ticket_launcher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Builds the one-step list the card reads: for "working_hours", `steps` holds a single object with
// that key and `done` false.
QJsonObject openStep(const char* key)
{
    return { { "steps", QJsonArray { QJsonObject { { "key", QLatin1String(key) }, { "done", false } } } } };
}

} // namespace

ProfileGettingStarted::ProfileGettingStarted(std::function<void()> openAgenda, QWidget* parent)
    : QWidget(parent)
    , m_openAgenda(std::move(openAgenda))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("profileGettingStarted"));
    m_column->setContentsMargins(0, 0, 0, 0);
    hide();
}

void ProfileGettingStarted::checkFirstPatient()
{
    if (canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("create")))
        askFirstPatient();
}

QCoro::Task<> ProfileGettingStarted::askFirstPatient()
{
    QPointer<ProfileGettingStarted> self(this);
    // The optional lets the task start inside the guard's block and be awaited after it, so the
    // guard is gone before the coroutine suspends.
    std::optional<QCoro::Task<PatientPage>> asking;
    {
        const RequestOwnerGuard owner(this);
        asking.emplace(readProvider(patientApiProvider).getPatientsPage(1, 1));
    }
    try {
        const PatientPage page = co_await std::move(*asking);
        // Both the total and the rows must say there is no patient; a total of 0 beside a returned
        // row shows nothing.
        if (!self || page.total != 0 || !page.rows.isEmpty())
            co_return;
    } catch (...) {
        co_return;
    }
    m_noPatient = true;
    render();
}

void ProfileGettingStarted::checkOwnHours(const QString& name, const QString& councilRegistration)
{
    const QString professional = name.trimmed();
    if (professional.isEmpty() || councilRegistration.trimmed().isEmpty()) {
        // Makes a question still on its way stale: sent as ticket 3, it finds 4 here and drops its
        // answer.
        ++m_hoursTicket;
        setHoursMissing(false);
        return;
    }
    askOwnHours(professional);
}

// The name is taken by value because the coroutine outlives checkOwnHours(), whose local string
// would be gone after the first wait.
QCoro::Task<> ProfileGettingStarted::askOwnHours(QString name)
{
    QPointer<ProfileGettingStarted> self(this);
    const quint64 ticket = ++m_hoursTicket;
    std::optional<QCoro::Task<JsonList>> asking;
    {
        const RequestOwnerGuard owner(this);
        asking.emplace(readProvider(agendaApiProvider).getProfessionalWorkIntervalsByName(name));
    }
    JsonList intervals;
    try {
        JsonList answer = co_await std::move(*asking);
        intervals = std::move(answer);
    } catch (...) {
        co_return;
    }
    // Only the newest question counts: a registration cleared meanwhile has already put the card away.
    if (!self || ticket != m_hoursTicket)
        co_return;
    // An interval without the key counts as available.
    const bool anyHours = std::any_of(intervals.cbegin(), intervals.cend(),
        [](const QJsonObject& interval) { return interval.value(u"is_available") != QJsonValue(false); });
    // An empty list has no available interval, so it counts as missing hours, as does a list where
    // every interval is marked unavailable.
    setHoursMissing(!anyHours);
}

void ProfileGettingStarted::setHoursMissing(bool missing)
{
    // An unchanged answer keeps the card on screen instead of building it again.
    if (m_hoursMissing == missing)
        return;
    m_hoursMissing = missing;
    render();
}

void ProfileGettingStarted::render()
{
    if (m_card) {
        // Its own "Agora não" may be the click that brought us here.
        m_card->hide();
        // Deletion waits for the event loop: the card may still be emitting the click, and it must
        // outlive that call.
        m_card->deleteLater();
    }
    GettingStartedInputs inputs;
    if (m_noPatient) {
        inputs.gettingStarted = openStep("first_patient");
        inputs.importHint = true;
        // With the patient step put away, render() moves on to the hours step if m_hoursMissing is
        // set, or hides the widget.
        inputs.onSkip = [this](const QString&) {
            m_noPatient = false;
            render();
        };
        if (readProvider(supportTicketLauncherProvider).isAvailable()) {
            // Holds a QPointer, so a call after this widget is destroyed does nothing.
            inputs.onBackup = [self = QPointer(this)] {
                if (self)
                    readProvider(supportTicketLauncherProvider).open(self, oldSystemBackupTicketStart());
            };
        }
    } else if (m_hoursMissing) {
        inputs.gettingStarted = openStep("working_hours");
        inputs.act = [this](const QString&) { m_openAgenda(); };
        inputs.onSkip = [this](const QString&) {
            m_hoursMissing = false;
            render();
        };
    } else {
        hide();
        return;
    }
    inputs.navigate = [](const QString& route) { readProvider(appRouterProvider).go(route); };
    m_card = new GettingStartedCard(inputs, this);
    m_column->addWidget(m_card);
    m_card->show();
    show();
}

} // namespace oravela

#include "moc_profile_getting_started.cpp"
