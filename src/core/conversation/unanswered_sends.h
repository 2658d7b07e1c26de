#pragma once

#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace oravela {

// The sends of one composer (a chat's messages, a comment box, an assistant's questions) whose answer never
// came back. A send whose outcome is unknown keeps its idempotency keys: the same content sent again (the
// text given back and sent, "Tentar de novo") is the same send, which the service answers with the first
// result instead of storing it twice. Once the service has answered a send, stored or refused, the same
// content is a new send with keys of its own.
class UnansweredSends
{
public:
    UnansweredSends();

    // Sends what `write` starts as the send of `content` (see unansweredSendContent). `write` is called at
    // once, before the first wait, so it may capture by reference.
    template <typename T> QCoro::Task<T> send(QByteArray content, std::function<QCoro::Task<T>()> write) const
    {
        return sendKept<T>(m_book, std::move(content), std::move(write));
    }

    // Whether a send of `content` is waiting for its retry.
    bool isUnanswered(const QByteArray& content) const { return m_book->actions.contains(content); }
    // Forgets every unanswered send (a composer moving to other work).
    void clear() { m_book->actions.clear(); }

private:
    struct Book
    {
        QHash<QByteArray, WriteAction> actions;
        QList<QByteArray> order; // oldest first
        const WriteAction& actionFor(const QByteArray& content);
        void settle(const QByteArray& content, bool outcomeUnknown);
    };

    template <typename T>
    static QCoro::Task<T> sendKept(
        std::shared_ptr<Book> book, QByteArray content, std::function<QCoro::Task<T>()> write)
    {
        std::optional<QCoro::Task<T>> sending;
        {
            const WriteActionGuard keys(book->actionFor(content));
            sending.emplace(write());
        }
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(*sending);
                book->settle(content, false);
            } else {
                T answer = co_await std::move(*sending);
                book->settle(content, false);
                co_return answer;
            }
        } catch (...) {
            book->settle(content, isOutcomeUnknown(std::current_exception()));
            throw;
        }
    }

    // Shared with the sends on their way, which may end after their composer.
    std::shared_ptr<Book> m_book;
};

// What tells one send from another: the conversation and the message's parts (text, files' digests, the
// sending number…), in a fixed order.
QByteArray unansweredSendContent(const QStringList& parts);
// A file's bytes as a part of the content: the same file picked again is the same part.
QString unansweredSendDigest(const QByteArray& bytes);

} // namespace oravela
