/*
 * Fetch range, conversion, filtering and merging for Google Calendar events shown among the
 * agenda's time blocks. agendaGoogleBlocks turns events into blocks, which can then be narrowed to
 * one professional and joined to the service's own list. The source value written at conversion is
 * what the merge tests.
 */
#include "features/agenda/models/agenda_google_blocks.h"

namespace oravela {

QPair<QDate, QDate> agendaGoogleRange(
    const QDate& day, AgendaView view, const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    const QDate start = from.value_or(day);
    const QDate endBasis = to.value_or(day);
    switch (view) {
    case AgendaView::day:
        return { start, endBasis.addDays(1) };
    case AgendaView::week:
        // Qt numbers Monday 1 to Sunday 7, so the remainder is the days since Sunday: 3 for a
        // Wednesday, 0 for a Sunday. The end counts from the start day, not from that Sunday, and
        // `to` plays no part here.
        return { start.addDays(-(start.dayOfWeek() % 7)), start.addDays(8) };
    case AgendaView::month:
        break;
    }
    const QDate first(start.year(), start.month(), 1);
    return { first, first.addMonths(1) };
}

JsonList agendaGoogleBlocks(const JsonList& events)
{
    JsonList blocks;
    blocks.reserve(events.size());
    for (const QJsonObject& event : events) {
        blocks.append(
            QJsonObject { { "id", event.value(u"id") }, { "professional_name", event.value(u"professional_name") },
                { "room", QJsonValue::Null }, { "reason", event.value(u"title") },
                { "starts_at", event.value(u"starts_at") }, { "ends_at", event.value(u"ends_at") },
                { "is_recurring", false }, { "source", "google_calendar" }, { "read_only", true } });
    }
    return blocks;
}

JsonList agendaGoogleBlocksFor(const JsonList& blocks, const std::optional<QString>& professional)
{
    const QString name = professional.value_or(QString()).trimmed();
    if (name.isEmpty())
        return blocks;
    JsonList chosen;
    for (const QJsonObject& block : blocks) {
        if (readText(block, u"professional_name").trimmed() == name)
            chosen.append(block);
    }
    return chosen;
}

JsonList agendaBlocksWithGoogle(const JsonList& blocks, const JsonList& google)
{
    JsonList merged;
    merged.reserve(blocks.size() + google.size());
    for (const QJsonObject& block : blocks) {
        // Google blocks already in the list are dropped first, so merging again replaces them
        // instead of doubling them.
        if (readText(block, u"source") != u"google_calendar")
            merged.append(block);
    }
    merged.append(google);
    return merged;
}

} // namespace oravela
