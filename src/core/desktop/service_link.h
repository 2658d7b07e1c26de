#pragma once

#include <QString>

namespace oravela {

// Opens an address (one the service handed over, or one of a notification, a document or a message) in
// the system browser when `openableLink` lets it through; answers whether it was handed over.
bool openServiceLink(const QString& text);

} // namespace oravela
