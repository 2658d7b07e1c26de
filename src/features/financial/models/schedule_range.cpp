#include "features/financial/models/schedule_range.h"

#include "core/async/runs_on_threads.h"
#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/financial_schedule_rules.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace oravela {

namespace {

// Fewer entries than this are not worth a thread.
constexpr qsizetype scheduleSmallestRun = 600;
// The page shows a batch only once it is read: up to eight cores share the reading.
constexpr qsizetype scheduleMostRuns = 8;
// Runs per thread: a thread that starts late or is held up leaves its share to the others.
constexpr qsizetype scheduleRunsPerThread = 3;

constexpr qint64 scheduleEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 scheduleMsecsPerDay = 86'400'000;

double scheduleDayMsecs(QDate day)
{
    return double((day.toJulianDay() - scheduleEpochJulianDay) * scheduleMsecsPerDay);
}

std::optional<QDate> scheduleRangeEntryDay(const QJsonObject& entry, QString text)
{
    if (text.isEmpty())
        text = entry.value(u"paid_at").toString();
    // The day as written: no zone moves a date-only value.
    const QStringView written = QStringView(text).left(10);
    if (const std::optional<QDate> plain = plainIsoDay(written))
        return plain;
    const QDate day = QDate::fromString(written, Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

bool scheduleRangeKeeps(const ScheduleRangeEntry& entry, bool income, const ScheduleBounds& bounds)
{
    if (entry.fields.income != income)
        return false;
    if (entry.fields.isUndatedOpen())
        return !income;
    if (!bounds.first && !bounds.last)
        return true;
    const std::optional<QDate>& day = entry.day;
    return day && !(bounds.first && *day < *bounds.first) && !(bounds.last && *day > *bounds.last);
}

// The pills an entry's status may put it in.
constexpr std::array<QStringView, 4> schedulePillKeys { u"pendentes", u"vencidos", u"pagos", u"em_analise" };
constexpr int scheduleOpenPill = 0;
constexpr int scheduleOverduePill = 1;
constexpr int schedulePaidPill = 2;
constexpr int scheduleInReviewPill = 3;

QString schedulePillOfLabel(const QString& label)
{
    if (label == u"Vencido")
        return QStringLiteral("vencidos");
    if (label == u"Pago")
        return QStringLiteral("pagos");
    if (label == u"Em análise")
        return QStringLiteral("em_analise");
    if (label == u"Em aberto" || label == u"Pendente" || label == u"Pago parcialmente")
        return QStringLiteral("pendentes");
    return {};
}

// A number rather than a name: the pills are counted and chosen for thousands of entries at a time, so the
// place is taken from the state the status label names, the label itself never made.
int schedulePillKeyOf(const FinancialEntryFields& fields, QDate today)
{
    switch (financialStatusKind(fields.status, fields.undated, fields.dueDate, today)) {
    case FinancialStatusKind::Paid:
        return schedulePaidPill;
    case FinancialStatusKind::InReview:
        return scheduleInReviewPill;
    case FinancialStatusKind::Cancelled:
        return -1;
    case FinancialStatusKind::Overdue:
        return scheduleOverduePill;
    case FinancialStatusKind::Open:
    case FinancialStatusKind::Pending:
    case FinancialStatusKind::Partial:
        break;
    }
    return scheduleOpenPill;
}

// Each run's names among the batch's, at their places as first met, run after run.
std::vector<std::vector<int>> schedulePeoplePlaces(const std::vector<ScheduleRun>& runs, QStringList& names)
{
    QHash<QString, int> placeOf;
    std::vector<std::vector<int>> places;
    places.reserve(runs.size());
    for (const ScheduleRun& run : runs) {
        std::vector<int>& runPlaces = places.emplace_back();
        runPlaces.reserve(std::size_t(run.people.size()));
        for (const QString& name : run.people) {
            auto place = placeOf.constFind(name);
            if (place == placeOf.cend()) {
                place = placeOf.insert(name, int(names.size()));
                names.append(name);
            }
            runPlaces.push_back(*place);
        }
    }
    return places;
}

// The place of each of the batch's names in name order, the order the table lists people in.
std::vector<int> schedulePeopleRanks(const QStringList& names)
{
    std::vector<int> byName(std::size_t(names.size()));
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&names](int a, int b) { return names.at(a) < names.at(b); });
    std::vector<int> rankOfPlace(byName.size());
    for (std::size_t rank = 0; rank < byName.size(); ++rank)
        rankOfPlace[std::size_t(byName[rank])] = int(rank);
    return rankOfPlace;
}

// The runs' due orders merged into the batch's; an unread due date leaves the order to the table. Merged in
// pairs, then pairs of pairs: each entry moves a few times rather than once for every run after its own.
void rankScheduleDues(std::vector<ScheduleRangeEntry>& read, const std::vector<ScheduleRun>& runs)
{
    std::vector<std::pair<double, qsizetype>> keyed;
    keyed.reserve(read.size());
    std::vector<std::size_t> bounds { 0 };
    for (const ScheduleRun& run : runs) {
        if (run.unread)
            return;
        const qsizetype offset = qsizetype(keyed.size());
        for (const auto& [msecs, place] : run.dues)
            keyed.emplace_back(msecs, offset + place);
        bounds.push_back(keyed.size());
    }
    const std::size_t sorted = bounds.size() - 1;
    const auto at = [&keyed, &bounds](std::size_t bound) { return keyed.begin() + qsizetype(bounds[bound]); };
    for (std::size_t width = 1; width < sorted; width *= 2) {
        for (std::size_t left = 0; left + width < sorted; left += 2 * width)
            std::inplace_merge(at(left), at(left + width), at(std::min(left + 2 * width, sorted)));
    }
    for (std::size_t rank = 0; rank < keyed.size(); ++rank)
        read[std::size_t(keyed[rank].second)].dueRank = qsizetype(rank);
}

} // namespace

