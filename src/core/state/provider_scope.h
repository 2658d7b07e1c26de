#pragma once

#include "core/state/provider.h"

#include <QObject>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace oravela {

// Holds every app-wide service of one run of the program (or of one test). Each provider's instance is
// created on first read and lives until the scope is destroyed; instances are destroyed in the reverse
// order of their creation, so a service may use the services it read while it was built.
//
// Tests replace a provider before its first read with overrideWith/overrideWithValue.
class ProviderScope : public QObject
{
    Q_OBJECT

public:
    explicit ProviderScope(QObject* parent = nullptr);
    ~ProviderScope() override;
    Q_DISABLE_COPY_MOVE(ProviderScope)

    template <typename T> T& read(const Provider<T>& provider)
    {
        if (auto* found = find(&provider))
            return *static_cast<T*>(found);
        const auto factory = overrideFor<T>(&provider);
        BuildMark mark(*this, &provider, provider.name());
        std::unique_ptr<T> created = factory ? factory(*this) : provider.factory()(*this);
        if (!created)
            throw std::logic_error(std::string("provider built nothing: ") + provider.name());
        T* instance = created.get();
        store(&provider, std::shared_ptr<void>(std::move(created)), instance);
        return *instance;
    }

    // Builds the provider's instance with `factory` instead of its own.
    template <typename T> void overrideWith(const Provider<T>& provider, typename Provider<T>::Factory factory)
    {
        ensureNotBuilt(&provider, provider.name());
        m_overrides[&provider] = std::make_shared<typename Provider<T>::Factory>(std::move(factory));
    }

    // Makes the provider answer an existing object, which the scope does not own.
    template <typename T> void overrideWithValue(const Provider<T>& provider, T& instance)
    {
        ensureNotBuilt(&provider, provider.name());
        store(&provider, nullptr, &instance);
    }

    template <typename T> bool isBuilt(const Provider<T>& provider) const { return find(&provider) != nullptr; }

    // The scope the running program (or the running test) reads its services from.
    static ProviderScope& current();
    static bool hasCurrent();

    // Makes a scope current for as long as this object lives; restores the previous one afterwards.
    class Installed
    {
    public:
        explicit Installed(ProviderScope& scope);
        ~Installed();
        Q_DISABLE_COPY_MOVE(Installed)

    private:
        ProviderScope* m_previous;
    };

private:
    struct Entry
    {
        const void* key;
        std::shared_ptr<void> owner;
        void* instance;
    };

    class BuildMark
    {
    public:
        BuildMark(ProviderScope& scope, const void* key, const char* name);
        ~BuildMark();
        Q_DISABLE_COPY_MOVE(BuildMark)

    private:
        ProviderScope& m_scope;
        const void* m_key;
    };

    template <typename T> typename Provider<T>::Factory overrideFor(const void* key) const
    {
        const auto it = m_overrides.find(key);
        if (it == m_overrides.end())
            return {};
        return *std::static_pointer_cast<typename Provider<T>::Factory>(it->second);
    }

    void* find(const void* key) const;
    void store(const void* key, std::shared_ptr<void> owner, void* instance);
    void ensureNotBuilt(const void* key, const char* name) const;

    std::vector<Entry> m_entries;
    std::unordered_map<const void*, std::shared_ptr<void>> m_overrides;
    std::vector<const void*> m_building;
};

// Reads a provider from the current scope.
template <typename T> T& readProvider(const Provider<T>& provider) { return ProviderScope::current().read(provider); }

} // namespace oravela
