#pragma once

#include "core/json/json_read.h"
#include "core/widgets/conversation/message_bubble.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace oravela {

// The messages of the one conversation a thread shows, oldest first, with a first row for "older messages"
// while there are some. A refresh names its conversation and is dropped when another one is shown; it
// changes only the rows that changed (new messages are inserted, older ones put in front), so the view
// keeps its place and an unchanged thread costs nothing. Bubble contents and heights are worked out when
// first needed and kept until their message (or the one before it) changes.
class MessageThreadModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1 };
    enum class Change { none, replaced, appended, prepended, updated };

    explicit MessageThreadModel(MessageBubbleAdapter adapter, QObject* parent = nullptr);
    ~MessageThreadModel() override;

    // The thread of a conversation in place of whatever was shown.
    void showThread(const std::optional<QString>& conversationId, const JsonList& messages);
    Change refresh(const QString& conversationId, const JsonList& messages);
    const std::optional<QString>& conversationId() const { return m_conversationId; }
    const JsonList& messages() const { return m_messages; }

    void setOlder(bool hasOlder, bool loading);
    bool hasOlderRow() const { return m_hasOlder; }
    bool isOlderRow(int row) const { return m_hasOlder && row == 0; }
    bool olderLoading() const { return m_olderLoading; }
    // The message of a row; none for the "older" row.
    std::optional<qsizetype> messageIndexOf(int row) const;
    int rowOfMessage(qsizetype messageIndex) const { return int(messageIndex) + (m_hasOlder ? 1 : 0); }

    const MessageBubbleContent& contentAt(int row) const;
    std::optional<int> keptHeight(int row, int width) const;
    void keepHeight(int row, int width, int height) const;
    void forgetHeight(int row) const;
    // The rows already drawn whose message carries that stored file.
    QList<int> drawnRowsWithFile(const QString& storedFileId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Asked for every row when the view lays out a long thread: no virtual calls to check the bounds.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    static QStringList idsOf(const JsonList& messages);
    // The ids of the messages held, read when first needed: a first fill compares none.
    const QStringList& ids() const;
    void forget(qsizetype messageIndex);
    void changeRows(const JsonList& messages);
    void insertRows(qsizetype at, const JsonList& added, const QStringList& addedIds);

    MessageBubbleAdapter m_adapter;
    std::optional<QString> m_conversationId;
    JsonList m_messages;
    mutable QStringList m_ids;
    mutable bool m_idsRead = true;
    mutable std::vector<std::optional<MessageBubbleContent>> m_contents;
    mutable std::vector<int> m_heights; // 0: not measured at m_heightWidth
    mutable int m_heightWidth = 0;
    bool m_hasOlder = false;
    bool m_olderLoading = false;
};

} // namespace oravela
