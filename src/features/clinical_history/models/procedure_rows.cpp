/*
 * Turns clinical records into the list of procedures done, then narrows that list and words its
 * details. rankProcedures reads the "agendamento" records in runs, drops those another record
 * already folds in, keeps the best one of each appointment and sorts them newest first. Its lists
 * run in parallel, one place per row, and filterProcedureRanking keeps entries and instants
 * aligned while leaving rows out. While ranking, the values read stay in their runs and are
 * reached by pointer, so the runs must outlive that work. The rest gives the performer line, the
 * choices to filter by and the signature badge.
 */
#include "features/clinical_history/models/procedure_rows.h"

#include "core/async/release_on_thread.h"
#include "core/async/runs_on_threads.h"
#include "core/time/clinic_clock.h"
#include "core/time/period_selection.h"
#include "core/time/service_instant.h"
#include "features/clinical_history/models/record_instant.h"
#include "features/clinical_history/models/record_sections.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace oravela {

// Only what `saved` holds is written; a missing or blank setting leaves the filter as it came.
void applySavedProcedureDefaults(
    ProcedureFilter& filter, const QJsonObject& saved, const QDate& clinicToday, const QString& userName)
{
    // Each key is paired with the member it fills; std::pair turns the literals into pointers, so
    // keys of different lengths still share one type.
    for (const auto& [key, field] : { std::pair { u"category", &ProcedureFilter::category },
             std::pair { u"subcategory", &ProcedureFilter::subcategory },
             std::pair { u"procedure", &ProcedureFilter::procedure } }) {
        const QString value = readText(saved, key);
        if (!value.isEmpty())
            filter.*field = value;
    }
    const QString period = readText(saved, u"period");
    // Only the preset's name is read from `saved`, so a "custom" period would come without its
    // dates and is passed over.
    if (!period.isEmpty() && period != u"custom") {
        const PeriodSelection resolved = resolvePeriod(period, clinicToday);
        filter.periodPreset = resolved.preset;
        // An invalid date becomes no bound, and procedureRowsKept tests the period only when both
        // bounds are set.
        filter.start = resolved.start.isValid() ? std::optional(resolved.start) : std::nullopt;
        filter.end = resolved.end.isValid() ? std::optional(resolved.end) : std::nullopt;
    }
    if (readBool(saved, u"only_mine") && !userName.trimmed().isEmpty())
        filter.professional = userName.trimmed();
}

