#pragma once

#include <QString>

namespace oravela {

// Opens a link of a rich text: a web address only when `openableLink` lets it through, a mailto address
// only when it fills in nothing but the subject and the body; any other address (scripts, files, network
// shares) is ignored. Answers whether the browser was asked.
bool openRichTextLink(const QString& address);

} // namespace oravela
