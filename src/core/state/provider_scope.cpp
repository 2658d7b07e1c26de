/*
 * Builds services on first read and keeps them in m_entries, in the order their factories
 * finished. A factory may read other providers, which are stored before it and so destroyed after
 * it. Installed switches the scope that current() answers.
 */
#include "core/state/provider_scope.h"

#include <algorithm>

namespace oravela {

namespace {
// One pointer for the whole process, not owned; null when no scope is installed.
ProviderScope* currentScope = nullptr;
}

ProviderScope::ProviderScope(QObject* parent)
    : QObject(parent)
{
}

ProviderScope::~ProviderScope()
{
    while (!m_entries.empty()) {
        // Pop before destroying, so a destructor that reads the scope never sees a dying entry.
        Entry last = std::move(m_entries.back());
        m_entries.pop_back();
        // The service's destructor runs here, while the services stored before it are still
        // readable. Entries from overrideWithValue() have no owner, so nothing is deleted.
        last.owner.reset();
    }
    if (currentScope == this)
        currentScope = nullptr;
}

ProviderScope& ProviderScope::current()
{
    if (!currentScope)
        throw std::logic_error("no provider scope is installed");
    return *currentScope;
}

bool ProviderScope::hasCurrent() { return currentScope != nullptr; }

ProviderScope::Installed::Installed(ProviderScope& scope)
    : m_previous(currentScope)
{
    currentScope = &scope;
}

// Nested installs must end in reverse order, as locals do, for the right scope to come back.
ProviderScope::Installed::~Installed() { currentScope = m_previous; }

ProviderScope::BuildMark::BuildMark(ProviderScope& scope, const void* key, const char* name)
    : m_scope(scope)
    , m_key(key)
{
    // If A reads B and B reads A, A's key is already listed when its second mark is made. That
    // throws before the push, and the outer marks remove their keys as the stack unwinds.
    if (std::find(scope.m_building.begin(), scope.m_building.end(), key) != scope.m_building.end())
        throw std::logic_error(std::string("provider depends on itself: ") + name);
    scope.m_building.push_back(key);
}

ProviderScope::BuildMark::~BuildMark()
{
    auto& building = m_scope.m_building;
    building.erase(std::remove(building.begin(), building.end(), m_key), building.end());
}

void* ProviderScope::find(const void* key) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    return it == m_entries.end() ? nullptr : it->instance;
}

void* ProviderScope::build(const void* key, const char* name, const void* ownFactory, Make make, void (*destroy)(void*))
{
    // A copy, so that the factory stays alive while it runs even if the overrides change meanwhile.
    const auto found = m_overrides.find(key);
    const std::shared_ptr<void> override = found == m_overrides.end() ? nullptr : found->second;
    BuildMark mark(*this, key, name);
    // Takes ownership at once, so the instance is freed if storing it throws.
    Owner created(make(override.get(), ownFactory, *this), destroy);
    if (!created)
        throw std::logic_error(std::string("provider built nothing: ") + name);
    void* instance = created.get();
    store(key, std::move(created), instance);
    return instance;
}

void ProviderScope::store(const void* key, Owner owner, void* instance)
{
    m_entries.push_back(Entry { key, std::move(owner), instance });
}

void ProviderScope::ensureNotBuilt(const void* key, const char* name) const
{
    // Replacing a built instance would leave other services holding the old one.
    if (find(key))
        throw std::logic_error(std::string("provider already read, too late to override: ") + name);
}

} // namespace oravela

#include "moc_provider_scope.cpp"
