#pragma once

#include <QString>

#include <optional>

namespace oravela {

// Which conversation a page has open, and since which opening. Every answer about one conversation
// carries the ticket it was asked under and counts only while that opening lasts, so a late answer for A
// never lands in B, nor in a later opening of A (which asks again itself).
class OpenConversation
{
public:
    using Ticket = quint64;

    Ticket open(std::optional<QString> id)
    {
        m_id = std::move(id);
        return ++m_ticket;
    }
    void close() { open(std::nullopt); }

    const std::optional<QString>& id() const { return m_id; }
    Ticket ticket() const { return m_ticket; }
    bool isOpen(const QString& id) const { return m_id == id; }
    bool isCurrent(const QString& id, Ticket ticket) const { return m_id == id && m_ticket == ticket; }

private:
    std::optional<QString> m_id;
    Ticket m_ticket = 0;
};

} // namespace oravela
