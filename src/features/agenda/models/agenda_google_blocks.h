#pragma once

#include "core/json/json_read.h"
#include "features/agenda/models/agenda_view.h"

#include <QDate>
#include <QPair>

#include <optional>

namespace oravela {

// The days whose Google Calendar events the page asks for: the day, the week from its Sunday (eight days
// on, so a range that starts mid-week still reaches its end) or the month; a range starts at `from` and ends
// from `to`.
QPair<QDate, QDate> agendaGoogleRange(
    const QDate& day, AgendaView view, const std::optional<QDate>& from, const std::optional<QDate>& to);

// Each event as a time block the views draw and nobody edits (source "google_calendar", read only).
JsonList agendaGoogleBlocks(const JsonList& events);

// The blocks of the professional filter: all without a name; else those of exactly that name, trimmed.
JsonList agendaGoogleBlocksFor(const JsonList& blocks, const std::optional<QString>& professional);

// The service's blocks without the Google ones, then `google`.
JsonList agendaBlocksWithGoogle(const JsonList& blocks, const JsonList& google);

} // namespace oravela
