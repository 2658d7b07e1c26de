/*
 * Registers two screen factories by name; each builds its screen under the given parent and hands
 * it, with the request's go, to navigating().
 */
#include "features/academy/academy_screens.h"

#include "core/screens/screen_registry.h"
#include "features/academy/screens/academy_screen.h"
#include "features/academy/screens/academy_track_screen.h"

namespace oravela {

void registerAcademyScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AcademyScreen"), [](const ScreenRequest& request, QWidget* parent) {
        return navigating(new AcademyScreen(parent), request.go);
    });
    registry.add(QStringLiteral("AcademyTrackScreen"), [](const ScreenRequest& request, QWidget* parent) {
        // The constructor starts reading the track at once, so the id must be passed in here.
        return navigating(new AcademyTrackScreen(request.state.param(QStringLiteral("id")), parent), request.go);
    });
}

} // namespace oravela
