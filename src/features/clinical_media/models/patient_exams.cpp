/*
 * Prepares a patient's exam reply for display: sorts the results, sorts the tags into tabs and
 * filters the requests. Results and tabs meet through the tag id as text, where an empty text
 * stands for "no tag" both when counting and when picking a tab's results. The functions hold no
 * state, so the caller keeps the selected tab and passes it in again each time.
 */
#include "features/clinical_media/models/patient_exams.h"

#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

QString tagIdOf(const QJsonObject& result)
{
    return jsonIdAsString(result.value(u"tag").toObject().value(u"id")).value_or(QString());
}

// A value that reads only as a date is placed at midnight UTC, so it can be compared with full
// instants and sorts below later ones of the same day.
std::optional<QDateTime> resultInstant(const QJsonObject& result)
{
    const QJsonValue value = result.value(u"created_at");
    if (const std::optional<QDateTime> instant = parseServiceInstant(value))
        return instant;
    if (const std::optional<QDate> day = parseServiceDate(value))
        return QDateTime(*day, QTime(0, 0), Qt::UTC);
    return std::nullopt;
}

} // namespace

bool isComparableExamTag(const QJsonObject& tag)
{
    const QString name = readText(tag, u"name").toLower();
    return name.contains(u"sangue") || name.contains(u"bioimped");
}

bool isOthersExamTag(const QJsonObject& tag)
{
    return readBool(tag, u"is_system") && readText(tag, u"name") == u"Outros";
}

JsonList sortedExamResults(const JsonList& results)
{
    JsonList sorted = results;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const std::optional<QDateTime> left = resultInstant(a);
        const std::optional<QDateTime> right = resultInstant(b);
        // A dated result goes before an undated one, and two undated ones count as equal, which
        // std::stable_sort needs for a consistent order. Equal entries stay in the order they
        // came.
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left > *right;
    });
    return sorted;
}

QList<ExamTab> examTabs(const JsonList& tags, const JsonList& results, const std::optional<QString>& selectedId)
{
    QHash<QString, int> counts;
    for (const QJsonObject& result : results) {
        if (const QString id = tagIdOf(result); !id.isEmpty())
            ++counts[id];
    }
    QList<ExamTab> fixed;
    QList<ExamTab> others;
    QList<ExamTab> last;
    for (const QJsonObject& tag : tags) {
        const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
        const bool pinned = readBool(tag, u"is_system") && isComparableExamTag(tag);
        const int count = counts.value(id);
        // An empty selection differs from any id, so without one a tag with no results is dropped
        // unless it is pinned. A selected tag stays even at zero, so the open tab does not vanish
        // when its last result goes.
        if (!pinned && count == 0 && selectedId != id)
            continue;
        const ExamTab tab { id, readText(tag, u"name"), count };
        (pinned ? fixed : isOthersExamTag(tag) ? last : others).append(tab);
    }
    return fixed + others + last;
}

std::optional<QString> firstExamTabWithResults(const QList<ExamTab>& tabs)
{
    for (const ExamTab& tab : tabs) {
        if (tab.count > 0)
            return tab.id;
    }
    return tabs.isEmpty() ? std::nullopt : std::optional(tabs.first().id);
}

JsonList examResultsOfTab(const JsonList& sortedResults, const std::optional<QString>& selectedId)
{
    JsonList kept;
    for (const QJsonObject& result : sortedResults) {
        // No selection becomes an empty text, which is also what tagIdOf gives for a result
        // without a tag, so the two match.
        if (tagIdOf(result) == selectedId.value_or(QString()))
            kept.append(result);
    }
    return kept;
}

JsonList filteredExamRequests(const JsonList& requests, ExamRequestFilter filter)
{
    JsonList kept;
    for (const QJsonObject& request : requests) {
        const bool pending = readBool(request, u"pending");
        // The inequality covers both filters: withResult and pending false gives true != false,
        // kept; withoutResult and pending true gives false != true, kept; withResult and pending
        // true gives true != true, dropped.
        if (filter == ExamRequestFilter::all || (filter == ExamRequestFilter::withResult) != pending)
            kept.append(request);
    }
    return kept;
}

QString examPendingNotice(qint64 count)
{
    return (count == 1 ? QStringLiteral("1 solicitação de exame em aberto")
                       : QStringLiteral("%1 solicitações de exame em aberto").arg(count))
        + QStringLiteral(", aguardando o resultado.");
}

QString examDayText(const QJsonValue& value)
{
    const std::optional<QDate> day = serviceClinicDay(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

QString examResultTagName(const QJsonObject& result)
{
    const QJsonValue tag = result.value(u"tag");
    if (!tag.isObject())
        return QStringLiteral("Sem tag");
    const QString name = readText(tag.toObject(), u"name");
    return name.isEmpty() ? QStringLiteral("Tag") : name;
}

} // namespace oravela
