#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace oravela {

// A signal connection that ends with its holder, for a listener that is not a QObject and so cannot be
// the connection's context.
class ScopedConnection
{
public:
    ScopedConnection() = default;
    explicit ScopedConnection(QMetaObject::Connection connection)
        : m_connection(std::move(connection))
    {
    }
    ~ScopedConnection() { QObject::disconnect(m_connection); }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_connection(std::exchange(other.m_connection, {}))
    {
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other) {
            QObject::disconnect(m_connection);
            m_connection = std::exchange(other.m_connection, {});
        }
        return *this;
    }

private:
    QMetaObject::Connection m_connection;
};

} // namespace oravela