QString scheduleRangeKindLabel(ScheduleRangeKind kind)
{
    switch (kind) {
    case ScheduleRangeKind::month:
        return QStringLiteral("Mês");
    case ScheduleRangeKind::year:
        return QStringLiteral("Ano");
    case ScheduleRangeKind::custom:
        return QStringLiteral("Personalizado");
    case ScheduleRangeKind::all:
        break;
    }
    return QStringLiteral("Todo o período");
}

ScheduleBounds scheduleRangeBounds(const ScheduleRange& range)
{
    const QDate anchor = range.anchor;
    switch (range.kind) {
    case ScheduleRangeKind::month: {
        const QDate first(anchor.year(), anchor.month(), 1);
        return { first, first.addMonths(1).addDays(-1) };
    }
    case ScheduleRangeKind::year:
        return { QDate(anchor.year(), 1, 1), QDate(anchor.year(), 12, 31) };
    case ScheduleRangeKind::custom:
        if (range.custom)
            return { range.custom->first, range.custom->second };
        return {};
    case ScheduleRangeKind::all:
        break;
    }
    return {};
}

QString scheduleRangeLabel(const ScheduleRange& range)
{
    switch (range.kind) {
    case ScheduleRangeKind::month: {
        QString text
            = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(range.anchor, QStringLiteral("MMMM yyyy"));
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    }
    case ScheduleRangeKind::year:
        return QString::number(range.anchor.year());
    case ScheduleRangeKind::custom:
        if (!range.custom)
            return QStringLiteral("Escolher as datas");
        return financialDateText(range.custom->first) + QStringLiteral(" até ")
            + financialDateText(range.custom->second);
    case ScheduleRangeKind::all:
        break;
    }
    return scheduleRangeKindLabel(ScheduleRangeKind::all);
}

ScheduleRange shiftedScheduleRange(ScheduleRange range, int delta)
{
    const QDate first(range.anchor.year(), range.anchor.month(), 1);
    range.anchor = range.kind == ScheduleRangeKind::year ? first.addYears(delta) : first.addMonths(delta);
    return range;
}

bool canStepScheduleBack(const ScheduleRange& range, std::optional<QDate> floor)
{
    if (!floor)
        return true;
    const std::optional<QDate> first = scheduleRangeBounds(shiftedScheduleRange(range, -1)).first;
    return !first || *first >= *floor;
}

ScheduleDueKey scheduleDueKey(const QJsonValue& due)
{
    if (due.isUndefined() || due.isNull())
        return {};
    // A bare "yyyy-MM-dd" is read by hand; an instant goes in as its own milliseconds.
    if (const std::optional<QDate> day = due.isString() ? plainIsoDay(due.toString()) : std::nullopt)
        return { scheduleDayMsecs(*day), false };
    if (const std::optional<QDateTime> instant = parseServiceInstant(due))
        return { double(instant->toMSecsSinceEpoch()), false };
    return { std::nullopt, true };
}

