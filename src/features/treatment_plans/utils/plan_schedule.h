#pragma once

#include <QJsonObject>

namespace oravela {

// Whether a stored plan has a weekly protocol to print (its `protocol.entries` is a list with entries).
bool planHasSchedule(const QJsonObject& plan);
// Whether some line still has sessions to book: pending, not a product, with remaining sessions.
bool planHasSessionsToBook(const QJsonObject& plan);

} // namespace oravela
