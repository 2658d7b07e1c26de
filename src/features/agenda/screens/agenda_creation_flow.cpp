/*
 * Takes a new appointment from a request, a free slot or the page's route to stored bookings and a
 * notice. The entry points meet in openForm, which asks for the unit, refreshes the reference
 * data, shows the form and hands it a save callback; sendBooking skips the form and goes straight
 * to the same save step. An AgendaCreationBooking shared between callback and flow carries the
 * progress and the outcome. Every wait can outlive the flow or the page, so both are looked at
 * again before they are used.
 */
#include "features/agenda/screens/agenda_creation_flow.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "domain/appointments/appointment_form_inputs.h"
#include "domain/appointments/series_sender.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/slot_confirmation.h"

#include <QScopeGuard>
#include <QVariant>

#include <chrono>
#include <utility>

namespace oravela {

// One booking of the flow, kept as long as its form is open: a retry after a failure finds its series where
// it stopped.
struct AgendaCreationBooking
{
    // Shared, since the save coroutine, the form's callback and the final notice all work on this
    // one object.
    std::shared_ptr<BookingSave> save = std::make_shared<BookingSave>();
    bool planScheduled = false;
};

namespace {

// Takes its arguments by value so that they live in the coroutine's own frame while the requests
// run. A declined question becomes SaveCancelled, because a normal return would tell the form that
// the booking was stored.
QCoro::Task<> agendaCreationSave(
    std::shared_ptr<AgendaCreationBooking> booking, BookingSaveHooks hooks, QJsonObject payload)
{
    // The Plano tab created its appointments itself.
    if (payload.value(u"plan_scheduled").toBool()) {
        // Read by openForm after the form closes: the agenda is still reloaded, but no created
        // notice is shown.
        booking->planScheduled = true;
        co_return;
    }
    auto save = saveBooking(booking->save, std::move(payload), std::move(hooks));
    const BookingOutcome outcome = co_await std::move(save);
    if (outcome == BookingOutcome::declined)
        throw SaveCancelled();
}

std::optional<QString> agendaRouteText(const std::optional<QString>& value)
{
    // A route can carry the word "null" as text: "42" stays "42", while "" and "null" both count
    // as no value.
    return value && !value->isEmpty() && *value != u"null" ? value : std::nullopt;
}

AgendaReferenceData agendaCreationReference(const AgendaPageContext& page)
{
    return page.state ? page.state->reference() : AgendaReferenceData();
}

int agendaCreationSlotMinutes(const AgendaPageContext& page)
{
    return page.state ? page.state->schedule().intervalMinutes : AgendaScheduleSettings().intervalMinutes;
}

AppointmentSeriesCatalog agendaCreationCatalog(const AgendaPageContext& page)
{
    return AppointmentSeriesCatalog { agendaCreationReference(page).procedures, agendaCreationSlotMinutes(page) };
}

// The slot question over the page, and the page reloaded once some appointments were stored.
BookingSaveHooks agendaCreationHooks(const AgendaPageContext& page)
{
    // Holds the state rather than the flow, so a reload after a partial save still works when the
    // flow is gone.
    return { slotAskerOver(page.host), [state = page.state] {
                if (state)
                    state->load();
            } };
}

} // namespace

QString appointmentSavedNotice(const QJsonObject& payload, bool created)
{
    QString text = created ? QStringLiteral("Agendamento criado") : QStringLiteral("Agendamento atualizado");
    // With `created` true and the flag set, the text reads "Agendamento criado e vinculado ao
    // plano".
    if (payload.value(u"is_plan_session").toBool())
        text += QStringLiteral(" e vinculado ao plano");
    return text;
}

bool offerConfirmationAfterCreate(const QJsonObject& payload, const std::optional<QString>& id)
{
    // A payload without a status counts as scheduled. The request key rules the offer out by being
    // present, whatever its value.
    return id.has_value() && payload.value(u"status").toString(QStringLiteral("scheduled")) == u"scheduled"
        && !payload.contains(u"appointment_request_id");
}

AppointmentFormInputs agendaNewAppointmentInputs(const AgendaPageState& state)
{
    // Every appointment of the period, filters aside: the rooms they name are offered too.
    AppointmentFormInputs inputs = appointmentFormInputsFrom(state.reference(), state.unfilteredAppointments());
    inputs.defaultDurationMinutes = state.schedule().intervalMinutes;
    return inputs;
}

AgendaCreationFlow::AgendaCreationFlow(AgendaPageContext page, AgendaRouteValues route, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
    , m_route(std::move(route))
{
}

// A fresh booking has no progress to resume, so each opened form gets its own, while sendBooking
// keeps one in m_booking.
std::shared_ptr<AgendaCreationBooking> AgendaCreationFlow::newBooking(std::optional<QString> requestId) const
{
    auto booking = std::make_shared<AgendaCreationBooking>();
    booking->save->requestId = std::move(requestId);
    booking->save->catalog = agendaCreationCatalog(m_page);
    return booking;
}

QCoro::Task<> AgendaCreationFlow::sendBooking(QJsonObject payload)
{
    if (!m_booking)
        m_booking = newBooking(std::nullopt);
    // Catalogue and request id are set anew on each call, since the page's data and the payload
    // may have changed since the last attempt; the rest of the booking's progress stays.
    m_booking->save->catalog = agendaCreationCatalog(m_page);
    // `take` also removes the key, so the payload passed on below no longer holds it.
    m_booking->save->requestId = jsonIdAsString(payload.take(QStringLiteral("appointment_request_id")));
    return agendaCreationSave(m_booking, agendaCreationHooks(m_page), std::move(payload));
}

auto AgendaCreationFlow::runningGuard()
{
    // A count and not a flag, because creations nest: handleEmptySlot raises it to 1, the openForm
    // it awaits to 2, and the flow is free again only when both frames have ended.
    ++m_running;
    return qScopeGuard([self = QPointer<AgendaCreationFlow>(this)] {
        if (self)
            --self->m_running;
    });
}

void AgendaCreationFlow::showCreatedNotice(const AgendaCreationBooking& booking, const QJsonObject& formPayload)
{
    // Once a series exists, its source payload is what the notice describes; the form's payload
    // serves only when there is none.
    const QJsonObject sent = booking.save->series ? booking.save->series->source() : formPayload;
    if (booking.save->requestId) {
        AppNotice::show(m_page.host, QString::fromUtf8("Horário proposto ao paciente pelo app."), AppNoticeType::info);
        return;
    }
    const QString text = appointmentSavedNotice(sent, true);
    const std::optional<QString> createdId = booking.save->createdId;
    if (!offerConfirmationAfterCreate(sent, createdId)) {
        AppNotice::show(m_page.host, text, AppNoticeType::info);
        return;
    }
    // The action copies the callback and the id, so a click during these ten seconds doesn't
    // depend on the flow still existing.
    AppNotice::show(m_page.host, text, AppNoticeType::info,
        { .actionLabel = QString::fromUtf8("Enviar confirmação"),
            .onAction =
                [send = m_seams.sendConfirmation, id = *createdId] {
                    if (send)
                        send(id);
                },
            .duration = std::chrono::seconds(10) });
}

QCoro::Task<> AgendaCreationFlow::open(AgendaCreationRequest request)
{
    // The check sits here and not in openForm, which handleEmptySlot and openFromRoute call while
    // their own guard already counts as busy.
    if (isBusy())
        co_return;
    auto opened = openForm(std::move(request));
    co_await std::move(opened);
}

QCoro::Task<> AgendaCreationFlow::openForm(AgendaCreationRequest request)
{
    QPointer<AgendaCreationFlow> self(this);
    const auto running = runningGuard();
    // A copy in the frame: after a wait the members may be gone with the flow, but this stays
    // readable.
    const AgendaPageContext context = m_page;
    const QPointer<QWidget> page = context.host;
    if (!context.isAlive())
        co_return;
    auto prompt = promptUnitSelectionForWrite(page, QStringLiteral("criar um agendamento"));
    const bool allowed = co_await std::move(prompt);
    if (!allowed || !self || !context.isAlive())
        co_return;
    try {
        auto ensure = context.state->ensureFormReference();
        co_await std::move(ensure);
        if (!self || !context.isAlive())
            co_return;
        AppointmentFormInputs inputs = agendaNewAppointmentInputs(*context.state);
        inputs.initialDate = request.date.value_or(context.state->query().position.date);
        inputs.initialTime = request.time;
        inputs.initialProfessionalName = request.professionalName;
        inputs.initialRoom = request.room;
        inputs.initialPatient = request.patient;
        inputs.initialPlanId = request.planId;
        inputs.initialPlanItemId = request.planItemId;
        const std::shared_ptr<AgendaCreationBooking> booking = newBooking(request.appointmentRequestId);
        // The series is worked out from the same procedures the form offers. This must come before
        // `inputs` is moved into the dialog.
        booking->save->catalog.procedures = inputs.procedures;
        const BookingSaveHooks hooks = agendaCreationHooks(context);
        // Each press of save runs this again with the same booking, which is how a retry finds
        // what was already stored.
        AppointmentSave save
            = [booking, hooks](QJsonObject payload) { return agendaCreationSave(booking, hooks, std::move(payload)); };
        auto form = AppointmentFormDialog::show(page, std::move(inputs), save);
        const std::optional<QJsonObject> payload = co_await std::move(form);
        if (!payload || !self || !context.isAlive())
            co_return;
        context.state->load();
        if (!booking->planScheduled)
            showCreatedNotice(*booking, *payload);
    } catch (...) {
        // Only the page is needed to tell the failure, so it is told even if the flow itself has
        // gone.
        if (page)
            AppNotice::show(
                page, errorNotice(QStringLiteral("Erro ao agendar"), std::current_exception()), AppNoticeType::info);
    }
}

QCoro::Task<> AgendaCreationFlow::handleEmptySlot(QDate day, QString time, QString professional, QString room)
{
    if (isBusy())
        co_return;
    QPointer<AgendaCreationFlow> self(this);
    const auto running = runningGuard();
    const QPointer<QWidget> page = m_page.host;
    if (!m_page.isAlive())
        co_return;
    const auto givenOr = [](const QString& given, const std::optional<QString>& filter) {
        return given.isEmpty() ? filter : std::optional(given);
    };
    // This reference into the page's state is used only before the first wait; the chosen names
    // below are copies that survive it.
    const AgendaFilterValues& filters = m_page.state->query().filters;
    const std::optional<QString> chosenProfessional = givenOr(professional, filters.professional);
    const std::optional<QString> chosenRoom = givenOr(room, filters.room);
    const QList<AppChoiceOption> options {
        { QStringLiteral("appointment"), AppIconKind::add, QStringLiteral("Novo agendamento"), QString() },
        { QStringLiteral("block"), AppIconKind::block, QString::fromUtf8("Bloquear horário"), QString(),
            appColors().danger },
    };
    auto ask = showAppChoiceDialog(page, options,
        day.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(" às ") + time,
        QString::fromUtf8("Horário livre"));
    const std::optional<QVariant> choice = co_await std::move(ask);
    if (!choice || !self || !page)
        co_return;
    if (choice->toString() == u"block") {
        // Without this seam the choice does nothing. With it, the flow stays busy until the
        // awaited block task ends.
        if (m_seams.openBlock) {
            auto blocking = m_seams.openBlock(chosenProfessional, chosenRoom, time, day);
            co_await std::move(blocking);
        }
        co_return;
    }
    // Calls openForm directly: open() would see this method's own guard as a running creation and
    // return.
    auto opened = openForm(AgendaCreationRequest {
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
            auto awaitedFound = co_await std::move(fetch);
            found = std::move(awaitedFound);
        } catch (...) {
            // The form still opens for this patient, under a neutral name.
        }
        if (!self)
            co_return;
        // If the lookup failed for route id "42", the form gets id "42" and the name "Paciente";
        // otherwise the id keeps the JSON type the service gave it.
        patient = QJsonObject { { "id", found.contains(u"id") ? found.value(u"id") : QJsonValue(*patientId) },
            { "full_name", readText(found, u"full_name", QStringLiteral("Paciente")) } };
    }
    auto opened = openForm(AgendaCreationRequest { .patient = patient,
        .planId = route.planId,
        .planItemId = route.planItemId,
        .appointmentRequestId = agendaRouteText(route.appointmentRequestId) });
    co_await std::move(opened);
}

} // namespace oravela

#include "moc_agenda_creation_flow.cpp"
