#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace oravela {

// The notice of a funnel name that was not saved: the service's own text, or `fallback` when it has none; a
// lost answer reads as the one notice of a save that cannot tell whether it was stored.
std::function<QString(std::exception_ptr)> crmPromptFailure(const QString& fallback);

} // namespace oravela
