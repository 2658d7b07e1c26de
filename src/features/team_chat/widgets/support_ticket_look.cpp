/*
 * Turns raw ticket fields into what the ticket views show: a status into a label and tone, a time
 * or number into text. The functions keep no state, and values that cannot be read give a fallback
 * or an empty text, so callers need no checks of their own.
 */
#include "features/team_chat/widgets/support_ticket_look.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/widgets/data/status_badge.h"

namespace oravela {

TicketStatusLook ticketStatusLook(const QString& status)
{
    if (status == u"in_progress")
        return { QStringLiteral("Em andamento"), BadgeTone::info };
    if (status == u"waiting_customer")
        return { QStringLiteral("Aguardando você"), BadgeTone::gold };
    if (status == u"waiting_third_party")
        return { QStringLiteral("Aguardando terceiros"), BadgeTone::gold };
    if (status == u"resolved")
        return { QStringLiteral("Resolvido"), BadgeTone::success };
    if (status == u"closed")
        return { QStringLiteral("Encerrado"), BadgeTone::neutral };
    if (status == u"reopened")
        return { QStringLiteral("Reaberto"), BadgeTone::info };
    // Reached by "open", an empty text and unknown values alike, so a new status needs its own
    // branch above to be told apart.
    return { QStringLiteral("Aberto"), BadgeTone::info };
}

StatusBadge* ticketStatusBadge(const QString& status, QWidget* parent)
{
    const TicketStatusLook look = ticketStatusLook(status);
    // The badge belongs to the given parent, which deletes it.
    auto* badge = new StatusBadge(look.text, look.tone, {}, parent);
    badge->setObjectName(QStringLiteral("ticketStatusBadge"));
    return badge;
}

QString formatTicketDate(const QJsonValue& value, const ClinicClock& clock)
{
    const auto time = serviceClinicTime(value, clock);
    return time ? time->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString ticketNumberText(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

} // namespace oravela
