#include "features/agenda/screens/agenda_creation_flow.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/screens/agenda_block_actions.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/agenda_reference_data.h"
#include "features/agenda/services/appointment_series.h"
#include "features/agenda/widgets/agenda_slot_confirmation.h"
#include "features/appointment_form/appointment_form_dialog.h"

#include <QScopeGuard>
#include <QVariant>

#include <chrono>
#include <exception>
#include <memory>
#include <utility>

namespace oravela {

// Lives as long as the open form: a retry after a failure finds the series where it stopped.
struct AgendaCreationState
{
    std::shared_ptr<AppointmentSeries> series {};
    std::optional<QString> requestId {};
    AppointmentSeriesCatalog catalog {};
    bool planScheduled = false;
    std::optional<QString> createdId {};
};

namespace {

// The form asks again about a slot the first attempt already filled, so the override marks may differ
// between two sends of one booking.
bool agendaSameBooking(QJsonObject sent, QJsonObject again)
{
    for (const char* key : { "confirmed_warnings", "ignore_conflicts" }) {
        sent.remove(QLatin1String(key));
        again.remove(QLatin1String(key));
    }
    return sent == again;
}

QString agendaPartialSeriesMessage(const AppointmentSeries& series, std::exception_ptr error)
{
    const QString reason = messageFromError(error);
    if (series.sentCount() == 0)
        return reason;
    return QString::fromUtf8("%1 de %2 agendamentos foram criados e já aparecem na agenda; os demais não (%3). "
                             "Clique em Agendar de novo para criar só os que faltam.")
        .arg(series.sentCount())
        .arg(series.steps().size())
        .arg(reason);
}

QCoro::Task<> agendaCreationSave(
    std::shared_ptr<AgendaCreationState> state, QPointer<AgendaScreen> screen, QJsonObject payload)
{
    if (payload.value(u"plan_scheduled").toBool()) {
        state->planScheduled = true;
        co_return;
    }
    if (state->requestId)
        payload.insert("appointment_request_id", *state->requestId);
    const std::shared_ptr<AppointmentSeries> earlier = state->series;
    const bool resume
        = earlier && earlier->sentCount() > 0 && !earlier->finished() && agendaSameBooking(earlier->payload(), payload);
    if (!resume) {
        // With the page gone there is nobody to ask; the booking still goes out.
        if (screen) {
            auto check = confirmAgendaSlot(screen, payload);
            std::optional<QJsonObject> checked = co_await std::move(check);
            if (!checked)
                throw SaveCancelled();
            payload = std::move(*checked);
        }
        state->series = std::make_shared<AppointmentSeries>(payload, state->catalog);
    }
    const std::shared_ptr<AppointmentSeries> series = state->series;
    std::exception_ptr failure;
    try {
        auto send = sendAppointmentSeries(series);
        state->createdId = co_await std::move(send);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // What was created before the failure stays on the service: show it rather than hide it.
    if (series->sentCount() > 0 && screen)
        screen->loadAppointments();
    throw PlainFailure(agendaPartialSeriesMessage(*series, failure));
}

AppointmentFormInputs agendaCreationInputs(
    const AgendaScreen& screen, const AgendaFormResources& resources, const AgendaCreationRequest& request)
{
    const AgendaReferenceData& reference = screen.reference();
    AppointmentFormInputs inputs;
    inputs.members = resources.members;
    inputs.procedures = resources.procedures;
    inputs.roomObjects = reference.rooms;
    inputs.rooms = resources.rooms;
    inputs.procedureCategories = resources.procedureCategories;
    inputs.extraProfessionalNames = reference.agendaProfessionalNames;
    inputs.defaultRoomByProfessional = reference.defaultRoomByProfessional;
    inputs.unavailableProfessionals = reference.unavailableProfessionals;
    inputs.initialDate = request.date.value_or(screen.position().date);
    inputs.initialTime = request.time;
    inputs.initialProfessionalName = request.professionalName;
    inputs.initialRoom = request.room;
    inputs.initialPatient = request.patient;
    inputs.initialPlanId = request.planId;
    inputs.initialPlanItemId = request.planItemId;
    inputs.defaultDurationMinutes = screen.schedule().intervalMinutes;
    return inputs;
}

void showAgendaCreatedNotice(
    QPointer<AgendaScreen> screen, const AgendaCreationState& state, const QJsonObject& formPayload)
{
    const QJsonObject sent = state.series ? state.series->payload() : formPayload;
    if (state.requestId) {
        AppNotice::show(screen, QString::fromUtf8("Horário proposto ao paciente pelo app."), AppNoticeType::info);
        return;
    }
    const QString text = appointmentSavedNotice(sent, true);
    if (!offerConfirmationAfterCreate(sent, state.createdId)) {
        AppNotice::show(screen, text, AppNoticeType::info);
        return;
    }
    AppNotice::show(screen, text, AppNoticeType::info,
        { .actionLabel = QString::fromUtf8("Enviar confirmação"),
            .onAction =
                [screen, id = *state.createdId] {
                    // The same sending as the appointment menu, so a refusal reads the same in both places.
                    if (screen)
                        screen->actions()->sendConfirmationMessage(QJsonObject { { "id", id } });
                },
            .duration = std::chrono::seconds(10) });
}

std::optional<QString> agendaRouteText(const std::optional<QString>& value)
{
    return value && !value->isEmpty() && *value != u"null" ? value : std::nullopt;
}

} // namespace

QString appointmentSavedNotice(const QJsonObject& payload, bool created)
{
    QString text = created ? QStringLiteral("Agendamento criado") : QStringLiteral("Agendamento atualizado");
    if (payload.value(u"is_plan_session").toBool())
        text += QStringLiteral(" e vinculado ao plano");
    return text;
}

bool offerConfirmationAfterCreate(const QJsonObject& payload, const std::optional<QString>& id)
{
    return id.has_value() && payload.value(u"status").toString(QStringLiteral("scheduled")) == u"scheduled"
        && !payload.contains(u"appointment_request_id");
}

AgendaCreationFlow::AgendaCreationFlow(AgendaScreen* screen, AgendaRouteValues route)
    : QObject(screen)
    , m_screen(screen)
    , m_route(std::move(route))
{
}

QCoro::Task<> AgendaCreationFlow::sendBooking(QJsonObject payload)
{
    if (!m_bookingState)
        m_bookingState = std::make_shared<AgendaCreationState>();
    if (m_screen)
        m_bookingState->catalog
            = AppointmentSeriesCatalog { m_screen->reference().procedures, m_screen->schedule().intervalMinutes };
    return agendaCreationSave(m_bookingState, m_screen, std::move(payload));
}

auto AgendaCreationFlow::runningGuard()
{
    ++m_running;
    return qScopeGuard([self = QPointer<AgendaCreationFlow>(this)] {
        if (self)
            --self->m_running;
    });
}

QCoro::Task<> AgendaCreationFlow::open(AgendaCreationRequest request)
{
    QPointer<AgendaCreationFlow> self(this);
    const auto running = runningGuard();
    QPointer<AgendaScreen> screen = m_screen;
    if (!screen)
        co_return;
    auto prompt = promptUnitSelectionForWrite(screen, QStringLiteral("criar um agendamento"));
    const bool allowed = co_await std::move(prompt);
    if (!allowed || !self || !screen)
        co_return;
    try {
        const AgendaReferenceData& reference = screen->reference();
        auto load = agendaFormResources(reference,
            agendaRoomChoices(reference.rooms, screen->unfilteredAppointments(), reference.inactiveRoomNames));
        const AgendaFormResources resources = co_await std::move(load);
        if (!self || !screen)
            co_return;
        auto state = std::make_shared<AgendaCreationState>();
        state->requestId = request.appointmentRequestId;
        state->catalog = AppointmentSeriesCatalog { resources.procedures, screen->schedule().intervalMinutes };
        AppointmentSave save
            = [state, screen](QJsonObject payload) { return agendaCreationSave(state, screen, std::move(payload)); };
        auto form = AppointmentFormDialog::show(screen, agendaCreationInputs(*screen, resources, request), save);
        const std::optional<QJsonObject> payload = co_await std::move(form);
        if (!payload || !self || !screen)
            co_return;
        screen->loadAppointments();
        if (!state->planScheduled)
            showAgendaCreatedNotice(screen, *state, *payload);
    } catch (...) {
        if (screen)
            AppNotice::show(
                screen, errorNotice(QStringLiteral("Erro ao agendar"), std::current_exception()), AppNoticeType::info);
    }
}

QCoro::Task<> AgendaCreationFlow::handleEmptySlot(QDate day, QString time, QString professional, QString room)
{
    QPointer<AgendaCreationFlow> self(this);
    const auto running = runningGuard();
    QPointer<AgendaScreen> screen = m_screen;
    if (!screen)
        co_return;
    const auto givenOr = [](const QString& given, const std::optional<QString>& filter) {
        return given.isEmpty() ? filter : std::optional(given);
    };
    const std::optional<QString> chosenProfessional = givenOr(professional, screen->filters().professional);
    const std::optional<QString> chosenRoom = givenOr(room, screen->filters().room);
    const QList<AppChoiceOption> options {
        { QStringLiteral("appointment"), AppIconKind::add, QStringLiteral("Novo agendamento"), QString() },
        { QStringLiteral("block"), AppIconKind::block, QString::fromUtf8("Bloquear horário"), QString() },
    };
    auto ask = showAppChoiceDialog(screen, options,
        day.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(" às ") + time,
        QString::fromUtf8("Horário livre"));
    const std::optional<QVariant> choice = co_await std::move(ask);
    if (!choice || !self || !screen)
        co_return;
    if (choice->toString() == u"block") {
        auto blocking = screen->blockActions()->openBlockDialog(chosenProfessional, chosenRoom, time, day);
        co_await std::move(blocking);
        co_return;
    }
    auto opened = open(AgendaCreationRequest {
        .date = day, .time = time, .professionalName = chosenProfessional, .room = chosenRoom });
    co_await std::move(opened);
}

QCoro::Task<> AgendaCreationFlow::openFromRoute()
{
    QPointer<AgendaCreationFlow> self(this);
    const auto running = runningGuard();
    const AgendaRouteValues route = m_route;
    const std::optional<QString> patientId = agendaRouteText(route.patientId);
    if (!patientId && !route.planId)
        co_return;
    std::optional<QJsonObject> patient;
    if (patientId) {
        QJsonObject found;
        try {
            auto fetch = readProvider(patientApiProvider).getPatient(*patientId);
            found = co_await std::move(fetch);
        } catch (...) {
            // The form still opens for this patient, under a neutral name.
        }
        if (!self)
            co_return;
        patient = QJsonObject { { "id", found.contains(u"id") ? found.value(u"id") : QJsonValue(*patientId) },
            { "full_name", readText(found, u"full_name", QStringLiteral("Paciente")) } };
    }
    auto opened = open(AgendaCreationRequest { .patient = patient,
        .planId = route.planId,
        .planItemId = route.planItemId,
        .appointmentRequestId = agendaRouteText(route.appointmentRequestId) });
    co_await std::move(opened);
}

} // namespace oravela

#include "moc_agenda_creation_flow.cpp"
