#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace oravela {

// A form's follow-up settings: its `concierge` value when that is a map, else an empty map (no form, no key,
// or a value of another type). Every reader of a form's concierge goes through here.
QJsonObject marketingFormConcierge(const QJsonValue& form);

// The one-line summary of the settings the builder shows in its concierge row.
QString marketingConciergeSummary(const QJsonObject& concierge);

} // namespace oravela
