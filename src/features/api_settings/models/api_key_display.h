#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

class ClinicClock;

// The texts of one access key's row.
namespace ApiKeyDisplay {

bool isRevoked(const QJsonObject& key);
// "<prefix>••• · criada em <when> · usada pela última vez em <when>", times on the clinic's clock, "—"
// where a time is absent or unreadable.
QString subtitle(const QJsonObject& key, const ClinicClock& clock);

} // namespace ApiKeyDisplay

} // namespace oravela
