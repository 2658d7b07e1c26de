// The CRM dashboard: the lead figures computed from the demo leads that pass the period, responsible and origin
// filters, the team's activity, ad platforms and follow-ups of crm_dashboard_figures, and the clinic's loss
// reasons (crm_settings); the "dashboard" switch of crm_demo_switches makes the read fail. The leads
// spreadsheet: the leads the page's filters keep, in the columns asked for.

#include "csv_field.h"
#include "dev_context.h"
#include "routes/crm_lead_records.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// The funnel routes write to this same collection, so a lead moved or converted there shows in the
// next dashboard read.
const QString crmDashboardLeads = QStringLiteral("crm_leads");

// A lead without a status counts as open, so new leads need not store one.
QString crmLeadStatusOf(const QJsonObject& lead)
{
    const QString status = lead.value(u"status").toString();
    return status.isEmpty() ? QStringLiteral("open") : status;
}

// An amount as the service writes some of them: a text with a decimal comma ("1234,5").
QString crmCommaAmount(double value) { return QString::number(value, 'g', 15).replace(u'.', u','); }

// Ready-made rows that are not computed from leads, so the filters do not change them. A missing
// record gives an empty list and the page still gets its key.
QJsonArray crmFigureRows(const DemoStore& store, const QString& id)
{
    const auto record = store.find(QStringLiteral("crm_dashboard_figures"), id);
    return record ? record->value(u"rows").toArray() : QJsonArray();
}

// No period keeps every lead, even one without a readable date; with a period set, such a lead is
// left out.
bool crmInPeriod(const QJsonObject& lead, const QString& period, const DemoClock& clock)
{
    if (period.isEmpty())
        return true;
    const QDateTime created = QDateTime::fromString(lead.value(u"created_at").toString(), Qt::ISODate);
    if (!created.isValid())
        return false;
    // The date is taken after shifting to the clinic's offset, since around midnight the UTC day
    // and the clinic's day differ and "today" is meant as the clinic's.
    const QDate day = created.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).date();
    const QDate today = clock.today();
    if (period == u"today")
        return day == today;
    // Seven days with today included: when today is the 10th, the 4th passes and the 3rd does not.
    // A later day is left out too.
    if (period == u"week")
        return day > today.addDays(-7) && day <= today;
    if (period == u"month")
        return day.year() == today.year() && day.month() == today.month();
    // A period word other than the four known ones filters nothing.
    return period != u"year" || day.year() == today.year();
}

// The leads behind the dashboard's computed figures. All of them start from this one list, so the
// totals, stages, origins and people describe the same selection.
QList<QJsonObject> crmDashboardKept(const DemoStore& store, const RecordedRequest& r)
{
    const QString period = r.queryValue(QStringLiteral("period"));
    QList<QJsonObject> kept;
    for (const QJsonValue& value : store.all(crmDashboardLeads)) {
        const QJsonObject lead = value.toObject();
        if (crmLeadKept(lead, r) && crmInPeriod(lead, period, store.clock()))
            kept.append(lead);
    }
    return kept;
}

// One row per stage in stored order, with a zero count for a stage that has no lead. A lead whose
// stage is not stored adds to the total but to no row here.
QJsonArray crmStageCounts(const DemoStore& store, const QList<QJsonObject>& leads)
{
    QJsonArray rows;
    for (const QJsonValue& stage : store.all(QStringLiteral("crm_stages"))) {
        const QString id = DemoStore::idText(stage.toObject().value(u"id"));
        qint64 count = 0;
        double sum = 0;
        for (const QJsonObject& lead : leads) {
            if (crmStageIdOf(lead) != id)
                continue;
            ++count;
            // An amount that cannot be read adds 0 to the sum while the lead still counts.
            sum += crmAmount(lead.value(u"value")).value_or(0);
        }
        rows.append(QJsonObject { { "stage_name", stage.toObject().value(u"name") }, { "count", count },
            { "value_sum", crmCommaAmount(sum) } });
    }
    return rows;
}

// The origins of the leads kept, then (unfiltered by origin) those of leads imported before origins were kept.
QJsonArray crmSourceCounts(const DemoStore& store, const QList<QJsonObject>& leads, bool bySource)
{
    // A QHash has no dependable order, so the list remembers the order in which origins first
    // appear and the rows come out the same for the same leads.
    QStringList order;
    QHash<QString, qint64> counts;
    for (const QJsonObject& lead : leads) {
        const QString source
            = lead.contains(u"source") ? lead.value(u"source").toString() : QStringLiteral("Sem origem");
        if (!counts.contains(source))
            order.append(source);
        ++counts[source];
    }
    QJsonArray rows;
    for (const QString& source : order)
        rows.append(QJsonObject { { "source", source }, { "count", counts.value(source) } });
    // Imported rows carry no link to a lead, so they cannot be filtered by origin and are left out
    // once one is chosen. Otherwise they are appended as rows of their own, not merged into the
    // counts above.
    if (!bySource) {
        for (const QJsonValue& row : crmFigureRows(store, QStringLiteral("imported_sources")))
            rows.append(row);
    }
    return rows;
}

