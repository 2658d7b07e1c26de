/*
 * Carries out what a user picks for one appointment, from the choice in a dialog or chip to the
 * service call, the page reload and the notice. Detail dialogs, status chips and row buttons
 * mostly converge on runDetailAction, which hands the record to the matching coroutine. Because
 * the actions object and the page can disappear while a coroutine waits, flows keep a QPointer to
 * the object and test it again before using members. A shared set of appointment ids blocks a
 * second status change while one is running, and a similar set does so for WhatsApp messages. Care
 * flows first settle a pending activity, then change the status or run the execution, and
 * afterwards may offer payment and a return visit.
 */
#include "features/agenda/actions/agenda_appointment_actions.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/patient/patient_api.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/utils/money_text.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "features/agenda/actions/appointment_cancel_dialog.h"
#include "features/agenda/actions/define_activity_dialog.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/appointment_form/slot_confirmation.h"
#include "features/execution/execution_signature.h"
#include "features/execution/quick_completion.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/patients/patient_wristband_preview.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QScopeGuard>
#include <QSet>

#include <exception>
#include <memory>

namespace oravela {

namespace {

// Looks the API up again at each call. The helpers below are free functions that never touch the
// actions object, so a request already begun can finish after that object is destroyed.
AppointmentApi& agendaActionsApi() { return readProvider(appointmentApiProvider); }

// Runs inside the edit form: the slot question, then the update. Services added to the visit are kept
// aside for after the form closed.
QCoro::Task<> agendaActionsSaveEdit(
    QPointer<QWidget> host, QString id, QJsonObject payload, std::shared_ptr<QJsonValue> added)
{
    *added = payload.take(QStringLiteral("additional_appointments"));
    // The slot is questioned only when the payload carries `starts_at`, so an edit that leaves the
    // time out goes straight to the update. The same happens when the host widget is already gone,
    // since there is nothing to ask over. The id goes along so the check knows which appointment
    // is being edited.
    if (payload.contains(u"starts_at") && host) {
        auto check = confirmAgendaSlot(host, payload, id);
        std::optional<QJsonObject> checked = co_await std::move(check);
        // Throwing, rather than returning, is what tells the form that nothing was stored: a
        // normal return would count as a successful save. The update below is never sent in that
        // case.
        if (!checked)
            throw SaveCancelled();
        // The payload that came back from the slot check is the one stored, so whatever the check
        // put into it reaches the service.
        payload = std::move(*checked);
    }
    auto update = agendaActionsApi().updateAppointment(id, payload);
    co_await std::move(update);
}

QCoro::Task<> agendaActionsSetStatus(QString id, QString status)
{
    auto update = agendaActionsApi().updateAppointment(id, QJsonObject { { "status", status } });
    co_await std::move(update);
}

// This and the next function share one signature so that tellWhatsAppSend can take either as a
// plain function pointer. They are not coroutines themselves: the API's own task is passed
// straight back.
QCoro::Task<RefusableReply> agendaActionsSendConfirmation(QString id)
{
    return agendaActionsApi().sendAppointmentConfirmation(id);
}

QCoro::Task<RefusableReply> agendaActionsSendRoomLink(QString id)
{
    return agendaActionsApi().sendTelemedicineLink(id);
}

QCoro::Task<> agendaActionsDelete(QString id)
{
    auto removal = agendaActionsApi().deleteAppointment(id);
    co_await std::move(removal);
}

// The activity chosen for an appointment booked by category alone; `saved` receives the stored record.
QCoro::Task<> agendaActionsDefineActivity(QString id, QJsonObject update, std::shared_ptr<QJsonObject> saved)
{
    auto request = agendaActionsApi().updateAppointment(id, update);
    const QJsonObject reply = co_await std::move(request);
    *saved = readMap(reply, u"appointment");
}

// Marks appointment `id` as having its status change on its way for as long as the returned guard lives.
auto agendaActionsHoldStatus(std::shared_ptr<QSet<QString>> writing, QString id)
{
    // A set keeps no count: if the same id were held twice, the first guard to end would release
    // it for both. Callers therefore test `contains` before they take a hold, with no suspension
    // between the two.
    writing->insert(id);
    // The guard owns a share of the set, so removal is still valid if the actions object dies
    // while the coroutine waits. Kept as a local of that coroutine, it runs on each way out, early
    // returns and exceptions included.
    return qScopeGuard([writing, id] { writing->remove(id); });
}

} // namespace

bool openTelemedicineRoom(const QJsonObject& appointment)
{
    // Without a usable room address the second half is not evaluated, so nothing is opened and the
    // answer is false.
    const std::optional<QString> url = telemedicineRoomUrl(appointment);
    return url && openServiceLink(*url);
}

AgendaAppointmentActions::AgendaAppointmentActions(AgendaPageContext page, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
{
}

// Decides whether the main action for this appointment is opening the record or executing the
// service. The answer depends on the procedures and categories loaded by the page, and is false
// once the page state is gone.
bool AgendaAppointmentActions::opensRecord(const QJsonObject& appointment) const
{
    if (!m_page.state)
        return false;
    const AgendaReferenceData& reference = m_page.state->reference();
    return agendaPostBookingAction(appointment, reference.procedures, reference.procedureCategories) == u"open_record";
}

AppointmentDetailOptions AgendaAppointmentActions::detailOptions(const QJsonObject& appointment) const
{
    using A = AppointmentDetailAction;
    // The members and the main action come from the page's reference data, while the hidden list
    // comes from the seams as they are set at this moment.
    AppointmentDetailOptions options;
    if (m_page.state)
        options.members = m_page.state->reference().members;
    options.primaryAction
        = opensRecord(appointment) ? QStringLiteral("open_record") : QStringLiteral("execute_service");
    // What the page cannot carry out is not offered.
    if (!m_seams.callOnPanel)
        options.hidden.append(A::callOnPanel);
    if (!m_seams.addToWaitlist)
        options.hidden.append(A::addToWaitlist);
    if (!m_seams.createTask)
        options.hidden.append(A::createTask);
    options.navigate = m_page.navigate;
    return options;
}

// The dialog only returns a choice; the action runs after it has closed. It runs on the record
// inside the choice, not on the one passed in, because the dialog may have a newer version.
QCoro::Task<> AgendaAppointmentActions::openDetail(QJsonObject appointment)
{
    if (!m_page.isAlive())
        co_return;
    // While the dialog is open, the agenda may be closed and this object destroyed, yet the
    // coroutine still resumes. The pointer is a local, so it can be tested without touching
    // `this`; the test must come before any member is read.
    QPointer<AgendaAppointmentActions> self(this);
    auto dialog = AppointmentDetailDialog::show(m_page.host, appointment, detailOptions(appointment));
    const std::optional<AppointmentDetailChoice> choice = co_await std::move(dialog);
    if (!self || !choice || !m_page.isAlive())
        co_return;
    co_await runDetailAction(choice->action, choice->appointment);
}

QCoro::Task<> AgendaAppointmentActions::openDetailById(QString appointmentId)
{
    if (appointmentId.isEmpty() || !m_page.isAlive())
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    // Only the id is known here, so the options are worked out from an empty object. The full
    // record arrives with the choice.
    auto dialog = AppointmentDetailDialog::showById(m_page.host, appointmentId, detailOptions({}));
    const std::optional<AppointmentDetailChoice> choice = co_await std::move(dialog);
    if (!self || !choice || !m_page.isAlive())
        co_return;
    co_await runDetailAction(choice->action, choice->appointment);
}

// Does nothing once the host widget is gone, so a flow that outlives the page can call it without
// testing the page first. It still needs this object to be alive.
void AgendaAppointmentActions::notify(const QString& text) const
{
    if (m_page.host)
        AppNotice::show(m_page.host, text);
}

void AgendaAppointmentActions::navigate(const QString& path) const
{
    if (m_page.isAlive() && m_page.navigate)
        m_page.navigate(path);
}

// Without a page state this finishes at once. Callers must test their own pointer again
// afterwards, since the object can be destroyed during the load.
QCoro::Task<> AgendaAppointmentActions::reload()
{
    if (!m_page.state)
        co_return;
    auto load = m_page.state->reload();
    co_await std::move(load);
}

// Tries three groups in order: plain status moves, actions in the table that need only the
// appointment, then those needing a seam or an extra argument. An action matching none of them, or
// whose seam is not set, ends without any effect or notice.
QCoro::Task<> AgendaAppointmentActions::runDetailAction(AppointmentDetailAction action, QJsonObject appointment)
{
    using A = AppointmentDetailAction;
    if (const std::optional<SimpleStatusTransition> transition = simpleStatusTransition(action)) {
        co_await runSimpleTransition(*transition, appointment);
        co_return;
    }
    // The actions that take the appointment alone; the rest need a flow of the page or an argument.
    using Run = QCoro::Task<> (AgendaAppointmentActions::*)(QJsonObject);
    // Built once and shared by all instances, which works because it holds member function
    // pointers and no object. A new action that takes just the appointment needs only a row here.
    static const std::pair<A, Run> runs[] = {
        { A::edit, &AgendaAppointmentActions::openEditDialog },
        { A::cancel, &AgendaAppointmentActions::confirmCancel },
        { A::remove, &AgendaAppointmentActions::confirmDelete },
        { A::complete, &AgendaAppointmentActions::completeAppointment },
        { A::markCompleted, &AgendaAppointmentActions::markCompleted },
        { A::whatsapp, &AgendaAppointmentActions::openWhatsAppChat },
        { A::sendConfirmation, &AgendaAppointmentActions::sendConfirmationMessage },
        { A::printWristband, &AgendaAppointmentActions::printWristband },
        { A::requestSignature, &AgendaAppointmentActions::requestSignature },
        { A::startTelemedicine, &AgendaAppointmentActions::openTelemedicine },
        { A::sendTelemedicineLink, &AgendaAppointmentActions::sendTelemedicineLink },
    };
    for (const std::pair<A, Run>& entry : runs) {
        if (entry.first == action) {
            auto run = (this->*entry.second)(appointment);
            co_await std::move(run);
            co_return;
        }
    }
    if (action == A::startCare || action == A::startCareNewTab) {
        // The second argument decides about navigation: `startCare` passes true and moves this
        // page to the record, while `startCareNewTab` passes false and leaves the page where it
        // is.
        auto care = startCare(appointment, action == A::startCare);
        co_await std::move(care);
    } else if (action == A::createTask && m_seams.createTask) {
        m_seams.createTask(followUpTaskTitle(appointment));
    } else if (action == A::callOnPanel && m_seams.callOnPanel) {
        auto call = m_seams.callOnPanel(m_page.host, appointment);
        co_await std::move(call);
    } else if (action == A::addToWaitlist && m_seams.addToWaitlist) {
        auto waitlist = m_seams.addToWaitlist(appointment);
        co_await std::move(waitlist);
    } else if (action == A::emitNfse) {
        // No prefill means the appointment does not give enough for an invoice, and the dialog is
        // then not opened.
        const std::optional<NfseEmitPrefill> prefill = NfseEmitPrefill::forAppointment(appointment);
        if (prefill) {
            auto dialog = EmitNfseDialog::show(m_page.host, prefill);
            co_await std::move(dialog);
        }
    }
}

// Shows the picked status first and asks or writes afterwards, because the action behind a status
// may open a dialog or wait for the service.
QCoro::Task<> AgendaAppointmentActions::changeStatusFromChip(QJsonObject appointment, QString status)
{
    const QString old = readText(appointment, u"status");
    if (status == old)
        co_return;
    const std::optional<AppointmentDetailAction> action = detailActionForStatus(status);
    // Tested before anything is drawn, so a status without an action, or an appointment already
    // being changed, leaves the chip as it was. The id is only checked here, not held: the action
    // run below takes its own hold and would refuse to start if this method had taken it.
    if (!action || !m_page.state || m_statusWriting->contains(appointmentId(appointment).value_or(QString())))
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    // The new status goes into a copy. The action gets the untouched record, so code that reads
    // its status sees the stored value and not the one merely shown.
    QJsonObject shown = appointment;
    shown.insert(QStringLiteral("status"), status);
    m_page.state->showProvisionally(shown);
    co_await runDetailAction(*action, appointment);
    // Reached whether the action succeeded, failed with a notice or was declined in a dialog.
    // Without it, a declined cancellation would go on showing the picked status.
    if (self && m_page.state)
        m_page.state->withdrawProvisional(appointment);
}

// Covers the moves that need no question. An appointment without an id, or with a status change
// under way, is ignored silently.
QCoro::Task<> AgendaAppointmentActions::runSimpleTransition(SimpleStatusTransition transition, QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || m_statusWriting->contains(*id))
        co_return;
    // Must be a named local: as a discarded temporary the guard would end on this same line and
    // release the id before the write finished.
    const auto writing = agendaActionsHoldStatus(m_statusWriting, *id);
    auto write = writeAndReload(
        agendaActionsSetStatus(*id, transition.status), transition.successNotice, transition.errorPrefix);
    co_await std::move(write);
}

// The write is already running when it arrives here, since QCoro tasks start when they are called
// and not when awaited. An exception it throws is kept in the task and comes out at the
// `co_await`, which is why the handler below can catch it.
QCoro::Task<bool> AgendaAppointmentActions::writeAndReload(QCoro::Task<> write, QString done, QString failurePrefix)
{
    QPointer<AgendaAppointmentActions> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(write);
        // The write went through, but with the object gone there is nothing to reload. Answering
        // false keeps the caller from going on.
        if (!self)
            co_return false;
        co_await reload();
        // An empty text means success is not announced; startCare uses this because opening the
        // record already shows the result.
        if (self && !done.isEmpty())
            notify(done);
        co_return true;
    } catch (...) {
        // C++ does not allow `co_await` inside a handler, so the error is stored and the reload it
        // may call for happens after the block.
        failure = std::current_exception();
    }
    // A write whose answer was lost may be done: the page shows what the service holds, not what it showed.
    if (self && isOutcomeUnknown(failure)) {
        auto again = reload();
        co_await std::move(again);
    }
    // Tested again because the reload above may have suspended. The notice comes last, when the
    // page already shows the reloaded state.
    if (self)
        notify(errorNotice(failurePrefix, failure));
    co_return false;
}

