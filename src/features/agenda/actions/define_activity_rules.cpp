/*
 * Holds the rules for giving an appointment booked by category a concrete activity. A pending id
 * is first located in the category tree, that result filters and sorts the procedures on offer,
 * and the chosen one is parsed into a DefinedActivity. From there definedActivityUpdate() builds
 * the request body that stores it. A separate coroutine walks a list of appointments and has the
 * pending ones defined one at a time.
 */
#include "features/agenda/actions/define_activity_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "domain/appointments/service_instants.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

bool defineActivityListHas(const QJsonValue& list, const QString& id)
{
    if (!list.isArray())
        return false;
    const QJsonArray items = list.toArray();
    return std::any_of(
        items.cbegin(), items.cend(), [&id](const QJsonValue& item) { return jsonIdAsString(item) == id; });
}

} // namespace

// The result keeps the parent together with the child: pending id 7 under category 3 gives both,
// while pending id 3 gives the category alone. An unknown id gives neither.
PendingCategory locatePendingCategory(const JsonList& categories, const QString& pendingId)
{
    for (const QJsonObject& category : categories) {
        if (jsonIdAsString(category.value(u"id")) == pendingId)
            return { category, std::nullopt };
        const QJsonValue children = category.value(u"children");
        if (!children.isArray())
            continue;
        for (const QJsonValue& child : children.toArray()) {
            if (jsonIdAsString(child.toObject().value(u"id")) == pendingId)
                return { category, child.toObject() };
        }
    }
    return {};
}

// Joins the names that exist, so "Estética" with child "Facial" reads "Estética - Facial", and a
// missing part leaves no stray dash.
QString pendingCategoryName(const PendingCategory& found)
{
    QStringList parts;
    for (const auto& part : { found.category, found.subcategory }) {
        const QString name = part ? readText(*part, u"name") : QString();
        if (!name.isEmpty())
            parts.append(name);
    }
    return parts.join(QStringLiteral(" - "));
}

QString activityLabel(const QJsonObject& procedure)
{
    const QString label = readText(procedure, u"label");
    return (label.isEmpty() ? readText(procedure, u"name") : label).trimmed();
}

JsonList pendingActivityOptions(const PendingCategory& found, const JsonList& procedures)
{
    const std::optional<QString> categoryId
        = found.category ? jsonIdAsString(found.category->value(u"id")) : std::nullopt;
    JsonList options;
    for (const QJsonObject& procedure : procedures) {
        if (jsonIdAsString(procedure.value(u"category_id")) == categoryId)
            options.append(procedure);
    }
    const std::optional<QString> subId
        = found.subcategory ? jsonIdAsString(found.subcategory->value(u"id")) : std::nullopt;
    // Narrows the parent's procedures to those tagged with the subcategory. If none carries the
    // tag, the parent's whole list stays, so the user still has something to choose.
    if (subId) {
        JsonList tagged;
        for (const QJsonObject& procedure : options) {
            if (defineActivityListHas(procedure.value(u"category_ids"), *subId))
                tagged.append(procedure);
        }
        if (!tagged.isEmpty())
            options = tagged;
    }
    // Sorts by lowercased label; the stable sort keeps activities with equal labels in catalogue
    // order.
    std::stable_sort(options.begin(), options.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return activityLabel(a).toLower() < activityLabel(b).toLower();
    });
    return options;
}

DefinedActivity definedActivityFrom(
    const JsonList& procedures, const QString& procedureId, const QString& durationText, const QString& valueText)
{
    DefinedActivity activity;
    activity.procedureId = procedureId;
    for (const QJsonObject& procedure : procedures) {
        if (jsonIdAsString(procedure.value(u"id")) == procedureId) {
            activity.service = activityLabel(procedure);
            break;
        }
    }
    // Text that is not a whole number, an empty field included, leaves the duration unset instead
    // of turning it into 0.
    bool ok = false;
    const int minutes = durationText.trimmed().toInt(&ok);
    if (ok)
        activity.durationMinutes = minutes;
    // Straight to cents: a double on the way would lose a cent on large amounts.
    if (const std::optional<qint64> cents = AppMasks::parseCurrencyCents(valueText))
        activity.valueCents = *cents;
    return activity;
}

QJsonObject definedActivityUpdate(const QJsonObject& appointment, const DefinedActivity& activity)
{
    // The explicit null clears the pending category; once stored, hasPendingActivity() no longer
    // counts the appointment as undefined.
    QJsonObject body { { QStringLiteral("service"), activity.service },
        { QStringLiteral("pending_category_id"), QJsonValue::Null } };
    const std::optional<QDateTime> start = parseServiceInstant(appointment.value(u"starts_at"));
    // The end is sent only with a positive duration and a readable start: 45 minutes from 10:00
    // adds 2700 seconds and gives 10:45. Widening to qint64 before multiplying keeps a very large
    // number of minutes from overflowing int.
    if (activity.durationMinutes.value_or(0) > 0 && start)
        body.insert(
            QStringLiteral("ends_at"), serviceInstantText(start->addSecs(qint64(*activity.durationMinutes) * 60)));
    if (activity.valueCents) {
        body.insert(QStringLiteral("value_cents"), *activity.valueCents);
        body.insert(QStringLiteral("original_value_cents"), *activity.valueCents);
    }
    return body;
}

// Any value other than null or a missing key counts as pending, even an empty text.
bool hasPendingActivity(const QJsonObject& appointment)
{
    const QJsonValue pending = appointment.value(u"pending_category_id");
    return !pending.isUndefined() && !pending.isNull();
}

// Keeps the input order and drops the appointments for which `define` returns false. Each call is
// awaited before the next starts, so the user is not asked about two at once.
QCoro::Task<JsonList> keepWithDefinedActivity(
    JsonList appointments, std::function<QCoro::Task<bool>(QJsonObject&)> define)
{
    JsonList kept;
    // Iterates by reference over the coroutine's own copy, so what `define` changes in an
    // appointment is carried into `kept` and the caller's list stays as it was.
    for (QJsonObject& appointment : appointments) {
        if (!hasPendingActivity(appointment)) {
            kept.append(appointment);
            continue;
        }
        const bool defined = co_await define(appointment);
        if (defined)
            kept.append(appointment);
    }
    co_return kept;
}

} // namespace oravela