// Goes through the members and counts each one's leads among those kept. A lead without a member,
// or with an unknown one, counts for nobody.
QJsonArray crmTopResponsibles(const DemoStore& store, const QList<QJsonObject>& leads)
{
    QList<QJsonObject> people;
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        const QJsonObject member = value.toObject();
        const QString id = DemoStore::idText(member.value(u"id"));
        qint64 active = 0;
        qint64 won = 0;
        qint64 total = 0;
        for (const QJsonObject& lead : leads) {
            if (crmIdText(lead.value(u"assigned_user_id")) != id)
                continue;
            // The total includes lost leads, which makes it the base of the conversion rate.
            ++total;
            active += crmLeadStatusOf(lead) == u"open" ? 1 : 0;
            won += crmLeadStatusOf(lead) == u"won" ? 1 : 0;
        }
        // Leaves out members without leads, which also keeps the rate below from dividing by zero.
        if (total == 0)
            continue;
        // The rate is a percentage with one decimal: 1 won of 3 is 333.33, rounded to 333, giving
        // 33.3.
        people.append(QJsonObject { { "name", member.value(u"name") }, { "avatar_url", member.value(u"avatar_url") },
            { "active_leads", active }, { "won_count", won },
            { "conversion_rate", std::round(won * 1000.0 / total) / 10.0 } });
    }
    // Ranks by won leads and then by active ones, packed in one number: 2 won and 3 active give
    // 2003, ahead of 1 won and 40 active with 1040. This holds while active leads stay under 1000.
    // Ties keep the members' order.
    std::stable_sort(people.begin(), people.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"won_count").toInteger() * 1000 + a.value(u"active_leads").toInteger()
            > b.value(u"won_count").toInteger() * 1000 + b.value(u"active_leads").toInteger();
    });
    QJsonArray rows;
    // mid() returns what there is when fewer than five people are in the list.
    for (const QJsonObject& person : people.mid(0, 5))
        rows.append(person);
    return rows;
}

// Builds the whole page in one read: figures from the filtered leads, then the ready-made rows,
// the latest leads and the loss reasons.
QJsonObject crmDashboardAnswer(const DemoStore& store, const RecordedRequest& r)
{
    QList<QJsonObject> leads = crmDashboardKept(store, r);
    qint64 open = 0;
    qint64 won = 0;
    qint64 lost = 0;
    double pipeline = 0;
    double wonValue = 0;
    for (const QJsonObject& lead : leads) {
        const QString status = crmLeadStatusOf(lead);
        const double value = crmAmount(lead.value(u"value")).value_or(0);
        if (status == u"won") {
            ++won;
            wonValue += value;
        } else if (status == u"lost") {
            // A lost lead is counted, but its value enters neither sum.
            ++lost;
        } else {
            // Every status other than won and lost lands here, so the three counts add up to the
            // total.
            ++open;
            pipeline += value;
        }
    }
    const qint64 total = leads.size();
    // The pipeline goes out as a text with a decimal comma and the won value as a number, so a
    // reader of this answer has to accept both forms. With no leads the rate is 0 and the division
    // is skipped.
    QJsonObject answer { { "total_leads", total }, { "open_count", open }, { "won_count", won }, { "lost_count", lost },
        { "conversion_rate", total > 0 ? std::round(won * 1000.0 / total) / 10.0 : 0.0 },
        { "pipeline_value", crmCommaAmount(pipeline) }, { "won_value", wonValue },
        { "counts_by_stage", crmStageCounts(store, leads) },
        { "leads_by_source", crmSourceCounts(store, leads, !r.queryValue(QStringLiteral("source")).isEmpty()) },
        { "ad_platform_performance", crmFigureRows(store, QStringLiteral("ad_platforms")) },
        { "top_responsibles", crmTopResponsibles(store, leads) },
        { "follow_ups", crmFigureRows(store, QStringLiteral("follow_ups")) } };
    QJsonObject activity
        = store.find(QStringLiteral("crm_dashboard_figures"), QStringLiteral("activity")).value_or(QJsonObject());
    // The record's own id is store bookkeeping and not one of the figures.
    activity.remove(QStringLiteral("id"));
    answer.insert("activity", activity);
    // Sorts in place, and so after the figures: crmSourceCounts lists origins by first appearance,
    // and an earlier sort would change the order of its rows.
    crmSortLeads(leads, QStringLiteral("recent"));
    QJsonArray recent;
    for (const QJsonObject& lead : leads.mid(0, 5))
        recent.append(crmLeadAnswer(store, lead));
    answer.insert("recent_leads", recent);
    const auto reasons = store.find(QStringLiteral("crm_settings"), QStringLiteral("loss_reasons"));
    answer.insert("loss_reason_options", reasons ? reasons->value(u"loss_reason_options") : QJsonArray());
    return answer;
}

