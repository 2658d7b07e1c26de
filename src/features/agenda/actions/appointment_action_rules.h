#pragma once

#include "core/api/appointment/appointment_api.h"
#include "core/json/json_read.h"
#include "domain/appointments/appointment_detail_action.h"
#include "features/execution/execution_followups.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// A move that only sends the new status, then reloads and says so.
struct SimpleStatusTransition
{
    QString status;
    QString successNotice;
    QString errorPrefix;
};

std::optional<SimpleStatusTransition> simpleStatusTransition(AppointmentDetailAction action);

// "open_record" or "execute_service": what finishing this appointment's activity leads to.
QString agendaPostBookingAction(const QJsonObject& appointment, const JsonList& procedures, const JsonList& categories);

QString followUpTaskTitle(const QJsonObject& appointment);
// The professional's address of a video appointment's room.
std::optional<QString> telemedicineRoomUrl(const QJsonObject& appointment);
// The record's `patient_id` when it is a non-empty text (or a number).
std::optional<QString> appointmentPatientId(const QJsonObject& appointment);
std::optional<QString> appointmentId(const QJsonObject& appointment);

QString medicalRecordPath(const QString& patientId);
// The activity's name as the execution guide gives it: "atendimento" when it has none.
QString agendaActivityName(const QJsonObject& appointment);
// The new-signature page with the patient chosen and the consent term's title filled in.
QString consentTermPath(const QString& patientId, const QString& service);

// The text shown after a WhatsApp send, or nothing when the send did not happen: a refusal without the
// service's own words is a failure, never the success text.
std::optional<QString> whatsAppSendNotice(const RefusableReply& reply, const QString& sentText);

struct AppointmentMenuEntry
{
    AppointmentDetailAction action;
    QString label;
};

// What the seams of other flows make available to the menu.
struct AppointmentMenuOptions
{
    bool opensRecord = false;
    bool callOnPanel = false;
    bool waitlist = false;
    bool execute = false;
    bool createTask = false;
};

// The actions offered for an appointment, in their order: the main one first, the destructive ones last.
QList<AppointmentMenuEntry> appointmentMenuEntries(
    const QJsonObject& appointment, const AppointmentMenuOptions& options);

QString appointmentUpdatedNotice(const QJsonObject& payload);

// The cancellation offers to keep the patient on the waiting list.
bool cancelOffersWaitlist(const QJsonObject& appointment);
QString cancelQuestionText(const QJsonObject& appointment);

} // namespace oravela
