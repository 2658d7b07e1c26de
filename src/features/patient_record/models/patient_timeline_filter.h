#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

// What the timeline tab keeps: a search text and an event type (none: every type).
struct PatientTimelineFilter
{
    QString search;
    std::optional<QString> type {};

    // A search of spaces only counts as active, though it filters nothing.
    bool isActive() const { return !search.isEmpty() || type.has_value(); }
};

// The events that pass the filter, newest first; undated events last.
JsonList filterPatientTimeline(const JsonList& events, const PatientTimelineFilter& filter);
// Orders by the parsed instant of `key`, newest first; records without one go last.
void sortNewestFirst(JsonList& records, const QString& key);
// One event as lines of text for the clipboard.
QString patientTimelineEventText(const QJsonObject& event);

} // namespace oravela