ScheduleRangeEntry scheduleRangeEntry(const QJsonObject& entry)
{
    // Read for thousands of entries at once: Latin-1 keys are the cheaper lookups (see financialEntryStatus).
    const QJsonValue due = entry.value(QLatin1StringView("due_date"));
    const QString text = due.toString();
    ScheduleRangeEntry read;
    // Nearly every due date is a bare day: its fields, its range day and its order come from one reading.
    if (const std::optional<QDate> day = plainIsoDay(text)) {
        read.fields = readFinancialEntryFields(entry, *day);
        read.day = day;
        read.due = { scheduleDayMsecs(*day), false };
    } else {
        read.fields = readFinancialEntryFields(entry, due);
        read.day = scheduleRangeEntryDay(entry, text);
        read.due = scheduleDueKey(due);
    }
    read.person = schedulePersonOf(entry);
    read.appointment = entry.value(QLatin1StringView("appointment")).isObject();
    read.linkablePlan = entry.value(QLatin1StringView("linkable_plan")).isObject();
    return read;
}

ScheduleRun scheduleRun(const JsonList& entries, qsizetype first, qsizetype end, QDate pillDay)
{
    ScheduleRun run;
    const qsizetype count = end - first;
    run.entries.reserve(std::size_t(count));
    run.dues.reserve(std::size_t(count));
    // Sized for a name an entry, as a run of a batch often has: the table is not grown entry by entry.
    QHash<QString, int> met;
    met.reserve(count);
    run.people.reserve(count);
    for (qsizetype index = first; index < end; ++index) {
        ScheduleRangeEntry& entry = run.entries.emplace_back(scheduleRangeEntry(entries.at(index)));
        if (pillDay.isValid()) {
            entry.pillKey = schedulePillKeyOf(entry.fields, pillDay);
            entry.pillDay = pillDay;
        }
        if (entry.person) {
            // One lookup a name, met before or not: a new one is held as 0 until given its place, kept plus one.
            int& place = met[*entry.person];
            if (place == 0) {
                run.people.append(*entry.person);
                place = int(run.people.size());
            }
            entry.personRank = place - 1;
        }
        run.unread = run.unread || entry.due.unread;
        run.dues.emplace_back(entry.due.msecs.value_or(std::numeric_limits<double>::infinity()), index - first);
    }
    if (!run.unread && !std::is_sorted(run.dues.begin(), run.dues.end()))
        std::sort(run.dues.begin(), run.dues.end());
    return run;
}

std::vector<ScheduleRangeEntry> joinedScheduleRuns(std::vector<ScheduleRun> runs)
{
    QStringList names;
    const std::vector<std::vector<int>> places = schedulePeoplePlaces(runs, names);
    const std::vector<int> rankOfPlace = schedulePeopleRanks(names);
    std::vector<ScheduleRangeEntry> read;
    std::size_t count = 0;
    for (const ScheduleRun& run : runs)
        count += run.entries.size();
    read.reserve(count);
    for (std::size_t at = 0; at < runs.size(); ++at) {
        for (ScheduleRangeEntry& entry : runs[at].entries) {
            if (entry.personRank >= 0)
                entry.personRank = rankOfPlace[std::size_t(places[at][std::size_t(entry.personRank)])];
            read.push_back(std::move(entry));
        }
    }
    rankScheduleDues(read, runs);
    return read;
}

std::vector<ScheduleRangeEntry> scheduleRangeEntries(const JsonList& entries, QDate pillDay)
{
    // Thousands of entries are read on several threads, a run of them each: reading only looks at the
    // entries, and each run places its own people and orders its own due days.
    const auto readRun
        = [&entries, pillDay](qsizetype first, qsizetype end) { return scheduleRun(entries, first, end, pillDay); };
    return joinedScheduleRuns(
        readInTurns(entries.size(), readRun, scheduleSmallestRun, scheduleMostRuns, scheduleRunsPerThread));
}

RecordRunReading scheduleRunReading(QDate pillDay)
{
    return [pillDay](const JsonList& entries) { return std::any(scheduleRun(entries, 0, entries.size(), pillDay)); };
}

std::vector<ScheduleRangeEntry> scheduleReadingOfRuns(
    const JsonList& entries, std::vector<std::any>& decoded, QDate pillDay)
{
    std::vector<ScheduleRun> runs;
    runs.reserve(decoded.size());
    qsizetype count = 0;
    for (std::any& run : decoded) {
        ScheduleRun* read = std::any_cast<ScheduleRun>(&run);
        if (!read)
            return scheduleRangeEntries(entries, pillDay);
        count += qsizetype(read->entries.size());
        runs.push_back(std::move(*read));
    }
    if (runs.empty() || count != entries.size())
        return scheduleRangeEntries(entries, pillDay);
    return joinedScheduleRuns(std::move(runs));
}