// Loads the form's reference data, shows the form with a save callback, then creates any added
// activity, reloads and gives one notice covering both results.
QCoro::Task<> AgendaAppointmentActions::openEditDialog(QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || !m_page.isAlive())
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    try {
        // The choices offered by the form must be loaded before its inputs are put together below.
        // A failure here ends in the outer handler and the form is not opened.
        auto ensure = m_page.state->ensureFormReference();
        co_await std::move(ensure);
        if (!self || !m_page.isAlive())
            co_return;
        // The rooms the period's appointments name are offered too, as when booking.
        AppointmentFormInputs inputs
            = appointmentFormInputsFrom(m_page.state->reference(), m_page.state->unfilteredAppointments());
        inputs.appointment = appointment;
        // New times proposed by the form follow the agenda's own slot length.
        inputs.defaultDurationMinutes = m_page.state->schedule().intervalMinutes;
        // The form closes only once the change is stored, so a refused save keeps what was typed.
        auto added = std::make_shared<QJsonValue>();
        const QString appointmentIdText = *id;
        // The lambda only forwards: its captures are copied into the parameters of
        // agendaActionsSaveEdit, which live in that coroutine's frame. The running save thus
        // depends neither on the lambda nor on this object. The form may call it again after a
        // refusal, and each call overwrites `added`.
        AppointmentSave save = [added, appointmentIdText, host = m_page.host](QJsonObject payload) {
            return agendaActionsSaveEdit(host, appointmentIdText, std::move(payload), added);
        };
        auto form = AppointmentFormDialog::show(m_page.host, std::move(inputs), std::move(save));
        std::optional<QJsonObject> payload = co_await std::move(form);
        // No payload means the form was closed without a stored change, so there is nothing to
        // reload or announce.
        if (!payload || !self || !m_page.isAlive())
            co_return;
        QString addedFailure;
        // `added` starts as a JSON null and becomes an object only when the form sent an extra
        // activity, so the usual edit skips this step.
        if (added->isObject() && self && m_seams.createAdditional) {
            try {
                auto create = m_seams.createAdditional(added->toObject());
                co_await std::move(create);
            } catch (...) {
                // The edit is already stored at this point. The failure is kept as text instead of
                // reaching the outer handler, so that the page still reloads and the notice can
                // say that the appointment was saved but the extra activity was not.
                addedFailure = messageFromError(std::current_exception());
            }
        }
        if (!self)
            co_return;
        co_await reload();
        if (!self)
            co_return;
        notify(addedFailure.isEmpty()
                ? appointmentUpdatedNotice(*payload)
                : QString::fromUtf8("Agendamento salvo, mas a atividade somada não foi criada: ") + addedFailure);
    } catch (...) {
        if (self)
            notify(errorNotice(QStringLiteral("Erro ao atualizar"), std::current_exception()));
    }
}

