#pragma once

#include <QJsonObject>

namespace oravela {

// The body of an edit form's save where the user left a value as the form opened with it: that key goes back
// exactly as the record held it, and not at all when the record had no such key, so an untouched save leaves
// the record as it was. `opened` is the body the form would have sent the moment it opened.
QJsonObject untouchedKeysAsStored(QJsonObject body, const QJsonObject& opened, const QJsonObject& stored);

} // namespace oravela
