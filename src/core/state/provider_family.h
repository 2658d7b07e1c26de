#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace oravela {

// One instance per key, built on first use and kept for the family's life: the value of a provider that
// takes a parameter (a dock id, for example). Read it as `readProvider(dockOffsetProvider).of(id)`.
template <typename T> class ProviderFamily
{
public:
    using Factory = std::function<std::unique_ptr<T>(const QString& key)>;

    explicit ProviderFamily(Factory factory)
        : m_factory(std::move(factory))
    {
    }
    ProviderFamily(const ProviderFamily&) = delete;
    ProviderFamily& operator=(const ProviderFamily&) = delete;

    T& of(const QString& key)
    {
        auto it = m_members.find(key);
        if (it == m_members.end())
            it = m_members.emplace(key, m_factory(key)).first;
        return *it->second;
    }

private:
    Factory m_factory;
    std::map<QString, std::unique_ptr<T>> m_members;
};

} // namespace oravela
