#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// Whether the service offers signing in with a Google account, and its client id.
struct GoogleAuthConfig
{
    bool enabled = false;
    QString clientId; // set only when enabled

    using Loader = std::function<QCoro::Task<QJsonObject>()>;

    // Enabled only when the loaded map says `enabled` true with a non-empty `client_id`; any failure of the
    // loader answers disabled.
    static QCoro::Task<GoogleAuthConfig> load(Loader loader);
    static GoogleAuthConfig fromMap(const QJsonObject& map);
};

} // namespace oravela
