#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

class ClinicClock;

// A webhook row's texts, and the address rule of its form (widget-free).
namespace WebhookDisplay {

struct Badge
{
    QString label;
    BadgeTone tone;
};

// "Falhando" only while active: an inactive webhook's old failure is not news.
Badge badge(const QJsonObject& webhook);
// The address, then how many events it is told of.
QString subtitle(const QJsonObject& webhook);
// An http(s) address with a host: anything else would only fail at the service's first delivery.
bool isReceivingAddress(const QString& text);
// A delivery's event as the catalogue names it (the key itself when the catalogue does not list it).
QString deliveryEvent(const QJsonObject& delivery, const JsonList& events);
// When (on the clinic's clock), whether it was received, the tries, the answer and the service's error.
QString deliveryLine(const QJsonObject& delivery, const ClinicClock& clock);
bool isDelivered(const QJsonObject& delivery);

} // namespace WebhookDisplay

} // namespace oravela
