#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace oravela {

enum class LoadStatus { idle, loading, ready, failed };

// What a screen knows of one thing it loads: the status of the newest load, the value of the last load
// that succeeded, the reason of the last failure, and a generation. Each load takes a ticket; an answer
// whose ticket is no longer the newest (a newer load started, or the state was reset after a logout or a
// clinic switch) is dropped, so a late answer never overwrites a newer one.
template <typename T> class LoadState
{
public:
    using Ticket = quint64;

    LoadStatus status() const { return m_status; }
    bool isLoading() const { return m_status == LoadStatus::loading; }
    bool hasValue() const { return m_value.has_value(); }
    const std::optional<T>& value() const { return m_value; }
    // The reason of the newest load's failure; empty unless the status is failed.
    const QString& error() const { return m_error; }

    // Starts a load. The value held stays on screen until the new one arrives.
    Ticket begin()
    {
        m_status = LoadStatus::loading;
        m_error.clear();
        return ++m_generation;
    }
    bool isCurrent(Ticket ticket) const { return ticket == m_generation; }

    // Both answer whether the answer counted (false: stale, dropped).
    bool succeed(Ticket ticket, T value)
    {
        if (!isCurrent(ticket))
            return false;
        m_value = std::move(value);
        m_status = LoadStatus::ready;
        return true;
    }
    bool fail(Ticket ticket, QString error)
    {
        if (!isCurrent(ticket))
            return false;
        m_error = std::move(error);
        m_status = LoadStatus::failed;
        return true;
    }

    // Forgets the value and drops every load in flight.
    void reset()
    {
        ++m_generation;
        m_value.reset();
        m_error.clear();
        m_status = LoadStatus::idle;
    }

    // The value held, to change in place (an optimistic edit); nullptr when none is held.
    T* edit() { return m_value ? &*m_value : nullptr; }

private:
    LoadStatus m_status = LoadStatus::idle;
    std::optional<T> m_value;
    QString m_error;
    Ticket m_generation = 0;
};

} // namespace oravela
