#pragma once

#include "core/json/json_read.h"
#include "features/team_chat/models/team_chat_conversation.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace oravela {

class TeamChatConversationsController;

// One line of the conversation panel.
struct TeamChatPanelRow
{
    enum class Kind { conversation, member, section, divider, note };

    Kind kind = Kind::note;
    QString title;
    QString subtitle;
    qint64 unread = 0;
    // What the avatar shows (a member as a direct conversation with them).
    std::optional<TeamChatConversation> avatar;
    QString conversationId;
    qint64 memberId = 0;
    // A section's button at its right end ("Criar"); the row runs it.
    QString action;

    bool operator==(const TeamChatPanelRow&) const = default;
    // The same conversation or member, whatever it shows now.
    bool sameEntry(const TeamChatPanelRow& other) const;
};

// The panel's lines from the conversations controller: the general room, the groups (newest activity
// first) and the contacts with the unread count of their direct conversation.
class TeamChatPanelModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1 };

    explicit TeamChatPanelModel(const TeamChatConversationsController& conversations, QObject* parent = nullptr);

    // Lines that did not change are not reset, so the list keeps its current row and scroll.
    void rebuild();
    const TeamChatPanelRow& rowAt(int row) const { return m_rows.at(std::size_t(row)); }
    std::optional<int> rowTitled(const QString& title) const;
    std::optional<int> rowOf(const TeamChatPanelRow& entry) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void addGroups(std::vector<TeamChatPanelRow>& rows) const;
    void addMembers(std::vector<TeamChatPanelRow>& rows) const;

    const TeamChatConversationsController& m_conversations;
    std::vector<TeamChatPanelRow> m_rows;
};

} // namespace oravela
