/*
 * Bundles appointments that belong together, so a list can show one entry for the bundle, and
 * works out when a run of them ends. agendaGroupKeys assigns the keys and collapseAgendaGroups
 * uses them to drop repeats; packageChainEnd depends on sortedByStart for its single pass. Keys
 * are looked up by the record's id as text, and nothing is kept between calls.
 */
#include "features/agenda/models/agenda_grouping.h"

#include "core/json/json_read.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/appointments/service_instants.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace oravela {

namespace {

// Key of the patient and the clinic's calendar day; none for a cancelled item, one without a
// patient or one whose start cannot be read. With perColumn the professional and room join the
// key, so the same patient in two rooms gets two different keys.
std::optional<QString> patientDayKey(const QJsonObject& item, const ClinicClock& clock, bool perColumn)
{
    const QString patientId = jsonIdAsString(item.value(u"patient_id")).value_or(QString());
    if (patientId.isEmpty() || item.value(u"status").toString() == u"cancelled")
        return std::nullopt;
    const auto start = clinicTimeOf(clock, item, u"starts_at");
    if (!start)
        return std::nullopt;
    QString key = QStringLiteral("p:") + patientId + u':' + start->date().toString(Qt::ISODate);
    if (perColumn)
        key += u':' + readText(item, u"professional_name") + u':' + readText(item, u"room");
    return key;
}

} // namespace

QString agendaRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QHash<QString, QString> agendaGroupKeys(const JsonList& items, const ClinicClock& clock, bool perColumn)
{
    // Counting must finish before keys are given out: the first item of a day cannot know that a
    // second follows.
    QHash<QString, int> counts;
    QList<std::optional<QString>> dayKeys;
    dayKeys.reserve(items.size());
    for (const QJsonObject& item : items) {
        dayKeys.append(patientDayKey(item, clock, perColumn));
        if (dayKeys.back())
            ++counts[*dayKeys.back()];
    }
    QHash<QString, QString> keys;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject& item = items[i];
        if (!item.contains(u"id") || item.value(u"id").isNull())
            continue;
        const QString id = agendaRecordId(item);
        // A day shared by two or more items wins over the service group; a lone one falls through
        // to the group id, if it has one.
        if (dayKeys[i] && counts.value(*dayKeys[i]) > 1) {
            keys.insert(id, *dayKeys[i]);
            continue;
        }
        const QString groupId = jsonIdAsString(item.value(u"service_group_id")).value_or(QString());
        if (!groupId.isEmpty())
            keys.insert(id, QStringLiteral("g:") + groupId);
    }
    return keys;
}

JsonList collapseAgendaGroups(const JsonList& items, const ClinicClock& clock, bool perColumn)
{
    const QHash<QString, QString> keys = agendaGroupKeys(items, clock, perColumn);
    QSet<QString> seen;
    JsonList kept;
    for (const QJsonObject& item : items) {
        const bool hasId = item.contains(u"id") && !item.value(u"id").isNull();
        const auto key = hasId ? keys.constFind(agendaRecordId(item)) : keys.cend();
        // Items without an id or a key are kept, each on its own.
        if (key == keys.cend()) {
            kept.append(item);
            continue;
        }
        if (!seen.contains(*key)) {
            seen.insert(*key);
            kept.append(item);
        }
    }
    return kept;
}

JsonList sortedByStart(JsonList items)
{
    // Instants, not texts: offsets and precision differ between records. Each start is read once, not on
    // every comparison (a busy month sorts thousands of records).
    struct Keyed
    {
        std::optional<QDateTime> start;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.push_back({ parseServiceInstant(items.at(i).value(u"starts_at")), i });
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Two unreadable starts compare as equal, which the stable sort needs to leave them in
        // their order.
        if (!a.start || !b.start)
            return a.start.has_value() && !b.start.has_value();
        return *a.start < *b.start;
    });
    JsonList sorted;
    sorted.reserve(items.size());
    for (const Keyed& entry : keyed)
        sorted.append(items.at(entry.index));
    return sorted;
}

std::optional<QString> packageChainEnd(const QJsonObject& appointment, const JsonList& members)
{
    const auto end = parseServiceInstant(appointment.value(u"ends_at"));
    if (!end)
        return std::nullopt;
    QDateTime cursor = *end;
    for (const QJsonObject& member : sortedByStart(members)) {
        const auto start = parseServiceInstant(member.value(u"starts_at"));
        const auto finish = parseServiceInstant(member.value(u"ends_at"));
        // With an own end of 10:00, members at 10:00–10:30 and 10:30–11:00 move the cursor to
        // 11:00; one starting at 11:15 leaves a gap and is ignored. A member that ends inside the
        // covered time cannot pull the cursor back.
        if (start && finish && *start <= cursor && cursor < *finish)
            cursor = *finish;
    }
    if (cursor <= *end)
        return std::nullopt;
    return cursor.toUTC().toString(Qt::ISODate);
}

} // namespace oravela
