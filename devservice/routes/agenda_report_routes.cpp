// The agenda report and its PDF, and the reminder coverage of a day, read from the demo appointments and
// the reminder rules (the rules and the clinic's holidays themselves are generic collections).

#include "dev_context.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>
#include <QMap>

namespace oravela::dev {

namespace {

// The instant is moved to the clinic's offset before its date is taken, since the UTC date can
// differ: at three hours behind UTC, 01:30Z on 2 May belongs to 1 May. Text that does not parse
// gives a null date.
QDate clinicDayOf(const QJsonValue& instant)
{
    const QDateTime parsed = QDateTime::fromString(instant.toString(), Qt::ISODate);
    return parsed.isValid() ? parsed.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).date() : QDate();
}

QString patientNameOf(const DemoStore& store, const QJsonObject& appointment)
{
    // Going through a variant turns the number 7 and the text "7" into the same lookup key.
    const QString id = appointment.value("patient_id").toVariant().toString();
    // The patient's "full_name" wins, then "name"; an id with no patient gives a label such as
    // "Paciente 7".
    const auto patient = store.find("patients", id);
    return patient ? patient->value("full_name").toString(patient->value("name").toString())
                   : QStringLiteral("Paciente %1").arg(id);
}

// Keeps the stored appointments whose clinic day lies in the period, both ends included, and that
// pass the three optional filters. The report's counts, series and list of visits to reschedule
// start from this one selection.
QJsonArray appointmentsBetween(const DemoStore& store, const QDate& from, const QDate& to, const RecordedRequest& r)
{
    QJsonArray kept;
    for (const QJsonValue& item : store.all("appointments")) {
        const QJsonObject appointment = item.toObject();
        const QDate day = clinicDayOf(appointment.value("starts_at"));
        // The query and the record use different keys, so "procedure" is compared with "service".
        // An empty filter lets the appointment through; otherwise the text must be equal, case
        // included.
        const auto matches = [&r, &appointment](const char* query, const char* key) {
            const QString wanted = r.queryValue(QLatin1String(query));
            return wanted.isEmpty() || appointment.value(QLatin1String(key)).toString() == wanted;
        };
        if (day >= from && day <= to && matches("procedure", "service") && matches("professional", "professional_name")
            && matches("room", "room"))
            kept.append(appointment);
    }
    return kept;
}

// Turns a tally into label and count pairs, largest count first.
QJsonArray entriesOf(const QMap<QString, int>& counts)
{
    QList<std::pair<int, QString>> sorted;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        sorted.append({ it.value(), it.key() });
    // The map hands out its keys in sorted order and the stable sort keeps that order for ties: A
    // 2, B 5, C 2 becomes B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QJsonArray entries;
    for (const auto& [count, label] : sorted)
        entries.append(QJsonObject { { "label", label }, { "count", count } });
    return entries;
}

// One point per day of the period; `keyOf` names the series an appointment counts in, and an average
// series follows when `average` is given.
QJsonArray seriesOf(const QJsonArray& appointments, const QDate& from, const QDate& to,
    const std::function<QString(const QJsonObject&)>& keyOf, const QString& average)
{
    // The names are gathered over the whole period first, so that each point carries the same
    // series even on days when one of them has no appointment.
    QStringList names;
    for (const QJsonValue& item : appointments) {
        const QString key = keyOf(item.toObject());
        if (!names.contains(key))
            names.append(key);
    }
    QJsonArray points;
    // At most 62 points are built, which bounds the work for a long period: one that starts on 1
    // January 2024 stops at 2 March, whatever its end.
    for (QDate day = from; day <= to && points.size() < 62; day = day.addDays(1)) {
        QJsonObject values;
        // The zeros give a quiet day explicit values instead of missing ones.
        for (const QString& name : names)
            values.insert(name, 0);
        for (const QJsonValue& item : appointments) {
            const QJsonObject appointment = item.toObject();
            // Days are compared in the clinic's offset, as in the selection, so an appointment
            // near midnight counts on the day it was selected for.
            if (clinicDayOf(appointment.value("starts_at")) == day)
                values.insert(keyOf(appointment), values.value(keyOf(appointment)).toInt() + 1);
        }
        // The average is taken across the series of one day, not across days: counts of 3 and 0
        // give 1.5. With no appointments there are no names to divide by, and the average is left
        // out.
        if (!average.isEmpty() && !names.isEmpty()) {
            int sum = 0;
            for (const QString& name : names)
                sum += values.value(name).toInt();
            values.insert(average, double(sum) / names.size());
        }
        points.append(QJsonObject { { "label", day.toString("dd/MM") }, { "values", values } });
    }
    return points;
}

// Selects the appointments once, tallies them in a single pass, then builds the summary, rankings
// and series from the result. The filter lists are the keys of the same tallies, so they hold the
// values found among the selected appointments, in sorted order.
QJsonObject agendaReport(const DemoStore& store, const RecordedRequest& r)
{
    const QDate from = QDate::fromString(r.queryValue("from"), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue("to"), Qt::ISODate);
    const QJsonArray appointments = appointmentsBetween(store, from, to, r);
    QMap<QString, int> byStatus, byProcedure, byProfessional, byRoom;
    int attended = 0, noShow = 0, cancelled = 0;
    QJsonArray toReschedule;
    // A status without a label here is counted under its raw text instead of being dropped.
    static const QMap<QString, QString> statusLabels { { "completed", "Atendido" }, { "no_show", "Faltou" },
        { "cancelled", "Cancelado" }, { "scheduled", "Agendado" }, { "confirmed", "Confirmado" },
        { "in_progress", "Em atendimento" }, { "waiting", "Aguardando" } };
    for (const QJsonValue& item : appointments) {
        const QJsonObject a = item.toObject();
        const QString status = a.value("status").toString();
        ++byStatus[statusLabels.value(status, status)];
        ++byProcedure[a.value("service").toString()];
        ++byProfessional[a.value("professional_name").toString()];
        ++byRoom[a.value("room").toString()];
        attended += status == u"completed" ? 1 : 0;
        noShow += status == u"no_show" ? 1 : 0;
        cancelled += status == u"cancelled" ? 1 : 0;
        // Cancelled visits are offered for rescheduling along with missed ones, and the raw status
        // is sent so the two can be told apart.
        if (status == u"no_show" || status == u"cancelled") {
            // Date and time are both taken in the clinic's offset, so they describe the same local
            // moment.
            const QDateTime start = QDateTime::fromString(a.value("starts_at").toString(), Qt::ISODate);
            toReschedule.append(QJsonObject { { "patient_id", a.value("patient_id").toVariant().toString() },
                { "patient_name", patientNameOf(store, a) }, { "status", status },
                { "date", clinicDayOf(a.value("starts_at")).toString(Qt::ISODate) },
                { "time", start.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).toString("HH:mm") },
                { "procedure", a.value("service") }, { "professional", a.value("professional_name") },
                { "phone", "(11) 98888-7766" } });
        }
    }
    const int total = int(appointments.size());
    const QString groupBy = r.queryValue("group_by");
    // The returned function copies the pointer, not the text; this works because its callers pass
    // string literals, which last for the whole run.
    const auto by = [](const char* field) {
        return [field](const QJsonObject& a) { return a.value(QLatin1String(field)).toString(); };
    };
    // Any other "group_by" value, or none, leaves this null and puts the appointments into one
    // series.
    const char* field = groupBy == u"procedure" ? "service"
        : groupBy == u"professional"            ? "professional_name"
        : groupBy == u"room"                    ? "room"
                                                : nullptr;
    // The two branches are different function types, so one is wrapped explicitly to give the
    // expression a common type.
    const std::function<QString(const QJsonObject&)> seriesKey = field
        ? std::function<QString(const QJsonObject&)>(by(field))
        : [](const QJsonObject&) { return QStringLiteral("Agendamentos"); };
    // The waits are demo figures that follow the ranking: 8 minutes for the busiest professional,
    // then 11, 14 and so on.
    QJsonArray professionals = entriesOf(byProfessional);
    for (qsizetype i = 0; i < professionals.size(); ++i) {
        // Reading an entry yields a copy, so the changed object has to be put back into the array.
        QJsonObject entry = professionals.at(i).toObject();
        entry.insert("avg_wait_minutes", 8 + 3 * double(i));
        professionals.replace(i, entry);
    }
    // The rate counts missed and cancelled visits together and rounds to one decimal: 3 of 7 gives
    // 428.57, rounded to 429, then 42.9. The checks on the total avoid a division by zero, and an
    // empty period answers a null average wait rather than 0. New patients are a fifth of the
    // total in whole numbers, so 7 gives 1.
    return QJsonObject {
        { "filters",
            QJsonObject { { "procedures", QJsonArray::fromStringList(byProcedure.keys()) },
                { "professionals", QJsonArray::fromStringList(byProfessional.keys()) },
                { "rooms", QJsonArray::fromStringList(byRoom.keys()) } } },
        { "summary",
            QJsonObject { { "total", total }, { "attended", attended }, { "without_outcome", total > 0 ? 1 : 0 },
                { "no_show_rate", total > 0 ? double(qRound((noShow + cancelled) * 1000.0 / total)) / 10 : 0.0 },
                { "no_show", noShow }, { "cancelled", cancelled }, { "new_patients", total / 5 },
                { "avg_wait_minutes", total > 0 ? QJsonValue(11.5) : QJsonValue() } } },
        { "series", seriesOf(appointments, from, to, seriesKey, {}) },
        { "by_status", entriesOf(byStatus) },
        { "top_procedures", entriesOf(byProcedure) },
        { "by_professional", professionals },
        { "by_room", entriesOf(byRoom) },
        { "professional_series", seriesOf(appointments, from, to, by("professional_name"), "Média") },
        { "room_series", seriesOf(appointments, from, to, by("room"), "Média") },
        { "wait_series",
            seriesOf(
                appointments, from, to, [](const QJsonObject&) { return QStringLiteral("Espera"); },
                "Média do período") },
        { "to_reschedule", toReschedule },
    };
}

