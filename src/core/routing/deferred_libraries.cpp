/*
 * Hands loading to the injected loader, or to one that completes at once.
 */
#include "core/routing/deferred_libraries.h"

namespace oravela {

namespace {

QCoro::Task<void> linkedIn(QString) { co_return; }

} // namespace

const Provider<DeferredLibraries> deferredLibrariesProvider { "deferredLibrariesProvider",
    [](ProviderScope&) { return std::make_unique<DeferredLibraries>(); } };

DeferredLibraries::DeferredLibraries(Loader loader, QObject* parent)
    : QObject(parent)
    , m_loader(loader ? std::move(loader) : Loader(linkedIn))
{
}

// Loading does not record the key; isLoaded() changes only through markLoaded().
QCoro::Task<void> DeferredLibraries::load(const QString& libraryKey) const { return m_loader(libraryKey); }

} // namespace oravela

#include "moc_deferred_libraries.cpp"
