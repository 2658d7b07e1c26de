#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_reference_data.h"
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

class AgendaScreen;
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

// What the creation flow reads from its page and asks of it.
struct AgendaCreationContext
{
    std::function<AgendaReferenceData()> reference {};
    // Every appointment of the period, filters aside: the rooms they name are offered too.
    std::function<JsonList()> appointments {};
    std::function<int()> slotMinutes {};
    std::function<QDate()> shownDate {};
    std::function<std::optional<QString>()> professionalFilter {};
    std::function<std::optional<QString>()> roomFilter {};
    std::function<void()> reload {};
    std::function<QCoro::Task<>(
        std::optional<QString> professional, std::optional<QString> room, QString time, QDate day)>
        openBlock {};
    std::function<void(QString appointmentId)> sendConfirmation {};
};

// The context of the agenda page `screen`.
AgendaCreationContext agendaCreationContextOf(AgendaScreen* screen);

// "Criado" / "atualizado", and whether the booking went into a treatment plan.
QString appointmentSavedNotice(const QJsonObject& payload, bool created);
// Only a plain scheduled booking, not one proposed to the patient, gets the confirmation offer.
bool offerConfirmationAfterCreate(const QJsonObject& payload, const std::optional<QString>& id);

// New appointments from the agenda: the form with the agenda's catalogues, the appointments it describes
// sent one by one, then the agenda reloaded and the outcome told.
class AgendaCreationFlow final : public QObject
{
    Q_OBJECT

public:
    AgendaCreationFlow(QWidget* page, AgendaCreationContext context, AgendaRouteValues route);

    QCoro::Task<> open(AgendaCreationRequest request);
    // A free slot offers a new appointment or a block there; an empty name stands for the page's filter.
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
    std::shared_ptr<AgendaCreationBooking> newBooking(std::optional<QString> requestId) const;
    void showCreatedNotice(const AgendaCreationBooking& booking, const QJsonObject& formPayload);

    QPointer<QWidget> m_page;
    AgendaCreationContext m_context;
    AgendaRouteValues m_route;
    int m_running = 0;
    std::shared_ptr<AgendaCreationBooking> m_booking;
};

} // namespace oravela