// Asks first and deletes only on a yes. The page is not tested again after the question, because
// writeAndReload works through notify and reload, which cope with a page that has gone.
QCoro::Task<> AgendaAppointmentActions::confirmDelete(QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || !m_page.isAlive())
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    auto question = confirmAction(m_page.host,
        { QStringLiteral("Excluir agendamento"),
            QString::fromUtf8("Excluir remove o registro definitivamente, sem deixar rastro na agenda. Para manter o "
                              "histórico marcado como cancelado, use \"Cancelar\" em vez disso. Deseja excluir?"),
            QStringLiteral("Sim, excluir"), QString::fromUtf8("Não"), true });
    const bool yes = co_await std::move(question);
    if (!yes || !self)
        co_return;
    auto write = writeAndReload(
        agendaActionsDelete(*id), QString::fromUtf8("Agendamento excluído"), QStringLiteral("Erro ao excluir"));
    co_await std::move(write);
}

// Cancels through the dialog, then handles the waiting list and the freed time as separate steps.
// Once the cancellation is stored, a failure to join the waiting list does not stop the freed slot
// from being offered.
QCoro::Task<> AgendaAppointmentActions::confirmCancel(QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || !m_page.isAlive())
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    // Has three states: empty when the dialog was left without cancelling, false for cancelled,
    // and true for cancelled with the patient also to join the waiting list.
    std::optional<bool> answer;
    try {
        // The callback stores the cancellation while the dialog is still open and ignores its
        // flag. The waiting list is dealt with further down, from the returned answer.
        auto question = AppointmentCancelDialog::ask(m_page.host, appointment,
            [id = *id](bool) { return agendaActionsSetStatus(id, QStringLiteral("cancelled")); });
        answer = co_await std::move(question);
        if (!answer || !self)
            co_return;
        co_await reload();
        if (!self)
            co_return;
        notify(QStringLiteral("Agendamento cancelado"));
    } catch (...) {
        if (self)
            notify(errorNotice(QStringLiteral("Erro ao cancelar"), std::current_exception()));
        // Leaving here matters: the steps below assume a cancelled appointment and would otherwise
        // offer a time that may still be taken.
        co_return;
    }
    const std::optional<QString> patientId = appointmentPatientId(appointment);
    // Joining the list needs a patient. For an appointment without one, a true answer has no
    // further effect and the flow goes on to the freed slot.
    if (*answer && patientId) {
        try {
            auto waitlist = agendaActionsApi().addToWaitlist(*patientId);
            co_await std::move(waitlist);
            if (self)
                notify(QStringLiteral("Agendamento cancelado e paciente na lista de espera"));
        } catch (...) {
            if (self)
                notify(errorNotice(
                    QString::fromUtf8("Cancelado, mas não entrou na lista de espera"), std::current_exception()));
        }
    }
    if (self && m_seams.offerFreedSlot) {
        auto offer = m_seams.offerFreedSlot(appointment);
        co_await std::move(offer);
    }
}

