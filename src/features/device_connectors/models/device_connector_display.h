#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The texts of the device connectors page (widget-free), times on the clinic's clock.
namespace DeviceConnectorDisplay {

struct Badge
{
    QString label;
    BadgeTone tone;
};

// "dd/MM/yyyy HH:mm", or empty when the text is absent or not a time.
QString formatDate(const QJsonValue& value, const ClinicClock& clock);
QString sourceLabel(const QString& source);

bool isRevoked(const QJsonObject& connector);
bool hasLastContact(const QJsonObject& connector, const ClinicClock& clock);
Badge connectorBadge(const QJsonObject& connector, const ClinicClock& clock);
// Last contact, computer and program version.
QString connectorDetail(const QJsonObject& connector, const ClinicClock& clock);
QString driverLine(const QJsonObject& driver);
bool isDriverFailing(const QJsonObject& driver);

// The document's title, where it came from and its date.
QString importTitle(const QJsonObject& deviceImport, const ClinicClock& clock);
// What the document says of its patient, or nothing when it says nothing.
std::optional<QString> hintLine(const QJsonObject& deviceImport);
// The upload's outcome, e.g. "1 exame foi para o prontuário, 2 não subiram.".
QString uploadSummary(int attached, int waiting, int failed);

} // namespace DeviceConnectorDisplay

} // namespace oravela
