/*
 * Answers the dashboard's requests from the records in the store: the overview, chart series, key
 * figures, each account's layout and choices, and the campaign and roadmap actions.
 * registerDashboardRoutes loads the area and then binds handlers that hold a reference to the
 * store, so the store must outlive them. Counts by day or month go through dashboardClinicDay, so
 * they agree on where a day begins. Layouts, quick access and alert preferences are kept under the
 * account's id, and saving one removes the old record before creating the new, so fields of an
 * earlier save do not linger.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QLocale>

namespace oravela::dev {

namespace {

const QString dashboardLayouts = QStringLiteral("dashboard_layouts");
const QString dashboardQuickAccess = QStringLiteral("dashboard_quick_access");
const QString dashboardAlertPreferences = QStringLiteral("dashboard_alert_preferences");

// Wraps a single value under the given key. An undefined value is not kept by QJsonObject, so the
// answer is then an empty object rather than one with a null.
FakeAnswer dashboardWrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// The same text serves as the record's "id" when saving and as the key when reading, so both must
// come from here.
QString dashboardUserId(const QJsonObject& user) { return DemoStore::idText(user.value(u"id")); }

const QStringList& dashboardDefaultOrder()
{
    // Built once, on the first call, and then shared; the returned reference stays valid for the
    // rest of the program.
    static const QStringList order { "kpi_active_patients", "kpi_appointments_today", "kpi_new_patients_month",
        "kpi_open_tasks", "kpi_open_leads", "kpi_pending_signatures", "kpi_pending_financial", "kpi_low_stock",
        "kpi_commercial", "appointments_today", "alerts", "plans_final_stretch", "quick_access",
        "chart_appointments_14d", "chart_new_patients_6m", "chart_appointments_status_7d", "chart_financial_6m" };
    return order;
}

QJsonObject dashboardDefaultLayout()
{
    // "source" tells this layout from a saved one, which the PUT route marks "user". Nothing is
    // hidden by default.
    return QJsonObject { { "order", QJsonArray::fromStringList(dashboardDefaultOrder()) }, { "hidden", QJsonArray() },
        { "source", "default" }, { "profile_has_default", false } };
}

// Gives the calendar day an instant falls on at the clinic, which may differ from its UTC day: an
// offset of -10800 seconds would put 01:30 UTC on 10 May at 22:30 on 9 May.
QDate dashboardClinicDay(const QJsonValue& instant)
{
    const QDateTime at = QDateTime::fromString(instant.toString(), Qt::ISODate);
    // An unreadable or missing instant gives a null date, which equals no real day, so callers
    // comparing with today drop the record without a test of their own.
    if (!at.isValid())
        return {};
    // Converts to UTC first, so a text written with its own zone offset is not shifted twice.
    return at.toUTC().addSecs(DemoClock::clinicOffsetSeconds).date();
}

// Today's appointments on the clinic's day, with the patient's name, in start order.
QList<QJsonObject> dashboardTodayAppointments(const DemoStore& store)
{
    QList<QJsonObject> today;
    const QDate day = store.clock().today();
    for (const QJsonValue& item : store.all("appointments")) {
        QJsonObject appointment = item.toObject();
        // Only the day decides; cancelled appointments stay in this list with their status, while
        // dashboardAppointmentsPerDay leaves them out. The two figures for today can therefore
        // differ.
        if (dashboardClinicDay(appointment.value(u"starts_at")) != day)
            continue;
        // Prefers "full_name" and falls back to "name". An appointment whose patient is not found
        // stays in the list, without a name added.
        const auto patient = store.find("patients", DemoStore::idText(appointment.value(u"patient_id")));
        if (patient)
            appointment.insert("patient_name", patient->value("full_name").toString(patient->value("name").toString()));
        today.append(appointment);
    }
    // Start times are compared as text, which is time order as long as they share one format and
    // zone.
    std::sort(today.begin(), today.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"starts_at").toString() < b.value(u"starts_at").toString();
    });
    return today;
}

// Appointments not cancelled per clinic day over the last `days` days.
QJsonArray dashboardAppointmentsPerDay(const DemoStore& store, int days)
{
    // Counts every day in one pass over the appointments, then reads out only the days asked for.
    // Appointments without a readable start gather under the null date, which the loop below never
    // asks for.
    const QDate today = store.clock().today();
    QHash<QDate, int> counts;
    for (const QJsonValue& item : store.all("appointments")) {
        const QJsonObject appointment = item.toObject();
        if (appointment.value(u"status").toString() != u"cancelled")
            ++counts[dashboardClinicDay(appointment.value(u"starts_at"))];
    }
    QJsonArray series;
    // Runs from the oldest day to today, with today included: 14 days go from today minus 13 up to
    // today, giving 14 entries.
    for (int back = days - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        // value() gives 0 for a day without appointments, so the series has no gaps. "label" is
        // for showing, and "date" holds the full day with its year.
        series.append(QJsonObject { { "label", day.toString(QStringLiteral("dd/MM")) }, { "count", counts.value(day) },
            { "date", day.toString(Qt::ISODate) } });
    }
    return series;
}

QJsonObject dashboardOverview(const DemoStore& store)
{
    // The stored record supplies the figures that are not worked out here; those inserted below
    // replace fields of the same name. Without the record, the answer holds only the computed
    // ones.
    QJsonObject overview = store.find("overview", "demo").value_or(QJsonObject());
    // The id is only the record's key in the store and is no part of the overview.
    overview.remove("id");
    int active = 0;
    int newThisMonth = 0;
    const QDate today = store.clock().today();
    for (const QJsonValue& item : store.all("patients")) {
        const QJsonObject patient = item.toObject();
        // A patient without the field counts as active; only an explicit false leaves one out.
        if (patient.value(u"is_active").toBool(true))
            ++active;
        // Uses the clinic's day, so a patient registered near midnight at the turn of the month
        // counts in the clinic's month and not in the UTC one. Year and month must both match, or
        // last year's same month would count too.
        const QDate created = dashboardClinicDay(patient.value(u"created_at"));
        if (created.isValid() && created.year() == today.year() && created.month() == today.month())
            ++newThisMonth;
    }
    const QList<QJsonObject> appointments = dashboardTodayAppointments(store);
    QJsonArray list;
    for (const QJsonObject& appointment : appointments)
        list.append(appointment);
    overview.insert("active_patients_count", active);
    overview.insert("new_patients_this_month", newThisMonth);
    // The count and the list below come from the same appointments, so they agree.
    overview.insert("appointments_today_count", int(appointments.size()));
    overview.insert("appointments_today", list);
    // toObject() gives a copy, so the changed charts have to be inserted back. The other charts in
    // the stored record are kept.
    QJsonObject charts = overview.value(u"charts").toObject();
    charts.insert("appointments_last_14_days", dashboardAppointmentsPerDay(store, 14));
    overview.insert("charts", charts);
    return overview;
}

// The last `count` entries of a stored series (months), or the whole series.
QJsonArray dashboardTail(const QJsonArray& series, int count)
{
    // With 12 entries and a count of 6, it starts at index 6 and gives the last six. A count above
    // the size would make the start negative, so max holds it at 0 and the whole series comes
    // back.
    QJsonArray tail;
    for (qsizetype i = std::max<qsizetype>(0, series.size() - count); i < series.size(); ++i)
        tail.append(series[i]);
    return tail;
}

FakeAnswer dashboardChart(const DemoStore& store, const RecordedRequest& request)
{
    // A number that is missing or unreadable becomes 0, and an unreadable date becomes invalid;
    // the code below takes both as not given.
    const QString chart = request.queryValue("chart");
    const int days = request.queryValue("days").toInt();
    const int months = request.queryValue("months").toInt();
    const QDate from = QDate::fromString(request.queryValue("from"), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue("to"), Qt::ISODate);
    if (chart == u"appointments") {
        // Both ends count: from 1 May to 7 May is 6 days apart, plus 1, so 7. Without two valid
        // dates the "days" parameter is used, with at least 1.
        const int span = from.isValid() && to.isValid() ? int(from.daysTo(to)) + 1 : std::max(days, 1);
        // The clamp bounds the length of the series: a reversed range, whose span is zero or less,
        // still gives one day, and a very long one stops at 366.
        return dashboardWrapped("series", dashboardAppointmentsPerDay(store, std::clamp(span, 1, 366)));
    }
    // The remaining charts are stored ready-made, with the chart's name as the record's id, so a
    // new one needs a record and no code.
    const auto stored = store.find("chart_series", chart);
    if (!stored)
        return DevContext::unprocessable(QStringLiteral("Gráfico desconhecido."));
    const QJsonArray series = stored->value(u"series").toArray();
    // Without a positive "months" the stored series goes out whole.
    return dashboardWrapped("series", months > 0 ? dashboardTail(series, months) : series);
}

// The items of a key figure; today's appointments come from the agenda, with their status to change.
FakeAnswer dashboardKpi(const DemoStore& store, const RecordedRequest& request)
{
    const QString key = request.params.value("key");
    const QString search = request.queryValue("q").trimmed();
    QJsonObject reply;
    QJsonArray items;
    if (key == u"appointments_today") {
        for (const QJsonObject& appointment : dashboardTodayAppointments(store)) {
            // Same shift as in dashboardClinicDay, so the hour shown belongs to the day the
            // appointment was picked for.
            const QString time = QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODate)
                                     .toUTC()
                                     .addSecs(DemoClock::clinicOffsetSeconds)
                                     .toString(QStringLiteral("HH:mm"));
            // The action carries the appointment's id and present status, which is what a client
            // needs to offer a change of status from the list.
            items.append(QJsonObject { { "label", appointment.value(u"patient_name") },
                { "message", QString(time + QStringLiteral(" · ") + appointment.value(u"service").toString()) },
                { "actions",
                    QJsonArray { QJsonObject { { "kind", "status" }, { "status", appointment.value(u"status") },
                        { "appointment_id", appointment.value(u"id") } } } } });
        }
    } else if (key == u"active_patients" || key == u"new_patients_month") {
        for (const QJsonValue& item : store.all("patients")) {
            const QJsonObject patient = item.toObject();
            items.append(QJsonObject { { "label", patient.value(u"full_name") }, { "message", patient.value(u"phone") },
                { "route", QString(QStringLiteral("/pacientes/") + DemoStore::idText(patient.value(u"id"))) } });
            if (items.size() >= 30)
                break;
        }
    } else if (const auto stored = store.find("kpi_items", key)) {
        // Starts from the stored record, so its other fields go out beside the items. A key that
        // matches no branch and no record is no error: it answers an empty list.
        reply = *stored;
        reply.remove("id");
        items = stored->value(u"items").toArray();
    }
    // The search runs here once for all the sources above and looks only at the label. It ignores
    // case but not accents, so "jose" does not find "José". An empty search keeps everything.
    QJsonArray found;
    for (const QJsonValue& item : items) {
        if (search.isEmpty() || item.toObject().value(u"label").toString().contains(search, Qt::CaseInsensitive))
            found.append(item);
    }
    // Replaces the unfiltered "items" that came with a stored record.
    reply.insert("items", found);
    return FakeAnswer::json(reply);
}

void registerDashboardLayoutRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/dashboard/layout", [&store](const RecordedRequest&, const QJsonObject& user) {
        // An account that has never saved a layout gets the default, and nothing is stored for it
        // by reading.
        return FakeAnswer::json(store.find(dashboardLayouts, dashboardUserId(user)).value_or(dashboardDefaultLayout()));
    });
    context.onAuthed("PUT", "/v1/dashboard/layout", [&store](const RecordedRequest& request, const QJsonObject& user) {
        QJsonObject layout = request.json().toObject();
        // Set after the body is read, so the client cannot save under another account's id or pass
        // off its layout as the default.
        layout.insert("id", dashboardUserId(user));
        layout.insert("source", "user");
        layout.insert("profile_has_default", false);
        // Removing first makes this a replacement, not a merge: a field missing from the new body
        // is gone, and the account keeps a single record.
        store.remove(dashboardLayouts, dashboardUserId(user));
        return FakeAnswer::json(store.create(dashboardLayouts, layout));
    });
    context.onAuthed("DELETE", "/v1/dashboard/layout", [&store](const RecordedRequest&, const QJsonObject& user) {
        // Goes back to the default; the answer is the same whether or not a layout had been saved.
        store.remove(dashboardLayouts, dashboardUserId(user));
        return FakeAnswer::json(dashboardDefaultLayout());
    });
}

void registerDashboardChoiceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/dashboard/quick-access", [&store](const RecordedRequest&, const QJsonObject& user) {
        // The default is used only when there is no record. An account that saved an empty list
        // gets that empty list back. The explicit QJsonValue gives both sides of the choice the
        // same type.
        const auto saved = store.find(dashboardQuickAccess, dashboardUserId(user));
        return dashboardWrapped("items",
            saved ? saved->value(u"items")
                  : QJsonValue(QJsonArray { "agenda", "novo_paciente", "documentos", "assinaturas", "equipe",
                      "marketing", "configuracoes" }));
    });
    context.onAuthed(
        "PUT", "/v1/dashboard/quick-access", [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonValue items = request.json().toObject().value(u"items");
            // Replaces the account's record as the layout route does, and the answer repeats the
            // items that were saved.
            store.remove(dashboardQuickAccess, dashboardUserId(user));
            store.create(dashboardQuickAccess, QJsonObject { { "id", dashboardUserId(user) }, { "items", items } });
            return dashboardWrapped("items", items);
        });
    context.onAuthed(
        "GET", "/v1/dashboard/alert-preferences", [&store](const RecordedRequest&, const QJsonObject& user) {
            // Without a record no alert is disabled, so the answer is an empty list.
            const auto saved = store.find(dashboardAlertPreferences, dashboardUserId(user));
            return dashboardWrapped("disabled", saved ? saved->value(u"disabled") : QJsonValue(QJsonArray()));
        });
    context.onAuthed(
        "PUT", "/v1/dashboard/alert-preferences", [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonValue disabled = request.json().toObject().value(u"disabled");
            // Tested before the old record is removed, so a refused request leaves the earlier
            // preferences in place.
            if (!disabled.isArray())
                return DevContext::unprocessable(QStringLiteral("Informe a lista de alertas desligados."));
            store.remove(dashboardAlertPreferences, dashboardUserId(user));
            store.create(
                dashboardAlertPreferences, QJsonObject { { "id", dashboardUserId(user) }, { "disabled", disabled } });
            return FakeAnswer::empty(204);
        });
}

} // namespace

void registerDashboardRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("dashboard"));
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/dashboard/overview",
        [&store](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(dashboardOverview(store)); });
    context.onAuthed("GET", "/v1/dashboard/charts",
        [&store](const RecordedRequest& request, const QJsonObject&) { return dashboardChart(store, request); });
    context.onAuthed("GET", "/v1/dashboard/kpis/{key}",
        [&store](const RecordedRequest& request, const QJsonObject&) { return dashboardKpi(store, request); });
    // A dismissed campaign is not sent again.
    context.onAuthed(
        "POST", "/v1/experience/campaigns/{id}/dismiss", [&store](const RecordedRequest& request, const QJsonObject&) {
            // The record itself is removed, so later reads of the collection no longer have it.
            // The answer does not depend on whether it was still there.
            store.remove(QStringLiteral("experience_campaigns"), request.params.value("id"));
            return FakeAnswer::empty(204);
        });
    context.onAuthed("GET", "/v1/experience/roadmap", [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "items", store.all(QStringLiteral("roadmap_items")) } });
    });
    // A vote adds the account's vote or takes it back, and the count follows.
    context.onAuthed(
        "POST", "/v1/experience/roadmap/items/{id}/vote", [&store](const RecordedRequest& request, const QJsonObject&) {
            const auto item = store.find(QStringLiteral("roadmap_items"), request.params.value("id"));
            // The comparison needs a boolean true: an item whose "can_vote" is missing or of
            // another type is answered as not found, just like an unknown id.
            if (!item || item->value(u"can_vote") != QJsonValue(true))
                return DevContext::notFound();
            // Each call flips the vote: an item with 4 votes and "has_voted" false goes to 5 and
            // true, and the next call brings it back to 4 and false. The max below keeps a count
            // that started at 0 from turning negative when a vote is taken back.
            const bool voted = !item->value(u"has_voted").toBool();
            const qint64 votes = item->value(u"client_votes_count").toInteger() + (voted ? 1 : -1);
            const auto changed = store.update(QStringLiteral("roadmap_items"), request.params.value("id"),
                QJsonObject { { "has_voted", voted }, { "client_votes_count", std::max<qint64>(votes, 0) } });
            return FakeAnswer::json(QJsonObject { { "item", *changed } });
        });
    registerDashboardLayoutRoutes(context);
    registerDashboardChoiceRoutes(context);
}

} // namespace oravela::dev