RecordRunsJoin scheduleRunsJoin(QDate pillDay)
{
    return [pillDay](const JsonList& entries, std::vector<std::any>& runs) {
        return std::any(ScheduleReading(
            std::make_shared<const std::vector<ScheduleRangeEntry>>(scheduleReadingOfRuns(entries, runs, pillDay))));
    };
}

JsonList scheduleUniverse(const JsonList& entries, bool income, const ScheduleRange& range)
{
    return schedulePillView(entries, scheduleRangeEntries(entries), income, range, QStringLiteral("todos"), QDate())
        .universe;
}

QHash<QString, int> scheduleCounts(const JsonList& entries, QDate today)
{
    QHash<QString, int> counts { { QStringLiteral("todos"), static_cast<int>(entries.size()) } };
    for (const QJsonObject& entry : entries) {
        const QString pill = schedulePillOfLabel(effectiveStatusLabel(entry, today));
        if (!pill.isEmpty())
            ++counts[pill];
    }
    return counts;
}

JsonList applySchedulePill(const JsonList& entries, const QString& pill, QDate today)
{
    if (pill == u"todos")
        return entries;
    JsonList kept;
    for (const QJsonObject& entry : entries) {
        if (schedulePillOfLabel(effectiveStatusLabel(entry, today)) == pill)
            kept.append(entry);
    }
    return kept;
}

SchedulePillView schedulePillView(const JsonList& entries, const std::vector<ScheduleRangeEntry>& read, bool income,
    const ScheduleRange& range, const QString& pill, QDate today, bool batchReadServes)
{
    const ScheduleBounds bounds = scheduleRangeBounds(range);
    const bool all = pill == u"todos";
    // An empty pill keeps the entries of none.
    const auto* chosen = std::find(schedulePillKeys.cbegin(), schedulePillKeys.cend(), QStringView(pill));
    const int chosenKey
        = chosen != schedulePillKeys.cend() ? int(chosen - schedulePillKeys.cbegin()) : (pill.isEmpty() ? -1 : -2);
    // The range's entries first, so the lists are made at their size rather than grown entry by entry.
    std::vector<qsizetype> kept;
    kept.reserve(read.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (scheduleRangeKeeps(read.at(std::size_t(index)), income, bounds))
            kept.push_back(index);
    }
    SchedulePillView view;
    // A range that keeps the whole batch shares its list rather than taking each entry once more.
    const bool whole = kept.size() == std::size_t(entries.size());
    if (whole)
        view.universe = entries;
    else
        view.universe.reserve(qsizetype(kept.size()));
    view.shownIsBatch = whole && all;
    const bool copyRead = !(view.shownIsBatch && batchReadServes);
    if (copyRead)
        view.shownRead.reserve(kept.size());
    // Counted by place rather than looked up by name for every entry.
    std::array<int, schedulePillKeys.size()> tallies {};
    for (const qsizetype index : kept) {
        const ScheduleRangeEntry& entry = read.at(std::size_t(index));
        if (!whole)
            view.universe.append(entries.at(index));
        const int entryKey = entry.pillDay.isValid() && entry.pillDay == today ? entry.pillKey
                                                                               : schedulePillKeyOf(entry.fields, today);
        if (entryKey >= 0)
            ++tallies.at(std::size_t(entryKey));
        if (all || entryKey == chosenKey) {
            if (!all)
                view.shown.append(entries.at(index));
            if (copyRead)
                view.shownRead.push_back(entry);
        }
    }
    for (std::size_t key = 0; key < schedulePillKeys.size(); ++key) {
        if (tallies.at(key) > 0)
            view.counts.insert(schedulePillKeys.at(key).toString(), tallies.at(key));
    }
    // Every entry of the range shows: the list is shared rather than each entry taken once more.
    if (all)
        view.shown = view.universe;
    view.counts.insert(QStringLiteral("todos"), static_cast<int>(view.universe.size()));
    return view;
}

QString schedulePillForStatus(const std::optional<QString>& status)
{
    if (status == u"pending")
        return QStringLiteral("pendentes");
    if (status == u"paid")
        return QStringLiteral("pagos");
    if (status == u"overdue")
        return QStringLiteral("vencidos");
    return QStringLiteral("todos");
}

} // namespace oravela
