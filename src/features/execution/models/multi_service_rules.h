#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace oravela {

// A service added to a visit starts when the visit's last service ends, unless that is already past.
QDateTime addedServiceStart(const JsonList& visit, const QDateTime& now);
// The booking of a service added to a visit: the first service's patient, professional, room and group.
QJsonObject addedServiceRecord(const QJsonObject& first, const QJsonObject& procedure, const QDateTime& start);
// "Executar 3 serviços", the chip's "2 Limpeza" and the like.
QString multiServiceLabel(const QJsonObject& appointment);
// What a visit's signing at the clinic is titled: the one document's title, else the count of documents.
QString batchSigningTitle(const JsonList& signatures);

} // namespace oravela
