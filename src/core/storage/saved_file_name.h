#pragma once

#include <QString>

namespace oravela {

// A name the service suggested for a file, made safe to save under: only its last path component, without
// control or reserved characters, leading dots or trailing dots and spaces, no device name of Windows, at
// most 120 characters; `fallback` when nothing usable is left. With `extension` (".csv") the name ends in
// it, so a service cannot make an export an executable.
QString safeSavedFileName(const QString& suggested, const QString& fallback, const QString& extension = {});

} // namespace oravela
