#pragma once

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace oravela {

// The keys of work still running (a form being asked for, say): a second start under a key already held is
// refused until the first one ends. A hold may outlive its HeldKeys (the screen closed while the work waits);
// it then releases nothing.
class HeldKeys
{
public:
    class Hold
    {
    public:
        Hold(std::weak_ptr<QSet<QString>> keys, QString key)
            : m_keys(std::move(keys))
            , m_key(std::move(key))
        {
        }
        Hold(Hold&& other) noexcept
            : m_keys(std::move(other.m_keys))
            , m_key(std::move(other.m_key))
        {
            other.m_keys.reset();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;
        ~Hold()
        {
            if (const std::shared_ptr<QSet<QString>> keys = m_keys.lock())
                keys->remove(m_key);
        }

    private:
        std::weak_ptr<QSet<QString>> m_keys;
        QString m_key;
    };

    // A hold on `key`, or none while another hold has it.
    std::optional<Hold> take(const QString& key)
    {
        if (m_keys->contains(key))
            return std::nullopt;
        m_keys->insert(key);
        return std::optional<Hold>(std::in_place, m_keys, key);
    }
    bool holds(const QString& key) const { return m_keys->contains(key); }

private:
    std::shared_ptr<QSet<QString>> m_keys = std::make_shared<QSet<QString>>();
};

} // namespace oravela
