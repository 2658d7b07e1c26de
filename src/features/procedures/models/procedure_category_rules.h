#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// A category's defaults for bookings made by category alone: "30 min · R$ 150,00"; none without either.
std::optional<QString> categoryDefaultsText(const QJsonObject& category);
QString postBookingLabel(const QJsonValue& action);
BadgeTone postBookingTone(const QJsonValue& action);
// The body of a category's create or update from the typed texts (name trimmed, whole minutes or null,
// the price in cents or null).
QJsonObject categoryBody(const QString& name, const QString& minutes, const QString& price);
// The delete question: with `children` subcategories the category goes with them.
QString categoryDeleteQuestion(const QJsonObject& category, qsizetype children);

} // namespace oravela