// A reminder state for each live appointment: the demo shows every state the screens draw.
QString coverageStatus(int index, bool rulesOn)
{
    // With no active rule the position does not matter: each row reads "disabled".
    if (!rulesOn)
        return QStringLiteral("disabled");
    static const QStringList cycle { "sent", "pending", "missed", "sent", "no_phone", "failed", "skipped" };
    // The remainder restarts the cycle, so index 7 is "sent" again. The index must not be
    // negative.
    return cycle.at(index % cycle.size());
}

// Counts the active rules, then builds one row for each scheduled or confirmed appointment of the
// day, and totals the rows as it goes.
QJsonObject reminderCoverage(const DemoStore& store, const QDate& day)
{
    int simple = 0, smart = 0;
    for (const QJsonValue& item : store.all("reminder_rules")) {
        const QJsonObject rule = item.toObject();
        // A rule without "is_active" counts as active.
        if (!rule.value("is_active").toBool(true))
            continue;
        (rule.value("requires_response").toBool() ? smart : simple) += 1;
    }
    QJsonArray rows;
    int sent = 0, missing = 0, confirmed = 0;
    for (const QJsonValue& item : store.all("appointments")) {
        const QJsonObject a = item.toObject();
        const QString status = a.value("status").toString();
        if (clinicDayOf(a.value("starts_at")) != day || (status != u"scheduled" && status != u"confirmed"))
            continue;
        // The index is the number of rows kept so far, not the position in the store, so the
        // states start at "sent" on each day and skipped appointments leave no gap.
        const QString reminder = coverageStatus(int(rows.size()), simple + smart > 0);
        sent += reminder == u"sent" ? 1 : 0;
        // Everything except "sent" and "pending" counts as missing, including "disabled": with no
        // active rule, the missing count equals the total.
        missing += reminder != u"sent" && reminder != u"pending" ? 1 : 0;
        confirmed += status == u"confirmed" ? 1 : 0;
        QJsonObject row { { "appointment_id", a.value("id").toVariant().toString() }, { "status", reminder },
            { "starts_at", a.value("starts_at") }, { "patient_name", patientNameOf(store, a) },
            { "patient_id", a.value("patient_id").toVariant().toString() }, { "appointment_status", status } };
        if (reminder == u"failed")
            row.insert("detail", QStringLiteral("WhatsApp desconectado no horário do envio"));
        // Must run before the row is appended, while the size is still this row's index. Of the
        // first sent rows, 0 has a response and 3 does not.
        if (reminder == u"sent" && rows.size() % 2 == 0)
            row.insert("response", QStringLiteral("confirmed"));
        rows.append(row);
    }
    // One connected instance is enough; an empty collection reads as not connected.
    bool connected = false;
    for (const QJsonValue& instance : store.all("whatsapp_instances"))
        connected = connected || instance.toObject().value("status").toString() == u"connected";
    return QJsonObject {
        { "rules", QJsonObject { { "simple_active", simple }, { "smart_active", smart } } },
        { "whatsapp_connected", connected },
        { "summary",
            QJsonObject {
                { "total", rows.size() }, { "sent", sent }, { "missing", missing }, { "confirmed", confirmed } } },
        { "appointments", rows },
    };
}

