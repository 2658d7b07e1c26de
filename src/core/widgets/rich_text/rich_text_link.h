#pragma once

#include <QString>

namespace oravela {

// Opens a link of a rich text in the system browser: http(s) and mailto addresses only; any other
// address (scripts, files, network shares) is ignored. Answers whether the browser was asked.
bool openRichTextLink(const QString& address);

} // namespace oravela