// Changes the caller's record in place, so that record must stay alive until the task ends. Both
// callers pass their own by-value parameter and await the result, which keeps it in their
// coroutine frame.
QCoro::Task<bool> AgendaAppointmentActions::defineActivityIfPending(QJsonObject& appointment)
{
    if (!hasPendingActivity(appointment))
        co_return true;
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || !m_page.isAlive())
        co_return false;
    QPointer<AgendaAppointmentActions> self(this);
    // A copy, not a reference: the page state could be replaced or destroyed while the dialog is
    // open, and the lists are still needed then.
    const AgendaReferenceData reference = m_page.state->reference();
    // The service's answer, kept by the save the dialog runs.
    auto saved = std::make_shared<QJsonObject>();
    // `pending` is a snapshot of the record before the change, from which the update is built. The
    // reply lands in the shared `saved`, because the dialog itself returns only the chosen
    // activity.
    DefinedActivitySave save = [id = *id, pending = appointment, saved](DefinedActivity activity) {
        return agendaActionsDefineActivity(id, definedActivityUpdate(pending, activity), saved);
    };
    try {
        auto dialog = DefineActivityDialog::show(m_page.host, reference.procedureCategories,
            jsonIdAsInt(appointment.value(u"value_cents")),
            jsonIdAsString(appointment.value(u"pending_category_id")).value_or(QString()), reference.procedures,
            std::move(save));
        const std::optional<DefinedActivity> activity = co_await std::move(dialog);
        if (!activity || !self)
            co_return false;
    } catch (...) {
        if (self)
            notify(errorNotice(QStringLiteral("Erro ao definir a atividade"), std::current_exception()));
        co_return false;
    }
    // The reply is laid over the record key by key: fields it names are replaced and the others
    // stay. With a record of `id` "7", `status` "confirmed" and a reply holding only `service`,
    // the result keeps the id and status and takes the new service.
    for (auto it = saved->begin(); it != saved->end(); ++it)
        appointment.insert(it.key(), it.value());
    // Set after the merge so that it wins over whatever the reply holds for this key, leaving the
    // record without a pending category for the steps that follow.
    appointment.insert(QStringLiteral("pending_category_id"), QJsonValue::Null);
    co_return true;
}

