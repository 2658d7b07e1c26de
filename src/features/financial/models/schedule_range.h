#pragma once

#include "core/json/json_piecewise_decode.h"
#include "core/json/json_read.h"
#include "domain/financial/financial_entry_fields.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <any>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A due date as the schedule orders it: a number (the due day's UTC midnight, or the instant, in
// milliseconds), none when absent; `unread` when it is there but reads as neither.
struct ScheduleDueKey
{
    std::optional<double> msecs;
    bool unread = false;
};
ScheduleDueKey scheduleDueKey(const QJsonValue& due);

// What a schedule reads of one entry, once per batch: the section's ranges and pills, the table's order by
// due day and its person choices, and what the rows' height depends on.
struct ScheduleRangeEntry
{
    FinancialEntryFields fields;
    std::optional<QDate> day; // the due day, else the payment's, as written
    ScheduleDueKey due;
    std::optional<QString> person; // as schedulePersonOf
    bool appointment = false; // carries an appointment
    bool linkablePlan = false; // carries a plan it may be linked to
    // Its status pill on `pillDay` as a place among the pills other than "todos" (-1 for none), when it was read
    // for a day.
    int pillKey = -1;
    QDate pillDay;
    // Its person's place among the batch's people in name order, and its own place in the batch ordered by due
    // day (then by place), so the table lists people and orders rows without hashing or comparing them again;
    // -1 when not read with a batch, or, for the due, when a due date of the batch does not read.
    int personRank = -1;
    qsizetype dueRank = -1;
};
ScheduleRangeEntry scheduleRangeEntry(const QJsonObject& entry);
// `pillDay`: the day the pills will be counted on, their pill read with the rest.
std::vector<ScheduleRangeEntry> scheduleRangeEntries(const JsonList& entries, QDate pillDay = {});
// A run of a batch read on its own (on the thread that decoded it, or one of scheduleRangeEntries' threads):
// its entries with their people placed among its own names and their due order among its own entries, which
// joinedScheduleRuns turns into the batch's ranks.
struct ScheduleRun
{
    std::vector<ScheduleRangeEntry> entries;
    QStringList people; // its names as first met, which its entries' person ranks point into
    std::vector<std::pair<double, qsizetype>> dues; // its entries by due day (absent last), then place
    bool unread = false; // a due date of it does not read
};
// The entries [first, end) of `entries`, their pill read for `pillDay` when it is valid.
ScheduleRun scheduleRun(const JsonList& entries, qsizetype first, qsizetype end, QDate pillDay = {});
// Consecutive runs of a batch, in order, as scheduleRangeEntries reads the batch.
std::vector<ScheduleRangeEntry> joinedScheduleRuns(std::vector<ScheduleRun> runs);
// What the decoding threads read of each run of a batch's answer, as scheduleRun reads it.
RecordRunReading scheduleRunReading(QDate pillDay);
// The batch's reading joined from those runs' readings (taken out of `runs`), or read anew from `entries` when
// they are not such runs of it: every entry read once, whichever way.
std::vector<ScheduleRangeEntry> scheduleReadingOfRuns(
    const JsonList& entries, std::vector<std::any>& runs, QDate pillDay);
// One batch's reading, shared by the schedules that show the batch.
using ScheduleReading = std::shared_ptr<const std::vector<ScheduleRangeEntry>>;
// scheduleReadingOfRuns of the decoding threads' runs, as a ScheduleReading.
RecordRunsJoin scheduleRunsJoin(QDate pillDay);

// The entries of one type inside the range, in their order. Undated open receivables are left to the
// pending list; undated open payables stay in every range.
JsonList scheduleUniverse(const JsonList& entries, bool income, const ScheduleRange& range);
// How many entries each status pill keeps ("todos", "pendentes", "vencidos", "pagos", "em_analise").
QHash<QString, int> scheduleCounts(const JsonList& entries, QDate today);
JsonList applySchedulePill(const JsonList& entries, const QString& pill, QDate today);

// All three at once over `entries` read beforehand into `read` (one each, in the same order).
struct SchedulePillView
{
    JsonList universe;
    QHash<QString, int> counts;
    JsonList shown; // what the pill keeps of the universe
    std::vector<ScheduleRangeEntry> shownRead; // one per shown entry
    bool shownIsBatch = false; // every entry shows, in its place
};
// `batchReadServes`: when every entry shows, `shownRead` is left empty, for `read` to serve as it is.
SchedulePillView schedulePillView(const JsonList& entries, const std::vector<ScheduleRangeEntry>& read, bool income,
    const ScheduleRange& range, const QString& pill, QDate today, bool batchReadServes = false);
// The pill a status filter of a link opens with.
QString schedulePillForStatus(const std::optional<QString>& status);

} // namespace oravela
