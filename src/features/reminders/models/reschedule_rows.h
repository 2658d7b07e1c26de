#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// The day of a missed or cancelled appointment as "dd/MM"; a zoned text shows its UTC date, as the service
// writes the day that way. Empty when unreadable.
QString rescheduleDayOf(const QJsonObject& row);
// "Faltou em 03/02 às 14:00 · Limpeza · Dra. Ana", leaving out empty texts and the service's "Sem …".
QString rescheduleSubtitle(const QJsonObject& row);
QString reschedulePhone(const QJsonObject& row);
// The WhatsApp message offered to call the patient back.
QString rescheduleMessage(const QJsonObject& row);

} // namespace oravela
