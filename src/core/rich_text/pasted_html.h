#pragma once

#include "core/rich_text/delta.h"

#include <QString>

#include <optional>

namespace oravela {

// The delta a paste of clipboard HTML gives, next to the plain text the clipboard holds for it. None when
// the HTML gives nothing or loses a line break the plain text has (the plain text is then pasted).
// Handles the header lines the Windows clipboard puts before the markup, a word processor's list glyphs
// and the bold wrapper of online documents; the operations come back sanitised.
std::optional<Delta> deltaFromPastedHtml(const QString& html, const QString& pastedText);

// The clipboard's markup with its formatting white space removed: no empty lines between blocks, and
// line breaks inside running text read as blanks, the way a browser shows them.
QString cleanClipboardHtml(const QString& html);

} // namespace oravela
