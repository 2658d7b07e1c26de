#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_form_inputs.h"
#include "features/agenda/screens/agenda_page_context.h"
#include "features/agenda/screens/agenda_route_values.h"

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace oravela {

struct AgendaCreationBooking;

// What the caller already knows about the appointment to create; the form asks for the rest.
struct AgendaCreationRequest
{
    std::optional<QDate> date {};
    std::optional<QString> time {};
    std::optional<QString> professionalName {};
    std::optional<QString> room {};
    std::optional<QJsonObject> patient {};
    std::optional<QString> planId {};
    std::optional<QString> planItemId {};
    std::optional<QString> appointmentRequestId {};
};

// What the creation flow asks of the page's other flows.
struct AgendaCreationSeams
{
    // The block dialog on a free slot.
    std::function<QCoro::Task<>(
        std::optional<QString> professional, std::optional<QString> room, QString time, QDate day)>
        openBlock {};
    // The confirmation message of a new appointment, sent as the appointment menu sends it.
    std::function<void(QString appointmentId)> sendConfirmation {};
};

// "Criado" / "atualizado", and whether the booking went into a treatment plan.
QString appointmentSavedNotice(const QJsonObject& payload, bool created);
// Only a plain scheduled booking, not one proposed to the patient, gets the confirmation offer.
bool offerConfirmationAfterCreate(const QJsonObject& payload, const std::optional<QString>& id);
// What the form of a new appointment opens with on the page: its catalogues, the rooms the period's appointments
// name (filters aside) and the page's slot length as the default duration.
AppointmentFormInputs agendaNewAppointmentInputs(const AgendaPageState& state);

// New appointments from the agenda: the form with the agenda's catalogues, the appointments it describes
// sent one by one, then the agenda reloaded and the outcome told. Reads the page through its state.
class AgendaCreationFlow final : public QObject
{
    Q_OBJECT

public:
    AgendaCreationFlow(AgendaPageContext page, AgendaRouteValues route, QObject* parent);

    void setSeams(AgendaCreationSeams seams) { m_seams = std::move(seams); }

    // Does nothing while another creation is under way: a double click opens one form.
    QCoro::Task<> open(AgendaCreationRequest request);
    // A free slot offers a new appointment or a block there (once, while no creation is under way); an empty
    // name stands for the page's filter.
    QCoro::Task<> handleEmptySlot(QDate day, QString time, QString professional, QString room);
    // The route's patient or plan opens the form at once; anything else does nothing.
    QCoro::Task<> openFromRoute();
    // Sends a booking made in a form opened elsewhere on the page (the waiting list); sending the same
    // booking again after a failure goes on where the last attempt stopped.
    QCoro::Task<> sendBooking(QJsonObject payload);
    // A creation is under way (a question or the form open, requests running).
    bool isBusy() const { return m_running > 0; }

private:
    // Counts the creation running for as long as its frame lives.
    auto runningGuard();
    QCoro::Task<> openForm(AgendaCreationRequest request);
    std::shared_ptr<AgendaCreationBooking> newBooking(std::optional<QString> requestId) const;
    void showCreatedNotice(const AgendaCreationBooking& booking, const QJsonObject& formPayload);

    AgendaPageContext m_page;
    AgendaCreationSeams m_seams;
    AgendaRouteValues m_route;
    int m_running = 0;
    std::shared_ptr<AgendaCreationBooking> m_booking;
};

} // namespace oravela
