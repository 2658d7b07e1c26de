#pragma once

#include "core/state/provider.h"

#include <QUrl>

namespace oravela {

// Hands a file or an address to the desktop: the application registered for its type, or the browser.
// Only a local file whose type the program knows (`isKnownSavedFile`: its extension and its bytes agree)
// or an address `openableLink` lets through is handed over. Tests replace the handing over to see what
// would have been opened.
class SystemFileOpener
{
public:
    SystemFileOpener() = default;
    virtual ~SystemFileOpener() = default;
    SystemFileOpener(const SystemFileOpener&) = delete;
    SystemFileOpener& operator=(const SystemFileOpener&) = delete;

    // False when it was refused or nothing on the desktop took it.
    bool open(const QUrl& url);

protected:
    virtual bool handOver(const QUrl& url);
};

extern const Provider<SystemFileOpener> systemFileOpenerProvider;

} // namespace oravela
