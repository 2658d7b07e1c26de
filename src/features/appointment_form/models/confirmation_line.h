#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The procedure's confirmation reminder among its flows ("flow" "confirmacao"); none without one.
std::optional<QJsonObject> confirmationFlowOf(const JsonList& flows);
// What the form says under the activity about the reminder: switched off, or how many hours before and
// whether that is the clinic's default.
QString confirmationFlowLabel(const QJsonObject& flow);

} // namespace oravela
