#pragma once

#include "core/state/provider.h"

#include <QUrl>

namespace oravela {

// Hands a file or an address to the desktop: the application registered for its type, or the browser.
// Tests replace it to see what would have been opened.
class SystemFileOpener
{
public:
    SystemFileOpener() = default;
    virtual ~SystemFileOpener() = default;
    SystemFileOpener(const SystemFileOpener&) = delete;
    SystemFileOpener& operator=(const SystemFileOpener&) = delete;

    // False when nothing on the desktop took it.
    virtual bool open(const QUrl& url);
};

extern const Provider<SystemFileOpener> systemFileOpenerProvider;

} // namespace oravela
