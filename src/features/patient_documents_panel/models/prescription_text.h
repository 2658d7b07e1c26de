#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace oravela {

// An earlier prescription as text for the composer.
namespace prescription_text {

// Its instructions, trimmed; else one line per named medication ("name - dosage - frequency - duration").
QString textOf(const QJsonObject& prescription);
// Its stored rich text, else the text as one insert; empty when there is nothing to copy.
QJsonArray opsOf(const QJsonObject& prescription);

} // namespace prescription_text

} // namespace oravela
