#pragma once

#include <QDateTime>

namespace oravela {

// An instant as the signed-in clinic reads it; code that runs without a provider scope (plain model
// tests) gets the computer's local time.
QDateTime clinicTimeOfInstant(const QDateTime& instant);

// The computer's local time now, for what follows the computer's calendar rather than the clinic's. The
// instant comes from the clinic clock's source (which tests fix); without a provider scope, the system's.
QDateTime computerNow();

} // namespace oravela
