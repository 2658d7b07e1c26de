#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// The libraries of pages loaded on first use: which have loaded (never forgotten for the run) and how one
// is made available. In this program every page is linked in, so the default loader completes at once;
// the seam stays so that a page can be split out later without touching its route.
class DeferredLibraries : public QObject
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<void>(QString libraryKey)>;

    explicit DeferredLibraries(Loader loader = {}, QObject* parent = nullptr);

    bool isLoaded(const QString& libraryKey) const { return m_loaded.contains(libraryKey); }
    void markLoaded(const QString& libraryKey) { m_loaded.insert(libraryKey); }
    // Completes when the library is available; throws the loading failure.
    QCoro::Task<void> load(const QString& libraryKey) const;

private:
    Loader m_loader;
    QSet<QString> m_loaded;
};

extern const Provider<DeferredLibraries> deferredLibrariesProvider;

} // namespace oravela
