/*
 * Keeps the rules of the conversation list's filters: how chips change them, what they ask of the
 * service and which loaded rows remain. The team filter, and the hiding of closed conversations
 * when no status, archive or unread filter is set, are applied here to the loaded list. Rows are
 * judged in one of two ways: from the records, on several threads, or from bytes that
 * whatsAppRowReading packed earlier. The second way falls back to the first when the bytes cannot
 * answer, so both must apply the same conditions.
 */
#include "features/whatsapp/models/whatsapp_chat_filters.h"

#include "core/async/runs_on_threads.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/models/whatsapp_team_slots.h"

#include <algorithm>
#include <array>
#include <vector>

namespace oravela {

namespace {

// Finds the first team with that id. A team whose id cannot be read yields none, which never
// equals the id sought, as that one is known to be set by then.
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
    // A record without a status is not closed, so it stays in the list.
    return status != conversation.constEnd() && status->toString() == QLatin1StringView("closed");
}

} // namespace

const QList<WhatsAppFilterChoice>& whatsAppContactChoices()
{
    // The keyless choice must stay first: whatsAppContactChipLabel takes first() as its label when
    // no key matches.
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

// The owner chip is judged apart from the rest, so "mine" can be lit beside another. Archived and
// unread outrank the status: with status "open" and unreadOnly both set, unread is lit and open is
// not.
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

// "Mine" toggles the owner and touches nothing else. The other chips set status, archivedOnly and
// unreadOnly together, so that one replaces another; tapping a lit one again changes nothing.
// Search, contact, instance and team survive any tap.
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

// Compares whole structs, so a field added to the filters counts as active by itself unless
// whatsAppClearedFilters keeps it. With just a team set, the cleared copy equals the original and
// the answer is false.
bool whatsAppHasActiveFilters(const WhatsAppChatFilters& filters) { return whatsAppClearedFilters(filters) != filters; }

WhatsAppChatFilters whatsAppClearedFilters(const WhatsAppChatFilters& filters)
{
    WhatsAppChatFilters cleared;
    cleared.team = filters.team;
    return cleared;
}

// Archived outranks status and unread, which are left out of the request beside it: archivedOnly
// with status "open" asks for archived conversations of either status. "Mine" becomes the user's
// id in decimal, so it needs myUserId to be known; "none" becomes the unassigned flag instead.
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

namespace {

// The rows' pass: up to eight threads, three runs each, none under a thousand records.
constexpr qsizetype whatsAppSmallestRun = 1000;
constexpr qsizetype whatsAppRowThreads = 8;
constexpr qsizetype whatsAppRunsPerThread = 3;

// What one pass over the records found: which are shown and, when asked, which have chips.
struct WhatsAppRowReading
{
    // One place per conversation, or empty when no filter applies. Callers must therefore look at
    // allKept before they index it.
    std::vector<char> kept;
    // Empty unless the pass was asked for chips.
    std::vector<char> chips;
    bool allKept = true;
};

WhatsAppRowReading whatsAppReadRows(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams, bool withChips)
{
    // Closed conversations are hidden just in the plain list; asking for a status, the archive or
    // the unread ones brings them back. whatsAppKeptByReading repeats this condition and must
    // change with it.
    const bool hideClosed = !filters.status && !filters.archivedOnly && !filters.unreadOnly;
    const bool filtered = filters.team || hideClosed;
    const auto shown = [&](const QJsonObject& conversation) {
        // A conversation without a team of its own counts as the default team's. If there is no
        // default either, its team is none and a team filter hides it.
        return !(filters.team && whatsAppTeamOf(conversation, teams) != filters.team)
            && !(hideClosed && whatsAppIsClosed(conversation));
    };
    WhatsAppRowReading reading;
    const auto count = std::size_t(conversations.size());
    // Sized before the threads start: the runs then write to existing places, and no growth can
    // move the storage under them.
    reading.kept.assign(filtered ? count : 0, 1);
    reading.chips.assign(withChips ? count : 0, 0);
    if (!filtered && !withChips)
        return reading;
    // A lookup or two for each of thousands of records: read on several threads, each run into its own places
    // (bytes, not the bits of a vector<bool>, which neighbouring runs would share). The page's thread takes
    // runs too, on the way to the first frame: short runs taken in turn, so that a thread started late holds
    // it back only for the one it took.
    readInTurns(
        conversations.size(),
        [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to; ++at) {
                const QJsonObject& conversation = conversations.at(at);
                if (filtered)
                    reading.kept[std::size_t(at)] = shown(conversation) ? 1 : 0;
                if (withChips)
                    reading.chips[std::size_t(at)] = whatsAppHasContactChips(conversation) ? 1 : 0;
            }
            // The run's returned value goes unused; its findings are what it wrote into the two
            // vectors.
            return char(1);
        },
        whatsAppSmallestRun, whatsAppRowThreads, whatsAppRunsPerThread);
    // With chips alone asked for, kept is empty and all_of answers true, which is right as nothing
    // was filtered.
    reading.allKept = std::all_of(reading.kept.cbegin(), reading.kept.cend(), [](char keep) { return keep != 0; });
    return reading;
}

} // namespace

