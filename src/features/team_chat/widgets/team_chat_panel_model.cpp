/*
 * Turns the controller's conversations and members into one flat list of lines: general room,
 * divider, groups, divider, contacts. rebuild() makes the new lines aside and swaps them in under
 * a model reset only if they differ. The view uses rowCount(), data() and flags(), while the
 * delegate and the panel read whole lines with rowAt(); a reference from it holds only until the
 * next reset.
 */
#include "features/team_chat/widgets/team_chat_panel_model.h"

#include "features/team_chat/models/mention_markup.h"
#include "features/team_chat/team_chat_conversations_controller.h"

namespace oravela {

namespace {

TeamChatPanelRow panelLine(TeamChatPanelRow::Kind kind, const QString& title = {})
{
    TeamChatPanelRow row;
    row.kind = kind;
    row.title = title;
    return row;
}

// The title is passed in because the general room has a fixed one and a group its own name. The
// whole conversation is kept for the avatar and so also counts in rebuild()'s comparison.
TeamChatPanelRow panelConversation(const TeamChatConversation& conversation, const QString& title)
{
    TeamChatPanelRow row = panelLine(TeamChatPanelRow::Kind::conversation, title);
    row.subtitle = mentionsAsText(conversation.lastMessageBody.value_or(QString()));
    row.unread = conversation.unreadCount;
    row.avatar = conversation;
    row.conversationId = conversation.id;
    return row;
}

} // namespace

bool TeamChatPanelRow::sameEntry(const TeamChatPanelRow& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::conversation)
        return conversationId == other.conversationId;
    if (kind == Kind::member)
        return memberId == other.memberId;
    // The two dividers both have an empty title and so count as the same entry; rowOf() gives the
    // first.
    return title == other.title;
}

TeamChatPanelModel::TeamChatPanelModel(const TeamChatConversationsController& conversations, QObject* parent)
    : QAbstractListModel(parent)
    , m_conversations(conversations)
{
    rebuild();
}

void TeamChatPanelModel::rebuild()
{
    // With no general room, group or member there are still six lines: divider, GRUPOS, note,
    // divider, CONTATOS, note.
    std::vector<TeamChatPanelRow> rows;
    if (const std::optional<TeamChatConversation> general = m_conversations.general())
        rows.push_back(panelConversation(*general, QStringLiteral("Chat geral")));
    rows.push_back(panelLine(TeamChatPanelRow::Kind::divider));
    addGroups(rows);
    rows.push_back(panelLine(TeamChatPanelRow::Kind::divider));
    addMembers(rows);
    // The whole line is compared, so a new unread count or last message is enough for a reset.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TeamChatPanelModel::addGroups(std::vector<TeamChatPanelRow>& rows) const
{
    TeamChatPanelRow header = panelLine(TeamChatPanelRow::Kind::section, QStringLiteral("GRUPOS"));
    // The only line with an action, which makes flags() enable it although it is a section.
    header.action = QStringLiteral("Criar");
    rows.push_back(header);
    const QList<TeamChatConversation> groups = m_conversations.groups();
    if (groups.isEmpty())
        rows.push_back(panelLine(TeamChatPanelRow::Kind::note, QStringLiteral("Nenhum grupo ainda.")));
    for (const TeamChatConversation& group : groups)
        rows.push_back(panelConversation(group, group.name));
}

void TeamChatPanelModel::addMembers(std::vector<TeamChatPanelRow>& rows) const
{
    rows.push_back(panelLine(TeamChatPanelRow::Kind::section, QStringLiteral("CONTATOS")));
    const JsonList& members = m_conversations.members();
    if (members.isEmpty())
        rows.push_back(panelLine(TeamChatPanelRow::Kind::note, QStringLiteral("Nenhum membro.")));
    for (const QJsonObject& member : members) {
        TeamChatPanelRow row
            = panelLine(TeamChatPanelRow::Kind::member, readText(member, u"name", QStringLiteral("—")));
        row.memberId = jsonIdAsInt(member.value(u"id")).value_or(0);
        const std::optional<TeamChatConversation> direct = m_conversations.directWith(row.memberId);
        row.unread = direct ? direct->unreadCount : 0;
        // Made from the member whether or not a direct conversation exists, so a contact without
        // one has an avatar too.
        TeamChatConversation face;
        face.type = QStringLiteral("direct");
        face.participants.append(TeamChatParticipant::fromJson(member));
        row.avatar = face;
        rows.push_back(row);
    }
}

// The first match wins: if a group and a contact share a name, the group is taken. Titles of
// sections and notes are passed over.
std::optional<int> TeamChatPanelModel::rowTitled(const QString& title) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].title == title
            && (m_rows[i].kind == TeamChatPanelRow::Kind::conversation
                || m_rows[i].kind == TeamChatPanelRow::Kind::member))
            return int(i);
    }
    return std::nullopt;
}

std::optional<int> TeamChatPanelModel::rowOf(const TeamChatPanelRow& entry) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].sameEntry(entry))
            return int(i);
    }
    return std::nullopt;
}

// Zero under a valid parent, as no line has children.
int TeamChatPanelModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant TeamChatPanelModel::data(const QModelIndex& index, int role) const
{
    // rowAt() throws past the end, so the row is checked first.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TeamChatPanelRow& row = rowAt(index.row());
    if (role == Qt::DisplayRole || role == TitleRole || role == Qt::AccessibleTextRole)
        return row.title;
    return {};
}

Qt::ItemFlags TeamChatPanelModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TeamChatPanelRow::Kind kind = rowAt(index.row()).kind;
    // Dividers, notes and CONTATOS get no flags, so the arrow keys pass over them; GRUPOS stays
    // reachable for its action.
    const bool actionable = kind == TeamChatPanelRow::Kind::conversation || kind == TeamChatPanelRow::Kind::member
        || !rowAt(index.row()).action.isEmpty();
    return actionable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace oravela
#include "moc_team_chat_panel_model.cpp"
