/*
 * Keeps one loaded library and at most one registered load, both tagged with the key they belong
 * to. load() answers from the entry while it is fresh, otherwise joins the running load or starts
 * one through start() and fetch(). fetch() stores its result only if the generation it began with
 * is still current, which clear() changes.
 */
#include "features/patient_documents_panel/models/document_library_cache.h"

#include "core/api/document/document_api.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "core/time/app_clock.h"

#include <QPointer>

namespace oravela {

const Provider<DocumentLibraryCache> documentLibraryCacheProvider { "documentLibraryCacheProvider",
    [](ProviderScope& scope) {
        auto cache
            = std::make_unique<DocumentLibraryCache>(scope.read(documentApiProvider), scope.read(appClockProvider));
        return cache;
    } };

DocumentLibraryCache::DocumentLibraryCache(const DocumentApi& api, AppClock& clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock)
    , m_sessionEnd(readProvider(sessionEndProvider).listen([this](SessionEnd) { clear(); }))
{
}

DocumentLibraryCache::~DocumentLibraryCache() = default;

bool DocumentLibraryCache::isFresh(const QString& key) const
{
    // The age must be strictly below the limit: an entry loaded at 1000 ms is served up to 60999
    // ms and loaded again from 61000 ms.
    return m_entry && m_entry->key == key && m_clock.now() - m_entry->loadedAt < freshFor;
}

void DocumentLibraryCache::clear()
{
    m_entry.reset();
    m_loading.reset();
    // Dropping m_loading does not stop a fetch already under way. The new number makes that fetch
    // leave the entry and any newer load alone when it ends.
    ++m_generation;
}

void DocumentLibraryCache::updateFolders(const QString& key, JsonList folders)
{
    if (m_entry && m_entry->key == key)
        m_entry->library.folders = std::move(folders);
}

void DocumentLibraryCache::start(const QString& key)
{
    // fetch() runs up to its first real wait before emplace() stores the load. If it finishes
    // without waiting, its own reset of m_loading comes too early, and the finished load stays
    // here until load() discards it.
    m_loading.emplace(Loading { key, SharedResult<DocumentLibrary>(fetch(this, key, m_generation)) });
}

QCoro::Task<DocumentLibrary> DocumentLibraryCache::fetch(
    QPointer<DocumentLibraryCache> self, QString key, int generation)
{
    const DocumentApi& api = self->m_api;
    // Both requests are started before either is awaited, so they run side by side.
    QCoro::Task<JsonList> folders = api.getDocumentFolders();
    QCoro::Task<JsonList> types = api.getDocumentTypes();
    DocumentLibrary library;
    try {
        auto awaitedFolders = co_await std::move(folders);
        library.folders = std::move(awaitedFolders);
        auto awaitedTypes = co_await std::move(types);
        library.types = std::move(awaitedTypes);
    } catch (...) {
        // After a clear(), m_loading may already hold the load of a newer generation, which an
        // older failure must not remove.
        if (self && self->m_generation == generation)
            self->m_loading.reset();
        throw;
    }
    // A load of an earlier session is handed to its callers but never kept.
    if (self && self->m_generation == generation) {
        self->m_entry = Entry { key, library, self->m_clock.now() };
        self->m_loading.reset();
    }
    co_return library;
}

QCoro::Task<DocumentLibrary> DocumentLibraryCache::load(QString key)
{
    const QPointer<DocumentLibraryCache> self(this);
    for (;;) {
        if (isFresh(key))
            co_return m_entry->library;
        // A load that ended without leaving its mark (it never had to wait) is not waited for again.
        if (m_loading && m_loading->result.isDone())
            m_loading.reset();
        if (!m_loading)
            start(key);
        // A copy, because fetch() or clear() can reset m_loading while this coroutine is
        // suspended.
        const Loading loading = *m_loading;
        QCoro::Task<DocumentLibrary> waiting = loading.result.wait();
        if (loading.key == key) {
            // Members are not touched after this wait, so a caller still gets its library if the
            // cache is destroyed meanwhile. The other branch loops back to the members and so
            // checks `self` first.
            DocumentLibrary library = co_await std::move(waiting);
            co_return library;
        }
        // Another user's or clinic's load is running: let it end, then load this key's own.
        try {
            co_await std::move(waiting);
        } catch (...) {
            // Its own callers are told; this key loads next.
        }
        if (!self)
            throw std::runtime_error("the document library went away");
    }
}

} // namespace oravela

#include "moc_document_library_cache.cpp"
