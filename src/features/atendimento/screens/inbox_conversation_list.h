#pragma once

#include "core/json/json_read.h"
#include "core/widgets/notices/app_notice.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The list's filters: search text (none when blank), status, channel and unread only.
struct InboxFilters
{
    std::optional<QString> search;
    std::optional<QString> status;
    std::optional<QString> channel;
    bool unreadOnly = false;

    bool active() const { return search || status || channel || unreadOnly; }
};

// The inbox's conversation list under its filters. Loads are numbered and only the newest answer counts, so
// a poll asked before a filter changed never lands after it; every failed load is told, and one that leaves
// nothing to show is the list's failure (shown with a retry, never as an empty list).
class InboxConversationList : public QObject
{
    Q_OBJECT

public:
    explicit InboxConversationList(std::optional<QString> initialStatus, QObject* parent = nullptr);

    const JsonList& conversations() const { return m_conversations; }
    const InboxFilters& filters() const { return m_filters; }
    bool isLoading() const { return m_loading; }
    // The newest load failed and no list is held.
    bool hasFailed() const { return m_failed && m_conversations.isEmpty(); }

    // `silent`: the poll's, with no loading mark.
    QCoro::Task<> load(bool silent = false);
    void setSearch(const QString& text);
    void setStatusFilter(std::optional<QString> status);
    void setChannelFilter(std::optional<QString> channel);
    void setUnreadOnly(bool unreadOnly);
    void clearFilters();
    // Conversations held here without asking (a card shown moved before its write is answered).
    void setConversations(JsonList conversations);

Q_SIGNALS:
    // The loading mark and the filters.
    void changed();
    void conversationsChanged();
    // The newest load was answered; the list is what the service holds now.
    void listed();
    void noticeRequested(const QString& text, AppNoticeType type);

private:
    void reload() { load(); }

    JsonList m_conversations;
    InboxFilters m_filters;
    bool m_loading = true;
    bool m_failed = false;
    quint64 m_request = 0;
};

} // namespace oravela
