#pragma once

#include "core/json/json_read.h"
#include "core/widgets/conversation/conversation_tile.h"

#include <QListView>

#include <optional>
#include <vector>

namespace oravela {

class BusySpinner;
class ConversationListModel;
class ConversationTileDelegate;

// The conversation list of a messaging page: one painted row per conversation (no widget per row, so ten
// thousand scroll as smoothly as ten), the open one tinted, and a spinner row at the end while the owner
// says there is more; `endReached` asks for more once that row comes into view. A new list keeps the
// reader's place: the row at the top stays where it was unless the list was scrolled to its start.
class ConversationListView : public QListView
{
    Q_OBJECT

public:
    ConversationListView(ConversationListAdapter adapter, ConversationListLook look, QWidget* parent = nullptr);
    ~ConversationListView() override;

    // `chips` as ConversationListModel::setConversations takes them.
    void setConversations(
        const JsonList& conversations, bool hasMore, std::optional<std::vector<char>> chips = std::nullopt);
    void setSelectedId(const std::optional<QString>& id);
    ConversationListModel& conversations() const { return *m_model; }
    // The spinner row is in view (a request for more is due or on its way).
    bool showsMoreRow() const;

Q_SIGNALS:
    void conversationChosen(const QJsonObject& conversation);
    void endReached();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Anchor
    {
        QString id;
        int offset = 0;
    };

    std::optional<Anchor> topAnchor() const;
    void restore(const std::optional<Anchor>& anchor);
    void choose(const QModelIndex& index);
    void followMoreRow();

    ConversationListModel* m_model;
    ConversationTileDelegate* m_delegate;
    BusySpinner* m_moreSpinner;
    bool m_endSignalled = false;
};

} // namespace oravela
