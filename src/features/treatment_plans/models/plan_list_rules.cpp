/*
 * Turns stored plans and templates into what the list screens show: filtered and sorted lists, the
 * line under a title and the patients behind the plans. A search runs in two steps: the query is
 * trimmed and lowered once, the records holding it are kept in list order, and newestPlansFirst
 * then sorts what is left by creation instant. Nothing is kept between calls. Texts are built from
 * fragments that are skipped when empty, so a record with missing fields gives a shorter line
 * without stray separators.
 */
#include "features/treatment_plans/models/plan_list_rules.h"

#include "core/async/runs_on_threads.h"
#include "core/time/clinic_time.h"
#include "core/time/service_instant.h"
#include "core/utils/json_id_index.h"
#include "features/treatment_plans/utils/treatment_plan_labels.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace oravela {

namespace {

// The instant is moved to the clinic's clock before the day is taken, so a plan created near
// midnight shows the clinic's day. An absent or unreadable instant gives an empty text, which the
// callers leave out of their line.
QString planDayText(const QJsonObject& plan)
{
    const std::optional<QDateTime> created = parseServiceInstant(plan.value(u"created_at"));
    return created ? clinicTimeOfInstant(*created).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Only the record's side is lowered here: `wanted` must arrive trimmed and lowered. It must not be
// empty either, since every text contains the empty one.
bool planTextHolds(const QJsonObject& record, QStringView key, const QString& wanted)
{
    return readText(record, key).toLower().contains(wanted);
}

} // namespace

qint64 planCreatedMs(const QJsonObject& plan)
{
    // Read by hand, without building a date and time, and looked up by a Latin-1 key (a tenth cheaper): every plan
    // of the list is read for the sort.
    return parseServiceInstantMsecs(plan.value(QLatin1StringView("created_at"))).value_or(0);
}

JsonList newestPlansFirst(JsonList plans)
{
    // Each instant is read once: parsing inside the comparison costs a parse per comparison.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(plans.size()));
    const JsonList& read = plans;
    // Each run covers the positions from `from` up to but not including `to`, and fills a vector
    // of its own, so runs write nothing in common.
    const auto runs = readInRuns(read.size(), [&read](qsizetype from, qsizetype to) {
        std::vector<qint64> run;
        run.reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i)
            run.push_back(planCreatedMs(read.at(i)));
        return run;
    });
    // The size of `keys` before the insertion is the plan's position in the list, which holds
    // because runs are joined in list order. Runs {5, 3} and {9} give (5, 0), (3, 1), (9, 2).
    for (const std::vector<qint64>& run : runs) {
        for (const qint64 created : run)
            keys.emplace_back(created, qsizetype(keys.size()));
    }
    // A list that came newest first is given back as it came, shared, without a copy.
    if (std::ranges::is_sorted(keys, std::greater<>(), &std::pair<qint64, qsizetype>::first))
        return plans;
    // Only the instant is compared, and the stable sort leaves plans of the same millisecond in
    // the order they came. The three keys above become (9, 2), (5, 0), (3, 1), so the plans are
    // copied from positions 2, 0, 1.
    std::ranges::stable_sort(keys, std::greater<>(), &std::pair<qint64, qsizetype>::first);
    JsonList sorted;
    sorted.reserve(plans.size());
    // Copied from a list that may be shared with the caller's: taking them by index would copy it whole first.
    for (const auto& [created, index] : keys)
        sorted.append(read.at(index));
    return sorted;
}

JsonList matchingPlanTemplates(const JsonList& templates, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return templates;
    JsonList shown;
    for (const QJsonObject& planTemplate : templates) {
        if (planTextHolds(planTemplate, u"title", wanted) || planTextHolds(planTemplate, u"description", wanted))
            shown.append(planTemplate);
    }
    return shown;
}

// Filtering comes first, so that creation instants are read only for the templates that stay.
JsonList shownPlanTemplates(const JsonList& templates, const QString& query)
{
    return newestPlansFirst(matchingPlanTemplates(templates, query));
}

