#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

enum class ScheduleRangeKind {
    month,
    year,
    custom,
    all,
};

// The time range of a schedule: a month or year around `anchor` (the first of a month), chosen dates, or
// everything.
struct ScheduleRange
{
    ScheduleRangeKind kind = ScheduleRangeKind::month;
    QDate anchor;
    std::optional<std::pair<QDate, QDate>> custom = std::nullopt;
};

struct ScheduleBounds
{
    std::optional<QDate> first;
    std::optional<QDate> last;
};

QString scheduleRangeKindLabel(ScheduleRangeKind kind);
ScheduleBounds scheduleRangeBounds(const ScheduleRange& range);
QString scheduleRangeLabel(const ScheduleRange& range);
// The anchor moved by `delta` months (month) or years (year).
ScheduleRange shiftedScheduleRange(ScheduleRange range, int delta);
// Whether stepping back keeps the range's first day on or after the floor.
bool canStepScheduleBack(const ScheduleRange& range, std::optional<QDate> floor);

// The entries of one type inside the range, in their order. Undated open receivables are left to the
// pending list; undated open payables stay in every range.
JsonList scheduleUniverse(const JsonList& entries, bool income, const ScheduleRange& range);
// How many entries each status pill keeps ("todos", "pendentes", "vencidos", "pagos", "em_analise").
QHash<QString, int> scheduleCounts(const JsonList& entries, QDate today);
JsonList applySchedulePill(const JsonList& entries, const QString& pill, QDate today);
// The pill a status filter of a link opens with.
QString schedulePillForStatus(const std::optional<QString>& status);

} // namespace oravela
