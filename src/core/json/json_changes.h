#pragma once

#include <QJsonObject>

namespace oravela {

// What an edit form sends back, given the body it would have sent as it opened (`opened`) and the one it
// would send now (`edited`).

// The entries of `edited` whose value differs from `opened` (a key `opened` lacks counts as changed): the body
// for a service that takes a partial update, so a value the user left alone is never written again.
QJsonObject changedEntries(const QJsonObject& opened, const QJsonObject& edited);

// The record as read with the changed entries laid over it: the body for a service that needs the whole
// record, so every key the user did not change, those the form does not show included, goes back as read.
QJsonObject storedWithChanges(QJsonObject stored, const QJsonObject& opened, const QJsonObject& edited);

} // namespace oravela