namespace {

std::optional<qint64> procedureRecordedAt(const QJsonObject& entry)
{
    return recordInstantMsecs(entry.value(u"recorded_at"));
}

// Both divisions drop the remainder: 125000 ms gives 125 s and then minute 2.
qint64 procedureMinuteKey(qint64 instant) { return instant / 1000 / 60; }

QStringList procedureNamesIn(const QJsonArray& items)
{
    QStringList names;
    for (const QJsonValue& item : items) {
        const QString name = recordValueText(item);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString procedureNameIn(const QJsonObject& entry, const QJsonObject& metadata)
{
    // One lookup: the ranking asks this of every execution.
    const QJsonValue name = metadata.value(u"procedure_name");
    // Only a missing name falls back to the title; one that is present is used even if its text is
    // empty.
    return name.isUndefined() ? readText(entry, u"title") : recordValueText(name);
}

// The named performer, else the record's author.
QString procedurePerformerIn(const QJsonObject& entry, const QJsonObject& metadata)
{
    const QString performer = metadata.value(u"performed_by_user_name").toString().trimmed();
    return performer.isEmpty() ? readMap(entry, u"author").value(u"name").toString() : performer;
}

// What the ranking reads of one execution, read once rather than at each comparison.
struct RankedExecution
{
    QJsonObject entry;
    QJsonObject metadata;
    std::optional<qint64> recordedAt;
    QString name;
    // Milliseconds since the epoch; an undated record counts as the epoch.
    qint64 instant = 0;
    // Set when the record lists additional procedures of its own; such a record is never folded
    // away and outscores one that lists none.
    bool foldsOthers = false;
    QString appointment;
    // Worked out only when two records share an appointment.
    std::optional<int> score;
};

// The executions of a run of records, with the minutes their folded procedures were done at.
struct ExecutionsRead
{
    std::vector<RankedExecution> executions;
    QHash<QString, QSet<qint64>> foldedMinutes;
};

// The weights are powers of ten so that a stronger sign outweighs all weaker ones together: a dose
// alone gives 100, an illness history with triage only 11. The result is stored in the execution,
// which is why the parameter is not const.
int procedureScore(RankedExecution& execution)
{
    if (execution.score)
        return *execution.score;
    const QJsonObject& metadata = execution.metadata;
    int score = execution.foldsOthers ? 1000 : 0;
    if (!metadata.value(u"dosage_amount").isNull() && !metadata.value(u"dosage_amount").isUndefined())
        score += 100;
    if (!recordValueText(readMap(metadata, u"legacy_fields").value(u"current_illness_history")).isEmpty())
        score += 10;
    if (!recordValueText(metadata.value(u"triage")).isEmpty())
        score += 1;
    execution.score = score;
    return score;
}

// A procedure without folded ones of its own, at the minute (or one beside it) another record folded it in.
bool procedureFoldedAway(const RankedExecution& execution, const QHash<QString, QSet<qint64>>& foldedMinutes)
{
    if (foldedMinutes.isEmpty() || execution.foldsOthers)
        return false;
    const auto folded = foldedMinutes.constFind(execution.name.trimmed().toLower());
    if (folded == foldedMinutes.cend())
        return false;
    // Two records saved seconds apart can straddle a minute: 59 s is minute 0 and 61 s is minute
    // 1, hence the neighbours.
    const qint64 minute = procedureMinuteKey(execution.instant);
    return folded->contains(minute) || folded->contains(minute - 1) || folded->contains(minute + 1);
}

QString procedurePersonName(const QJsonObject& entry, QStringView key)
{
    return readMap(entry, key).value(u"name").toString().trimmed();
}

bool procedureSameIds(const QJsonValue& a, const QJsonValue& b)
{
    // Two missing ids do not count as the same person: both must be readable before they are
    // compared.
    const auto left = jsonIdAsString(a);
    const auto right = jsonIdAsString(b);
    return left && right && *left == *right;
}

// Blank texts are left out.
void procedureAddDistinct(QSet<QString>& seen, const QString& text)
{
    // The text goes in untrimmed, which suits the filter's exact comparison of a chosen name with
    // the row's.
    if (!text.trimmed().isEmpty())
        seen.insert(text);
}

QStringList procedureSorted(const QSet<QString>& texts)
{
    QStringList sorted(texts.cbegin(), texts.cend());
    std::ranges::sort(sorted);
    return sorted;
}

} // namespace

QString procedureName(const QJsonObject& entry) { return procedureNameIn(entry, readMap(entry, u"metadata")); }

QStringList additionalProcedures(const QJsonObject& entry)
{
    return procedureNamesIn(readArray(readMap(entry, u"metadata"), u"additional_procedures"));
}

QString procedurePerformerName(const QJsonObject& entry)
{
    return procedurePerformerIn(entry, readMap(entry, u"metadata"));
}

QString procedurePerformerLine(const QJsonObject& entry)
{
    const QString performer = procedurePerformerName(entry).trimmed();
    if (performer.isEmpty())
        return {};
    const QJsonObject metadata = readMap(entry, u"metadata");
    const QJsonValue performerId = metadata.value(u"performed_by_user_id");
    QStringList parts { QStringLiteral("Realizado por ") + performer };
    const QString author = procedurePersonName(entry, u"author");
    // The ids are compared as well as the names, so one user recorded under two spellings is not
    // listed twice.
    if (!author.isEmpty() && author != performer && !procedureSameIds(performerId, entry.value(u"created_by")))
        parts.append(QStringLiteral("registrado por ") + author);
    const QString editor = procedurePersonName(entry, u"editor");
    // An editor with the author's name is left out, so one who both registered and edited is not
    // named a second time.
    if (!editor.isEmpty() && editor != performer && editor != author
        && !procedureSameIds(performerId, entry.value(u"updated_by")))
        parts.append(QStringLiteral("editado por ") + editor);
    return parts.join(QStringLiteral(" · "));
}

QString procedureAppointmentKey(const QJsonObject& entry)
{
    // A legacy record has no key even if its metadata names an appointment.
    if (readBool(entry, u"is_legacy"))
        return {};
    return recordValueText(readMap(entry, u"metadata").value(u"appointment_id"));
}

int procedureRecordCount(const JsonList& records)
{
    // This is the same test readExecutions makes, so the result equals the ranking's recordCount
    // for the same records.
    return int(std::ranges::count_if(
        records, [](const QJsonObject& entry) { return readText(entry, u"record_type") == u"agendamento"; }));
}

JsonList rankedProcedures(const JsonList& records) { return rankProcedures(records).ranked; }

namespace {

// Records `from` to `to`, read only: runs of one list are read on several threads at once.
ExecutionsRead readExecutions(const JsonList& records, qsizetype from, qsizetype to)
{
    ExecutionsRead read;
    read.executions.reserve(size_t(to - from));
    for (qsizetype at = from; at < to; ++at) {
        const QJsonObject& entry = records.at(at);
        if (readText(entry, u"record_type") != u"agendamento")
            continue;
        const QJsonObject metadata = readMap(entry, u"metadata");
        const std::optional<qint64> recordedAt = procedureRecordedAt(entry);
        const QStringList folded = procedureNamesIn(readArray(metadata, u"additional_procedures"));
        RankedExecution execution { entry, metadata, recordedAt, procedureNameIn(entry, metadata),
            recordedAt.value_or(0), !folded.isEmpty(), recordValueText(metadata.value(u"appointment_id")),
            std::nullopt };
        // A record folding "Peeling" at minute 40 stores 40 under "peeling"; a plain "Peeling"
        // record of minutes 39 to 41 is then dropped by procedureFoldedAway. The minute is the
        // folding record's own, or 0 when it is undated.
        for (const QString& name : folded)
            read.foldedMinutes[name.toLower()].insert(procedureMinuteKey(execution.instant));
        read.executions.push_back(std::move(execution));
    }
    return read;
}

constexpr qsizetype executionsSmallestRun = 500;
constexpr qsizetype executionsMostThreads = 8;
// Short runs taken in turn: a thread the machine is slow to start holds back only the run it took.
constexpr qsizetype executionsRunsPerThread = 3;

// Every record read, in the runs it was read in (a long list's on several threads).
struct ExecutionRuns
{
    std::vector<ExecutionsRead> runs;
    // Each execution of every run, in the list's order: the runs are not moved into one, which moved thousands
    // of executions for nothing.
    std::vector<RankedExecution*> executions;
    // Merged from all runs, because a record may be folded in by one that another run holds.
    QHash<QString, QSet<qint64>> foldedMinutes;
};

ExecutionRuns readAllExecutions(const JsonList& records)
{
    const auto readRun = [&records](qsizetype from, qsizetype to) { return readExecutions(records, from, to); };
    ExecutionRuns all { readInTurns(records.size(), readRun, executionsSmallestRun, executionsMostThreads,
                            executionsRunsPerThread),
        {}, {} };
    all.executions.reserve(size_t(records.size()));
    for (ExecutionsRead& run : all.runs) {
        // The pointers lead into each run's own buffer, which stays put when `all` is moved to the
        // caller; adding to a run after this could break them.
        for (RankedExecution& execution : run.executions)
            all.executions.push_back(&execution);
        for (auto folded = run.foldedMinutes.cbegin(); folded != run.foldedMinutes.cend(); ++folded)
            all.foldedMinutes[folded.key()].unite(folded.value());
    }
    return all;
}

} // namespace

ProcedureRanking rankProcedures(const JsonList& records)
{
    ExecutionRuns read = readAllExecutions(records);
    // These point into `read.runs`, so they must not be used once the runs are handed over at the
    // end.
    const std::vector<RankedExecution*>& executions = read.executions;
    const QHash<QString, QSet<qint64>>& foldedMinutes = read.foldedMinutes;
    // Places in `executions`: an appointment's better record takes its place without moving what it holds.
    std::vector<size_t> kept;
    kept.reserve(executions.size());
    // Maps an appointment to its place in `kept`, not in `executions`, so a better record can
    // replace the held one without touching the map.
    QHash<QString, size_t> byAppointment;
    byAppointment.reserve(qsizetype(executions.size()));
    for (size_t at = 0; at < executions.size(); ++at) {
        RankedExecution& execution = *executions[at];
        // Folded records are dropped before appointments are compared; otherwise one could
        // displace the record that should stand for its appointment.
        if (procedureFoldedAway(execution, foldedMinutes))
            continue;
        const QString& appointment = execution.appointment;
        if (appointment.isEmpty()) {
            kept.push_back(at);
            continue;
        }
        const auto found = byAppointment.constFind(appointment);
        if (found == byAppointment.cend()) {
            byAppointment.insert(appointment, kept.size());
            kept.push_back(at);
            continue;
        }
        size_t& heldAt = kept[*found];
        RankedExecution& held = *executions[heldAt];
        const int heldScore = procedureScore(held);
        const int score = procedureScore(execution);
        // With scores 110 and 101 the first wins whatever its date; at equal scores the later
        // record does, and if the instants match too the one met first stays.
        if (score > heldScore || (score == heldScore && execution.instant > held.instant))
            heldAt = at;
    }
    // The instants are sorted with their places, not the executions with all they hold.
    std::vector<std::pair<qint64, size_t>> newestFirst;
    newestFirst.reserve(kept.size());
    for (const size_t at : kept)
        newestFirst.emplace_back(executions[at]->instant, at);
    // The sort is stable, so records of one instant stay in the order they were kept in; undated
    // ones carry 0 and come after all those dated later than the epoch.
    std::ranges::stable_sort(newestFirst, std::greater<>(), &std::pair<qint64, size_t>::first);
    ProcedureRanking ranking;
    ranking.recordCount = int(executions.size());
    ranking.ranked.reserve(qsizetype(kept.size()));
    ranking.recordedAt.reserve(qsizetype(kept.size()));
    ranking.appointments.reserve(qsizetype(kept.size()));
    QSet<QString> names;
    for (const auto& [instant, at] : newestFirst) {
        RankedExecution& execution = *executions[at];
        procedureAddDistinct(names, execution.name);
        ranking.ranked.append(std::move(execution.entry));
        // The optional is passed on rather than the 0 used for sorting, so callers can still tell
        // an undated row.
        ranking.recordedAt.append(execution.recordedAt);
        ranking.appointments.append(std::move(execution.appointment));
    }
    ranking.names = procedureSorted(names);
    // What was read of thousands of records is let go of on a pooled thread: freeing it here took as long as
    // ranking them.
    releaseOnThread(std::move(read.runs));
    return ranking;
}

QStringList procedurePerformers(const JsonList& ranked)
{
    QSet<QString> performers;
    for (const QJsonObject& entry : ranked)
        procedureAddDistinct(performers, procedurePerformerName(entry));
    return procedureSorted(performers);
}

bool procedureHasPerformer(const JsonList& ranked)
{
    return std::ranges::any_of(
        ranked, [](const QJsonObject& entry) { return !procedurePerformerName(entry).trimmed().isEmpty(); });
}

bool ProcedureFilter::isActive() const
{
    // The period counts by its preset; start and end are not looked at.
    return !search.trimmed().isEmpty() || periodPreset != u"all" || !professional.isEmpty() || !procedure.isEmpty()
        || !category.isEmpty() || !subcategory.isEmpty();
}

namespace {

// The positions of the rows the filter keeps; `recordedAt` answers a row's instant.
QList<qsizetype> procedureRowsKept(const JsonList& ranked, const ProcedureFilter& filter, const ClinicClock& clock,
    const ProcedureCatalog& catalog, const std::function<std::optional<qint64>(qsizetype)>& recordedAt)
{
    const QString query = filter.search.trimmed().toLower();
    QList<qsizetype> kept;
    kept.reserve(ranked.size());
    // Only what a filter asks for is read from each entry.
    const bool byName = !filter.category.isEmpty() || !filter.procedure.isEmpty() || !query.isEmpty();
    RecordDayReader days(clock);
    for (qsizetype row = 0; row < ranked.size(); ++row) {
        const QJsonObject& entry = ranked.at(row);
        // An empty name here can mean one that was not read; the tests below that use it run only
        // when `byName` is true.
        const QString name = byName ? procedureName(entry) : QString();
        if (!filter.category.isEmpty() && !catalog.admits(name, filter.category, filter.subcategory))
            continue;
        if (!filter.professional.isEmpty() && procedurePerformerName(entry) != filter.professional)
            continue;
        if (!filter.procedure.isEmpty() && name != filter.procedure)
            continue;
        if (filter.start && filter.end) {
            // Both bounds are included. An undated row is placed on the epoch's day, so a period
            // of recent days leaves it out.
            const QDate day = days.dayOf(recordedAt(row).value_or(0));
            if (day < *filter.start || day > *filter.end)
                continue;
        }
        // The names are joined by spaces and searched as one text, so the query must appear as
        // typed, word order included: "peeling facial" does not find "Facial peeling".
        if (!query.isEmpty()
            && !(QStringList { name } + additionalProcedures(entry)).join(u' ').toLower().contains(query))
            continue;
        kept.append(row);
    }
    return kept;
}

} // namespace

JsonList filterProcedures(
    const JsonList& ranked, const ProcedureFilter& filter, const ClinicClock& clock, const ProcedureCatalog& catalog)
{
    JsonList shown;
    // With no ranking at hand, a row's instant is parsed from its entry, and only when a period is
    // being tested.
    const auto recordedAt = [&ranked](qsizetype row) { return procedureRecordedAt(ranked.at(row)); };
    for (const qsizetype row : procedureRowsKept(ranked, filter, clock, catalog, recordedAt))
        shown.append(ranked.at(row));
    return shown;
}

ProcedureRows filterProcedureRanking(const ProcedureRanking& ranking, const ProcedureFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog& catalog)
{
    ProcedureRows rows;
    // Nothing to leave out: the ranking's own lists are shared rather than copied row by row.
    if (filter.category.isEmpty() && filter.professional.isEmpty() && filter.procedure.isEmpty()
        && !(filter.start && filter.end) && filter.search.trimmed().isEmpty()) {
        // The condition above must cover all that procedureRowsKept checks: a filter added only
        // there would be ignored whenever it is the only one set.
        rows.entries = ranking.ranked;
        rows.recordedAt = ranking.recordedAt;
        return rows;
    }
    const auto recordedAt = [&ranking](qsizetype row) { return ranking.recordedAt.at(row); };
    const QList<qsizetype> kept = procedureRowsKept(ranking.ranked, filter, clock, catalog, recordedAt);
    rows.entries.reserve(kept.size());
    rows.recordedAt.reserve(kept.size());
    for (const qsizetype row : kept) {
        rows.entries.append(ranking.ranked.at(row));
        rows.recordedAt.append(ranking.recordedAt.at(row));
    }
    return rows;
}

QStringList procedureNameOptions(
    QStringList names, const ProcedureCatalog& catalog, const QString& category, const QString& subcategory)
{
    // With no known category chosen, every name is admitted; the order of `names` is kept.
    names.removeIf([&](const QString& name) { return !catalog.admits(name, category, subcategory); });
    return names;
}

ProcedureSignatureBadge procedureSignatureBadge(const std::optional<QJsonObject>& signature, const ClinicClock& clock)
{
    // No signature gives an empty status, which matches none of the cases below and ends at the
    // last badge, as an unknown status does.
    const QString status = signature ? readText(*signature, u"status") : QString();
    const auto timeOf
        = [&](QStringView key) { return signature ? serviceClinicTime(signature->value(key), clock) : std::nullopt; };
    QStringList details;
    for (const auto& [key, label] : { std::pair { u"sent_at", "Enviada em " },
             std::pair { u"viewed_at", "Visualizada em " }, std::pair { u"signed_at", "Assinada em " } }) {
        if (const auto at = timeOf(key))
            details.append(QString::fromUtf8(label) + at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    const QString tooltip = details.join(u'\n');
    const auto sent = timeOf(u"sent_at");
    const QString sentText
        = sent ? QStringLiteral(" · enviada ") + sent->toString(QStringLiteral("dd/MM/yy")) : QString();
    if (status == u"signed") {
        // A signed badge shows the signing day instead of the sending day, which stays in the
        // tooltip.
        const auto signedAt = timeOf(u"signed_at");
        return { signedAt ? QStringLiteral("Assinado ") + signedAt->toString(QStringLiteral("dd/MM/yy"))
                          : QStringLiteral("Assinado"),
            BadgeTone::success, tooltip };
    }
    // A viewing time alone turns the label from "Aguardando assinatura" into "Visualizada"; the
    // status itself is still "pending".
    if (status == u"pending")
        return { (timeOf(u"viewed_at") ? QStringLiteral("Visualizada") : QStringLiteral("Aguardando assinatura"))
                + sentText,
            BadgeTone::gold, tooltip };
    if (status == u"refused")
        return { QStringLiteral("Recusado") + sentText, BadgeTone::danger, tooltip };
    if (status == u"not_sent")
        return { QStringLiteral("Não enviada"), BadgeTone::neutral, {} };
    return { QStringLiteral("Assinatura não consultada"), BadgeTone::neutral,
        QStringLiteral("A régua de assinatura não trouxe este agendamento."), QStringLiteral("help_outline") };
}

} // namespace oravela
