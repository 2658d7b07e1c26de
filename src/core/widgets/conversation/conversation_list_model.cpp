/*
 * Feeds a list view from a list of records, with ids, tiles and chip flags kept beside it under
 * the same row index. setConversations either reports single rows as changed, keeping the other
 * cached entries, or resets the model and empties the caches. idAt and tileAt fill their caches on
 * first use, and data, isSelected and rowOfId read through them. The loading row lies one past the
 * end of these vectors, so it has to be told apart before any of them is indexed.
 */
#include "core/widgets/conversation/conversation_list_model.h"

#include "core/async/release_on_thread.h"
#include "core/async/runs_on_threads.h"

namespace oravela {

// 99 reads "99" and 100 reads "99+".
QString conversationUnreadText(int count) { return count > 99 ? QStringLiteral("99+") : QString::number(count); }

ConversationListModel::ConversationListModel(ConversationListAdapter adapter, QObject* parent)
    : QAbstractListModel(parent)
    , m_adapter(std::move(adapter))
{
}

// Thousands of conversations take the UI thread milliseconds to free as their page closes.
ConversationListModel::~ConversationListModel() { releaseOnThread(std::move(m_conversations)); }

std::vector<char> ConversationListModel::chipsOf(const JsonList& conversations) const
{
    if (m_adapter.chipsOnEveryRow)
        return std::vector<char>(std::size_t(conversations.size()), *m_adapter.chipsOnEveryRow ? 1 : 0);
    // A lookup or two for each of thousands of records, before any row can be laid out: read on a few threads.
    std::vector<char> chips(std::size_t(conversations.size()));
    // Each thread fills its own range, with `to` excluded. The elements are char because
    // vector<bool> packs neighbours into shared bytes, where such writes would clash. hasChips
    // must bear calls from several threads at once.
    runOnThreads(conversations.size(), [&](qsizetype from, qsizetype to) {
        for (qsizetype row = from; row < to; ++row)
            chips[std::size_t(row)] = m_adapter.hasChips(conversations.at(row)) ? 1 : 0;
    });
    return chips;
}

bool ConversationListModel::sameRows(const JsonList& conversations, const std::vector<char>& chips) const
{
    // The cheap comparisons come first, and equal sizes also keep idAt within its cache below.
    if (conversations.size() != m_conversations.size() || chips != m_hasChips)
        return false;
    for (qsizetype row = 0; row < conversations.size(); ++row) {
        if (m_adapter.id(conversations.at(row)) != idAt(row))
            return false;
    }
    return true;
}

bool ConversationListModel::setConversations(
    const JsonList& conversations, bool hasMore, std::optional<std::vector<char>> given)
{
    if (conversations == m_conversations && hasMore == m_hasMore)
        return false;
    Q_ASSERT(!given || given->size() == std::size_t(conversations.size()));
    // Flags of the wrong length are ignored and read afresh where the assertion is compiled out.
    std::vector<char> chips
        = given && given->size() == std::size_t(conversations.size()) ? std::move(*given) : chipsOf(conversations);
    if (sameRows(conversations, chips)) {
        // Same rows of the same heights: only what they show changed, so the view keeps its place.
        std::vector<int> changed;
        for (qsizetype row = 0; row < conversations.size(); ++row) {
            if (conversations.at(row) != m_conversations.at(row)) {
                // Only the tile is dropped; the id stays cached because sameRows has just found it
                // equal.
                m_tiles[std::size_t(row)].reset();
                changed.push_back(int(row));
            }
        }
        // The new records go in before any signal, since a view may ask for a row's data while it
        // handles dataChanged.
        m_conversations = conversations;
        for (const int row : changed)
            Q_EMIT dataChanged(index(row), index(row));
        // With 20 conversations the loading row is row 20. rowCount depends on m_hasMore, so the
        // flag has to flip between the begin and end calls.
        if (hasMore != m_hasMore) {
            const int at = int(m_conversations.size());
            if (hasMore)
                beginInsertRows({}, at, at);
            else
                beginRemoveRows({}, at, at);
            m_hasMore = hasMore;
            hasMore ? endInsertRows() : endRemoveRows();
        }
        return true;
    }
    // The selected id is left alone, so the selection follows its conversation to a new row.
    beginResetModel();
    m_conversations = conversations;
    m_hasChips = std::move(chips);
    m_ids.assign(std::size_t(conversations.size()), std::nullopt);
    m_tiles.assign(std::size_t(conversations.size()), std::nullopt);
    m_hasMore = hasMore;
    endResetModel();
    return true;
}

// The new id is stored before the signals, so the old row repaints as plain and the new one as
// selected. An id not in the list is kept too and takes effect once its record arrives.
void ConversationListModel::setSelectedId(const std::optional<QString>& id)
{
    if (id == m_selectedId)
        return;
    const std::optional<QString> previous = m_selectedId;
    m_selectedId = id;
    for (const std::optional<QString>& changed : { previous, id }) {
        if (!changed)
            continue;
        if (const std::optional<int> row = rowOfId(*changed))
            Q_EMIT dataChanged(index(*row), index(*row));
    }
}

int ConversationListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return rows();
}

QModelIndex ConversationListModel::index(int row, int column, const QModelIndex& parent) const
{
    const bool inside = !parent.isValid() && column == 0 && row >= 0 && row < rows();
    return inside ? createIndex(row, 0) : QModelIndex();
}

// The row must be that of a conversation, not the loading row. The reference points into the cache
// and does not outlive a reset.
const QString& ConversationListModel::idAt(qsizetype row) const
{
    std::optional<QString>& id = m_ids[std::size_t(row)];
    if (!id)
        id = m_adapter.id(m_conversations.at(row));
    return *id;
}

const ConversationTileContent& ConversationListModel::tileAt(int row) const
{
    std::optional<ConversationTileContent>& tile = m_tiles[std::size_t(row)];
    if (!tile)
        tile = m_adapter.tile(m_conversations.at(row));
    return *tile;
}

bool ConversationListModel::isSelected(int row) const
{
    // The range is checked before idAt, so -1 and the loading row answer false.
    return m_selectedId && row >= 0 && row < int(m_conversations.size()) && idAt(row) == *m_selectedId;
}

// Walks the rows from the top, caching the ids it passes; with duplicate ids the first row wins.
std::optional<int> ConversationListModel::rowOfId(const QString& id) const
{
    for (qsizetype row = 0; row < m_conversations.size(); ++row) {
        if (idAt(row) == id)
            return int(row);
    }
    return std::nullopt;
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Answered before the switch because the loading row has no tile or id to read.
    if (isMoreRow(index.row()))
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(QStringLiteral("Carregando mais"))
                                                                         : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return tileAt(index.row()).title;
    case Qt::ToolTipRole: {
        const QString& tooltip = tileAt(index.row()).tooltip;
        // An empty tooltip is answered as no value rather than as an empty text.
        return tooltip.isEmpty() ? QVariant() : QVariant(tooltip);
    }
    case Qt::AccessibleTextRole: {
        const ConversationTileContent& tile = tileAt(index.row());
        return QString(tile.title + QStringLiteral(", ") + tile.preview);
    }
    case IdRole:
        return idAt(index.row());
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_conversation_list_model.cpp"
