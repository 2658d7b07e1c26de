/*
 * Runs the waiting list's conversations with the user as coroutines: adding a patient with a note,
 * and offering a cancelled appointment's slot to those who wait. An offer goes from the list of
 * requests through the candidate dialog to the appointment form, whose save carries the request's
 * id. The page or this object can disappear during any wait, so the steps check both before
 * touching the page again. The save is either the one set from outside or a booking state built
 * for that form.
 */
#include "features/agenda/waiting_list/waiting_list_flow.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "domain/appointments/appointment_form_inputs.h"
#include "domain/appointments/series_sender.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/waiting_list/freed_slot_dialog.h"
#include "features/agenda/waiting_list/waitlist_note_dialog.h"
#include "features/agenda/waiting_list/waitlist_rules.h"
#include "features/appointment_form/slot_confirmation.h"

#include <exception>
#include <memory>
#include <utility>

namespace oravela {

namespace {

// Away from the agenda's creation flow the booking is still cut into its appointments, and a retry after a
// failure goes on where it stopped.
QCoro::Task<> waitlistSendBooking(std::shared_ptr<BookingSave> state, BookingSaveHooks hooks, QJsonObject payload)
{
    auto task = saveBooking(std::move(state), std::move(payload), std::move(hooks));
    const BookingOutcome outcome = co_await std::move(task);
    // The save signature returns no value, so a declined booking is reported by throwing; a normal
    // return would look like a completed save.
    if (outcome == BookingOutcome::declined)
        throw SaveCancelled();
}

QCoro::Task<> waitlistAdd(QString patientId, QString note)
{
    // A note of spaces only is sent as no note at all, not as an empty text.
    const QString trimmed = note.trimmed();
    auto task = readProvider(appointmentApiProvider)
                    .addToWaitlist(patientId, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
    co_await std::move(task);
}

QCoro::Task<> waitlistSaveWithRequest(AppointmentSave save, QString requestId, QJsonObject payload)
{
    // The id joins the payload before the save runs, so a save set from outside receives the link
    // as part of the body. `save` is held by value and so lives in this frame until its task ends.
    payload.insert(QStringLiteral("appointment_request_id"), requestId);
    auto task = save(std::move(payload));
    co_await std::move(task);
}

} // namespace

WaitingListFlow::WaitingListFlow(QWidget* page, WaitingListHooks hooks)
    : QObject(page)
    , m_page(page)
    , m_hooks(std::move(hooks))
{
}

QCoro::Task<> WaitingListFlow::addToWaitlist(QJsonObject appointment)
{
    // A guarded pointer taken before the first wait: it turns null when the flow is destroyed with
    // its page, which `this` cannot show.
    QPointer<WaitingListFlow> self(this);
    const std::optional<QString> patientId = jsonIdAsString(appointment.value(u"patient_id"));
    // Without a patient id there is nobody to add, so the call ends before any prompt appears.
    if (!patientId || patientId->isEmpty())
        co_return;
    const QString given = readText(appointment, u"patient_name").trimmed();
    const QString name = given.isEmpty() ? QStringLiteral("O paciente") : given;
    auto unit = promptUnitSelectionForWrite(m_page, QString::fromUtf8("pôr um paciente na lista de espera"));
    const bool writable = co_await std::move(unit);
    // `self` is tested before m_page because m_page is a member: reading it after the flow is gone
    // would be undefined behaviour. The same order holds after the other waits.
    if (!writable || !self || !m_page)
        co_return;
    const QString patient = *patientId;
    // The dialog gets the request as a function and runs it with the typed note; the patient id is
    // captured by value, independent of this frame.
    WaitlistNoteSave save = [patient](QString note) { return waitlistAdd(patient, std::move(note)); };
    try {
        auto asked = showWaitlistNoteDialog(m_page, name, std::move(save));
        const std::optional<QString> note = co_await std::move(asked);
        // nullopt means the dialog gave no note back, and then no notice claims that the patient
        // was added.
        if (note && self && m_page)
            AppNotice::info(m_page, name + QString::fromUtf8(" está na lista de espera"));
    } catch (...) {
        if (self && m_page)
            AppNotice::info(
                m_page, errorNotice(QStringLiteral("Não entrou na lista de espera"), std::current_exception()));
    }
}

// The result tells whether the dialog was shown, not whether a booking was made: closing it
// without a choice still answers true. A failed request for the list or a vanished page answers
// false.
QCoro::Task<bool> WaitingListFlow::offerFreedSlot(QJsonObject cancelled)
{
    QPointer<WaitingListFlow> self(this);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> slot = clinicTimeOf(clock, cancelled, u"starts_at");
    // Only a slot strictly before now is refused; one starting at this very moment is still
    // offered. A start that cannot be read ends here too.
    if (!slot || *slot < clock.now() || !m_page)
        co_return false;
    JsonList requests;
    try {
        auto task = readProvider(appointmentApiProvider).getAppointmentRequests();
        auto awaitedRequests = co_await std::move(task);
        requests = std::move(awaitedRequests);
    } catch (...) {
        // Nothing to offer: the caller tells the user when it has to.
        co_return false;
    }
    const JsonList candidates = waitlistCandidates(requests, jsonIdAsString(cancelled.value(u"patient_id")));
    if (!self || !m_page || candidates.isEmpty())
        co_return false;
    auto asked = showFreedSlotDialog(m_page, freedSlotText(*slot), candidates);
    const std::optional<QJsonObject> chosen = co_await std::move(asked);
    if (chosen && self && m_page) {
        auto booking = book(cancelled, *slot, *chosen);
        co_await std::move(booking);
    }
    co_return true;
}

QCoro::Task<> WaitingListFlow::offerSlotOf(QString appointmentId)
{
    QPointer<WaitingListFlow> self(this);
    if (appointmentId.isEmpty())
        co_return;
    QJsonObject appointment;
    try {
        auto task = readProvider(appointmentApiProvider).getAppointment(appointmentId);
        const QJsonObject body = co_await std::move(task);
        appointment = body.value(u"appointment").toObject();
    } catch (...) {
        // An appointment that cannot be read leaves nothing to offer nor to say.
        co_return;
    }
    if (!self || !m_page)
        co_return;
    // Any status other than "cancelled" skips the offer and goes straight to the notice below.
    if (readText(appointment, u"status") == u"cancelled") {
        auto offer = offerFreedSlot(appointment);
        const bool offered = co_await std::move(offer);
        // False alone does not tell an empty list from a page that went away, so the page is
        // checked again before the notice.
        if (offered || !self || !m_page)
            co_return;
    }
    AppNotice::info(m_page, QString::fromUtf8("Essa vaga já passou ou ninguém mais está na lista de espera"));
}

// Asks for the unit first, then gathers the form's inputs, places them on the slot and shows the
// form. Leaving at the prompt or the form ends without a reload or a notice.
QCoro::Task<> WaitingListFlow::book(QJsonObject cancelled, QDateTime slot, QJsonObject request)
{
    QPointer<WaitingListFlow> self(this);
    auto unit = promptUnitSelectionForWrite(m_page, QStringLiteral("criar um agendamento"));
    const bool writable = co_await std::move(unit);
    if (!writable || !self || !m_page)
        co_return;
    const QString requestId = jsonIdAsString(request.value(u"id")).value_or(QString());
    auto base = formBase();
    AppointmentFormInputs inputs = co_await std::move(base);
    if (!self || !m_page)
        co_return;
    // Runs after the base inputs are complete, so the slot's values replace the defaults instead
    // of being overwritten by them.
    placeOnFreedSlot(inputs, cancelled, slot, request);
    auto form = AppointmentFormDialog::show(m_page, std::move(inputs), linkedSave(requestId));
    const std::optional<QJsonObject> sent = co_await std::move(form);
    if (!sent || !self || !m_page)
        co_return;
    // The reload is awaited before the notice, and it can outlast the page, hence one more check
    // after it.
    if (m_hooks.reload) {
        auto reload = m_hooks.reload();
        co_await std::move(reload);
    }
    if (self && m_page)
        AppNotice::info(m_page, QString::fromUtf8("Horário proposto ao paciente pelo app."));
}

QCoro::Task<AppointmentFormInputs> WaitingListFlow::formBase() const
{
    // The page's own hook wins over the plain reference data; with neither set, the form starts
    // from empty reference data. After the wait only the local inputs are used, so no check of the
    // flow is needed.
    if (m_hooks.formBase) {
        auto base = m_hooks.formBase();
        AppointmentFormInputs inputs = co_await std::move(base);
        co_return inputs;
    }
    co_return appointmentFormInputsFrom(m_hooks.reference ? m_hooks.reference() : AgendaReferenceData());
}

void WaitingListFlow::placeOnFreedSlot(
    AppointmentFormInputs& inputs, const QJsonObject& cancelled, const QDateTime& slot, const QJsonObject& request)
{
    inputs.initialDate = slot.date();
    // The form takes the time as zero-padded text: five past nine becomes "09:05".
    inputs.initialTime = slot.toString(QStringLiteral("HH:mm"));
    const QString professional = readText(cancelled, u"professional_name");
    // An empty professional or room on the cancelled appointment leaves the value from the base
    // inputs in place.
    if (!professional.isEmpty())
        inputs.initialProfessionalName = professional;
    const QString room = readText(cancelled, u"room");
    if (!room.isEmpty())
        inputs.initialRoom = room;
    const QJsonObject patient = request.value(u"patient").toObject();
    // The waiting request keeps the patient's name under "name" while the form's map uses
    // "full_name", so the map is rebuilt. Without a readable id the base patient stays.
    if (const auto patientId = jsonIdAsString(patient.value(u"id")))
        inputs.initialPatient = QJsonObject { { QStringLiteral("id"), patient.value(u"id") },
            { QStringLiteral("full_name"), patient.value(u"name") } };
}

AppointmentSave WaitingListFlow::linkedSave(const QString& requestId) const
{
    // Neither lambda is a coroutine itself: each passes copies of its captures to a free
    // coroutine, so a running save does not depend on the closure staying alive.
    if (m_save)
        return [save = m_save, requestId](
                   QJsonObject payload) { return waitlistSaveWithRequest(save, requestId, std::move(payload)); };
    // One state is made per form and shared by all its save attempts; creating it inside the
    // lambda would make a retry start over instead of going on. Here the request id travels in the
    // state, not in the payload.
    auto state = std::make_shared<BookingSave>();
    state->catalog.procedures = m_hooks.reference ? m_hooks.reference().procedures : JsonList();
    state->requestId = requestId;
    const BookingSaveHooks hooks { slotAskerOver(m_page), {} };
    return [state, hooks](QJsonObject payload) { return waitlistSendBooking(state, hooks, std::move(payload)); };
}

} // namespace oravela

#include "moc_waiting_list_flow.cpp"
