#pragma once

#include "core/json/json_read.h"
#include "core/widgets/conversation/conversation_tile.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace oravela {

// The conversations of a list view, in the order given, plus a last row that stands for "more to load"
// while the owner says there is more. Rows are drawn from the adapter's contents, worked out when a row is
// first drawn and kept until its record changes; an equal list changes nothing. Ids too are read when first
// asked: a first list of thousands then reads only what the row heights need.
class ConversationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ConversationListModel(ConversationListAdapter adapter, QObject* parent = nullptr);
    ~ConversationListModel() override;

    // Answers whether anything changed. `chips`, when given, holds the adapter's hasChips of each record,
    // read by a caller that reads every record anyway; otherwise the model reads it.
    bool setConversations(
        const JsonList& conversations, bool hasMore, std::optional<std::vector<char>> chips = std::nullopt);
    void setSelectedId(const std::optional<QString>& id);
    const std::optional<QString>& selectedId() const { return m_selectedId; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Asked for every row when the view lays out a long list: no virtual calls to check the bounds.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool isMoreRow(int row) const { return m_hasMore && row == int(m_conversations.size()); }
    bool hasMore() const { return m_hasMore; }
    qsizetype conversationCount() const { return m_conversations.size(); }
    const QJsonObject& conversationAt(int row) const { return m_conversations.at(row); }
    const ConversationTileContent& tileAt(int row) const;
    bool hasChipsAt(int row) const { return m_hasChips.at(std::size_t(row)) != 0; }
    bool isSelected(int row) const;
    std::optional<int> rowOfId(const QString& id) const;

private:
    int rows() const { return int(m_conversations.size()) + (m_hasMore ? 1 : 0); }
    const QString& idAt(qsizetype row) const;
    std::vector<char> chipsOf(const JsonList& conversations) const;
    bool sameRows(const JsonList& conversations, const std::vector<char>& chips) const;

    ConversationListAdapter m_adapter;
    JsonList m_conversations;
    mutable std::vector<std::optional<QString>> m_ids;
    std::vector<char> m_hasChips;
    mutable std::vector<std::optional<ConversationTileContent>> m_tiles;
    bool m_hasMore = false;
    std::optional<QString> m_selectedId;
};

} // namespace oravela