QCoro::Task<std::optional<QJsonObject>> AgendaAppointmentActions::prepareCare(QJsonObject appointment)
{
    // The result is ignored on purpose of the flow: false also covers the ordinary visit without a
    // video room, and care goes on either way.
    openTelemedicineRoom(appointment);
    QPointer<AgendaAppointmentActions> self(this);
    auto define = defineActivityIfPending(appointment);
    const bool defined = co_await std::move(define);
    if (!defined || !self || !m_page.isAlive())
        co_return std::nullopt;
    // Returns this coroutine's own copy, which holds the newly defined activity. The caller's
    // record is unchanged, so a caller that needs the activity must use the returned one.
    co_return appointment;
}

// Starting care writes the status "completed" and then, if asked, opens the medical record. An
// appointment without an id or a patient is ignored, since the record could not be opened for it.
QCoro::Task<> AgendaAppointmentActions::startCare(QJsonObject appointment, bool navigateToRecord)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || !appointmentPatientId(appointment) || m_statusWriting->contains(*id))
        co_return;
    // Taken before the activity dialog, so a second press is ignored while the user is still
    // choosing and not just during the write.
    const auto writing = agendaActionsHoldStatus(m_statusWriting, *id);
    auto prepare = prepareCare(appointment);
    const std::optional<QJsonObject> ready = co_await std::move(prepare);
    // An answer means these actions and the page are still there.
    if (!ready)
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    // Goes directly to writeAndReload: runSimpleTransition would find the id held by this very
    // call and return without writing.
    auto write = writeAndReload(
        agendaActionsSetStatus(*id, QStringLiteral("completed")), {}, QStringLiteral("Erro ao iniciar atendimento"));
    const bool started = co_await std::move(write);
    if (started && self && navigateToRecord)
        openMedicalRecord(appointment);
}

