/*
 * Holds a thread's messages beside three lists that run parallel to them: ids, bubble contents and
 * heights, all indexed by message, not by row. A refresh compares ids to tell whether messages
 * were added at the end, put in front or only edited, and falls back to a full reset for anything
 * else. Contents and heights are filled in by const readers when first asked for and emptied by
 * forget when a message or the one before it changes. The row for older messages shifts each
 * message's row by one, which rowOfMessage and messageIndexOf translate.
 */
#include "core/widgets/conversation/message_thread_model.h"

#include "core/async/release_on_thread.h"

namespace oravela {

MessageThreadModel::MessageThreadModel(MessageBubbleAdapter adapter, QObject* parent)
    : QAbstractListModel(parent)
    , m_adapter(std::move(adapter))
{
}

// A long conversation's messages take the UI thread milliseconds to free as their page closes.
MessageThreadModel::~MessageThreadModel() { releaseOnThread(std::move(m_messages)); }

// A message without an id still gets an entry, an empty one, so that positions here match
// positions in the list.
QStringList MessageThreadModel::idsOf(const JsonList& messages)
{
    QStringList ids;
    ids.reserve(messages.size());
    for (const QJsonObject& message : messages)
        ids.append(jsonIdAsString(message.value(u"id")).value_or(QString()));
    return ids;
}

const QStringList& MessageThreadModel::ids() const
{
    if (!m_idsRead) {
        m_ids = idsOf(m_messages);
        m_idsRead = true;
    }
    return m_ids;
}

void MessageThreadModel::showThread(const std::optional<QString>& conversationId, const JsonList& messages)
{
    beginResetModel();
    m_conversationId = conversationId;
    m_messages = messages;
    m_ids.clear();
    // An empty thread's ids are already right; otherwise they are read at the first call of ids().
    m_idsRead = messages.isEmpty();
    m_contents.assign(std::size_t(messages.size()), std::nullopt);
    m_heights.assign(std::size_t(messages.size()), 0);
    m_hasOlder = false;
    m_olderLoading = false;
    endResetModel();
}

// The ids decide the case. With a, b held, the list a, b, c is an append, z, a, b is a prepend, a,
// b with other contents is an update, and a, c replaces the thread.
MessageThreadModel::Change MessageThreadModel::refresh(const QString& conversationId, const JsonList& messages)
{
    if (m_conversationId != conversationId || messages == m_messages)
        return Change::none;
    if (m_messages.isEmpty()) {
        // Nothing held: every message is new and no id needs comparing yet.
        beginInsertRows({}, rowOfMessage(0), rowOfMessage(messages.size() - 1));
        m_messages = messages;
        m_ids.clear();
        m_idsRead = false;
        m_contents.assign(std::size_t(messages.size()), std::nullopt);
        m_heights.assign(std::size_t(messages.size()), 0);
        endInsertRows();
        return Change::appended;
    }
    const QStringList next = idsOf(messages);
    // ids() has to run before the comparisons below, which read m_ids directly.
    const qsizetype held = ids().size();
    if (next.size() > held && next.mid(0, held) == m_ids) {
        // Edits go in before the new rows do, because changeRows compares position by position
        // with the messages held so far.
        changeRows(messages.mid(0, held));
        insertRows(held, messages.mid(held), next.mid(held));
        return Change::appended;
    }
    if (next.size() > held && next.mid(next.size() - held) == m_ids) {
        const qsizetype added = next.size() - held;
        changeRows(messages.mid(added));
        insertRows(0, messages.mid(0, added), next.mid(0, added));
        // The first message held so far now has one before it: its divider and avatar may differ.
        forget(added);
        if (added < m_messages.size())
            Q_EMIT dataChanged(index(rowOfMessage(added)), index(rowOfMessage(added)));
        return Change::prepended;
    }
    if (next == m_ids) {
        changeRows(messages);
        return Change::updated;
    }
    // showThread drops the older row and its loading state, so both are saved here and put back
    // after it.
    const bool older = m_hasOlder;
    const bool loading = m_olderLoading;
    showThread(conversationId, messages);
    setOlder(older, loading);
    return Change::replaced;
}

void MessageThreadModel::changeRows(const JsonList& messages)
{
    for (qsizetype at = 0; at < messages.size(); ++at) {
        if (messages.at(at) == m_messages.at(at))
            continue;
        m_messages[at] = messages.at(at);
        forget(at);
        // The adapter gets the whole list, so the next bubble may depend on this message. After
        // the last message there is none: forget ignores that index, and the row range below is
        // clamped to the last message.
        forget(at + 1);
        const int last = rowOfMessage(std::min(at + 1, m_messages.size() - 1));
        Q_EMIT dataChanged(index(rowOfMessage(at)), index(last));
    }
}

// Spliced rather than inserted one by one, which would move every later message once per new one.
void MessageThreadModel::insertRows(qsizetype at, const JsonList& added, const QStringList& addedIds)
{
    if (added.isEmpty())
        return;
    const int first = rowOfMessage(at);
    beginInsertRows({}, first, first + int(added.size()) - 1);
    // Messages, ids, contents and heights are all spliced at the same place; if one were left out,
    // each later message would be paired with another's data.
    m_messages = m_messages.mid(0, at) + added + m_messages.mid(at);
    m_ids = m_ids.mid(0, at) + addedIds + m_ids.mid(at);
    m_contents.insert(m_contents.begin() + at, std::size_t(added.size()), std::nullopt);
    m_heights.insert(m_heights.begin() + at, std::size_t(added.size()), 0);
    endInsertRows();
}

void MessageThreadModel::forget(qsizetype messageIndex)
{
    if (messageIndex < 0 || messageIndex >= m_messages.size())
        return;
    m_contents[std::size_t(messageIndex)].reset();
    m_heights[std::size_t(messageIndex)] = 0;
}

void MessageThreadModel::setOlder(bool hasOlder, bool loading)
{
    if (hasOlder != m_hasOlder) {
        if (hasOlder)
            beginInsertRows({}, 0, 0);
        else
            beginRemoveRows({}, 0, 0);
        // Changed between the begin and end calls, since rowCount and every row number depend on
        // it.
        m_hasOlder = hasOlder;
        hasOlder ? endInsertRows() : endRemoveRows();
    }
    if (loading != m_olderLoading) {
        m_olderLoading = loading;
        if (m_hasOlder)
            Q_EMIT dataChanged(index(0), index(0));
    }
}

// With the older row shown, row 0 gives -1 and so none, and row 3 is message 2; without it, row 3
// is message 3.
std::optional<qsizetype> MessageThreadModel::messageIndexOf(int row) const
{
    const qsizetype at = row - (m_hasOlder ? 1 : 0);
    if (at < 0 || at >= m_messages.size())
        return std::nullopt;
    return at;
}

// The row must be a message's, as the index is used unchecked. The reference holds only until the
// content is forgotten or the lists are spliced or reset.
const MessageBubbleContent& MessageThreadModel::contentAt(int row) const
{
    const qsizetype at = *messageIndexOf(row);
    std::optional<MessageBubbleContent>& content = m_contents[std::size_t(at)];
    if (!content)
        content = m_adapter(m_messages, at);
    return *content;
}

std::optional<int> MessageThreadModel::keptHeight(int row, int width) const
{
    const std::optional<qsizetype> at = messageIndexOf(row);
    if (!at || width != m_heightWidth)
        return std::nullopt;
    const int height = m_heights[std::size_t(*at)];
    return height > 0 ? std::optional<int>(height) : std::nullopt;
}

// Heights are kept for one width at a time: keeping a height at 400 after others at 600 clears
// them all first, so no height from another width is ever answered.
void MessageThreadModel::keepHeight(int row, int width, int height) const
{
    const std::optional<qsizetype> at = messageIndexOf(row);
    if (!at)
        return;
    if (width != m_heightWidth) {
        std::fill(m_heights.begin(), m_heights.end(), 0);
        m_heightWidth = width;
    }
    m_heights[std::size_t(*at)] = height;
}

void MessageThreadModel::forgetHeight(int row) const
{
    if (const std::optional<qsizetype> at = messageIndexOf(row))
        m_heights[std::size_t(*at)] = 0;
}

// Looks only at contents already worked out, and so never runs the adapter for rows nobody has
// seen.
QList<int> MessageThreadModel::drawnRowsWithFile(const QString& storedFileId) const
{
    QList<int> rows;
    for (std::size_t at = 0; at < m_contents.size(); ++at) {
        const std::optional<MessageBubbleContent>& content = m_contents[at];
        if (content && content->media && content->media->storedFileId == storedFileId)
            rows.append(rowOfMessage(qsizetype(at)));
    }
    return rows;
}

int MessageThreadModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_messages.size()) + (m_hasOlder ? 1 : 0);
}

QModelIndex MessageThreadModel::index(int row, int column, const QModelIndex& parent) const
{
    const bool inside = !parent.isValid() && column == 0 && row >= 0 && row < MessageThreadModel::rowCount();
    return inside ? createIndex(row, 0) : QModelIndex();
}

QVariant MessageThreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The older row has a text to show but no id: any other role gets an empty variant.
    if (isOlderRow(index.row()))
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Carregar mensagens anteriores")) : QVariant();
    if (role == IdRole)
        return ids().at(*messageIndexOf(index.row()));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const MessageBubbleContent& content = contentAt(index.row());
    if (content.revoked)
        return QStringLiteral("Mensagem apagada");
    QString text;
    for (const MarkupSpan& span : content.text)
        text += span.text;
    return text;
}

} // namespace oravela

#include "moc_message_thread_model.cpp"
