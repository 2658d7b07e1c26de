/*
 * Works out what the agenda shows when it opens and turns that into a load request. The link's
 * date, view, status and range are weighed against the remembered filters and the saved view, with
 * the link's view or range going before the saved view. Texts that are empty or cannot be read
 * count as not given.
 */
#include "features/agenda/services/agenda_page_query.h"

#include <algorithm>

namespace oravela {

namespace {

// A lenient read of a route date: a plain day or the day of a date-time.
std::optional<QDate> agendaRouteDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The first ten characters are the day: "2031-04-09T15:30" is read as 2031-04-09.
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

} // namespace

AgendaLoadRequest AgendaPageQuery::loadRequest() const
{
    return AgendaLoadRequest { position.date, position.view, filters, from, to, search };
}

// The first member with the user's id decides. An explicit false in has_agenda rules the member
// out while a missing one does not; has_appointments must be explicitly true. Unavailable
// professionals are matched by trimmed name, not by id.
std::optional<QString> agendaOwnProfessional(const AgendaReferenceData& reference, const QString& userId)
{
    if (userId.isEmpty())
        return std::nullopt;
    for (const QJsonObject& member : reference.members) {
        if (jsonIdAsString(member.value(u"id")).value_or(QString()) != userId)
            continue;
        const QString name = readText(member, u"name").trimmed();
        if (member.value(u"has_agenda") == QJsonValue(false))
            return std::nullopt;
        const bool unavailable
            = std::any_of(reference.unavailableProfessionals.begin(), reference.unavailableProfessionals.end(),
                [&name](const QJsonObject& other) { return readText(other, u"name").trimmed() == name; });
        if (member.value(u"has_appointments") == QJsonValue(true) && !name.isEmpty() && !unavailable)
            return name;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> agendaChosenText(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

AgendaPageQuery agendaOpeningQuery(const AgendaRouteValues& route, const QDate& today,
    const std::optional<AgendaMemory::Filters>& lastFilters, const std::optional<QString>& savedView)
{
    AgendaPageQuery query;
    query.position.date = agendaRouteDate(route.date).value_or(today);
    // Even a remembered pair without any choice marks the filters as touched, which keeps
    // "cleared" apart from "never set".
    if (lastFilters) {
        query.filtersTouched = true;
        query.filters.professional = lastFilters->first;
        query.filters.room = lastFilters->second;
    }
    query.filters.status = agendaChosenText(route.status);
    if (const auto view = agendaViewFromName(route.view.value_or(QString())))
        query.position.view = *view;
    const auto from = agendaRouteDate(route.from);
    const auto to = agendaRouteDate(route.to);
    // A range needs both ends; one alone is ignored. It overrides the link's date and view: the
    // page stands on the last day, in the week view.
    if (from && to) {
        query.from = from;
        query.to = to;
        query.position.date = *to;
        query.position.view = AgendaView::week;
    }
    // Any text in the link's view stops here, even one that names no known view; the saved view is
    // then not consulted.
    if (agendaChosenText(route.view) || query.inRange())
        return query;
    // The switch replaces the whole position, so the date can change along with the view.
    if (const auto view = agendaViewFromName(savedView.value_or(QString())); view && *view != query.position.view)
        query.position = switchAgendaView(query.position, *view, today);
    return query;
}

} // namespace oravela