// The short completion: settle the activity, ask for confirmation, complete, reload, then
// announce. The hold on the id lasts through all these steps.
QCoro::Task<> AgendaAppointmentActions::markCompleted(QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    if (!id || m_statusWriting->contains(*id))
        co_return;
    const auto writing = agendaActionsHoldStatus(m_statusWriting, *id);
    QPointer<AgendaAppointmentActions> self(this);
    auto define = defineActivityIfPending(appointment);
    const bool defined = co_await std::move(define);
    if (!defined || !self || !m_page.isAlive())
        co_return;
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        // The question is handed over as a callback so that completeWithGuide decides when to ask
        // it. The host is tracked by its own pointer, and a page that has closed counts as a no.
        auto complete
            = completeWithGuide(appointment, [self, host = QPointer<QWidget>(m_page.host)]() -> QCoro::Task<bool> {
                  if (!self || !host)
                      co_return false;
                  auto ask = confirmQuickCompletion(host);
                  co_return co_await std::move(ask);
              });
        auto awaitedText = co_await std::move(complete);
        text = std::move(awaitedText);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The visit may be done though the answer was lost: the page shows the status the service holds.
        if (self && isOutcomeUnknown(failure)) {
            auto again = reload();
            co_await std::move(again);
        }
        if (self)
            notify(errorNotice(QStringLiteral("Erro ao atualizar status"), failure));
        co_return;
    }
    // No text and no error means the completion did not take place, for instance because the
    // question was declined. There is nothing to reload or say.
    if (!text || !self)
        co_return;
    co_await reload();
    if (!self)
        co_return;
    auto done = notifyCompletion(appointment, *text);
    co_await std::move(done);
}

QCoro::Task<> AgendaAppointmentActions::sendConfirmationMessage(QJsonObject appointment)
{
    // Asks for a reload, unlike the room link below, so the agenda picks up what sending the
    // confirmation changed.
    return tellWhatsAppSend(appointmentId(appointment), &agendaActionsSendConfirmation, true,
        QStringLiteral("Confirmação enviada pelo WhatsApp."),
        QString::fromUtf8("Não foi possível enviar a confirmação agora."));
}

QCoro::Task<> AgendaAppointmentActions::sendTelemedicineLink(QJsonObject appointment)
{
    return tellWhatsAppSend(appointmentId(appointment), &agendaActionsSendRoomLink, false,
        QStringLiteral("Link enviado pelo WhatsApp."), QString::fromUtf8("Não foi possível enviar o link agora."));
}

// Sends one message, blocks duplicates while it is on its way, and ends with a single notice.
// Without an id it does nothing.
QCoro::Task<> AgendaAppointmentActions::tellWhatsAppSend(
    std::optional<QString> id, WhatsAppSender sender, bool reloads, QString sent, QString failed)
{
    if (!id)
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    // The success text serves as the name of the message. For appointment "42", the confirmation
    // and the room link are two different pairs, so one does not block the other, while a second
    // press on the same one does.
    const std::pair<QString, QString> attempt { *id, sent };
    if (m_whatsAppSending.contains(attempt))
        co_return;
    m_whatsAppSending.insert(attempt);
    std::optional<QString> text;
    bool lost = false;
    try {
        // The optional lets the task outlive the inner block: the send begins inside it, under the
        // key guard, and is awaited outside. As the task starts when it is called, the request is
        // made while the guard is in force, and the guard does not stay active for other writes
        // during the wait.
        std::optional<QCoro::Task<RefusableReply>> send;
        {
            const WriteActionGuard keys(m_whatsAppSends.begin(attempt));
            send.emplace(sender(*id));
        }
        const RefusableReply reply = co_await std::move(*send);
        if (!self)
            co_return;
        if (reloads)
            co_await reload();
        text = whatsAppSendNotice(reply, sent);
    } catch (...) {
        // A message whose answer was lost may have left: said so, and sending it again uses the first key.
        // Anything else did not leave.
        const std::exception_ptr error = std::current_exception();
        lost = isOutcomeUnknown(error);
        // These sets are plain members, unlike the shared status set, so they may be touched only
        // while the object lives.
        if (self)
            m_whatsAppSends.failed(attempt, error);
        if (lost)
            text = unconfirmedSaveText(error);
    }
    // Released before the reload below, so the message can be sent again as soon as its answer, or
    // the loss of it, is known.
    if (self)
        m_whatsAppSending.remove(attempt);
    if (self && lost && reloads)
        co_await reload();
    // `text` is still empty only when the error shows that the message did not go out; then the
    // caller's failure sentence is used.
    if (self)
        notify(text.value_or(failed));
}

// The explicit request for the room. Unlike the automatic opening before care, a failure to open
// is reported here, with the address so that the user can open it by hand.
QCoro::Task<> AgendaAppointmentActions::openTelemedicine(QJsonObject appointment)
{
    const std::optional<QString> url = telemedicineRoomUrl(appointment);
    if (!url)
        co_return;
    if (!openServiceLink(*url))
        notify(QString::fromUtf8("Não foi possível abrir a sala. Link: ") + *url);
}

