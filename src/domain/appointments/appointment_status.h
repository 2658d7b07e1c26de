#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

struct AgendaStatusOption
{
    std::optional<QString> code;
    QString label;
    QRgb color;
};

// Name → colour text tables the agenda hands to its views (room names as stored; service labels trimmed
// and lower-cased).
using AgendaColorTable = QHash<QString, QString>;

QString agendaStatusLabel(const std::optional<QString>& status);
QString agendaStatusShortLabel(const std::optional<QString>& status);
QRgb agendaStatusColor(const std::optional<QString>& status);
// "All" first, then the seven codes in their fixed order.
const QList<AgendaStatusOption>& agendaStatusOptions();
// The record's `status` when it is a text.
std::optional<QString> appointmentStatusOf(const QJsonObject& appointment);

std::optional<QColor> appointmentAccentColor(const QJsonObject& appointment, std::optional<QColor> fallback);
std::optional<QColor> appointmentCardColor(
    const QJsonObject& appointment, const AgendaColorTable& roomColors, const AgendaColorTable& serviceColors);

QString appointmentServiceLabel(const QJsonObject& appointment, const QString& fallback = {});

} // namespace oravela
