#pragma once

#include "core/api/retried_write.h"
#include "features/agenda/actions/appointment_action_rules.h"
#include "features/agenda/models/appointment_row_actions.h"
#include "features/agenda/screens/agenda_page_context.h"
#include "features/appointment_detail/appointment_detail_dialog.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

namespace oravela {

// Flows other parts of the agenda provide; an action whose flow is missing is not offered.
struct AgendaActionSeams
{
    // Creates the activity added to a visit while it was edited (the payload's `additional_appointments`).
    std::function<QCoro::Task<>(QJsonObject)> createAdditional {};
    std::function<QCoro::Task<>(QWidget*, QJsonObject)> callOnPanel {};
    std::function<QCoro::Task<>(QJsonObject)> addToWaitlist {};
    // Offers a cancelled appointment's time to someone waiting.
    std::function<QCoro::Task<>(QJsonObject)> offerFreedSlot {};
    // Opens the booking form for a patient ({`id`, `full_name`}) with a professional chosen.
    std::function<void(QJsonObject, QString)> openCreate {};
    // The execution dialog of an appointment; true once an execution was saved.
    std::function<QCoro::Task<bool>(QWidget*, QJsonObject)> executeAppointment {};
    // Registers a payment of a financial entry; true once one was registered.
    std::function<QCoro::Task<bool>(QWidget*, QJsonObject)> registerPayment {};
    // The quick task form, opened with a title.
    std::function<void(QString)> createTask {};
};

// Runs what the user asks of one appointment on the agenda: edit, delete, cancel, the status moves and
// the contact and document actions, each ending in a reload of the page and a notice.
class AgendaAppointmentActions final : public QObject
{
    Q_OBJECT

public:
    AgendaAppointmentActions(AgendaPageContext page, QObject* parent);

    void setSeams(AgendaActionSeams seams) { m_seams = std::move(seams); }

    bool opensRecord(const QJsonObject& appointment) const;

    // The detail of a tapped appointment; the action chosen there is run here.
    QCoro::Task<> openDetail(QJsonObject appointment);
    // The same for an appointment known by its id (a link to the agenda names one).
    QCoro::Task<> openDetailById(QString appointmentId);
    QCoro::Task<> runDetailAction(AppointmentDetailAction action, QJsonObject appointment);
    // A chip shows the picked status at once; it goes back unless a reload brought the new list.
    QCoro::Task<> changeStatusFromChip(QJsonObject appointment, QString status);

    QCoro::Task<> openEditDialog(QJsonObject appointment);
    QCoro::Task<> confirmDelete(QJsonObject appointment);
    QCoro::Task<> confirmCancel(QJsonObject appointment);
    QCoro::Task<> runSimpleTransition(SimpleStatusTransition transition, QJsonObject appointment);
    QCoro::Task<> startCare(QJsonObject appointment, bool navigateToRecord = true);
    QCoro::Task<> markCompleted(QJsonObject appointment);
    // The full execution; without the execution flow it is the quick completion.
    QCoro::Task<> completeAppointment(QJsonObject appointment);
    QCoro::Task<> offerReceiveNow(QJsonObject appointment);
    QCoro::Task<> offerUnbookedReturn(QJsonObject appointment);
    // After a completion: offers to book the return when nothing is booked, else says `text`.
    QCoro::Task<> notifyCompletion(QJsonObject appointment, QString text);
    void showReturnOffer(const NextSessionOffer& offer);
    // True when the caller may go on: no pending category, or the user just defined the activity (the
    // record then holds what the service answered).
    QCoro::Task<bool> defineActivityIfPending(QJsonObject& appointment);
    // Before the care: the video room opens (for a video visit) and a pending activity is defined. The
    // appointment as it now stands, or nothing when the care does not go on.
    QCoro::Task<std::optional<QJsonObject>> prepareCare(QJsonObject appointment);

    QCoro::Task<> sendConfirmationMessage(QJsonObject appointment);
    QCoro::Task<> sendTelemedicineLink(QJsonObject appointment);
    QCoro::Task<> openTelemedicine(QJsonObject appointment);
    QCoro::Task<> openWhatsAppChat(QJsonObject appointment);
    void openMedicalRecord(const QJsonObject& appointment);
    // A consent term before the care; the execution guide once it is done.
    QCoro::Task<> requestSignature(QJsonObject appointment);
    QCoro::Task<> printWristband(QJsonObject appointment);
    // The buttons of a day-grid row.
    void runRowAction(AppointmentRowActionKind kind, const QJsonObject& appointment);

private:
    AppointmentDetailOptions detailOptions(const QJsonObject& appointment) const;
    QCoro::Task<std::optional<NextSessionOffer>> loadReturnOffer(QJsonObject appointment);
    QCoro::Task<> requestExecutionSignature(QJsonObject appointment);
    void notify(const QString& text) const;
    void navigate(const QString& path) const;
    QCoro::Task<> reload();
    // Waits for `write`, then reloads the page and says `done` (unless empty); a failure says `failurePrefix`
    // and its reason. Answers whether the write was stored.
    QCoro::Task<bool> writeAndReload(QCoro::Task<> write, QString done, QString failurePrefix);
    // Has the service send a message of appointment `id` by WhatsApp (reloading the page after it when
    // `reloads`) and says how it went: the service's words, `sent`, or `failed`.
    using WhatsAppSender = QCoro::Task<RefusableReply> (*)(QString id);
    QCoro::Task<> tellWhatsAppSend(
        std::optional<QString> id, WhatsAppSender sender, bool reloads, QString sent, QString failed);

    AgendaPageContext m_page;
    AgendaActionSeams m_seams;
    // A WhatsApp message (the appointment, which message) sent again after a lost answer keeps its key.
    RetriedWrite<std::pair<QString, QString>> m_whatsAppSends;
    // The messages on their way: a second press (a double click) waits for the first answer.
    QSet<std::pair<QString, QString>> m_whatsAppSending;
    // The appointments whose status change is on its way: another press on one of them (a second click, the
    // chip picked again) sends nothing until the answer.
    std::shared_ptr<QSet<QString>> m_statusWriting = std::make_shared<QSet<QString>>();
};

// Opens the video room of an appointment in the system browser; false when it has none fit to open.
bool openTelemedicineRoom(const QJsonObject& appointment);

} // namespace oravela
