#pragma once

#include <QString>

#include <optional>

namespace oravela {

// What rich text from outside (stored records, pasted HTML, AI answers) may carry into a document or its
// HTML. Everything else is dropped before it can run a script or load something from the network.

// A link that opens: an address `openableLink` lets through, or a mailto address that fills in nothing but
// the subject and the body.
bool isSafeLinkAddress(const QString& address);
// A mailto address of that kind.
bool isSafeMailLink(const QString& address);
// Inline pictures only: a base64 data URI of a PNG, JPEG, GIF, WebP or BMP image.
bool isSafeImageSource(const QString& source);
// A colour as written in a style: "#" and 3, 4, 6 or 8 hexadecimal digits, or a colour name.
bool isSafeCssColor(const QString& color);
// A font list a style may carry: names, quotes, commas and blanks only (no url(), no escapes).
bool isSafeCssFontFamily(const QString& family);

} // namespace oravela