QCoro::Task<> AgendaAppointmentActions::openWhatsAppChat(QJsonObject appointment)
{
    const std::optional<QString> patientId = appointmentPatientId(appointment);
    if (!patientId) {
        notify(QString::fromUtf8("Paciente não vinculado ao agendamento"));
        co_return;
    }
    if (!m_page.isAlive())
        co_return;
    // The name is only for display and falls back to a generic word; the chat itself is found by
    // the patient id.
    auto chat = WhatsAppQuickChatDialog::show(
        m_page.host, *patientId, readText(appointment, u"patient_name", QStringLiteral("Paciente")));
    co_await std::move(chat);
}

void AgendaAppointmentActions::openMedicalRecord(const QJsonObject& appointment)
{
    if (const std::optional<QString> patientId = appointmentPatientId(appointment))
        navigate(medicalRecordPath(*patientId));
}

// Chooses the document by status: "completed" with an id leads to the execution guide, anything
// else to a new consent term. Without a patient neither is opened.
QCoro::Task<> AgendaAppointmentActions::requestSignature(QJsonObject appointment)
{
    const std::optional<QString> patientId = appointmentPatientId(appointment);
    if (!patientId)
        co_return;
    if (readText(appointment, u"status") == u"completed" && appointmentId(appointment)) {
        co_await requestExecutionSignature(appointment);
        co_return;
    }
    // Over the agenda, so that leaving the new term comes back to it.
    if (m_page.isAlive())
        readProvider(appRouterProvider).push(consentTermPath(*patientId, readText(appointment, u"service")));
}

QCoro::Task<> AgendaAppointmentActions::requestExecutionSignature(QJsonObject appointment)
{
    QPointer<AgendaAppointmentActions> self(this);
    std::optional<QString> url;
    try {
        // Dereferences the id without testing it. requestSignature, which calls this, has already
        // checked that there is one.
        auto ensure = ensureExecutionSignUrl(*appointmentId(appointment));
        auto awaitedUrl = co_await std::move(ensure);
        url = std::move(awaitedUrl);
    } catch (...) {
        if (self)
            notify(errorNotice(QStringLiteral("Erro ao gerar termo"), std::current_exception()));
        co_return;
    }
    if (!self || !m_page.isAlive())
        co_return;
    // An empty address is not an error: the document exists but cannot be delivered yet, so the
    // user is told where to find it.
    if (!url) {
        notify(QString::fromUtf8("Termo de execução gerado; o link ainda não ficou pronto. Veja em Assinaturas."));
        co_return;
    }
    auto ask = askExecutionSignatureDelivery(m_page.host);
    const std::optional<ExecutionSignatureDelivery> delivery = co_await std::move(ask);
    if (!delivery || !self || !m_page.isAlive())
        co_return;
    try {
        auto deliver
            = deliverExecutionSignature(m_page.host, *delivery, appointmentPatientId(appointment).value_or(QString()),
                readText(appointment, u"patient_name"), agendaActivityName(appointment), *url);
        co_await std::move(deliver);
    } catch (...) {
        if (self)
            notify(messageFromError(std::current_exception()));
    }
}

// Translates a row button into the matching detail action, so the rows and the detail dialog run
// the same flows.
void AgendaAppointmentActions::runRowAction(AppointmentRowActionKind kind, const QJsonObject& appointment)
{
    using K = AppointmentRowActionKind;
    using A = AppointmentDetailAction;
    // Handled apart because opening the record is plain navigation and has no counterpart among
    // the detail actions.
    if (kind == K::openRecord) {
        openMedicalRecord(appointment);
        return;
    }
    // The main button starts care when the appointment's next step is its record, and otherwise
    // runs the execution.
    const A primary = opensRecord(appointment) ? A::startCare : A::complete;
    const std::pair<K, A> actions[]
        = { { K::primary, primary }, { K::whatsApp, A::whatsapp }, { K::sendConfirmation, A::sendConfirmation },
              { K::printWristband, A::printWristband }, { K::remove, A::remove } };
    // The returned task is dropped: a QCoro coroutine starts when called and runs on without its
    // task object, so the button handler does not wait. Each kind stands in the table once, so at
    // most one action starts; a kind that is absent does nothing.
    for (const auto& [row, action] : actions) {
        if (row == kind)
            runDetailAction(action, appointment);
    }
}

QCoro::Task<> AgendaAppointmentActions::printWristband(QJsonObject appointment)
{
    const std::optional<QString> patientId = appointmentPatientId(appointment);
    if (!patientId || !m_page.host)
        co_return;
    QCoro::Task<> preview
        = showPatientWristbandPreview(m_page.host, *patientId, readText(appointment, u"patient_name"));
    co_await std::move(preview);
}

QCoro::Task<std::optional<NextSessionOffer>> AgendaAppointmentActions::loadReturnOffer(QJsonObject appointment)
{
    auto load = nextSessionOfferAfterCompletion(std::move(appointment));
    co_return co_await std::move(load);
}

