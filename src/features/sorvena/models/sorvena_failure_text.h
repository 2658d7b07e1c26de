#pragma once

#include <QString>

#include <exception>

namespace oravela {

// What a failed call of the network says: the call's message (with `fallback` for the general texts), and
// `fallback` alone for a failure that is not a call's.
QString sorvenaFailureText(std::exception_ptr error, const QString& fallback);

// The page's error after a failed load: a 404 means the network is not open to the clinic yet.
QString sorvenaLoadFailureText(std::exception_ptr error);

} // namespace oravela
