#include "core/storage/system_file_opener.h"

#include <QDesktopServices>

namespace oravela {

bool SystemFileOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

const Provider<SystemFileOpener> systemFileOpenerProvider { "systemFileOpenerProvider",
    [](ProviderScope&) { return std::make_unique<SystemFileOpener>(); } };

} // namespace oravela
