/*
 * Filters and orders the events of a patient's timeline and writes one event as plain text. The
 * filter drops events by type first, then by search text, and sorts what is left on a copy,
 * leaving the caller's list as it was. The sort takes the key as a parameter and changes its list
 * in place, so other record lists can use it.
 */
#include "features/patient_record/models/patient_timeline_filter.h"

#include "core/time/service_instant.h"
#include "core/utils/search_fold.h"

#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

bool patientTimelineMatches(const QJsonObject& event, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    const QString author = event.value(u"user").toObject().value(u"name").toString();
    // The needle has to be folded already; only the event's texts are folded here.
    for (const QString& text : { event.value(u"title").toString(), event.value(u"description").toString(), author }) {
        if (foldSearchText(text).contains(needle))
            return true;
    }
    return false;
}

} // namespace

void sortNewestFirst(JsonList& records, const QString& key)
{
    const auto msecs = [&key](const QJsonObject& record) {
        const std::optional<QDateTime> instant = parseServiceInstant(record.value(key));
        // A record without a readable instant counts as 0, the 1970 epoch, which puts it after all
        // later ones.
        return instant ? instant->toMSecsSinceEpoch() : qint64(0);
    };
    // A stable sort keeps records with the same instant, and the undated ones, in the order they
    // came.
    std::stable_sort(records.begin(), records.end(),
        [&msecs](const QJsonObject& a, const QJsonObject& b) { return msecs(a) > msecs(b); });
}

JsonList filterPatientTimeline(const JsonList& events, const PatientTimelineFilter& filter)
{
    const QString needle = foldSearchText(filter.search.trimmed());
    JsonList kept;
    for (const QJsonObject& event : events) {
        if (filter.type && event.value(u"event_type").toString() != *filter.type)
            continue;
        if (patientTimelineMatches(event, needle))
            kept.append(event);
    }
    sortNewestFirst(kept, QStringLiteral("created_at"));
    return kept;
}

QString patientTimelineEventText(const QJsonObject& event)
{
    // The default title stands in only when the title isn't a string; an empty one gives an empty
    // first line.
    QStringList lines { event.value(u"title").toString(QStringLiteral("Evento")) };
    if (event.value(u"description").isString())
        lines.append(event.value(u"description").toString());
    if (const std::optional<QDateTime> at = serviceClinicTime(event.value(u"created_at")))
        lines.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (event.value(u"user").isObject())
        lines.append(QStringLiteral("Por: ") + event.value(u"user").toObject().value(u"name").toString());
    return lines.join(u'\n');
}

} // namespace oravela
