#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// The one check of an address a user can open: a service link, a notification, a link in rich text or
// Markdown, a chat or message body. It passes https, or the service's own origin (scheme, host and port),
// with a host and nothing that makes the host hard to read: no user part ("https://bank@evil"), no
// backslash, blank or control character, no percent-encoding in the host, which is compared in its ASCII
// (IDNA) form. Answers the address to hand to the browser, or nothing. Every place that opens an address
// asks here first.
std::optional<QUrl> openableLink(const QString& text, const QUrl& serviceOrigin);
// The same, against the configured service origin.
std::optional<QUrl> openableLink(const QString& text);

} // namespace oravela
