#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace oravela {

class ClinicClock;

// How long ago an instant of the service was, on the clinic's clock: "agora há pouco" under a minute (and
// for instants ahead), "há 5 min" under an hour, "hoje 09:10" earlier the same day, "ontem 14:05" the day
// before, else "dd/MM/yyyy HH:mm". Empty for no value; a text that is no instant comes back as it is.
QString relativeOrDateText(const QJsonValue& value, const ClinicClock& clock);
// The same between two clinic wall-clock values.
QString relativeOrDateText(const QDateTime& then, const QDateTime& now);

} // namespace oravela
