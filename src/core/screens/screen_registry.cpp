/*
 * Keeps one builder per screen name and reports which routes name a screen without one.
 */
#include "core/screens/screen_registry.h"

#include <stdexcept>

namespace oravela {

void ScreenRegistry::add(const QString& screen, ScreenBuilder builder)
{
    // Checked first because QHash::insert would silently replace the earlier builder.
    if (m_builders.contains(screen))
        throw std::logic_error("screen registered twice: " + screen.toStdString());
    m_builders.insert(screen, std::move(builder));
}

// The pointer leads into the hash, so it must not be kept across a later add.
const ScreenBuilder* ScreenRegistry::find(const QString& screen) const
{
    const auto found = m_builders.constFind(screen);
    return found == m_builders.constEnd() ? nullptr : &*found;
}

QStringList ScreenRegistry::missingFrom(const QList<RouteDefinition>& routes) const
{
    QStringList missing;
    for (const RouteDefinition& route : routes) {
        if (!route.isRedirectOnly() && !contains(route.screen) && !missing.contains(route.screen))
            missing.append(route.screen);
    }
    return missing;
}

} // namespace oravela