// Gives one notice, not two: the offer to book a return takes the place of the completion text
// when there is one.
QCoro::Task<> AgendaAppointmentActions::notifyCompletion(QJsonObject appointment, QString text)
{
    QPointer<AgendaAppointmentActions> self(this);
    auto load = loadReturnOffer(appointment);
    const std::optional<NextSessionOffer> offer = co_await std::move(load);
    if (!self || !m_page.isAlive())
        co_return;
    if (offer)
        showReturnOffer(*offer);
    else
        AppNotice::show(m_page.host, text, AppNoticeType::success);
}

// Used after the full execution. It stays silent when there is no offer, since no completion text
// was passed to fall back on.
QCoro::Task<> AgendaAppointmentActions::offerUnbookedReturn(QJsonObject appointment)
{
    QPointer<AgendaAppointmentActions> self(this);
    auto load = loadReturnOffer(appointment);
    const std::optional<NextSessionOffer> offer = co_await std::move(load);
    if (self && offer)
        showReturnOffer(*offer);
}

// Runs in a fixed order: prepare, execute, reload, offer payment, offer a return. Each step is
// awaited, so the payment question and the return notice do not appear together.
QCoro::Task<> AgendaAppointmentActions::completeAppointment(QJsonObject appointment)
{
    if (!m_seams.executeAppointment) {
        co_await markCompleted(appointment);
        co_return;
    }
    QPointer<AgendaAppointmentActions> self(this);
    auto prepare = prepareCare(appointment);
    const std::optional<QJsonObject> ready = co_await std::move(prepare);
    if (!ready)
        co_return;
    // From here on the record includes the activity just defined, which the execution dialog and
    // the payment question need to see.
    appointment = *ready;
    auto execute = m_seams.executeAppointment(m_page.host, appointment);
    const bool executed = co_await std::move(execute);
    if (!self)
        co_return;
    // Left without a confirmed execution, the dialog may still have changed the day (an answer lost, services
    // it added kept): the page shows what the service holds either way.
    co_await reload();
    if (!executed || !self)
        co_return;
    co_await offerReceiveNow(appointment);
    if (self)
        co_await offerUnbookedReturn(appointment);
}

// Asks whether to take the payment now, and only when there is an open entry for this appointment.
// A missing patient, payment seam or entry ends it without a word.
QCoro::Task<> AgendaAppointmentActions::offerReceiveNow(QJsonObject appointment)
{
    const std::optional<QString> id = appointmentId(appointment);
    const std::optional<QString> patientId = appointmentPatientId(appointment);
    if (!id || !patientId || !m_seams.registerPayment)
        co_return;
    QPointer<AgendaAppointmentActions> self(this);
    std::optional<QJsonObject> entry;
    try {
        // Entries are fetched for the patient as a whole and then narrowed to the one belonging to
        // this appointment.
        auto load = readProvider(financialApiProvider).getFinancialEntries({ .patientId = *patientId });
        const JsonList entries = co_await std::move(load);
        entry = receivableForAppointment(entries, *id);
    } catch (...) {
        // No question when the entries cannot be read.
    }
    if (!entry || !self || !m_page.isAlive())
        co_return;
    // The amount asked for is what remains to be paid, so an entry of 20000 cents with 5000
    // already paid asks for the other 15000.
    const QString amount = formatCents(remainingCentsOf(*entry));
    const QString patientName = readText(appointment, u"patient_name").trimmed();
    // The name is trimmed first, so one made only of spaces also gets the generic wording.
    const QString name = patientName.isEmpty() ? QStringLiteral("o paciente") : patientName;
    auto question = confirmAction(m_page.host,
        { QStringLiteral("Atendimento executado"),
            QStringLiteral("Receber ") + amount + QStringLiteral(" de ") + name + QStringLiteral(" agora?"),
            QStringLiteral("Receber agora"), QStringLiteral("Depois") });
    const bool yes = co_await std::move(question);
    if (!yes || !self || !m_page.isAlive())
        co_return;
    auto pay = m_seams.registerPayment(m_page.host, *entry);
    const bool paid = co_await std::move(pay);
    // Reloads only after a registered payment; closing the payment form leaves the page as it was.
    if (paid && self)
        co_await reload();
}

void AgendaAppointmentActions::showReturnOffer(const NextSessionOffer& offer)
{
    if (!m_page.isAlive())
        return;
    // Eight seconds on screen, to leave time to press the button.
    AppNoticeOptions options { .duration = std::chrono::seconds(8) };
    if (m_seams.openCreate) {
        options.actionLabel = QStringLiteral("Agendar retorno");
        // Both captures are copies. The press comes after this method has returned, when `offer`,
        // a reference parameter, may no longer exist, and copying the function avoids reaching
        // back into this object. Without the booking seam the notice appears with no button.
        options.onAction = [open = m_seams.openCreate, offer] {
            open(QJsonObject { { "id", offer.patientId }, { "full_name", offer.patientName } }, offer.professionalName);
        };
    }
    AppNotice::show(m_page.host, QStringLiteral("Nenhum retorno marcado para ") + offer.patientName,
        AppNoticeType::success, options);
}

} // namespace oravela

#include "moc_agenda_appointment_actions.cpp"