// The objects refer to each other by number: the catalog (1) names the page tree (2), which holds
// the page (3), whose content (4) draws the title. Renumbering one means changing the references
// to it. The page measures 595 by 842 points, which is A4.
QByteArray onePagePdf(const QByteArray& title)
{
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>endobj\n"
           "4 0 obj<</Length 44>>stream\nBT /F1 18 Tf 72 770 Td ("
        + title + ") Tj ET\nendstream endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
}

} // namespace

// The handlers hold a reference to the store rather than a copy, so the store must outlive them
// and a later read sees what an earlier request wrote.
void registerAgendaReportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/agenda/report",
        [&store](const RecordedRequest& r, const QJsonObject&) { return FakeAnswer::json(agendaReport(store, r)); });
    context.onAuthed("GET", "/v1/agenda/report/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::text(
            onePagePdf(
                QStringLiteral("Relatorio da agenda %1 a %2").arg(r.queryValue("from"), r.queryValue("to")).toLatin1()),
            200, "application/pdf");
    });
    context.onAuthed("GET", "/v1/agenda/reminder-holidays", [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "holidays", store.all("clinic_holidays") } });
    });
    // The clinic's holidays are always sent whole.
    context.onAuthed("PUT", "/v1/agenda/reminder-holidays", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonValue holidays = r.json().toObject().value("holidays");
        // Checked before the store is touched, so a body without a list cannot wipe the holidays.
        // An empty list is accepted and clears them.
        if (!holidays.isArray())
            return DevContext::unprocessable(QStringLiteral("Envie a lista de feriados."));
        store.replaceAll("clinic_holidays", holidays.toArray());
        return FakeAnswer::json(QJsonObject { { "holidays", holidays } });
    });
    context.onAuthed("GET", "/v1/agenda/reminder-coverage", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(reminderCoverage(store, QDate::fromString(r.queryValue("date"), Qt::ISODate)));
    });
}

} // namespace oravela::dev