JsonList whatsAppVisibleConversations(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams)
{
    const WhatsAppRowReading reading = whatsAppReadRows(conversations, filters, teams, false);
    // Usually nothing is left out: the list itself is answered then, so an unchanged list compares at once.
    if (reading.allKept)
        return conversations;
    JsonList visible;
    for (qsizetype at = 0; at < conversations.size(); ++at) {
        if (reading.kept[std::size_t(at)] != 0)
            visible.append(conversations.at(at));
    }
    return visible;
}

WhatsAppVisibleRows whatsAppVisibleRows(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams)
{
    WhatsAppRowReading reading = whatsAppReadRows(conversations, filters, teams, true);
    if (reading.allKept)
        return { conversations, std::move(reading.chips) };
    WhatsAppVisibleRows visible;
    for (qsizetype at = 0; at < conversations.size(); ++at) {
        if (reading.kept[std::size_t(at)] == 0)
            continue;
        // Both lists grow in the same step, so chips[i] keeps describing conversations[i] after
        // rows are left out.
        visible.conversations.append(conversations.at(at));
        visible.chips.push_back(reading.chips[std::size_t(at)]);
    }
    return visible;
}

namespace {

// Layout of a reading: bit 0 for the chips, bit 1 for closed, bits 2 to 7 for the team's slot.
// Slot 5, closed and with chips, gives 1 + 2 + (5 << 2) = 23.
constexpr int whatsAppReadChips = 1;
constexpr int whatsAppReadClosed = 2;
constexpr int whatsAppReadTeamShift = 2;

// The slot has six bits, so it must lie between 0 and 63; a larger one would lose its top bits in
// the byte.
char whatsAppReadingWithTeam(const QJsonObject& conversation, int teamSlot)
{
    return char((whatsAppHasContactChips(conversation) ? whatsAppReadChips : 0)
        | (whatsAppIsClosed(conversation) ? whatsAppReadClosed : 0) | (teamSlot << whatsAppReadTeamShift));
}

// char may be signed: slot 40 is stored as 160, which would read as -96 and shift to -24 without
// the cast.
int whatsAppTeamSlotOf(char reading) { return int(static_cast<unsigned char>(reading)) >> whatsAppReadTeamShift; }

// Whether a row of each possible reading is shown, or none when some row's team must be read from its record.
std::optional<std::array<bool, 256>> whatsAppKeptByReading(const WhatsAppChatFilters& filters, const JsonList& teams,
    const std::vector<char>& readings, const WhatsAppTeamSlots* teamSlots)
{
    // An unknown slot matters just when a team is filtered by; otherwise the other two bits
    // suffice.
    if (filters.team && std::any_of(readings.cbegin(), readings.cend(), [](char reading) {
            return whatsAppTeamSlotOf(reading) == WhatsAppTeamSlots::unknownSlot;
        }))
        return std::nullopt;
    std::array<bool, WhatsAppTeamSlots::unknownSlot + 1> teamKept {};
    // Without a team filter each slot passes, the unknown one included.
    teamKept.fill(true);
    if (filters.team) {
        // Slot 0 stands for a conversation with no team of its own, which belongs to the default
        // team as in whatsAppTeamOf. The default is looked up now, so a changed team list needs no
        // new readings.
        teamKept[0] = whatsAppDefaultTeam(teams) == filters.team;
        // Without the slots that numbered the teams, a numbered slot cannot be matched and its
        // rows are hidden.
        for (int slot = 1; slot <= WhatsAppTeamSlots::lastSlot; ++slot)
            teamKept[std::size_t(slot)] = teamSlots && teamSlots->teamAt(slot) == filters.team;
    }
    const bool hideClosed = !filters.status && !filters.archivedOnly && !filters.unreadOnly;
    std::array<bool, 256> kept {};
    // Answers for all 256 bytes beforehand, leaving one table lookup per row. For 23 the closed
    // bit is set, so it is hidden in the plain list whatever slot 5 says. The highest index into
    // teamKept is 255 >> 2 = 63.
    for (int reading = 0; reading < int(kept.size()); ++reading) {
        const bool closed = (reading & whatsAppReadClosed) != 0;
        kept[std::size_t(reading)] = !(hideClosed && closed) && teamKept[std::size_t(reading >> whatsAppReadTeamShift)];
    }
    return kept;
}

} // namespace

