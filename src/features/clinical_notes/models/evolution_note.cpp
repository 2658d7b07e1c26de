/*
 * Moves a note being written between its editor fields, the JSON draft kept meanwhile and the
 * request that creates it. draftSnapshot and fieldsFromDraft are a pair: what the first writes
 * under each key, the second reads back over the current fields. The consultation time has a
 * second source, the default title, which is parsed when the draft has no usable time. Nothing is
 * stored between calls; the present time and the zone come from the ClinicClock passed in.
 */
#include "features/clinical_notes/models/evolution_note.h"

#include "core/time/clinic_clock.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace oravela::evolution_note {

namespace {

// titleFor writes with this prefix and the format below, and dayFromDefaultTitle parses with the
// same two. Changing either means that default titles already kept in drafts no longer yield a
// day.
const QString defaultTitlePrefix = QStringLiteral("Consulta do dia ");
const QString dayFormat = QStringLiteral("dd/MM/yyyy");

std::optional<QDateTime> readRecordedAt(const QJsonValue& value, const ClinicClock& clock)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Qt gives ISO text without "Z" or an offset the LocalTime spec. Any other spec marks a real
    // instant, which the clock converts; for local text the digits are kept and only the clinic's
    // zone is attached, so 14:30 stays 14:30 whatever the computer's zone.
    if (parsed.timeSpec() != Qt::LocalTime)
        return clock.at(parsed);
    const QDateTime now = clock.now();
    return QDateTime(parsed.date(), parsed.time(), now.timeZone());
}

} // namespace

QString titleFor(const QDate& day) { return defaultTitlePrefix + day.toString(dayFormat); }

bool isDefaultTitleOf(const QString& title, const QDate& day) { return title.trimmed() == titleFor(day); }

std::optional<QDateTime> dayFromDefaultTitle(const QString& title, const QDateTime& now)
{
    if (!title.startsWith(defaultTitlePrefix))
        return std::nullopt;
    const QString rest = title.mid(defaultTitlePrefix.size());
    const QDate day = QDate::fromString(rest, dayFormat);
    // The round trip refuses what Qt would read loosely (a one-digit day, trailing text).
    if (!day.isValid() || day.toString(dayFormat) != rest || day >= now.date())
        return std::nullopt;
    // Seconds are dropped: at 14:37:52 a title naming yesterday gives yesterday at 14:37:00.
    return QDateTime(day, QTime(now.time().hour(), now.time().minute()), now.timeZone());
}

bool namesTriage(const QString& title) { return title.toLower().contains(u"triagem"); }

JsonList noteTags(const JsonList& tags)
{
    JsonList kept;
    for (const QJsonObject& tag : tags) {
        const QString type = readText(tag, u"record_type");
        if (type == u"note" || type == u"evolution")
            kept.append(tag);
    }
    return kept;
}

QString recordTypeOfTag(const QJsonObject& tag)
{
    const QString type = readText(tag, u"record_type");
    return type.isEmpty() ? QStringLiteral("note") : type;
}

QJsonObject draftSnapshot(
    const EvolutionNoteFields& fields, const QJsonArray& bodyOps, const QString& plainText, const ClinicClock& clock)
{
    if (plainText.trimmed().isEmpty())
        return {};
    // Unlike in createPayload, the operations are stored as one compact JSON string, and a missing
    // tag or time is written as null instead of being left out.
    return {
        { "title", fields.title.trimmed() },
        { "body_delta", QString::fromUtf8(QJsonDocument(bodyOps).toJson(QJsonDocument::Compact)) },
        { "record_type", fields.recordType },
        { "tag_id", fields.tagId ? QJsonValue(*fields.tagId) : QJsonValue() },
        { "origin", fields.origin },
        { "recorded_at",
            fields.recordedAt ? QJsonValue(clock.toUtc(*fields.recordedAt).toString(Qt::ISODate)) : QJsonValue() },
    };
}

EvolutionNoteFields fieldsFromDraft(const QJsonObject& draft, EvolutionNoteFields current, const ClinicClock& clock)
{
    const QString title = readText(draft, u"title");
    if (!title.isEmpty())
        current.title = title;
    if (draft.contains(u"record_type"))
        current.recordType = readText(draft, u"record_type", current.recordType);
    current.tagId = jsonIdAsString(draft.value(u"tag_id"));
    if (draft.contains(u"origin"))
        current.origin = readText(draft, u"origin", current.origin);
    // Replaced even when the key is absent, so a time already in `current` does not survive. The
    // title must be settled before this point, because the fallback below reads the day from it,
    // trimmed since dayFromDefaultTitle accepts no surrounding spaces.
    current.recordedAt = readRecordedAt(draft.value(u"recorded_at"), clock);
    if (!current.recordedAt)
        current.recordedAt = dayFromDefaultTitle(current.title.trimmed(), clock.now());
    return current;
}

QJsonObject createPayload(
    const EvolutionNoteFields& fields, const QString& plainText, const QJsonArray& bodyOps, const ClinicClock& clock)
{
    QJsonObject payload { { "title", fields.title.trimmed() }, { "body", plainText }, { "body_delta", bodyOps },
        { "record_type", fields.recordType } };
    if (fields.tagId)
        payload.insert("tag_id", *fields.tagId);
    payload.insert("metadata", QJsonObject { { "origin", fields.origin } });
    if (fields.recordedAt)
        payload.insert("recorded_at", clock.toUtc(*fields.recordedAt).toString(Qt::ISODate));
    return payload;
}

} // namespace oravela::evolution_note
