#pragma once

#include <QString>

#include <exception>

namespace oravela {

// The page's error after a failed load: a 404 means the network is not open to the clinic yet.
QString sorvenaLoadFailureText(std::exception_ptr error);

} // namespace oravela
