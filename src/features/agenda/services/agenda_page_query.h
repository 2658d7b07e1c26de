#pragma once

#include "domain/appointments/agenda_reference_data.h"
#include "features/agenda/models/agenda_view.h"
#include "features/agenda/screens/agenda_route_values.h"
#include "features/agenda/services/agenda_memory.h"
#include "features/agenda/services/agenda_range_loader.h"

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// Where the agenda page stands and what narrows it: the view and date, the filters, a range from the route,
// a patient search and the split into two day agendas.
struct AgendaPageQuery
{
    AgendaPosition position {};
    AgendaFilterValues filters {};
    // Range mode when both are set: the route's period, shown as a week.
    std::optional<QDate> from {};
    std::optional<QDate> to {};
    // Search mode when set: every appointment of a patient, whatever the day or filter.
    std::optional<QString> search {};
    bool split = false;
    // The user chose the professional or room filters, so the page no longer picks their own agenda.
    bool filtersTouched = false;

    bool inRange() const { return from.has_value(); }
    bool isSearching() const { return search.has_value(); }
    bool anyFilter() const { return filters.status || filters.professional || filters.room; }
    // One day of the calendar, neither a range nor a search: the day cache and the coverage hint read it.
    bool isPlainDay() const { return position.view == AgendaView::day && !inRange() && !isSearching(); }
    AgendaLoadRequest loadRequest() const;
};

// What the page opens on: today unless the route names a day; the route's status, view or range; the
// filters left on the last visit; the view the user chose last when the route names none.
AgendaPageQuery agendaOpeningQuery(const AgendaRouteValues& route, const QDate& today,
    const std::optional<AgendaMemory::Filters>& lastFilters, const std::optional<QString>& savedView);

// The professional whose agenda the signed-in user (`userId`) sees first: their own, when they have an
// agenda with appointments and are not unavailable.
std::optional<QString> agendaOwnProfessional(const AgendaReferenceData& reference, const QString& userId);

// Empty and missing texts both stand for "not chosen".
std::optional<QString> agendaChosenText(const std::optional<QString>& text);

} // namespace oravela
