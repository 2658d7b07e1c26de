#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The corrected address when the domain of `text` looks like a typo of a common Brazilian e-mail
// domain ("maria@gmial.com" → "maria@gmail.com"); nullopt when it looks fine or is no address.
std::optional<QString> suggestEmailFix(const QString& text);

} // namespace oravela
