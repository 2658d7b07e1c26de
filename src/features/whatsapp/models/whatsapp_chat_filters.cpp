#include "features/whatsapp/models/whatsapp_chat_filters.h"

#include "features/whatsapp/models/whatsapp_chat_rules.h"

#include <algorithm>
#include <iterator>

namespace oravela {

namespace {

std::optional<QJsonObject> whatsAppTeamNamed(const JsonList& teams, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& team : teams) {
        if (jsonIdAsString(team.value(u"id")) == id)
            return team;
    }
    return std::nullopt;
}

// Read for every row of a long list: a Latin-1 key and no copy of the whole value.
bool whatsAppIsClosed(const QJsonObject& conversation)
{
    const auto status = conversation.constFind(QLatin1StringView("status"));
    return status != conversation.constEnd() && status->toString() == QLatin1StringView("closed");
}

} // namespace

const QList<WhatsAppFilterChoice>& whatsAppContactChoices()
{
    static const QList<WhatsAppFilterChoice> choices { { std::nullopt, QStringLiteral("Todos os contatos") },
        { QStringLiteral("patients"), QStringLiteral("Pacientes ativos") },
        { QStringLiteral("leads"), QStringLiteral("Leads") },
        { QStringLiteral("unlinked"), QStringLiteral("Sem vínculo") } };
    return choices;
}

const QList<WhatsAppFilterChoice>& whatsAppOwnerChoices()
{
    static const QList<WhatsAppFilterChoice> choices { { std::nullopt, QStringLiteral("Qualquer responsável") },
        { QStringLiteral("mine"), QStringLiteral("Minhas conversas") },
        { QStringLiteral("none"), QStringLiteral("Sem dono (novas)") } };
    return choices;
}

bool whatsAppChipSelected(const WhatsAppChatFilters& filters, WhatsAppListChip chip)
{
    const bool neither = !filters.archivedOnly && !filters.unreadOnly;
    switch (chip) {
    case WhatsAppListChip::all:
        return neither && !filters.status;
    case WhatsAppListChip::mine:
        return filters.owner == u"mine";
    case WhatsAppListChip::unread:
        return filters.unreadOnly;
    case WhatsAppListChip::open:
        return neither && filters.status == u"open";
    case WhatsAppListChip::closed:
        return neither && filters.status == u"closed";
    case WhatsAppListChip::archived:
        return filters.archivedOnly;
    }
    return false;
}

WhatsAppChatFilters whatsAppChipTapped(WhatsAppChatFilters filters, WhatsAppListChip chip)
{
    switch (chip) {
    case WhatsAppListChip::mine:
        filters.owner = filters.owner == u"mine" ? std::nullopt : std::optional<QString>(QStringLiteral("mine"));
        return filters;
    case WhatsAppListChip::all:
        filters.status.reset();
        filters.archivedOnly = false;
        filters.unreadOnly = false;
        return filters;
    case WhatsAppListChip::unread:
        filters.status.reset();
        filters.archivedOnly = false;
        filters.unreadOnly = true;
        return filters;
    case WhatsAppListChip::archived:
        filters.status.reset();
        filters.archivedOnly = true;
        filters.unreadOnly = false;
        return filters;
    case WhatsAppListChip::open:
    case WhatsAppListChip::closed:
        filters.status = chip == WhatsAppListChip::open ? QStringLiteral("open") : QStringLiteral("closed");
        filters.archivedOnly = false;
        filters.unreadOnly = false;
        return filters;
    }
    return filters;
}

bool whatsAppHasActiveFilters(const WhatsAppChatFilters& filters) { return whatsAppClearedFilters(filters) != filters; }

WhatsAppChatFilters whatsAppClearedFilters(const WhatsAppChatFilters& filters)
{
    WhatsAppChatFilters cleared;
    cleared.team = filters.team;
    return cleared;
}

ConversationFilter whatsAppConversationFilter(
    const WhatsAppChatFilters& filters, qint64 limit, const std::optional<qint64>& myUserId)
{
    ConversationFilter filter;
    const QString search = filters.search.trimmed();
    if (!search.isEmpty())
        filter.q = search;
    filter.archived = filters.archivedOnly;
    if (!filters.archivedOnly)
        filter.status = filters.status;
    filter.instanceId = filters.instance;
    filter.unread = filters.unreadOnly && !filters.archivedOnly;
    filter.contact = filters.contact;
    if (filters.owner == u"mine" && myUserId)
        filter.assignedTo = QString::number(*myUserId);
    filter.unassigned = filters.owner == u"none";
    filter.limit = limit;
    return filter;
}

JsonList whatsAppVisibleConversations(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams)
{
    const bool hideClosed = !filters.status && !filters.archivedOnly && !filters.unreadOnly;
    if (!filters.team && !hideClosed)
        return conversations;
    const auto shown = [&](const QJsonObject& conversation) {
        return !(filters.team && whatsAppTeamOf(conversation, teams) != filters.team)
            && !(hideClosed && whatsAppIsClosed(conversation));
    };
    // Usually nothing is left out: the list itself is answered then, so an unchanged list compares at once.
    const auto firstHidden = std::find_if_not(conversations.cbegin(), conversations.cend(), shown);
    if (firstHidden == conversations.cend())
        return conversations;
    JsonList visible(conversations.cbegin(), firstHidden);
    std::copy_if(firstHidden, conversations.cend(), std::back_inserter(visible), shown);
    return visible;
}

QString whatsAppContactChipLabel(const WhatsAppChatFilters& filters, const JsonList& teams)
{
    QString contact = whatsAppContactChoices().first().label;
    for (const WhatsAppFilterChoice& choice : whatsAppContactChoices()) {
        if (choice.key == filters.contact)
            contact = choice.label;
    }
    const std::optional<QJsonObject> team = whatsAppTeamNamed(teams, filters.team);
    if (!team)
        return contact;
    const QString name = team->value(u"name").toString();
    return filters.contact ? name + QStringLiteral(" · ") + contact : name;
}

bool whatsAppContactChipSelected(const WhatsAppChatFilters& filters, const JsonList& teams)
{
    return filters.contact || whatsAppTeamNamed(teams, filters.team) || filters.owner == u"none";
}

} // namespace oravela