QString planTemplateLine(const QJsonObject& planTemplate)
{
    QStringList parts;
    const QString description = readText(planTemplate, u"description").trimmed();
    if (!description.isEmpty())
        parts.append(description);
    // Zero or negative sessions count as not set. A template with the description "Limpeza", 4
    // sessions and neither validity nor day gives "Limpeza · 4 sessões".
    const qint64 sessions = readInt(planTemplate, u"total_sessions");
    if (sessions > 0)
        parts.append(QStringLiteral("%1 sessões").arg(sessions));
    if (const std::optional<QString> validity = treatmentPlanDurationLabel(planTemplate))
        parts.append(*validity + QStringLiteral(" de validade"));
    if (const QString day = planDayText(planTemplate); !day.isEmpty())
        parts.append(day);
    return parts.join(QStringLiteral(" · "));
}

QString planRowLine(const QJsonObject& plan)
{
    QStringList parts;
    const QString patient = readText(readMap(plan, u"patient"), u"full_name");
    if (!patient.isEmpty())
        parts.append(patient);
    // The status is added without a test, unlike the other fragments: planStatusLabel also
    // receives the case of no stored status.
    parts.append(planStatusLabel(readOptionalText(plan, u"status")));
    // Without a total of at least 1 the progress is left out, so "0/0 sessões" is not shown. With
    // 3 done of 10 it reads "3/10 sessões".
    const qint64 total = readInt(plan, u"total_sessions");
    if (total >= 1)
        parts.append(QStringLiteral("%1/%2 sessões").arg(readInt(plan, u"completed_sessions")).arg(total));
    if (const QString day = planDayText(plan); !day.isEmpty())
        parts.append(day);
    return parts.join(QStringLiteral(" · "));
}

JsonList matchingPlans(const JsonList& plans, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return plans;
    JsonList shown;
    for (const QJsonObject& plan : plans) {
        // The status is searched by its label, the word the user sees in the row, and not by the
        // stored key. The patient's name sits one level down, in the plan's `patient` map.
        if (planTextHolds(plan, u"title", wanted) || planTextHolds(readMap(plan, u"patient"), u"full_name", wanted)
            || planTextHolds(plan, u"description", wanted)
            || planStatusLabel(readOptionalText(plan, u"status")).toLower().contains(wanted))
            shown.append(plan);
    }
    return shown;
}

JsonList shownPlans(const JsonList& plans, const QString& query)
{
    return newestPlansFirst(matchingPlans(plans, query));
}

JsonList planPatientsOf(const JsonList& plans)
{
    // Each patient's name is lowered once, not at every comparison of the sort.
    std::vector<std::pair<QString, QJsonObject>> patients;
    JsonIdIndex seen;
    for (const QJsonObject& plan : plans) {
        const QJsonValue patient = plan.value(u"patient");
        if (!patient.isObject())
            continue;
        QJsonObject fields = patient.toObject();
        // A patient is skipped when the index takes no id from the map or already holds that id.
        // The first map seen wins, even if a later plan carries other fields for the same patient.
        const std::optional<JsonIdIndex::Found> id = seen.add(fields.value(u"id"));
        if (!id || !id->added)
            continue;
        // The name is read before the map is emptied: std::move is only a cast, and the move
        // itself happens inside emplace_back, once both arguments are evaluated.
        patients.emplace_back(readText(fields, u"full_name").toLower(), std::move(fields));
    }
    // Lowered names are compared by character code, and patients of the same name stay in the
    // order of their plans.
    std::ranges::stable_sort(patients, std::less<>(), &std::pair<QString, QJsonObject>::first);
    JsonList sorted;
    sorted.reserve(qsizetype(patients.size()));
    for (auto& [name, fields] : patients)
        sorted.append(std::move(fields));
    return sorted;
}

// "  duplicado " trims to 9 characters and is refused; blanks between words do count.
bool planDeletionReasonIsEnough(const QString& reason) { return reason.trimmed().size() >= 10; }

} // namespace oravela
