/*
 * Remembers which campaigns a user has seen, as a JSON list of ids stored under a key per user and
 * tenant; hasNew compares the current campaigns with that list, and withSeen returns the list to
 * store once they are shown.
 */
#include "features/dashboard/models/whats_new_seen.h"

#include <QJsonArray>

namespace oravela {

namespace {

// A stored value that is not a list gives no ids, so every campaign then counts as new.
QStringList whatsNewSeenIds(const QJsonValue& stored)
{
    QStringList ids;
    for (const QJsonValue& id : stored.toArray()) {
        if (id.isString())
            ids.append(id.toString());
    }
    return ids;
}

} // namespace

namespace WhatsNewSeen {

QString key(const std::optional<QJsonObject>& user)
{
    const QJsonObject who = user.value_or(QJsonObject());
    return QStringLiteral("dashboard_whats_new_seen_v1:") + jsonIdAsString(who.value(u"id")).value_or(QString()) + u':'
        + jsonIdAsString(who.value(u"current_tenant_id")).value_or(QString());
}

bool hasNew(const JsonList& campaigns, const QJsonValue& stored)
{
    const QStringList seen = whatsNewSeenIds(stored);
    for (const QJsonObject& campaign : campaigns) {
        const QString id = readText(campaign, u"id");
        // A campaign without an id counts as new, since withSeen has nothing to record for it.
        if (id.isEmpty() || !seen.contains(id))
            return true;
    }
    return false;
}

// Adds to the ids already stored, so a campaign that leaves the list and returns is still known as
// seen.
QJsonValue withSeen(const QJsonValue& stored, const JsonList& campaigns)
{
    QStringList seen = whatsNewSeenIds(stored);
    for (const QJsonObject& campaign : campaigns) {
        const QString id = readText(campaign, u"id");
        if (!id.isEmpty() && !seen.contains(id))
            seen.append(id);
    }
    return QJsonArray::fromStringList(seen);
}

} // namespace WhatsNewSeen

} // namespace oravela
