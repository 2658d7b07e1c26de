/*
 * Reduces a slot check to one status for the form and words the banner title for its verdict.
 */
#include "features/appointment_form/models/availability_state.h"

namespace oravela {

AvailabilityStatus AvailabilityState::status() const
{
    // A running check wins over a verdict still held, so an older answer is not shown while a new
    // one is awaited.
    if (checking)
        return AvailabilityStatus::checking;
    if (!verdict)
        return AvailabilityStatus::notChecked;
    switch (verdict->kind) {
    case AvailabilityKind::free:
        return AvailabilityStatus::free;
    case AvailabilityKind::issues:
        return AvailabilityStatus::issues;
    case AvailabilityKind::unchecked:
        break;
    }
    return AvailabilityStatus::failed;
}

QString availabilityBannerTitle(const AvailabilityVerdict& verdict)
{
    const QStringList messages = verdict.messages();
    // With conflicts and three messages the title reads "Este horário já está ocupado · <first
    // message> (+2)".
    QString title = verdict.conflicts.isEmpty() ? QStringLiteral("Atenção neste horário")
                                                : QStringLiteral("Este horário já está ocupado");
    if (!messages.isEmpty())
        title += QStringLiteral(" \u00b7 ") + messages.first();
    if (messages.size() > 1)
        title += QStringLiteral(" (+%1)").arg(messages.size() - 1);
    return title;
}

} // namespace oravela
