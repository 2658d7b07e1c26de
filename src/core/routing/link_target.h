#pragma once

#include <QString>
#include <QUrl>

namespace oravela {

// Where a link that came from outside (a notification, a message) may lead: a page of the application,
// an https address for the system browser, or nowhere.
struct LinkTarget
{
    enum class Kind { inApp, browser, refused };

    Kind kind = Kind::refused;
    // The application address, for inApp.
    QString location {};
    // The outside address, for browser.
    QUrl url {};
};

// An in-app link is an absolute path ("/agenda?appointment=7"); "//host" or a backslash, which a browser
// would read as another host, is refused. Any other address goes to the browser only when `openableLink`
// lets it through.
LinkTarget classifyLink(const QString& link);

} // namespace oravela
