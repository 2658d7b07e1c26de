#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The signed-in user's id as text; none when nobody is signed in.
std::optional<QString> teamChatCurrentUserId();

} // namespace oravela
