/*
 * Expands one booking payload into the appointment requests of a whole series. bookingSeries
 * splits the payload into a base shared by the requests, one row per service and a list of dates;
 * seriesVisit then builds the requests of each date, and seriesKeepOnlyOnFirst strips what must
 * not be repeated. The first date carries the full booking, while later dates may carry fewer
 * services, plan links without items and no supplies. The waiting-list and added-services entry
 * points only prepare or check the payload before taking the same path.
 */
#include "domain/appointments/booking_series.h"

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/appointments/appointment_recurrence.h"
#include "domain/appointments/service_instants.h"

#include <QDateTime>
#include <QJsonArray>

#include <utility>

namespace oravela {

namespace {

// One service of the visit with its entries of the per-service lists.
struct SeriesServiceRow
{
    // Kept exactly as typed, because it is sent as the service and compared with
    // "recurrence_services".
    QString label;
    // This and the values below come from lists parallel to "services"; null means the list had no
    // entry for this service.
    QJsonValue minutes;
    QJsonValue professionalMinutes;
    QJsonValue supplies;
    QJsonValue planItem;
    QJsonValue assignment;
    QJsonValue pendingCategory;
};

// What one date of the series is sent with.
struct SeriesOccurrenceInput
{
    // The payload without the series-level keys; each request starts as a copy of it.
    QJsonObject base;
    QList<SeriesServiceRow> rows;
    QDateTime start;
    // Set for the first date only, so one waiting request is tied to one appointment.
    std::optional<QString> requestId;
    std::optional<QString> seriesId;
    // True when the payload has the per-service plan list, even if a row's entry is null.
    // Otherwise the plan fields in the base are left as they came.
    bool withPlanLinks = false;
    // Governs the supplies of the rows only; visitSupplies is decided separately and is null when
    // this date sends none.
    bool withSupplies = false;
    QJsonValue visitSupplies;
    bool withPendingCategories = false;
};

// These keys describe the series or its lists, not a single appointment. They are removed from the
// base, and what is still needed is written back request by request. A new series-level key must
// be added here, or it would be copied into every request.
const QStringList& seriesConsumedKeys()
{
    static const QStringList keys { "services", "service_durations", "service_professional_durations",
        "service_supplies", "service_plan_items", "service_assignments", "service_pending_categories", "recurrence",
        "recurrence_count", "recurrence_interval_days", "recurrence_target_weekday", "occurrences",
        "recurrence_services", "supplies", "apply_composition_to_recurrence", "appointment_request_id" };
    return keys;
}

// A missing or shorter list yields null rather than an error, so the payload may leave out lists
// it has no values for.
QJsonValue seriesEntry(const QJsonObject& payload, QStringView key, qsizetype index)
{
    const QJsonArray list = payload.value(key).toArray();
    return index < list.size() ? list.at(index) : QJsonValue(QJsonValue::Null);
}

QList<SeriesServiceRow> seriesRows(const QJsonObject& payload)
{
    QList<SeriesServiceRow> rows;
    const QJsonArray labels = payload.value(u"services").toArray();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString label = labels.at(i).toString();
        if (label.trimmed().isEmpty())
            continue;
        // The index is the position in the unfiltered list, so skipping a blank label does not
        // shift the others. Services "A", "", "B" with durations 30, 0, 45 give A 30 and B 45.
        rows.append({ label, seriesEntry(payload, u"service_durations", i),
            seriesEntry(payload, u"service_professional_durations", i), seriesEntry(payload, u"service_supplies", i),
            seriesEntry(payload, u"service_plan_items", i), seriesEntry(payload, u"service_assignments", i),
            seriesEntry(payload, u"service_pending_categories", i) });
    }
    return rows;
}

QDateTime seriesInstant(const QString& text) { return parseServiceInstant(QJsonValue(text)).value_or(QDateTime()); }

QList<QDateTime> seriesDates(const QJsonObject& payload, const QDateTime& start)
{
    QList<QDateTime> dates;
    // Explicit dates win over the recurrence rule, and the start is not added to them.
    if (payload.contains(u"occurrences")) {
        for (const QJsonValue& item : payload.value(u"occurrences").toArray()) {
            const QDateTime at = seriesInstant(item.toString());
            // One unreadable date refuses the whole series, before any request has been built.
            if (!at.isValid())
                throw PlainFailure(QStringLiteral("Data de repetição inválida."));
            dates.append(at);
        }
        return dates;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QJsonValue weekday = payload.value(u"recurrence_target_weekday");
    // The rule is handed the start in clinic time and its results are converted to UTC afterwards,
    // so repetition is reckoned on the clinic's wall clock, where a daylight-saving change could
    // otherwise move the hour. Without recurrence keys the rule is "none" with a count of 1.
    const QList<QDateTime> wallClock = recurrenceOccurrences(
        payload.value(u"recurrence").toString(QStringLiteral("none")), payload.value(u"recurrence_count").toInt(1),
        clock.at(start), payload.value(u"recurrence_interval_days").toInt(21),
        weekday.isDouble() ? std::optional(weekday.toInt()) : std::nullopt);
    for (const QDateTime& at : wallClock)
        dates.append(clock.toUtc(at));
    return dates;
}

std::optional<QJsonObject> seriesLink(const QJsonValue& value)
{
    // Anything but an object, such as the null of a missing entry, means the service has no plan
    // link.
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// A companion (a service after the first, or one added to an existing visit) may take no agenda time.
int seriesMinutesAt(const QJsonObject& base, const QList<SeriesServiceRow>& rows, qsizetype index,
    const AppointmentSeriesCatalog& catalog)
{
    const QJsonValue given = index < rows.size() ? rows.at(index).minutes : QJsonValue();
    const bool companion = index >= 1 || jsonIdAsString(base.value(u"primary_appointment_id")).has_value();
    // A given 0 is kept for a companion, but for the first service of a new visit it falls through
    // to the catalog, as a negative value does for either.
    if (given.isDouble() && (given.toInt() > 0 || (given.toInt() == 0 && companion)))
        return given.toInt();
    const int fromCatalog = durationForServiceLabel(index < rows.size() ? rows.at(index).label : QString(), catalog);
    // The catalog can yield 0 or less, from the procedure or from its interval; 30 minutes then
    // keeps the appointment from being empty or running backwards.
    return fromCatalog < 1 ? 30 : fromCatalog;
}

// Overrides and payments belong to one booking: the user confirmed the conflicts of the first date's visit
// only, and an advance is paid once; the main activity's price is not the price of the services added to it.
void seriesKeepOnlyOnFirst(QJsonObject& request, bool firstDate, bool firstOfSeries, bool companion)
{
    // Every request of the first date keeps the confirmed overrides, not just the first one, since
    // the user confirmed that visit as a whole.
    if (!firstDate) {
        request.remove(QStringLiteral("ignore_conflicts"));
        request.remove(QStringLiteral("confirmed_warnings"));
    }
    // Only the very first request may keep the advance. Present keys become null rather than
    // disappearing, and absent ones are not added.
    if (!firstOfSeries || companion) {
        for (const char* key : { "advance_payment_cents", "advance_payment_method" }) {
            if (request.contains(QLatin1String(key)))
                request.insert(QLatin1String(key), QJsonValue::Null);
        }
    }
    // The main service on later dates is not a companion, so it keeps its price although it loses
    // the advance.
    if (companion) {
        for (const char* key : { "original_value_cents", "discount_cents", "value_cents" })
            request.remove(QLatin1String(key));
    }
}

// Makes the plan fields of a request agree with one service's link. The old ids are cleared first,
// because the base may carry those of another service and they would survive when the link is
// missing or names no item.
void applyBlockPlanLink(QJsonObject& request, const std::optional<QJsonObject>& link, bool keepAdditional)
{
    if (!keepAdditional)
        request.remove(QStringLiteral("additional_plan_item_ids"));
    request.remove(QStringLiteral("treatment_plan_id"));
    request.remove(QStringLiteral("treatment_plan_item_id"));
    request.insert("is_plan_session", link.has_value());
    if (!link) {
        // Only the status that means covered by the plan is withdrawn; any other financial status
        // in the base stays.
        if (request.value(u"financial_status") == QJsonValue(QStringLiteral("incluso_plano")))
            request.remove(QStringLiteral("financial_status"));
        return;
    }
    request.insert("treatment_plan_id", link->value(u"plan_id"));
    // Links on later dates hold just the plan, so those requests go out without an item id.
    if (link->contains(u"item_id"))
        request.insert("treatment_plan_item_id", link->value(u"item_id"));
    request.insert("financial_status", "incluso_plano");
}

void applyBlockAssignment(QJsonObject& request, const QJsonArray& assignments, int index)
{
    // No entry for this service leaves the base's professional and room untouched.
    if (index < 0 || index >= assignments.size() || !assignments.at(index).isObject())
        return;
    const QJsonObject entry = assignments.at(index).toObject();
    const QString name = readText(entry, u"professional_name").trimmed();
    // A blank name keeps the base's professional, including the id.
    if (!name.isEmpty()) {
        request.insert("professional_name", name);
        if (entry.contains(u"professional_user_id"))
            request.insert("professional_user_id", entry.value(u"professional_user_id"));
        else
            request.remove(QStringLiteral("professional_user_id"));
    }
    // Unlike the name, the room is always overwritten: an entry without a room clears the one from
    // the base.
    request.insert("room", entry.contains(u"room") ? entry.value(u"room") : QJsonValue(QJsonValue::Null));
}

QJsonObject withAppointmentRequestLink(
    QJsonObject request, const std::optional<QString>& appointmentRequestId, int index)
{
    if (appointmentRequestId && index == 0)
        request.insert("appointment_request_id", *appointmentRequestId);
    return request;
}

// Builds the requests of one date. With fewer than two services there is a single request and no
// group id; with more, the services run one after another under a shared group id. Both branches
// apply supplies, plan link and assignment from the row over the base, so a change to one usually
// belongs in the other too.
AppointmentVisit seriesVisit(const SeriesOccurrenceInput& input, const AppointmentSeriesCatalog& catalog)
{
    AppointmentVisit visit;
    const QList<SeriesServiceRow>& rows = input.rows;
    QJsonArray assignments;
    for (const SeriesServiceRow& row : rows)
        assignments.append(row.assignment);
    const bool basePrimary = jsonIdAsString(input.base.value(u"primary_appointment_id")).has_value();
    // A payload with no named service still books one appointment, keeping whatever "service" the
    // base holds.
    if (rows.size() < 2) {
        const int minutes = seriesMinutesAt(input.base, rows, 0, catalog);
        QJsonObject request = input.base;
        request.insert("starts_at", serviceInstantText(input.start));
        request.insert("ends_at", serviceInstantText(input.start.addSecs(qint64(minutes) * 60)));
        if (!rows.isEmpty())
            request.insert("service", rows.first().label);
        if (input.seriesId)
            request.insert("recurrence_group_id", *input.seriesId);
        const QJsonValue rowSupplies = rows.isEmpty() ? QJsonValue() : rows.first().supplies;
        // The service's own supplies take precedence; those of the visit fill in when there are
        // none.
        if (input.withSupplies && !rowSupplies.isNull() && !rowSupplies.isUndefined())
            request.insert("supplies", rowSupplies);
        else if (!input.visitSupplies.isNull() && !input.visitSupplies.isUndefined())
            request.insert("supplies", input.visitSupplies);
        if (input.withPlanLinks)
            applyBlockPlanLink(request, rows.isEmpty() ? std::nullopt : seriesLink(rows.first().planItem), true);
        applyBlockAssignment(request, assignments, 0);
        if (input.withPendingCategories)
            request.insert("pending_category_id", rows.isEmpty() ? QJsonValue() : rows.first().pendingCategory);
        visit.requests.append(withAppointmentRequestLink(request, input.requestId, 0));
        return visit;
    }
    // Generated per call, so each date gets its own group, while seriesId is what ties the dates
    // together.
    const QString visitId = generateUuidV4();
    // The cursor makes services follow each other without gaps. From 09:00 with 30, 0 and 45
    // minutes they take 09:00–09:30, 09:30–09:30 and 09:30–10:15.
    QDateTime cursor = input.start;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SeriesServiceRow& row = rows.at(i);
        const int minutes = seriesMinutesAt(input.base, rows, i, catalog);
        QJsonObject request = input.base;
        request.insert("service", row.label);
        request.insert("service_group_id", visitId);
        // The appointment to point at does not exist yet, so the key is sent as null and
        // laterPointAtFirst marks the visit below.
        if (!basePrimary)
            request.insert("primary_appointment_id", QJsonValue::Null);
        request.insert("starts_at", serviceInstantText(cursor));
        cursor = cursor.addSecs(qint64(minutes) * 60);
        request.insert("ends_at", serviceInstantText(cursor));
        request.insert("professional_duration_minutes",
            row.professionalMinutes.isUndefined() ? QJsonValue(QJsonValue::Null) : row.professionalMinutes);
        if (input.seriesId)
            request.insert("recurrence_group_id", *input.seriesId);
        if (input.withSupplies && !row.supplies.isNull() && !row.supplies.isUndefined())
            request.insert("supplies", row.supplies);
        else if (i == 0 && !input.visitSupplies.isNull() && !input.visitSupplies.isUndefined())
            request.insert("supplies", input.visitSupplies);
        if (input.withPlanLinks)
            applyBlockPlanLink(request, seriesLink(row.planItem), i == 0);
        else if (i > 0)
            request.remove(QStringLiteral("additional_plan_item_ids"));
        applyBlockAssignment(request, assignments, int(i));
        if (input.withPendingCategories)
            request.insert("pending_category_id", row.pendingCategory);
        if (i == 0 && input.requestId)
            request.insert("appointment_request_id", *input.requestId);
        visit.requests.append(request);
    }
    // A visit of several services points at its first appointment, or at the stored visit it adds to.
    visit.laterPointAtFirst = !basePrimary;
    if (basePrimary)
        visit.id = input.base.value(u"primary_appointment_id");
    return visit;
}

} // namespace

// Finds the minutes of a service by its label, ignoring case and outer spaces. The first matching
// procedure decides: if it has no numeric duration the catalog's interval is used, and later
// procedures with the same label are not tried. The result may be zero or negative, which
// seriesMinutesAt handles.
int durationForServiceLabel(const QString& label, const AppointmentSeriesCatalog& catalog)
{
    const QString wanted = label.trimmed().toLower();
    if (wanted.isEmpty())
        return catalog.intervalMinutes;
    for (const QJsonObject& procedure : catalog.procedures) {
        // A null label counts as none: the name stands in.
        const QJsonValue label = procedure.value(u"label");
        const QString name
            = label.isNull() || label.isUndefined() ? readText(procedure, u"name") : readText(procedure, u"label");
        if (name.trimmed().toLower() != wanted)
            continue;
        const QJsonValue minutes = procedure.value(u"duration_minutes");
        return minutes.isDouble() ? minutes.toInt() : catalog.intervalMinutes;
    }
    return catalog.intervalMinutes;
}

// Reads rows and dates from the untouched payload, and takes the series keys out of a copy. Throws
// PlainFailure when the start or an explicit date cannot be read, so callers get either a whole
// series or none.
AppointmentSeries bookingSeries(QJsonObject payload, const AppointmentSeriesCatalog& catalog)
{
    const QDateTime start = seriesInstant(payload.value(u"starts_at").toString());
    if (!start.isValid())
        throw PlainFailure(QStringLiteral("Informe o início do agendamento."));
    QJsonObject base = payload;
    for (const QString& key : seriesConsumedKeys())
        base.remove(key);
    const QList<SeriesServiceRow> rows = seriesRows(payload);
    const QList<QDateTime> dates = seriesDates(payload, start);
    // A single date is no series, so it gets no recurrence group id.
    const std::optional<QString> seriesId = dates.size() >= 2 ? std::optional(generateUuidV4()) : std::nullopt;

    QJsonObject laterBase = base;
    // A plan item stands for the first date's session; leaving it in would book the same item
    // again on each later date.
    laterBase.remove(QStringLiteral("treatment_plan_item_id"));
    QList<SeriesServiceRow> repeating;
    const QStringList repeatingLabels = readTexts(payload, u"recurrence_services");
    for (const SeriesServiceRow& row : rows) {
        if (repeatingLabels.contains(row.label))
            repeating.append(row);
    }
    // With services A and B, naming only B makes later dates carry B alone. Naming both, none or
    // only unknown labels repeats them all, so a later date is never left without the visit's
    // services.
    const bool filtered = !repeating.isEmpty() && repeating.size() < rows.size();
    if (!filtered)
        repeating = rows;
    // After the first date a plan-linked service points at the plan only.
    for (SeriesServiceRow& row : repeating) {
        // `repeating` holds copies, so the first date, which is built from `rows`, keeps its item
        // ids.
        if (row.planItem.isObject())
            row.planItem = QJsonObject { { "plan_id", row.planItem.toObject().value(u"plan_id") } };
    }
    const bool composition = payload.value(u"apply_composition_to_recurrence").toBool();
    const QJsonValue visitSupplies = payload.value(u"supplies");
    const bool basePrimary = jsonIdAsString(base.value(u"primary_appointment_id")).has_value();

    QList<AppointmentVisit> visits;
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const bool first = i == 0;
        // The values are positional and must follow the field order of SeriesOccurrenceInput.
        // Later dates get the rows' supplies when the composition is repeated, but the visit's
        // supplies only if no service was left out, since they describe the full visit.
        const SeriesOccurrenceInput input { first ? base : laterBase, first ? rows : repeating, dates.at(i),
            first ? jsonIdAsString(payload.value(u"appointment_request_id")) : std::nullopt, seriesId,
            payload.contains(u"service_plan_items"), first || composition,
            first || (composition && !filtered) ? visitSupplies : QJsonValue(),
            payload.contains(u"service_pending_categories") };
        AppointmentVisit visit = seriesVisit(input, catalog);
        for (qsizetype r = 0; r < visit.requests.size(); ++r) {
            // When the payload adds to a stored visit, even its first service is a companion, so
            // it loses its price and advance fields too.
            const bool companion = r > 0 || basePrimary;
            seriesKeepOnlyOnFirst(visit.requests[r], first, first && r == 0, companion);
        }
        visits.append(std::move(visit));
    }
    // The payload is moved only here because the loop above still reads it.
    return AppointmentSeries(std::move(visits), std::move(payload));
}

AppointmentSeries waitingListSeries(
    QJsonObject payload, const QString& requestId, const AppointmentSeriesCatalog& catalog)
{
    // Replaces any request id already in the payload; bookingSeries then puts it on the first
    // request of the first date only.
    payload.insert(QStringLiteral("appointment_request_id"), requestId);
    return bookingSeries(std::move(payload), catalog);
}

AppointmentSeries additionalServicesSeries(QJsonObject payload, const AppointmentSeriesCatalog& catalog)
{
    // The primary id stays in the base and is what marks every service as a companion. Without
    // this check the services would be booked as a new visit of their own.
    if (!jsonIdAsString(payload.value(u"primary_appointment_id")))
        throw PlainFailure(QString::fromUtf8("Os serviços somados não dizem a qual agendamento pertencem."));
    return bookingSeries(std::move(payload), catalog);
}

} // namespace oravela
