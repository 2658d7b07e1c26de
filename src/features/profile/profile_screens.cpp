/*
 * Registers the builder of "ProfileScreen", which reads the request's id to choose between a team
 * member's page and the own profile.
 */
#include "features/profile/profile_screens.h"

#include "core/json/json_read.h"
#include "core/screens/screen_registry.h"
#include "features/profile/screens/member_profile_screen.h"
#include "features/profile/screens/self_profile_screen.h"

namespace oravela {

void registerProfileScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ProfileScreen"), [](const ScreenRequest& r, QWidget* parent) -> QWidget* {
        // A missing id and an unreadable one both end as no value: "42" opens the page of member
        // 42, "abc" the own profile.
        const std::optional<qint64> memberId = r.state.params.contains(QStringLiteral("id"))
            ? jsonIdAsInt(r.state.param(QStringLiteral("id")))
            : std::nullopt;
        if (memberId)
            return navigating(new MemberProfileScreen(*memberId, parent), r.go);
        return navigating(new SelfProfileScreen(parent), r.go);
    });
}

} // namespace oravela
