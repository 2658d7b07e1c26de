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

// The form's own body with every entry the user left alone (equal in `opened` and `edited`) as the record held
// it, or left out where the record had no such key: for a service that takes the form's keys whole.
QJsonObject untouchedKeysAsStored(QJsonObject edited, const QJsonObject& opened, const QJsonObject& stored);

} // namespace oravela
