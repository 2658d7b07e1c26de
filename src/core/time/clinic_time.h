#pragma once

#include <QDateTime>

namespace oravela {

// An instant as the signed-in clinic reads it; code that runs without a provider scope (plain model
// tests) gets the computer's local time.
QDateTime clinicTimeOfInstant(const QDateTime& instant);

} // namespace oravela