char whatsAppRowReading(const QJsonObject& conversation)
{
    return whatsAppReadingWithTeam(conversation, WhatsAppTeamSlots::unknownSlot);
}

char whatsAppRowReading(const QJsonObject& conversation, WhatsAppTeamSlots& teams)
{
    // Records the conversation's own team, not the default it may fall back on, because the
    // default depends on a team list that is not at hand here.
    return whatsAppReadingWithTeam(conversation, teams.slotOf(whatsAppOwnTeamOf(conversation)));
}

WhatsAppVisibleRows whatsAppVisibleRows(const JsonList& conversations, const WhatsAppChatFilters& filters,
    const JsonList& teams, const std::vector<char>& readings, const WhatsAppTeamSlots* teamSlots)
{
    // Readings are matched to conversations by position, so a differing count makes them useless
    // and the records are read instead.
    const std::optional<std::array<bool, 256>> keptByReading = readings.size() == std::size_t(conversations.size())
        ? whatsAppKeptByReading(filters, teams, readings, teamSlots)
        : std::nullopt;
    if (!keptByReading)
        return whatsAppVisibleRows(conversations, filters, teams);
    const auto kept
        = [&keptByReading](char reading) { return (*keptByReading)[std::size_t(static_cast<unsigned char>(reading))]; };
    std::vector<char> chips(readings.size());
    std::transform(readings.cbegin(), readings.cend(), chips.begin(),
        [](char reading) { return char((reading & whatsAppReadChips) != 0 ? 1 : 0); });
    // When nothing is hidden the given list itself is handed back, as in the pass over the
    // records.
    if (std::all_of(readings.cbegin(), readings.cend(), kept))
        return { conversations, std::move(chips) };
    WhatsAppVisibleRows visible;
    for (qsizetype at = 0; at < conversations.size(); ++at) {
        if (!kept(readings[std::size_t(at)]))
            continue;
        visible.conversations.append(conversations.at(at));
        visible.chips.push_back(chips[std::size_t(at)]);
    }
    return visible;
}

// Team "Vendas" with contact "leads" gives "Vendas · Leads", and the team alone gives "Vendas". A
// team id not found in the list is ignored, leaving the contact's label.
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

// Follows the label in ignoring an unknown team. Owner "none" lights this chip, while "mine" does
// not, having a chip of its own.
bool whatsAppContactChipSelected(const WhatsAppChatFilters& filters, const JsonList& teams)
{
    return filters.contact || whatsAppTeamNamed(teams, filters.team) || filters.owner == u"none";
}

} // namespace oravela
