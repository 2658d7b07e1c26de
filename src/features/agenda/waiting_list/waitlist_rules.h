#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

// How many candidates the freed-slot dialog lists.
inline constexpr int waitlistShownCandidates = 8;

// The open requests of other patients than the one who freed the slot, in the service's order.
JsonList waitlistCandidates(const JsonList& requests, const std::optional<QString>& freedByPatientId);
// Where the request came from, then its note when it has one.
QString waitlistRequestSubtitle(const QJsonObject& request);
// "O horário de dd/MM às HH:mm" for the slot's clinic wall-clock time.
QString freedSlotText(const QDateTime& clinicTime);
QString freedSlotMessage(const QString& slotText, int candidates);
QString waitlistPatientName(const QJsonObject& request);

} // namespace oravela
