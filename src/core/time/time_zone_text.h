#pragma once

#include <QDateTime>
#include <QString>

namespace oravela {

// A time zone as a person reads it: its Portuguese name and its offset from UTC at `at`, "Horário de Brasília
// (UTC-03:00)" for "America/Sao_Paulo". A zone without a name of its own is named by its city; one the computer
// does not know keeps its identifier, with no offset.
QString timeZoneText(const QString& zoneId, const QDateTime& at);

} // namespace oravela
