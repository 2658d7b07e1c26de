#pragma once

#include "core/api/inbox/conversation_filter.h"
#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace oravela {

class WhatsAppTeamSlots;

// The filters of the WhatsApp page's list. All but the team go to the service; the team is applied to the
// loaded list.
struct WhatsAppChatFilters
{
    QString search;
    std::optional<QString> status; // "open" or "closed"
    std::optional<QString> owner; // "mine" or "none"
    bool archivedOnly = false;
    bool unreadOnly = false;
    std::optional<QString> contact; // "patients", "leads" or "unlinked"
    std::optional<QString> instance;
    std::optional<QString> team;

    bool operator==(const WhatsAppChatFilters&) const = default;
};

// A choice of the contact, owner and team menu; no key for "any".
struct WhatsAppFilterChoice
{
    std::optional<QString> key;
    QString label;
};

const QList<WhatsAppFilterChoice>& whatsAppContactChoices();
const QList<WhatsAppFilterChoice>& whatsAppOwnerChoices();

enum class WhatsAppListChip { all, mine, unread, open, closed, archived };

bool whatsAppChipSelected(const WhatsAppChatFilters& filters, WhatsAppListChip chip);
WhatsAppChatFilters whatsAppChipTapped(WhatsAppChatFilters filters, WhatsAppListChip chip);
// A filter other than the team is set (then "Limpar" shows).
bool whatsAppHasActiveFilters(const WhatsAppChatFilters& filters);
// Everything back to "any" but the team.
WhatsAppChatFilters whatsAppClearedFilters(const WhatsAppChatFilters& filters);

// The list request: channel aside, what the service is asked for.
ConversationFilter whatsAppConversationFilter(
    const WhatsAppChatFilters& filters, qint64 limit, const std::optional<qint64>& myUserId);
// The loaded conversations the list shows: those of the chosen team and, under "Todas", not the closed ones.
JsonList whatsAppVisibleConversations(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams);

// The conversations the list shows with, for each, whether its row has the chips' line
// (whatsAppHasContactChips): both read in one pass over the records, which a long list reads only once.
struct WhatsAppVisibleRows
{
    JsonList conversations;
    std::vector<char> chips;
};
WhatsAppVisibleRows whatsAppVisibleRows(
    const JsonList& conversations, const WhatsAppChatFilters& filters, const JsonList& teams);

// What the rows' pass needs of one conversation, packed in a byte: asked as a long list is decoded, on the
// threads that decode it, so that the pass need not read thousands of records again. With `teams`, the byte
// also holds the number `teams` gave the conversation's own team; without, its team is left to be read.
char whatsAppRowReading(const QJsonObject& conversation);
char whatsAppRowReading(const QJsonObject& conversation, WhatsAppTeamSlots& teams);
// whatsAppVisibleRows from `readings`, whatsAppRowReading's byte for each of `conversations`, and the
// `teamSlots` those bytes were read with: no record is read unless a team filter meets a team left to be read.
// Readings that are not one a conversation are ignored.
WhatsAppVisibleRows whatsAppVisibleRows(const JsonList& conversations, const WhatsAppChatFilters& filters,
    const JsonList& teams, const std::vector<char>& readings, const WhatsAppTeamSlots* teamSlots = nullptr);

// The label of the team and contact chip: the contact choice, the team's name, or both joined by " · ".
QString whatsAppContactChipLabel(const WhatsAppChatFilters& filters, const JsonList& teams);
bool whatsAppContactChipSelected(const WhatsAppChatFilters& filters, const JsonList& teams);

} // namespace oravela
