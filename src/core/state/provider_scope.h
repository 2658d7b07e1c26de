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
        return *static_cast<T*>(build(&provider, provider.name(), &provider.factory(), &make<T>, &destroy<T>));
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
        store(&provider, Owner(nullptr, nullptr), &instance);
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
    // Type-erased so that each service type costs two small functions, not a shared_ptr control block.
    using Owner = std::unique_ptr<void, void (*)(void*)>;
    using Make = void* (*)(const void* override, const void* own, ProviderScope& scope);

    struct Entry
    {
        const void* key;
        Owner owner;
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

    // An empty override falls back to the provider's own factory.
    template <typename T> static void* make(const void* override, const void* own, ProviderScope& scope)
    {
        using Factory = typename Provider<T>::Factory;
        const auto* chosen = static_cast<const Factory*>(override);
        if (!chosen || !*chosen)
            chosen = static_cast<const Factory*>(own);
        return (*chosen)(scope).release();
    }

    template <typename T> static void destroy(void* instance) { delete static_cast<T*>(instance); }

    void* build(const void* key, const char* name, const void* ownFactory, Make make, void (*destroy)(void*));
    void* find(const void* key) const;
    void store(const void* key, Owner owner, void* instance);
    void ensureNotBuilt(const void* key, const char* name) const;

    std::vector<Entry> m_entries;
    std::unordered_map<const void*, std::shared_ptr<void>> m_overrides;
    std::vector<const void*> m_building;
};

// Reads a provider from the current scope.
template <typename T> T& readProvider(const Provider<T>& provider) { return ProviderScope::current().read(provider); }

} // namespace oravela