// Replaces the whole list rather than adding to it, so an empty list clears the reasons. The
// dashboard reads them back from this same record.
FakeAnswer crmSaveLossReasons(DemoStore& store, const RecordedRequest& r)
{
    const QJsonValue reasons = r.json().toObject().value(u"reasons");
    if (!reasons.isArray())
        return DevContext::unprocessable(QStringLiteral("Envie a lista de motivos."));
    const QJsonArray list = reasons.toArray();
    const bool tooLong = std::any_of(
        list.begin(), list.end(), [](const QJsonValue& reason) { return reason.toString().size() > 255; });
    // Both limits are inclusive: 50 reasons of 255 characters pass, a 51st reason or a 256th
    // character refuses the whole list.
    if (list.size() > 50 || tooLong)
        return DevContext::unprocessable(QStringLiteral("Use até 50 motivos, com até 255 caracteres cada."));
    store.update(QStringLiteral("crm_settings"), QStringLiteral("loss_reasons"), { { "loss_reason_options", list } });
    return FakeAnswer::empty();
}

// Turns one column of a lead into the text of its cell. Columns with a rule of their own are
// handled first; the rest are read straight from the lead by their key.
QString crmExportCell(const DemoStore& store, const QJsonObject& lead, const QString& column)
{
    // The names of the stage and of the responsible person are taken from the answer form of the
    // lead, not from the stored record.
    const QJsonObject answered = crmLeadAnswer(store, lead);
    if (column == u"stage")
        return answered.value(u"stage").toObject().value(u"name").toString();
    if (column == u"assigned")
        return answered.value(u"assigned_user").toObject().value(u"name").toString();
    if (column == u"tags") {
        QStringList names;
        for (const QJsonValue& tag : lead.value(u"tags").toArray())
            names.append(tag.toObject().value(u"name").toString());
        return names.join(QStringLiteral(", "));
    }
    if (column == u"status") {
        const QString status = crmLeadStatusOf(lead);
        return status == u"won" ? QStringLiteral("Ganho")
            : status == u"lost" ? QStringLiteral("Perdido")
                                : QStringLiteral("Em aberto");
    }
    // Two decimals and a comma, so 1234.5 gives "1234,50"; an amount that cannot be read gives
    // "0,00".
    if (column == u"value")
        return QString::number(crmAmount(lead.value(u"value")).value_or(0), 'f', 2).replace(u'.', u',');
    // The day is the clinic's, by the same shift crmInPeriod uses, so a lead shows the date it was
    // filtered by. An unreadable date leaves the cell empty.
    if (column == u"created_at") {
        const QDateTime created = QDateTime::fromString(lead.value(u"created_at").toString(), Qt::ISODate);
        return created.isValid()
            ? created.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).toString(QStringLiteral("dd/MM/yyyy"))
            : QString();
    }
    // Going through a variant turns a number into text as well; a missing field gives an empty
    // cell.
    return lead.value(column).toVariant().toString();
}

FakeAnswer crmExportLeads(const DemoStore& store, const RecordedRequest& r)
{
    // Pairs of the key asked for and the heading written. This list fixes the order of the
    // columns.
    static const QList<QPair<QString, QString>> columns { { "name", "Nome" }, { "phone", "Telefone" },
        { "whatsapp", "WhatsApp" }, { "email", "E-mail" }, { "stage", "Etapa" }, { "tags", "Etiquetas" },
        { "assigned", "Responsável" }, { "status", "Status" }, { "source", "Origem" }, { "value", "Valor" },
        { "created_at", "Data de entrada" } };
    const QStringList asked = r.queryValues(QStringLiteral("columns[]"));
    QList<QPair<QString, QString>> chosen;
    // Looping over the known columns and not over the request ignores unknown keys and repeats:
    // asking for value and then name gives "Nome;Valor". Asking for nothing gives all the columns.
    for (const auto& column : columns) {
        if (asked.isEmpty() || asked.contains(column.first))
            chosen.append(column);
    }
    QList<QJsonObject> leads;
    for (const QJsonValue& lead : store.all(crmDashboardLeads)) {
        // The period is not applied here, unlike on the dashboard, so the two can cover different
        // leads under the same request.
        if (crmLeadKept(lead.toObject(), r))
            leads.append(lead.toObject());
    }
    crmSortLeads(leads, QStringLiteral("recent"));
    QByteArrayList header;
    for (const auto& column : chosen)
        header.append(csvField(column.second));
    // Semicolons separate the fields because amounts are written with a decimal comma.
    QByteArray csv = header.join(';') + '\n';
    for (const QJsonObject& lead : leads) {
        QByteArrayList fields;
        for (const auto& column : chosen)
            fields.append(csvField(crmExportCell(store, lead, column.first)));
        csv += fields.join(';') + '\n';
    }
    return FakeAnswer::text(csv, 200, "text/csv; charset=utf-8");
}

} // namespace

void registerCrmDashboardRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/crm/dashboard"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // The failure switch covers this read alone; saving reasons and exporting do not
            // consult it.
            if (crmReadFails(store, QStringLiteral("dashboard")))
                return crmUnavailable();
            return FakeAnswer::json(crmDashboardAnswer(store, r));
        });
    context.onAuthed("PUT", QStringLiteral("/v1/crm/dashboard/loss-reasons"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return crmSaveLossReasons(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/crm/leads/export"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return crmExportLeads(store, r); });
}

} // namespace oravela::dev
