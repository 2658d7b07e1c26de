#pragma once

#include <functional>
#include <memory>

namespace oravela {

class ProviderScope;

// A named app-wide service: how to build it from the scope it lives in. Declare providers as
// `extern const Provider<T> fooProvider;` next to T and define them once in a .cpp: the scope keys them by
// address, and app.so binds its own symbols (one inline copy per program would be another provider).
// The descriptor is immutable; the instance lives in a ProviderScope.
template <typename T> class Provider
{
public:
    using Factory = std::function<std::unique_ptr<T>(ProviderScope&)>;

    Provider(const char* name, Factory factory)
        : m_name(name)
        , m_factory(std::move(factory))
    {
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    const char* name() const { return m_name; }
    const Factory& factory() const { return m_factory; }

private:
    const char* m_name;
    Factory m_factory;
};

} // namespace oravela
