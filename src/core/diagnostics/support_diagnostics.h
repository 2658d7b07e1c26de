#pragma once

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What a support ticket carries about where the user was: route, user, clinic, unit, platform, build,
// window size, locale, time and the last calls to the service (newest first). Keys appear only when
// known; secrets in the route are redacted.
QJsonObject collectSupportDiagnostics(const QSizeF& windowSize, const QString& route,
    const std::optional<QJsonObject>& currentUnit, const std::optional<QJsonObject>& user,
    const QStringList& recentCalls);

// The short Portuguese list of what a diagnostics record contains ("tela atual, seu usuário, ...").
QString describeDiagnostics(const QJsonObject& record);

} // namespace oravela
