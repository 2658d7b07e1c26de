#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace oravela {

using AccessRequestOptions = QList<QPair<QString, QString>>;

// The key a release travels under, instead of a module's.
inline const QString accessReleaseModuleKey = QStringLiteral("fora_do_horario");

// "ver", "escrever", "completo" with their labels.
const AccessRequestOptions& accessLevelOptions();
// "hour", "day", "lifetime" with their labels.
const AccessRequestOptions& accessDurationOptions();
// A release is never for life.
AccessRequestOptions accessDurationOptionsFor(const QString& moduleKey);
// The label of `key`; an unknown key gives itself, no key an empty text.
QString accessRequestLabelFor(const AccessRequestOptions& options, const QString& key);

} // namespace oravela
