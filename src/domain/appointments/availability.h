#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The two ways the service answers about a slot: the agenda's free/busy check (GET, by names) and the
// booking validation (POST, by ids, with warnings).
enum class AvailabilityTransport { agendaCheck, bookingValidation };

// One slot as asked about. Each transport sends the fields it knows: names for the agenda check, ids for
// the booking validation.
struct AvailabilityQuery
{
    QDateTime start {};
    QDateTime end {};
    std::optional<QString> professionalName {};
    std::optional<qint64> professionalUserId {};
    std::optional<QString> room {};
    std::optional<QString> roomId {};
    std::optional<QString> ignoreAppointmentId {};
    // Not sent: an answer counts only while the form still books this patient.
    QString patientId {};
    // Not sent: the team whose display names a conflict's professional is told by.
    JsonList members {};

    bool operator==(const AvailabilityQuery&) const = default;
    // The booking validation needs a professional or a registered room to check against.
    bool hasValidationTarget() const { return professionalUserId || roomId; }
};

// The slot of a booking payload: its "starts_at", "ends_at", "professional_name" and "room".
AvailabilityQuery availabilityQueryOfPayload(
    const QJsonObject& payload, std::optional<QString> ignoreAppointmentId = std::nullopt);

enum class AvailabilityKind { free, issues, unchecked };

// Why a slot could not be checked.
enum class UncheckedReason { network, serverError, refused, badAnswer, missingAvailable, incompleteSlot };

// What is known about a slot. Only `free` lets a booking go without a question: a check that failed or
// came back unreadable is `unchecked`, never free.
struct AvailabilityVerdict
{
    AvailabilityKind kind = AvailabilityKind::unchecked;
    AvailabilityTransport transport = AvailabilityTransport::bookingValidation;
    // The service's records of what takes the slot: appointments first, then blocks.
    JsonList conflicts {};
    // One text per conflict, in the same order.
    QStringList lines {};
    // The service's warnings, blanks left out.
    QStringList warnings {};
    // A warning is about the professional's working hours ("professional_…"): the form offers to set them.
    bool professionalHours = false;
    UncheckedReason reason = UncheckedReason::badAnswer;
    // Why it could not be checked, for the user.
    QString reasonText {};

    bool isFree() const { return kind == AvailabilityKind::free; }
    bool isUnchecked() const { return kind == AvailabilityKind::unchecked; }
    bool hasConflicts() const { return kind == AvailabilityKind::issues && !conflicts.isEmpty(); }
    // The conflict lines, then the warnings: what the user books over.
    QStringList messages() const { return lines + warnings; }
};

AvailabilityVerdict freeVerdict(AvailabilityTransport transport);
AvailabilityVerdict uncheckedVerdict(AvailabilityTransport transport, UncheckedReason reason, QString reasonText);

// Asks the service about `query`; never throws: a failure is an unchecked verdict with its reason.
QCoro::Task<AvailabilityVerdict> checkAvailability(AvailabilityQuery query, AvailabilityTransport transport);

} // namespace oravela
