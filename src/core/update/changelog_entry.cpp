/*
 * Builds changelog entries from JSON without reporting errors: missing texts become empty, a
 * missing change type becomes "feature", and changes that are no objects are skipped.
 */
#include "core/update/changelog_entry.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela {

ChangelogChange ChangelogChange::fromJson(const QJsonObject& json)
{
    return { json.value(u"type").toString(QStringLiteral("feature")), json.value(u"description").toString() };
}

ChangelogEntry ChangelogEntry::fromJson(const QJsonObject& json)
{
    ChangelogEntry entry { json.value(u"date").toString(), json.value(u"title").toString(), {} };
    for (const QJsonValue& change : json.value(u"changes").toArray()) {
        if (change.isObject())
            entry.changes.append(ChangelogChange::fromJson(change.toObject()));
    }
    return entry;
}

QDate ChangelogEntry::dateTime() const { return parseChangelogDate(date); }

// No clock is passed, so a date with a time is read on the signed-in clinic's clock.
QDate parseChangelogDate(const QString& text) { return serviceClinicDay(text).value_or(QDate()); }

} // namespace oravela
