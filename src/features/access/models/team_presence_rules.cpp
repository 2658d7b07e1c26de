/*
 * Reads a member's presence fields into display text and works out the box grid. An online member
 * is described by the current label, anyone else by the last time seen; the box width depends on
 * the column count, so both come from the same content width.
 */
#include "features/access/models/team_presence_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

constexpr int presenceBoxBase = 328;
constexpr int presenceBoxGap = 8;

} // namespace

std::optional<qint64> presenceMemberId(const QJsonObject& member) { return jsonIdAsInt(member.value(u"user_id")); }

bool presenceIsOnline(const QJsonObject& member)
{
    // Only a JSON true counts; 1 or "true" reads as offline.
    const QJsonValue online = member.value(u"is_online");
    return online.isBool() && online.toBool();
}

QString presenceShortDate(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDateTime> when = serviceClinicTime(value, clock);
    return when ? when->toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("—");
}

QString presenceStatusText(const QJsonObject& member, const ClinicClock& clock)
{
    if (presenceIsOnline(member)) {
        const QString label = readText(member, u"current_label").trimmed();
        return label.isEmpty() ? QStringLiteral("online") : QStringLiteral("em ") + label;
    }
    const std::optional<QDateTime> seen = serviceClinicTime(member.value(u"last_seen_at"), clock);
    return seen ? QStringLiteral("visto ") + seen->toString(QStringLiteral("dd/MM HH:mm")) : QStringLiteral("offline");
}

int presenceGridColumns(int contentWidth)
{
    // The base covers a box and its gap: 1000 gives 1008 / 328 = 3 columns, 200 gives 0, raised to
    // 1.
    return std::clamp((contentWidth + presenceBoxGap) / presenceBoxBase, 1, 4);
}

int presenceBoxWidth(int contentWidth)
{
    const int columns = presenceGridColumns(contentWidth);
    // For 1000 and 3 columns: (1000 - 16) / 3 = 328.
    return (contentWidth - (columns - 1) * presenceBoxGap) / columns;
}

} // namespace oravela
