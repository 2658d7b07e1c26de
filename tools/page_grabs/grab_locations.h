#pragma once

#include "core/navigation/permissions.h"

#include <QList>
#include <QString>

namespace oravela::grabs {

struct GrabLocation
{
    // The picture's name: the route's pattern (or the settings tab) made safe for a file name.
    QString name;
    QString location;
};

// Every route of the table that shows a page, its path values taken from the demo clinic (the first patient,
// her first budget and plan, a demo token for the public pages).
QList<GrabLocation> routeLocations();
// The settings page once for each tab `user` sees.
QList<GrabLocation> settingsTabLocations(const UserMap& user);
// `text` as a part of a file name: ASCII letters, digits and dashes.
QString pictureSlug(const QString& text);

} // namespace oravela::grabs
