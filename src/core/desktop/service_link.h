#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// An address the service handed over (a PDF, a form, an invitation), fit to give to the system browser:
// https, or the configured service origin itself. Anything else (file:, javascript:, plain http
// elsewhere, text that is no address) gives nothing.
std::optional<QUrl> safeServiceLink(const QString& text, const QUrl& serviceOrigin);

// Opens it in the system browser when it is fit; answers whether it was handed over.
bool openServiceLink(const QString& text);

} // namespace oravela
