#pragma once

#include "core/theme/badge_tone.h"

#include <QString>

#include <optional>

namespace oravela {

// The icon registry name of an automation flow; an unknown or missing flow has the bolt.
QString automationFlowIcon(const QString& flow);

// The badge tone of an automation item's status; an unknown or missing status is neutral.
BadgeTone automationStatusTone(const QString& status);

// The review link field's check: empty (after trimming) is allowed and removes the link; anything else must
// be a whole http(s) address with a host.
std::optional<QString> reviewLinkError(const QString& text);

} // namespace oravela
