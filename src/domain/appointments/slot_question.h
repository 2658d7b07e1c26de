#pragma once

#include "domain/appointments/availability.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// The yes/no question put before booking a slot that is not known to be free, without its widget: the
// caller shows it with the kit's confirmation dialog.
struct SlotQuestion
{
    QString title {};
    QString message {};
    QString confirmLabel {};
    QString cancelLabel {};
    // Under the message: a hint in the warning colour, then a note in a muted colour; empty when none.
    QString hint {};
    QString note {};
    // A question about warnings the service found: a warning mark by its title, on a wider dialog.
    bool warns = false;
    // The agenda's own check marks its title with a busy calendar and sets its closing line apart.
    QString titleIcon {};
    int width = 420;
};

// None for a free slot; a slot with issues, or one that could not be checked, is asked about.
std::optional<SlotQuestion> slotQuestion(const AvailabilityVerdict& verdict);

// The payload as booked once the user accepted `verdict`: over issues it carries what was seen and the
// override; an unchecked slot adds nothing, since nothing was seen to override.
QJsonObject withAcceptedVerdict(QJsonObject payload, const AvailabilityVerdict& verdict);
// The payload marked as booked over `lines`.
QJsonObject withConfirmedConflicts(QJsonObject payload, const QStringList& lines);

// Puts a question to the user; true only for its confirm button.
using SlotAsker = std::function<QCoro::Task<bool>(SlotQuestion question)>;

// The agenda's check of a payload's slot right before it is saved (it may have been taken since the form
// checked it), with the question asked through `ask` when it is not free. Answers the payload to send, or
// nothing when the user went back. A payload that already carries confirmed warnings was asked about in
// the form and is not checked again.
QCoro::Task<std::optional<QJsonObject>> confirmSlotBeforeSave(
    QJsonObject payload, std::optional<QString> ignoreAppointmentId, SlotAsker ask);

} // namespace oravela
