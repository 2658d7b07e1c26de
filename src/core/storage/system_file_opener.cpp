/*
 * Routes a URL by kind: a local file must pass `isKnownSavedFile`, while for other URLs the
 * address returned by `openableLink` is opened rather than the one given; both end in the virtual
 * `handOver`.
 */
#include "core/storage/system_file_opener.h"

#include "core/storage/saved_file_type.h"
#include "core/utils/openable_link.h"

#include <QDesktopServices>

namespace oravela {

bool SystemFileOpener::open(const QUrl& url)
{
    if (url.isLocalFile())
        return isKnownSavedFile(url.toLocalFile()) && handOver(url);
    const std::optional<QUrl> address = openableLink(url.toString(QUrl::FullyEncoded));
    return address && handOver(*address);
}

bool SystemFileOpener::handOver(const QUrl& url) { return QDesktopServices::openUrl(url); }

const Provider<SystemFileOpener> systemFileOpenerProvider { "systemFileOpenerProvider",
    [](ProviderScope&) { return std::make_unique<SystemFileOpener>(); } };

} // namespace oravela
